/*
 * Fills the FTP password and archive key of a ServerSettings from command-line values, from
 * standard input, or from a terminal prompt with echo off. ReadSecrets handles the password and
 * then the key. Each either takes its given value with a warning, or goes to readSecret, which
 * reads one line from standard input and asks through askOnTerminal when standard input is a
 * terminal. HiddenTyping saves the terminal state in a global that the signal handler also uses to
 * restore echo.
 */
#include "core/SecretInput.h"

#include <QByteArray>
#include <array>
#include <cstdio>
#include <utility>

#ifdef Q_OS_UNIX
#include <csignal>
#include <termios.h>
#include <unistd.h>
#endif

namespace sauvnet {

namespace {

struct Secret {
    const char* option;
    const char* prompt;
    // Pointer to the ServerSettings member that receives the value.
    QString ServerSettings::*value;
};

constexpr std::array<Secret, 2> kSecrets = {{
    {"--password", "Mot de passe FTP : ", &ServerSettings::password},
    {"--zipkey", "Clé des archives : ", &ServerSettings::zipKey},
}};

#ifdef Q_OS_UNIX

termios terminalAsItWas{};

// Ctrl+C at the question must not leave the terminal without echo.
void restoreEchoAndDie(int signal)
{
    ::tcsetattr(STDIN_FILENO, TCSANOW, &terminalAsItWas);
    // Resetting to the default action before raising ends the process as the signal normally
    // would, after echo is back on.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Echo off for as long as it lives, when standard input is a terminal.
class HiddenTyping {
public:
    HiddenTyping()
    {
        // This fails when standard input is not a terminal; then nothing is changed and the
        // destructor does nothing.
        if (::tcgetattr(STDIN_FILENO, &terminalAsItWas) != 0)
            return;
        m_hidden = true;
        m_oldInt = std::signal(SIGINT, restoreEchoAndDie);
        m_oldTerm = std::signal(SIGTERM, restoreEchoAndDie);
        termios silent = terminalAsItWas;
        silent.c_lflag &= ~tcflag_t(ECHO);
        // ECHONL still echoes the Enter key, so the next output starts on a new line.
        silent.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    ~HiddenTyping()
    {
        if (!m_hidden)
            return;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &terminalAsItWas);
        std::signal(SIGINT, m_oldInt);
        std::signal(SIGTERM, m_oldTerm);
    }
    HiddenTyping(const HiddenTyping&) = delete;
    HiddenTyping& operator=(const HiddenTyping&) = delete;

private:
    bool m_hidden = false;
    void (*m_oldInt)(int) = SIG_DFL;
    void (*m_oldTerm)(int) = SIG_DFL;
};

bool inputIsTerminal()
{
    return ::isatty(STDIN_FILENO) != 0;
}

#else

struct HiddenTyping {};

bool inputIsTerminal()
{
    return false;
}

#endif

// One line of standard input without its line end; nullopt at the end of the input.
std::optional<QString> readLine()
{
    QByteArray line;
    // If input ends after some characters, they are returned as the last line; a trailing CR from
    // a CRLF line is dropped.
    for (int c = std::getchar(); c != '\n'; c = std::getchar()) {
        if (c == EOF) {
            if (line.isEmpty())
                return std::nullopt;
            break;
        }
        line.append(char(c));
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromLocal8Bit(line);
}

// The echo goes off before the question shows, so that nothing typed after it is seen.
std::optional<QString> askOnTerminal(const char* prompt)
{
    const HiddenTyping hidden;
    std::fputs(QString::fromUtf8(prompt).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    return readLine();
}

// "-" given, or the option left out: into the settings; the problem ("" when read).
QString readSecret(const Secret& secret, bool given, ServerSettings& settings)
{
    const QString option = QLatin1String(secret.option);
    const bool terminal = inputIsTerminal();
    if (!given && !terminal)
        return QStringLiteral("option manquante : %1 (%1 - la lit sur l'entrée standard)").arg(option);
    // On a terminal the question is asked even when "-" was given; otherwise the line is read from
    // standard input with no prompt.
    const std::optional<QString> value = terminal ? askOnTerminal(secret.prompt) : readLine();
    if (!value)
        return QStringLiteral("valeur de %1 absente de l'entrée standard").arg(option);
    settings.*secret.value = *value;
    return {};
}

QString visibleWarning(const Secret& secret)
{
    return QStringLiteral("attention : la valeur de %1 donnée sur la ligne de commande est visible des autres "
                          "utilisateurs du poste ; préférez %1 - (lue sur l'entrée standard) ou la saisie au "
                          "terminal")
        .arg(QLatin1String(secret.option));
}

} // namespace

QString ReadSecrets(ServerSettings& settings, const std::optional<QString>& password,
                    const std::optional<QString>& zipKey, const std::function<void(const QString&)>& warn)
{
    const std::array<std::pair<const Secret&, const std::optional<QString>&>, 2> secrets = {{
        {kSecrets[0], password},
        {kSecrets[1], zipKey},
    }};
    for (const auto& [secret, given] : secrets) {
        // The first problem returns at once; a password already stored stays in settings.
        if (given && *given != kFromStandardInput) {
            settings.*secret.value = *given;
            warn(visibleWarning(secret));
        } else if (QString problem = readSecret(secret, given.has_value(), settings); !problem.isEmpty()) {
            return problem;
        }
    }
    return {};
}

} // namespace sauvnet
