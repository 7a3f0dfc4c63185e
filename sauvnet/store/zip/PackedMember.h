#pragma once

#include "store/zip/DeflatePipeline.h"
#include "store/zip/MemberSeal.h"
#include "store/zip/MemberSource.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace sauvnet {

// A member whose bytes arrive already deflated by the pipeline and are enciphered here, so
// that libzip only writes them out. The traditional cipher's check byte is the high byte
// of the file's CRC, read in a first pass, as every tool expects of a member without a
// data descriptor. A file that is not as listed once its last piece is read (ListedFile.h)
// fails the archive rather than entering it torn; so does one whose pieces' CRCs disagree
// with the first pass. An AES member's CRC is the one of its plain bytes: libzip computes
// its own only for stored members, over whatever it is given, which is why incompressible
// files reach AES members as deflate's stored blocks.
class PackedMember : public MemberSource {
public:
    // seal: null when nothing is encrypted. fault keeps why the member could not be
    // written, when a file is to blame.
    PackedMember(DeflatePipeline& pipeline, int pipelineFile, std::unique_ptr<MemberSeal> seal, ZipFault& fault);

private:
    DeflatePipeline& m_pipeline;
    int m_file;
    const ListedFile& m_listed;
    std::unique_ptr<MemberSeal> m_seal;
    ZipFault& m_fault;
    std::uint16_t m_method = 0;
    quint32 m_expectedCrc = 0;
    quint32 m_crc = 0;
    qint64 m_plainDone = 0;
    QByteArray m_pending;
    qsizetype m_pendingAt = 0;
    bool m_finished = false;

    bool open() override;
    // libzip keeps every source until the archive is closed: a written member gives its
    // buffers back at once.
    void close() override
    {
        m_pending = QByteArray();
        m_seal.reset();
    }
    qint64 read(char* data, qint64 max) override;
    void fillStat(zip_stat& st) const override;
    const ListedFile& listed() const override { return m_listed; }
    bool refill();
    bool failed(int error);
};

} // namespace sauvnet
