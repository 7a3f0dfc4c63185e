// Words written into launchers, crontab lines and unit files come back exactly as given.
#include "cli/ShellQuote.h"
#include "cli/tests/CronModel.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Words picked to trip quoting: single and double quotes, percent signs that cron and systemd
// treat specially, backslashes (one of them trailing), shell expansions, operators, glob
// characters, a leading dash, and an empty string that must stay a word of its own.
const QStringList kAwkwardWords = {
    QStringLiteral("P00123"),
    QStringLiteral("DUPONT SA"),
    QStringLiteral("L'Été \"100%\" garanti"),
    QStringLiteral("50%"),
    QStringLiteral("%%d"),
    QStringLiteral("a\\%b"),
    QStringLiteral("fin\\"),
    QStringLiteral("\\\\%"),
    QStringLiteral("$HOME ${USER} `id` $(id)"),
    QStringLiteral("a;b & c | d > e"),
    QStringLiteral("*?[x]~#"),
    QStringLiteral("--oui"),
    QString(),
};

// What sh makes of a command line: the words printf receives.
QStringList shellWords(const QString& commandLine)
{
    QProcess sh;
    // printf reprints each argument followed by a NUL, so words holding spaces or newlines come
    // back separable; the quoted command line is appended so sh parses it as printf's arguments.
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s\\0' ") + commandLine});
    // After 30 seconds the test fails, and the process is killed and waited for so it does not
    // outlive the test.
    if (!sh.waitForFinished(30000)) {
        ADD_FAILURE() << "sh did not end";
        sh.kill();
        sh.waitForFinished();
        return {};
    }
    // Splitting on NUL leaves one empty entry after the final terminator. For the words "a" and ""
    // the output "a\0\0" splits into "a", "", "", and dropping the last keeps the empty word.
    QStringList words = QString::fromUtf8(sh.readAllStandardOutput()).split(QChar(0));
    words.removeLast();
    return words;
}

} // namespace

TEST(ShellQuoteTest, ShellReadsEveryWordBack)
{
    // The words quoted for sh and joined must come back from the shell as exactly the same list,
    // empty word included.
    EXPECT_EQ(shellWords(QuotedWords(kAwkwardWords, ShellWord)), kAwkwardWords);
}

TEST(ShellQuoteTest, CronThenShellReadEveryWordBack)
{
    // The cron-quoted words pass through CronCommand before sh reads them; the result must hold no
    // newline, since a crontab entry is one line.
    const QString command = CronCommand(QuotedWords(kAwkwardWords, CronWord));
    EXPECT_FALSE(command.contains(u'\n')) << command.toStdString();
    EXPECT_EQ(shellWords(command), kAwkwardWords);
}

TEST(ShellQuoteTest, SystemdWordsEscapeQuotesBackslashesSpecifiersAndVariables)
{
    // Each systemd word is double-quoted. Inside the quotes a double quote or backslash gets a
    // backslash before it, % becomes %% and $ becomes $$; an empty word becomes "".
    const struct {
        QString word;
        QString quoted;
    } cases[] = {
        {QStringLiteral("P00123"), QStringLiteral("\"P00123\"")},
        {QStringLiteral("DUPONT SA"), QStringLiteral("\"DUPONT SA\"")},
        {QStringLiteral("L'Été \"100%\""), QStringLiteral("\"L'Été \\\"100%%\\\"\"")},
        {QStringLiteral("fin\\"), QStringLiteral("\"fin\\\\\"")},
        {QStringLiteral("$HOME ${USER}"), QStringLiteral("\"$$HOME $${USER}\"")},
        {QStringLiteral(";"), QStringLiteral("\";\"")},
        {QString(), QStringLiteral("\"\"")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemdWord(c.word), c.quoted) << c.word.toStdString();
    // For the program path the % is still doubled, but the $ is kept as written.
    EXPECT_EQ(SystemdProgramWord(QStringLiteral("/srv/$HOME 100%/sauvnet-cli")),
              QStringLiteral("\"/srv/$HOME 100%%/sauvnet-cli\""));
}

TEST(ShellQuoteTest, ControlCharactersAreFound)
{
    // Line feed, carriage return, tab, escape and DEL count as control characters; accented
    // letters, a percent sign and the empty string do not.
    const struct {
        QString text;
        bool control;
    } cases[] = {
        {QStringLiteral("DUPONT SA"), false}, {QStringLiteral("Crédit 100% é"), false},
        {QStringLiteral("a\nb"), true},       {QStringLiteral("a\rb"), true},
        {QStringLiteral("a\tb"), true},       {QStringLiteral("\x1b[31m"), true},
        {QString(QChar(0x7f)), true},         {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasControlCharacter(c.text), c.control) << c.text.toStdString();
}

} // namespace sauvnet
