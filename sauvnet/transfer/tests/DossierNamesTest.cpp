// A title that would put the backup outside the AGA folder is refused before anything
// is packed or connected, by both transfers.
#include "testsupport/transfer/BackupTestSteps.h"
#include "transfer/ReceiveDossier.h"
#include "transfer/SendDossier.h"

#include <gtest/gtest.h>

namespace sauvnet {

TEST(DossierNames, TitleLeavingTheAgaFolderIsRefusedBeforeAnyConnection)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    const std::function<bool(BackupStation&)> actions[] = {
        [](BackupStation& st) { return SendDossier(st.ports()); },
        [](BackupStation& st) {
            return ReceiveDossier(st.ports(), RestoreChoice{TransferType::Complete, "2024"});
        },
    };
    for (const QString title : {"../AGA44/X", "A\\B", ".", ".."}) {
        for (const auto& action : actions) {
            SCOPED_TRACE(title.toStdString());
            BackupStation st(fx);
            st.writeDossier(BackupStation::sampleDossier());
            st.state.DossierTitle = title;
            st.prompter.expectInfo();
            EXPECT_FALSE(action(st));
            EXPECT_EQ(
                st.prompter.texts(),
                QStringList{"L'intitulé du dossier Bilvaron 'P00123-" + title
                            + "' ne peut pas servir de nom de sauvegarde sur Internet.\r\n\r\n"
                              "Les caractères / et \\ ainsi que les intitulés « . » et « .. » ne sont pas admis."});
            EXPECT_EQ(st.prompter.boxes()[0].icon, Prompter::Icon::Exclamation);
            EXPECT_TRUE(st.view.statuses.isEmpty());
            EXPECT_TRUE(st.view.busyChanges.isEmpty());
            EXPECT_FALSE(st.tempZipExists());
        }
    }
    EXPECT_TRUE(QDir(fx.home + "/BilvaronBAK/AGA44").isEmpty());
}

} // namespace sauvnet
