// A dossier's folder is a path, not a pattern: whatever characters the folders above it
// carry, the add takes exactly that folder's files and a restore puts them back there,
// even when a sibling exists under the name a quote-stripping or trimming reader would see.
#include "store/zip/ZipArchive.h"

#include "testsupport/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

const QString kPassword = QStringLiteral("Clé7P00400");

// Every printable ASCII character but the separator, alone and between letters, then the
// names that shells, globs and quoting care about most, and an accent both composed and not.
QStringList folderNames()
{
    QStringList names;
    for (char c = ' '; c <= '~'; ++c) {
        if (c == '/')
            continue;
        names.append(QStringLiteral("a%1b").arg(QChar(c)));
        if (c != '.')
            names.append(QString(QChar(c)));
    }
    names << QStringLiteral("a\"b") << QStringLiteral("\"ab\"") << QStringLiteral(" lead") << QStringLiteral("trail ")
          << QStringLiteral("[P]*?") << QStringLiteral("$HOME `id` 'q'") << QStringLiteral("C:\\x\\*.*")
          << QStringLiteral("Comptabilit\u00e9") << QStringLiteral("Comptabilite\u0301");
    return names;
}

// The folder a reader that dropped quotes and outer blanks would have taken instead.
QString misreadName(const QString& name)
{
    QString misread = name;
    misread.remove(u'"');
    misread = misread.trimmed();
    return misread.isEmpty() || misread == name ? QStringLiteral("decoy") : misread;
}

} // namespace

TEST(FolderPath, EveryCharacterOfTheFolderIsTakenLiterally)
{
    for (const QString& name : folderNames()) {
        SCOPED_TRACE(name.toStdString());
        TempDir dir;
        const QString dossier = QStringLiteral("c/%1/P00400").arg(name);
        dir.write(dossier + QStringLiteral("/Own.dat"), name.toUtf8());
        const QString decoy = QStringLiteral("c/%1/P00400").arg(misreadName(name));
        dir.write(decoy + QStringLiteral("/Other.dat"), "another client");
        const QString archive = dir.file(QStringLiteral("Temp.zip"));

        const ZipAddResult added =
            ZipAdd(archive, dir.file(dossier + QStringLiteral("/*.*")), kPassword, ZipEncryption::Traditional);
        ASSERT_EQ(added.status, ZipStatus::Ok);
        EXPECT_EQ(added.members, QStringList{QStringLiteral("Own.dat")});

        ASSERT_TRUE(QFile::remove(dir.file(dossier + QStringLiteral("/Own.dat"))));
        ASSERT_EQ(ZipExtract(archive, kPassword, QStringLiteral("*.*"), dir.file(dossier)), ZipStatus::Ok);
        EXPECT_EQ(dir.read(dossier + QStringLiteral("/Own.dat")), name.toUtf8());
        EXPECT_EQ(QDir(dir.file(decoy)).entryList(QDir::Files), QStringList{QStringLiteral("Other.dat")});
    }
}

} // namespace sauvnet
