/*
 * Checks that ProgramDir takes its folder from the environment variable named by
 * kProgramDirVariable, cleaned of "//", "." and ".." and made absolute against the current folder.
 * When the variable is unset or empty, ProgramDir falls back to the executable's folder. A guard
 * object sets the variable for one case and restores the earlier state when it is destroyed.
 */
#include "core/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Sets the variable for one test and restores the environment after it.
class ProgramDirVariable {
public:
    // The old value is read before anything changes. m_wasSet is kept separately because qgetenv
    // cannot tell an unset variable from one set to "".
    explicit ProgramDirVariable(const QByteArray& value) : m_old(qgetenv(kProgramDirVariable))
    {
        m_wasSet = qEnvironmentVariableIsSet(kProgramDirVariable);
        // A null QByteArray means unset, while an empty but non-null one sets the variable to "".
        // The table covers both cases.
        if (value.isNull())
            qunsetenv(kProgramDirVariable);
        else
            qputenv(kProgramDirVariable, value);
    }
    ~ProgramDirVariable()
    {
        if (m_wasSet)
            qputenv(kProgramDirVariable, m_old);
        else
            qunsetenv(kProgramDirVariable);
    }
    ProgramDirVariable(const ProgramDirVariable&) = delete;
    ProgramDirVariable& operator=(const ProgramDirVariable&) = delete;

private:
    QByteArray m_old;
    bool m_wasSet = false;
};

struct ProgramDirCase {
    const char* variable; // null: unset
    QString expected;
};

} // namespace

TEST(ProgramDirTest, VariableWinsCleanedAndAbsoluteElseExecutableFolder)
{
    const QString cwd = QDir::currentPath();
    const QString exeDir = QCoreApplication::applicationDirPath();
    const ProgramDirCase cases[] = {
        {nullptr, exeDir},
        {"", exeDir},
        {"/srv/compta/Bilvaron/", QStringLiteral("/srv/compta/Bilvaron")},
        {"/srv//compta/./x/../Bilvaron", QStringLiteral("/srv/compta/Bilvaron")},
        {"bureau/Bilvaron", cwd + QStringLiteral("/bureau/Bilvaron")},
        {"/home/zoé/Dossier Bilvaron", QStringLiteral("/home/zoé/Dossier Bilvaron")},
    };
    for (const ProgramDirCase& c : cases) {
        // The guard lives inside the loop body, so the environment is restored after every case.
        const ProgramDirVariable variable(c.variable ? QByteArray(c.variable) : QByteArray());
        EXPECT_EQ(ProgramDir(), c.expected) << (c.variable ? c.variable : "(unset)");
    }
}

} // namespace sauvnet
