#pragma once

#include <QString>

namespace sauvnet {

// One run of a program per program folder. The lock is an exclusive lock that the
// operating system holds on "<program>.lock" in the folder until the process ends,
// however it ends; the same file is reached whatever path, user or environment started
// the program. Only an account that may write in the folder can take it, so nobody
// else can hold the folder's runs back. Nothing is written into the file: a lock file
// left behind never blocks.
class ProgramLock {
public:
    enum class Outcome {
        Taken,         // this process is the folder's run
        HeldElsewhere, // another run holds it
        Failed,        // the lock file cannot be opened for writing or created
    };

    ProgramLock(const QString& programDir, const QString& programName);
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    Outcome outcome() const { return m_outcome; }
    bool taken() const { return m_outcome == Outcome::Taken; }

    // The folder as the lock names it: symbolic links resolved.
    static QString canonicalFolder(const QString& programDir);
    static QString lockFilePath(const QString& programDir, const QString& programName);

private:
    qintptr m_handle = -1; // descriptor, or Windows handle
    Outcome m_outcome = Outcome::Failed;
};

// The texts of a start refused for the lock.
inline const QString kAlreadyRunningText = QStringLiteral("Programme BilvaronBAK déjà lancé !");
QString LockFailedText(const QString& programDir);

} // namespace sauvnet
