/*
 * Checks that DeflatePipeline turns each listed file into pieces which, concatenated in order,
 * form exactly one raw deflate stream, and whose CRCs and plain sizes add up to the file's own. A
 * caller takes pieces for one file index until a piece says it is the last, folding each CRC in
 * with crc32_combine. The second test covers a file that is shorter on disk than listed, a take
 * for a later file before the earlier one, and a pipeline destroyed with pieces still unread.
 */
#include "store/zip/DeflatePipeline.h"
#include "store/zip/tests/ZipFixtures.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <vector>
#include <zlib.h>

namespace sauvnet {

namespace {

constexpr qint64 kWhole = DeflatePipeline::kWholeBytes;
constexpr qint64 kPiece = DeflatePipeline::kPieceBytes; // of a larger file

// Inflates `packed` as a single raw stream and returns the plain bytes, or a short message that
// cannot equal the expected content when the data is not exactly one complete stream.
QByteArray inflateRaw(const QByteArray& packed, qint64 expected)
{
    // One byte more than expected, so the output buffer is never empty (even for a 0-byte file)
    // and any extra output shows up as a wrong length.
    QByteArray plain(expected + 1, Qt::Uninitialized);
    z_stream s{};
    // Negative window bits mean raw deflate, with no zlib header or trailer.
    if (inflateInit2(&s, -15) != Z_OK)
        return "init failed";
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    s.avail_in = uInt(packed.size());
    s.next_out = reinterpret_cast<Bytef*>(plain.data());
    s.avail_out = uInt(plain.size());
    const int result = inflate(&s, Z_FINISH);
    plain.resize(plain.size() - qsizetype(s.avail_out));
    inflateEnd(&s);
    // Leftover input after the stream end means the pieces carried more than one stream or had
    // trailing bytes.
    return result == Z_STREAM_END && s.avail_in == 0 ? plain : QByteArray("not one whole stream");
}

// Deterministic, non-repeating text, so a later call with the same size rebuilds the same original
// for comparison; size 0 gives an empty array.
QByteArray varied(qint64 size)
{
    QByteArray bytes;
    for (qint64 i = 0; bytes.size() < size; ++i)
        bytes += QByteArray::number(i * 7919 % 100003) + ';';
    return bytes.left(size);
}

} // namespace

TEST(DeflatePipeline, EachFileMakesOneStreamWithItsCrcWholeOrInPieces)
{
    const TempDir dir;
    // Sizes sit at and just around kWhole, plus one file several pieces long with an uneven tail.
    const QList<qint64> sizes{0, 1, kWhole, kWhole + 1, kWhole + 3 * kPiece + 5};
    std::vector<ListedFile> listed;
    for (qint64 size : sizes) {
        const QString path = dir.file(QString::number(size));
        WriteBytes(path, varied(size));
        listed.push_back({path, size});
    }
    // Files point into `listed`, which is filled completely beforehand, so the pointers are not
    // invalidated by a reallocation.
    QList<DeflatePipeline::File> files;
    for (const ListedFile& file : listed)
        files.append({&file});
    DeflatePipeline pipeline(files, 6, 3);
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        QByteArray packed;
        uLong crc = crc32(0, nullptr, 0);
        qint64 plain = 0;
        for (bool last = false; !last;) {
            const DeflatePipeline::Piece piece = pipeline.take(i);
            ASSERT_TRUE(piece.ok);
            packed += piece.packed;
            // crc32_combine needs each piece's length and the pieces in order; starting from
            // crc32(0, nullptr, 0), the running value ends as the CRC of the whole file.
            crc = crc32_combine(crc, piece.crc, piece.plainSize);
            plain += piece.plainSize;
            last = piece.last;
        }
        const QByteArray original = varied(sizes[i]);
        EXPECT_EQ(plain, sizes[i]);
        EXPECT_EQ(crc, crc32(0, reinterpret_cast<const Bytef*>(original.constData()), uInt(original.size())));
        EXPECT_EQ(inflateRaw(packed, sizes[i]), original);
    }
}

TEST(DeflatePipeline, AFileShorterThanListedOrTakenOutOfOrderFailsAndAnAbandonedPipelineStops)
{
    const TempDir dir;
    WriteBytes(dir.file("a"), varied(kWhole + 3 * kPiece));
    WriteBytes(dir.file("b"), varied(100));
    {
        // Listed as 200 bytes while only 100 are on disk.
        const ListedFile b{dir.file("b"), 200};
        DeflatePipeline shrunk({{&b}}, 6, 2);
        EXPECT_FALSE(shrunk.take(0).ok);
    }
    {
        const ListedFile a{dir.file("a"), kWhole + 3 * kPiece};
        const ListedFile b{dir.file("b"), 100};
        DeflatePipeline outOfOrder({{&a}, {&b}}, 6, 2);
        // File 1 is asked for before file 0 is finished; file 0 must still be served afterwards.
        EXPECT_FALSE(outOfOrder.take(1).ok);
        EXPECT_TRUE(outOfOrder.take(0).ok);
    } // left with pieces unread: the workers must still end
}

} // namespace sauvnet
