/*
 * Tests writing and reading Sauvnet.cfg. A new file written by WriteServerSettings gets owner read
 * and write only, a replaced file keeps its existing mode, and the password reads back intact.
 * ServerSettingsProblem is checked to report a fault by the option's command-line name.
 */
#include "core/ServerSettingsFile.h"
#include "testsupport/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {
const ServerSettings kSettings{QStringLiteral("ftp.example.org:21"), QStringLiteral("compta"),
                               QStringLiteral("mot de passe"), QStringLiteral("KEY")};
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
} // namespace

TEST(ServerSettingsFileTest, ANewFileIsTheOwnersAloneAndAReplacedOneKeepsItsMode)
{
    const TempDir dir;
    const QString path = dir.file(QStringLiteral("Sauvnet.cfg"));
    ASSERT_TRUE(WriteServerSettings(path, kSettings));
    // Qt also sets ReadUser and WriteUser for the current user's own file; masking them out
    // compares only the owner, group and other bits.
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), kOwnerOnly);
    const ServerSettingsRead read = LoadServerSettings(path);
    ASSERT_EQ(read.status, ServerSettingsRead::Status::Read);
    EXPECT_EQ(read.settings.password, kSettings.password);

    const QFile::Permissions shared = kOwnerOnly | QFile::ReadGroup | QFile::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(path, shared));
    // Although kOwnerOnly is passed, the file already exists, so its group bits are kept.
    ASSERT_TRUE(WriteServerSettings(path, kSettings, kOwnerOnly));
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), shared);
}

TEST(ServerSettingsFileTest, ProblemNamesTheFirstOptionAtFault)
{
    const struct {
        ServerSettings settings;
        const char* problem; // "" : none
    } cases[] = {
        {kSettings, ""},
        {{QString(31, u'h'), QString(31, u'u'), {}, {}}, "valeur de --server trop longue (31 caractères, 30 au plus)"},
        {{QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("\u0142"), {}}, "--password contient un caractère"},
        {{QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("k ")},
         "--zipkey commence ou finit"},
        // Read back, the file would count as damaged.
        {{QStringLiteral("h"), QStringLiteral("u\tv"), {}, {}},
         "la valeur de --user contient un caractère de contrôle"},
        {{QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("p\u0090"), {}},
         "la valeur de --password contient un caractère de contrôle"},
    };
    for (const auto& c : cases) {
        const QString problem = ServerSettingsProblem(c.settings);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, QString());
        else
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem))) << problem.toStdString();
    }
}

} // namespace sauvnet
