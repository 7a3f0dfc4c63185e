// The console view and prompter, on buffers standing for the terminal.
#include "cli/ConsolePrompter.h"
#include "cli/ConsoleView.h"
#include "testsupport/ManualClock.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Buffers standing for stdout, stderr and stdin; with terminal false the console gets no input
// stream, so nothing can be asked.
struct Streams {
    explicit Streams(const QByteArray& typed = {}, bool terminal = true)
    {
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        in.setData(typed);
        in.open(QIODevice::ReadOnly);
        console.errIsTerminal = terminal;
        console.in = terminal ? &in : nullptr;
    }
    QBuffer out;
    QBuffer err;
    QBuffer in;
    Console console{out, err};
};

} // namespace

TEST(ConsolePrompter, QuestionsAreAnsweredOnTheTerminalOrByTheOption)
{
    struct Case {
        const char* what;
        QByteArray typed;
        bool terminal;
        bool assumeYes;
        bool answer;
    };
    // Yes only for "o" or "oui", trimmed and in any case; Enter, "n", "yes" and end of input mean
    // No; with no terminal the answer is No unasked; --oui answers Yes unasked.
    const Case cases[] = {
        {"o", "o\n", true, false, true},
        {"oui in capitals", " OUI \n", true, false, true},
        {"Enter keeps No", "\n", true, false, false},
        {"n", "n\n", true, false, false},
        {"yes is not French", "yes\n", true, false, false},
        {"end of input", "", true, false, false},
        {"no terminal", "o\n", false, false, false},
        {"--oui", "", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Streams s(c.typed, c.terminal);
        ConsolePrompter prompter(s.console, c.assumeYes);
        EXPECT_EQ(prompter.confirm(QStringLiteral("Voulez-vous ?\r\n\r\ndu 01/02/2025"), QStringLiteral("T"), true),
                  c.answer);
        const bool asked = c.terminal && !c.assumeYes;
        // When asked, the question goes to standard error with CRLF turned into LF, the title left
        // out, and "[o/N] " after it.
        EXPECT_EQ(s.err.data(), asked ? QByteArray("Voulez-vous ?\n\ndu 01/02/2025\n[o/N] ") : QByteArray());
    }
}

TEST(ConsolePrompter, MessagesAreKeptForTheReportAsLines)
{
    Streams s;
    ConsolePrompter prompter(s.console, false);
    // inform prints nothing: each message is kept, with CRLF turned into LF and a final newline
    // added when it lacks one.
    prompter.inform(QStringLiteral("Dernière sauvegarde Internet:\r\n\r\nLe 01/02/2025"), QString(),
                    Prompter::Icon::Information);
    prompter.inform(QStringLiteral("Fin.\n"), QString(), Prompter::Icon::Exclamation);
    const QStringList expected = {QStringLiteral("Dernière sauvegarde Internet:\n\nLe 01/02/2025\n"),
                                  QStringLiteral("Fin.\n")};
    EXPECT_EQ(prompter.messages(), expected);
    EXPECT_TRUE(s.err.data().isEmpty());
    EXPECT_TRUE(s.out.data().isEmpty());
}

TEST(ConsoleView, TerminalShowsStepsAndOneLiveProgressLine)
{
    // Carriage return plus the ANSI erase-line sequence, so each progress line overwrites the one
    // before.
    const QByteArray erase = "\r\x1b[K";
    struct Case {
        const char* what;
        bool terminal;
        QByteArray shown;
    };
    const Case cases[] = {
        {"terminal", true,
         "Envoi du fichier en cours ...\n" + erase
             + QStringLiteral("Envoyé : 10%  (1 Ko de 10 Ko)  Temps restant : N/A  Débit : N/A").toUtf8() + erase
             + QStringLiteral("Envoyé : 90%  (9 Ko de 10 Ko)  Temps restant : 1 s  Débit : 3,0 Ko/s").toUtf8() + erase
             + QStringLiteral("Envoi terminé.\n").toUtf8()},
        {"no terminal", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Streams s({}, c.terminal);
        ManualClock clock;
        ConsoleView view(s.console, clock);
        view.setBusy(true);
        view.setStatus(QStringLiteral("Envoi du fichier en cours ..."));
        view.setProgressLabel(1, QStringLiteral("N/A"));
        view.setProgressLabel(2, QStringLiteral("N/A"));
        view.setProgressLabel(0, QStringLiteral("10%  (1 Ko de 10 Ko)"));
        // In the expected output, lines are drawn only when label 0 changes: the N/A labels appear
        // with the 10% line, and this 50% update is dropped as too soon.
        view.setProgressLabel(0, QStringLiteral("50%  (5 Ko de 10 Ko)")); // within the redraw interval
        // Three clock units later the 90% line is drawn, carrying the time and rate set just
        // before it.
        clock.advance(3);
        view.setProgressLabel(2, QStringLiteral("3,0 Ko/s"));
        view.setProgressLabel(1, QStringLiteral("1 s"));
        view.setProgressLabel(0, QStringLiteral("90%  (9 Ko de 10 Ko)"));
        view.setStatus(QStringLiteral("Envoi terminé."));
        view.setBusy(false);
        // On a terminal the final status first erases the progress line; without a terminal
        // nothing is shown, yet lastStatus is kept either way.
        EXPECT_EQ(s.err.data(), c.shown);
        EXPECT_EQ(view.lastStatus(), QStringLiteral("Envoi terminé."));
    }
}

} // namespace sauvnet
