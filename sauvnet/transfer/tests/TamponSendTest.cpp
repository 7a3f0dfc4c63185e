/*
 * Drives SendTampon end to end through a SendStation, which bundles an FTP fixture, a recording
 * view, a scripted prompter and the program state, and passes them in via ports(). A run zips
 * Tampon.dat into a work archive, connects, and uploads it into the AGA folder. It reports through
 * status lines, progress labels, captions and one message box. The tests check what is left after
 * each path: after success, only the new archive on the server and no local zip; after failure,
 * the earlier server archive untouched and no work archive; after an early refusal, no work at
 * all.
 */
#include "transfer/TamponSend.h"
#include "testsupport/transfer/SendStation.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

const QString kSendError = QStringLiteral("Erreur pendant l'envoi du fichier.");
const QByteArray kEarlier = "earlier Tampon archive";

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // An absent or unreadable file yields an empty array, so a vanished archive fails the
    // comparison with kEarlier instead of stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void placeEarlierArchive(const SendStation& st)
{
    // Writes known bytes at the archive's place so a case can tell whether the upload replaced it
    // or kept it.
    QFile f(st.tamponArchive());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kEarlier);
}

} // namespace

TEST(TamponSend, ArchiveLiesInTheDestinationFolderAndOpensWithThePassword)
{
    struct Case {
        const char* kind;
        const char* aga;
        bool earlier;
    };
    // Each fixture kind sets up the server differently. Cases marked earlier start with an archive
    // already present, which the upload must replace, including on the server that refuses
    // renames.
    const Case cases[] = {
        {"rw", "AGA28", false},      {"rw", "AGA00", false}, // "HorsAGA"
        {"sub", "AGA10", false},                             // login directory below the root
        {"norename", "AGA28", true},                         // the server refuses to rename over the earlier one
        {"rw", "AGA64", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString tag = QStringLiteral("TamponSendOk%1").arg(n++);
        SendStation st(FtpFixture::forTest(QString::fromLatin1(c.kind), tag));
        st.state.AgaDest = QString::fromLatin1(c.aga);
        const QByteArray tampon = SendStation::tamponBytes(300);
        st.writeTampon(tampon);
        if (c.earlier)
            placeEarlierArchive(st);
        // Exactly one information box is expected, and the success message is the only box shown.
        st.prompter.expectInfo();

        EXPECT_EQ(SendTampon(st.ports()), TamponSendResult::Sent) << tag.toStdString();
        EXPECT_EQ(st.remoteNames(), QStringList{QStringLiteral("P00123-DUPONT SA-tp.zip")});
        const QMap<QString, QByteArray> expected{{QStringLiteral("Tampon.dat"), tampon}};
        // The archive must hold exactly one member, Tampon.dat, with the bytes written locally;
        // reading it with the password also proves the password opens it.
        EXPECT_EQ(st.openArchive(st.tamponArchive()), expected);
        EXPECT_EQ(st.view.statuses, (QStringList{"Compression du fichier Tampon.dat en cours ...",
                                                 "Connection à internet ...", "Connection au site ...",
                                                 "Envoi du fichier Tampon.dat en cours ...", "Envoi terminé."}));
        ASSERT_EQ(st.prompter.boxes().size(), 1);
        EXPECT_EQ(st.prompter.boxes()[0].text, QStringLiteral("Envoi du fichier Tampon.dat terminé sans erreur."));
        EXPECT_EQ(st.prompter.boxes()[0].title, st.state.AppTitle);
        EXPECT_EQ(st.prompter.boxes()[0].icon, Prompter::Icon::Information);
        // Busy is switched on once and off once. The caption ends back on the application title
        // after the progress captions.
        EXPECT_EQ(st.view.busyChanges, (QList<bool>{true, false}));
        EXPECT_EQ(st.view.captions.last(), st.state.AppTitle);
        EXPECT_FALSE(st.tempZipExists());
    }
}

TEST(TamponSend, ProgressShowsCompressionThenUploadWithTheDesignedTexts)
{
    SendStation st(FtpFixture::forTest(QStringLiteral("rw")));
    st.writeTampon(SendStation::tamponBytes(1000));
    st.prompter.expectInfo();
    ASSERT_EQ(SendTampon(st.ports()), TamponSendResult::Sent);

    // labels[0] carries percent texts: compression reports first and reaches 100% (Compression).
    // The upload's last text has two spaces before the byte counts. labels[1] and labels[2] start
    // at "N/A".
    const QStringList& sent = st.view.labels[0];
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.first().endsWith(QStringLiteral("% (Compression)"))) << sent.first().toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("100% (Compression)")));
    EXPECT_TRUE(sent.last().startsWith(QStringLiteral("100%  ("))) << sent.last().toStdString();
    EXPECT_EQ(st.view.labels[1].first(), QStringLiteral("N/A"));
    EXPECT_EQ(st.view.labels[2].first(), QStringLiteral("N/A"));
    EXPECT_TRUE(st.view.captions.contains(QStringLiteral("Transfert: 0% envoyé")));
    EXPECT_EQ(st.view.gauge.last(), 100);
}

