#pragma once

#include "store/zip/ZipReader.h"

#include <QByteArray>
#include <memory>
#include <utility>
#include <zlib.h>

namespace sauvnet {

class ArchiveBytes;
class ProgressMeter;

// Exactly one member's raw bytes, found through its local header, which must agree with
// the central directory and leave the data before it.
class RawMemberStream {
public:
    RawMemberStream(const ArchiveBytes& archive, const ZipReader::Member& member);
    bool isOpen() const { return m_at != 0; }
    quint64 left() const { return m_left; }
    // Fills up to size bytes (fewer only at the member's end); false on a read error.
    bool read(char* data, qint64 size, qint64& got);
    // Exactly size bytes, or false.
    bool readExactly(char* data, qint64 size);

private:
    const ArchiveBytes& m_archive;
    quint64 m_at = 0; // the next raw byte's offset; 0 when the member cannot be read
    quint64 m_left = 0;
};

// One member's packed bytes, once deciphered, turned into its plain bytes for its output,
// with the checks every reader makes: every byte inflated, the declared size, the CRC. A
// deflated member of up to wholeBytes is inflated in one call by libdeflate (several times
// faster than zlib's stream); a larger one streams through zlib; a stored one passes as it
// is. The caller reads each piece of packed bytes into space(), deciphers it there, then
// hands it over with take().
class MemberDecode {
public:
    // packedBytes: the member's packed bytes without the cipher's own.
    MemberDecode(const ZipReader::Member& member, qint64 packedBytes, quint64 wholeBytes);
    ~MemberDecode();
    MemberDecode(const MemberDecode&) = delete;
    MemberDecode& operator=(const MemberDecode&) = delete;

    // Opens the member's output; WriteFailed when it has none.
    ZipStatus open(const ZipReader::OutputFor& outputFor);
    // Where the next packed bytes go, and how many at most.
    std::pair<char*, qint64> space();
    // The `size` bytes just put at space(), deciphered.
    ZipStatus take(qint64 size, ProgressMeter& meter);
    // Once every packed byte is taken. Without checkCrc the member's CRC is not compared
    // (AES members whose writer left it out; their authentication code vouches instead).
    ZipStatus finish(ProgressMeter& meter, bool checkCrc = true);

private:
    ZipReader::Member m_member;
    qint64 m_packedBytes;
    bool m_whole;
    bool m_deflated;
    z_stream m_stream{};
    bool m_streamReady = false;
    bool m_ended = false;
    std::unique_ptr<ZipReader::Output> m_output;
    QByteArray m_in;
    QByteArray m_out;
    qint64 m_taken = 0;
    char* m_spaceAt = nullptr;
    quint64 m_done = 0;
    quint32 m_crc = 0;
    bool m_outputRefused = false;

    bool inflatePiece(const char* input, qint64 size, ProgressMeter& meter);
    bool deliver(const char* data, qint64 size, ProgressMeter& meter);
    ZipStatus inflateWhole(ProgressMeter& meter, bool checkCrc);
};

} // namespace sauvnet
