#pragma once

#include "store/zip/DeflatePipeline.h"
#include "store/zip/TraditionalCipher.h"

#include <QByteArray>
#include <QString>
#include <optional>

struct zip_source;
struct zip;

namespace sauvnet {

// A member whose bytes arrive already deflated by the pipeline, and already encrypted when
// the traditional cipher is asked for, so that libzip only writes them out. The check byte
// of that cipher is the high byte of the file's CRC, read in a first pass, as every tool
// expects of a member without a data descriptor; the pieces' own CRCs must agree with it,
// so a file changed while being read fails the archive rather than entering it torn.
class PackedMember {
public:
    // traditionalKey: the password for the traditional cipher, or empty when libzip
    // encrypts (AES) or nothing is encrypted.
    PackedMember(DeflatePipeline& pipeline, int pipelineFile, const QString& path, const QByteArray& traditionalKey);

    // A libzip source over this member; the archive frees the source, the source frees
    // this object.
    static zip_source* makeSource(zip* archive, PackedMember* member);

private:
    DeflatePipeline& m_pipeline;
    int m_file;
    QString m_path;
    QByteArray m_key;
    std::optional<TraditionalCipher> m_cipher;
    qint64 m_size = 0;
    qint64 m_mtime = 0;
    quint32 m_mode = 0;
    quint32 m_expectedCrc = 0;
    quint32 m_crc = 0;
    qint64 m_plainDone = 0;
    QByteArray m_pending;
    qsizetype m_pendingAt = 0;
    bool m_finished = false;
    int m_error = 0;

    friend struct PackedMemberCallback;
    bool open();
    // libzip keeps every source until the archive is closed: a written member gives its
    // buffers back at once.
    void release()
    {
        m_pending = QByteArray();
        m_cipher.reset();
    }
    bool refill();
    qint64 read(char* data, qint64 max);
};

} // namespace sauvnet
