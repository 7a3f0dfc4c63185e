#pragma once

#include <QString>

class FtpSession;

// The few file operations that replacing a remote archive needs, so that every order of
// failures can be tried without a misbehaving server.
class RemoteFiles {
public:
    virtual ~RemoteFiles() = default;
    virtual bool exists(const QString& path) = 0;
    virtual bool rename(const QString& from, const QString& to) = 0;
    virtual bool remove(const QString& path) = 0;
};

class FtpRemoteFiles : public RemoteFiles {
public:
    explicit FtpRemoteFiles(FtpSession& session) : m_session(session) {}
    bool exists(const QString& path) override;
    bool rename(const QString& from, const QString& to) override;
    bool remove(const QString& path) override;

private:
    FtpSession& m_session;
};

// Names beside a remote archive that neither remote list shows (they do not begin with
// "S" or "P"): the upload in progress, and the previous archive while it is set aside.
QString UploadingName(const QString& remotePath);
QString SetAsideName(const QString& remotePath);

// Gives the uploaded file its final name. On a server that refuses to rename over an
// existing file, the previous archive is set aside first and put back when the final
// rename still fails, so that the final name always holds a complete archive. The
// uploaded file is removed whenever it does not become the archive.
bool ReplaceKeepingPrevious(RemoteFiles& remote, const QString& uploaded, const QString& target);
