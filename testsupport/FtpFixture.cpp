/*
 * Sets up one FTP account per test on the running fixture. forTest reads the port files that the
 * fixture leaves in its folder and names the account "<kind>-<tag>". It then wipes that account's
 * folder and login log and creates every AGA folder under BilvaronBAK. apply copies the address
 * and credentials into a run state. logins reads back the log that the server wrote.
 */
#include "testsupport/FtpFixture.h"

#include "core/RunState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Each account gets all of these folders under BilvaronBAK.
const char* const kAgaFolders[] = {"AGA00", "AGA10", "AGA28", "AGA29", "AGA34", "AGA37",
                                   "AGA44", "AGA45", "AGA49", "AGA56", "AGA64"};

QString currentTestTag()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString tag = QCoreApplication::applicationName();
    if (info)
        tag +=
            QStringLiteral(".%1.%2").arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()));
    // Any character other than a letter, digit, underscore or dot becomes "_": app "tests", suite
    // "Zip", test "Big file" gives "tests.Zip.Big_file".
    return tag.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.]")), QStringLiteral("_"));
}

QString readPort(const QString& fixtureDir, const QString& listener = QString())
{
    // The listener suffix picks the file: "" reads "port", "-tls" reads "port-tls".
    QFile f(fixtureDir + QStringLiteral("/port") + listener);
    // A missing file gives an empty string.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
}

} // namespace

FtpFixture FtpFixture::forTest(const QString& kind, const QString& tag)
{
    FtpFixture fx;
    const QString dir = qEnvironmentVariable("SAUVNET_FTP_FIXTURE", QStringLiteral(SAUVNET_FTP_FIXTURE_DIR));
    const QString port = dir.isEmpty() ? QString() : readPort(dir);
    // The test is then marked failed, and the fixture comes back with an empty server, so valid()
    // is false.
    if (port.isEmpty()) {
        ADD_FAILURE() << "FTP fixture not running (SAUVNET_FTP_FIXTURE=" << dir.toStdString() << ")";
        return fx;
    }
    const QString t = tag.isEmpty() ? currentTestTag() : tag;
    fx.server = QStringLiteral("127.0.0.1:") + port;
    fx.tlsServer = QStringLiteral("127.0.0.1:") + readPort(dir, QStringLiteral("-tls"));
    fx.otherCertificateServer = QStringLiteral("127.0.0.1:") + readPort(dir, QStringLiteral("-tls2"));
    fx.user = kind + QLatin1Char('-') + t;
    fx.password = QStringLiteral("secret");
    fx.root = dir + QStringLiteral("/home/") + t;
    // Only kind "sub" logs in below the root, so home becomes root + "/home/user".
    fx.loginDir = kind == QLatin1String("sub") ? QStringLiteral("/home/user") : QString();
    fx.home = fx.root + fx.loginDir;
    fx.loginLog = dir + QStringLiteral("/logins/") + t;
    // Wiping first means nothing from an earlier run of the same test is left in the account or
    // its login log.
    QDir(fx.root).removeRecursively();
    QFile::remove(fx.loginLog);
    for (const char* aga : kAgaFolders)
        QDir().mkpath(fx.agaFolder(QString::fromLatin1(aga)));
    return fx;
}

QString FtpFixture::agaFolder(const QString& aga) const
{
    return home + QStringLiteral("/BilvaronBAK/") + aga;
}

QStringList FtpFixture::logins() const
{
    QFile f(loginLog);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // One Latin-1 line per login; empty lines are dropped.
    return QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void FtpFixture::apply(RunState& state) const
{
    state.FtpServer = server;
    state.FtpUser = user;
    state.FtpPassword = password;
}

} // namespace sauvnet
