#pragma once

#include "store/zip/DeflatePipeline.h"
#include "store/zip/MemberSeal.h"
#include "store/zip/MemberSource.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace sauvnet {

// A member whose bytes arrive already deflated by the pipeline and are enciphered here.
// The traditional cipher's check byte is the high byte of the file's CRC, read in a first
// pass, as every tool expects of a member without a data descriptor. A file that is not as
// listed once its last piece is read (ListedFile.h) fails the archive rather than entering
// it torn; so does one whose pieces' CRCs disagree with the first pass.
class PackedMember : public MemberSource {
public:
    // seal: null when nothing is encrypted. fault keeps why the member could not be
    // written, when a file is to blame.
    PackedMember(DeflatePipeline& pipeline, int pipelineFile, std::unique_ptr<MemberSeal> seal, ZipFault& fault);

    bool open() override;
    qint64 read(char* data, qint64 max) override;
    std::uint32_t crc() const override { return m_crc; }

private:
    DeflatePipeline& m_pipeline;
    int m_file;
    const ListedFile& m_listed;
    std::unique_ptr<MemberSeal> m_seal;
    ZipFault& m_fault;
    quint32 m_expectedCrc = 0;
    quint32 m_crc = 0;
    qint64 m_plainDone = 0;
    QByteArray m_pending;
    qsizetype m_pendingAt = 0;
    bool m_finished = false;

    bool refill();
    bool failed(int error);
};

} // namespace sauvnet
