#pragma once

#include "store/RemoteEntry.h"

#include <QList>
#include <QString>
#include <optional>

namespace sauvnet {

class FtpSession;

// The few file operations that replacing a remote archive needs, so that every order of
// failures can be tried without a misbehaving server.
class RemoteFiles {
public:
    virtual ~RemoteFiles() = default;
    virtual bool exists(const QString& path) = 0;
    virtual bool rename(const QString& from, const QString& to) = 0;
    virtual bool remove(const QString& path) = 0;
    virtual std::optional<QList<RemoteEntry>> list(const QString& folder) = 0;
};

class FtpRemoteFiles : public RemoteFiles {
public:
    explicit FtpRemoteFiles(FtpSession& session) : m_session(session) {}
    bool exists(const QString& path) override;
    bool rename(const QString& from, const QString& to) override;
    bool remove(const QString& path) override;
    std::optional<QList<RemoteEntry>> list(const QString& folder) override;

private:
    FtpSession& m_session;
};

// What makes one upload's hidden names its own: the workstation, the process and a random
// part, new at each call, so that two runs, here or on two workstations, never write the
// same remote file.
QString NewRunTag();

// Names beside a remote archive that neither remote list shows (they do not begin with
// "S" or "P"): a run's upload in progress, and the previous archive while that run sets
// it aside ("~P00123-DUPONT.zip.<tag>.envoi", "~P00123-DUPONT.zip.<tag>.ancien").
QString UploadingName(const QString& remotePath, const QString& tag);
QString SetAsideName(const QString& remotePath, const QString& tag);

enum class HiddenName { None, Uploading, SetAside };
// Which hidden name of the archive archiveName (a file name, no folder) entryName is, of
// any run, earlier versions' untagged names included.
HiddenName HiddenNameOf(const QString& entryName, const QString& archiveName);

enum class Replacement {
    Done,
    Failed,          // the uploaded file is removed; the final name holds what it held
    RenamingRefused, // nothing renamed at all: the uploaded file is still there, untouched
};

// Gives the uploaded file its final name. On a server that refuses to rename over an
// existing file, the previous archive is set aside first and put back when the final
// rename still fails, so that the final name always holds a complete archive. The
// uploaded file is removed whenever it does not become the archive, except when the
// server renames nothing (an account that may store but not rename): the caller may then
// store the archive under its final name and keep the upload as the safety copy.
// tag: the run's, for the name of the set-aside copy.
Replacement ReplaceKeepingPrevious(RemoteFiles& remote, const QString& uploaded, const QString& target,
                                   const QString& tag);

} // namespace sauvnet