TEST(TamponSend, FailuresKeepTheEarlierArchiveAndRemoveTheWorkArchive)
{
    using Arrange = std::function<void(SendStation&)>;
    struct Case {
        const char* name;
        const char* kind;
        Arrange arrange;
        TamponSendResult result;
        QString status;
        int boxes;
    };
    // Each failure is forced by the fixture kind or by changing state first. A wrong password or
    // an unreachable port gives NotConnected. A read-only or dropping server, or an AGA with no
    // server folder, gives UploadFailed. A directory created at the work-archive path makes the
    // zip write fail with NotArchived.
    const Case cases[] = {
        {"read-only account", "ro", {}, TamponSendResult::UploadFailed, kSendError, 1},
        {"connection dropped", "drop4000", {}, TamponSendResult::UploadFailed, kSendError, 1},
        {"no folder for the AGA", "rw", [](SendStation& st) { st.state.AgaDest = QStringLiteral("AGA99"); },
         TamponSendResult::UploadFailed, kSendError, 1},
        {"login refused", "rw", [](SendStation& st) { st.state.FtpPassword = QStringLiteral("wrong"); },
         TamponSendResult::NotConnected, QStringLiteral("Connection au site impossible."), 1},
        {"connection refused", "rw", [](SendStation& st) { st.state.FtpServer = QStringLiteral("127.0.0.1:1"); },
         TamponSendResult::NotConnected, QStringLiteral("Connection au site impossible."), 1},
        {"work archive not written", "rw", [](SendStation& st) { QDir().mkpath(st.state.files().workArchive()); },
         TamponSendResult::NotArchived, kSendError, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendStation st(FtpFixture::forTest(QString::fromLatin1(c.kind), QStringLiteral("TamponSendFail%1").arg(n++)));
        st.writeTampon(SendStation::tamponBytes(20000));
        if (c.arrange)
            c.arrange(st);
        // An earlier archive is placed only where the AGA folder exists; for AGA99 there is
        // nowhere to put one, so the server checks are skipped too.
        const bool folderThere = QDir(st.fx.agaFolder(st.state.AgaDest)).exists();
        if (folderThere)
            placeEarlierArchive(st);
        for (int i = 0; i < c.boxes; ++i)
            st.prompter.expectInfo();

        EXPECT_EQ(SendTampon(st.ports()), c.result);
        // Every failure result keeps the form open, unlike Missing and Sent, which are checked at
        // the end of the last test.
        EXPECT_TRUE(KeepsFormOpen(c.result));
        EXPECT_EQ(st.view.lastStatus(), c.status);
        EXPECT_EQ(st.prompter.boxes().size(), c.boxes);
        if (folderThere) {
            EXPECT_EQ(st.remoteNames(), QStringList{QStringLiteral("P00123-DUPONT SA-tp.zip")});
            EXPECT_EQ(readFile(st.tamponArchive()), kEarlier);
        }
        // No file may remain at the work-archive path. In the NotArchived case a directory sits
        // there, which this check allows.
        EXPECT_FALSE(QFileInfo(st.state.files().workArchive()).isFile());
        EXPECT_EQ(st.view.busyChanges, (QList<bool>{true, false}));
        // A run that fails before any progress leaves no captions, so an empty list counts as
        // showing the title.
        EXPECT_EQ(st.view.captions.isEmpty() ? st.state.AppTitle : st.view.captions.last(), st.state.AppTitle);
    }
}

TEST(TamponSend, MissingTamponOrUnusableTitleStopsBeforeAnyWork)
{
    struct Case {
        const char* name;
        bool tampon;
        const char* title;
        TamponSendResult result;
        const char* box;
        Prompter::Icon icon;
    };
    // A missing Tampon.dat and a title containing a slash both stop before any status, busy change
    // or upload. The single box is matched only by the start of its text.
    const Case cases[] = {
        {"no Tampon.dat", false, "DUPONT SA", TamponSendResult::Missing, "Le Fichier Tampon.dat est introuvable !",
         Prompter::Icon::Information},
        {"title with a slash", true, "DUPONT/SA", TamponSendResult::Refused,
         "L'intitulé du dossier « DUPONT/SA » ne peut pas", Prompter::Icon::Exclamation},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendStation st(FtpFixture::forTest(QStringLiteral("rw"), QStringLiteral("TamponSendStop%1").arg(n++)));
        // One byte is enough because the run stops before the content is compressed.
        if (c.tampon)
            st.writeTampon("x");
        st.state.DossierTitle = QString::fromLatin1(c.title);
        st.prompter.expectInfo();

        const TamponSendResult result = SendTampon(st.ports());
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(st.prompter.boxes().size(), 1);
        EXPECT_TRUE(st.prompter.boxes()[0].text.startsWith(QString::fromUtf8(c.box)));
        EXPECT_EQ(st.prompter.boxes()[0].icon, c.icon);
        EXPECT_EQ(st.prompter.boxes()[0].title, st.state.AppTitle);
        EXPECT_TRUE(st.view.statuses.isEmpty());
        EXPECT_TRUE(st.view.busyChanges.isEmpty());
        EXPECT_TRUE(st.remoteNames().isEmpty());
    }
    // Of the results checked here, only Missing and Sent let the form close.
    EXPECT_FALSE(KeepsFormOpen(TamponSendResult::Missing));
    EXPECT_FALSE(KeepsFormOpen(TamponSendResult::Sent));
}

} // namespace sauvnet
