// The program folder's log: dated lines, kept under its size by one older file.
#include "core/OperationLog.h"

#include "testsupport/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace sauvnet {

TEST(OperationLog, LinesAreDatedAndTheFileStaysBounded)
{
    TempDir dir;
    const OperationLog log(dir.path(), QStringLiteral("sauvnet-cli"));
    log.write(QStringLiteral("échec : Connection au site impossible.\r\n\r\nLe serveur ne répond plus."));
    const QStringList lines = QString::fromUtf8(dir.read(QStringLiteral("Sauvnet.log"))).split(u'\n');
    ASSERT_EQ(lines.size(), 4); // three lines and the final end of line
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" sauvnet-cli[")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("] échec : Connection au site impossible.")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("] Le serveur ne répond plus.")));

    const QString line = QString(200, u'x');
    for (qint64 written = 0; written < 3 * OperationLog::kMaxBytes; written += line.size())
        log.write(line);
    EXPECT_LT(QFile(log.path()).size(), OperationLog::kMaxBytes + 1024);
    EXPECT_GE(QFile(log.path() + QStringLiteral(".1")).size(), OperationLog::kMaxBytes);
    EXPECT_LT(QFile(log.path() + QStringLiteral(".1")).size(), OperationLog::kMaxBytes + 1024);
}

} // namespace sauvnet
