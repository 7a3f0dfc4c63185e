#pragma once

#include "store/zip/ListedFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace sauvnet {

// Deflates files on every core and hands the results back in order. A file of up to
// sizes.whole is one piece, deflated at once by libdeflate (faster than zlib and smaller);
// a larger one goes in pieces that continue one zlib stream (each primed with the 32 KB
// before it and ended by a sync flush). Pieces are started only while the bytes not yet
// taken stay under a few megabytes, so memory stays small whatever the files' sizes. A
// file marked `store` is not compressed: its pieces are deflate's stored blocks, so that it
// still travels as a deflate stream (as AES members always do, ZipArchive.h).
class DeflatePipeline {
public:
    static constexpr qint64 kWholeBytes = 8 * 1024 * 1024;
    static constexpr qint64 kPieceBytes = 1024 * 1024;
    // Up to which size a file is one piece, and the pieces of larger ones: tests make a
    // large file small.
    struct Sizes {
        qint64 whole;
        qint64 piece;
    };
    static inline Sizes sizes{kWholeBytes, kPieceBytes};

    // The listed file must outlive the pipeline: a dossier's files are listed once.
    struct File {
        const ListedFile* listed = nullptr;
        bool store = false;
    };
    struct Piece {
        QByteArray packed;     // raw deflate, to append to the file's earlier pieces
        std::uint32_t crc = 0; // of this piece's plain bytes
        qint64 plainSize = 0;
        bool last = false; // the file's stream ends with this piece
        bool ok = true;    // false: the file could not be read as listed
        int error = 0;     // then: errno, or kFileChanged when it ended before its listed size
    };
    struct Compressors;

    DeflatePipeline(QList<File> files, int level, int workers);
    ~DeflatePipeline();
    DeflatePipeline(const DeflatePipeline&) = delete;
    DeflatePipeline& operator=(const DeflatePipeline&) = delete;

    // The next piece of file number `file`; blocks until it is ready. Files are taken in
    // the order given, each to its last piece.
    Piece take(int file);
    const ListedFile& listed(int file) const { return *m_files[file].listed; }

private:
    // One for each small file, so kept small.
    struct Task {
        qint64 offset = 0;
        qint64 length = 0;
        int file = 0;
        bool whole = false; // the whole file in one piece
        bool last = false;
        bool store = false;
    };

    QList<File> m_files;
    std::vector<Task> m_tasks;
    int m_level;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::size_t, Piece> m_done;
    std::size_t m_nextTask = 0;
    std::size_t m_nextTaken = 0;
    qint64 m_bytesOut = 0; // plain bytes of the pieces started and not yet taken
    bool m_stop = false;
    std::vector<std::thread> m_workers;

    void plan();
    void work();
    bool claim(std::size_t& task);
    Piece pack(const Task& task, Compressors& compressors) const;
};

} // namespace sauvnet
