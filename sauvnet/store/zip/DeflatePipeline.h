#pragma once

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

// Deflates files on every core, in pieces that continue one stream per file (each piece
// primed with the 32 KB before it and ended by a sync flush), handed back in order. Only
// a few pieces are ever held, so memory stays small whatever the files' sizes.
class DeflatePipeline {
public:
    struct File {
        QString path;
        qint64 size = 0;
    };
    struct Piece {
        QByteArray packed;     // raw deflate, to append to the file's earlier pieces
        std::uint32_t crc = 0; // of this piece's plain bytes
        qint64 plainSize = 0;
        bool last = false; // the file's stream ends with this piece
        bool ok = true;    // false: the file could not be read as listed
    };

    struct Deflater;

    DeflatePipeline(QList<File> files, int level, int workers);
    ~DeflatePipeline();
    DeflatePipeline(const DeflatePipeline&) = delete;
    DeflatePipeline& operator=(const DeflatePipeline&) = delete;

    // The next piece of file number `file`; blocks until it is ready. Files are taken in
    // the order given, each to its last piece.
    Piece take(int file);
    qint64 size(int file) const { return m_files[file].size; }

private:
    struct Task {
        int file = 0;
        qint64 offset = 0;
        qint64 length = 0;
        bool last = false;
    };

    QList<File> m_files;
    std::vector<Task> m_tasks;
    int m_level;
    std::size_t m_window;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::size_t, Piece> m_done;
    std::size_t m_nextTask = 0;
    std::size_t m_nextTaken = 0;
    bool m_stop = false;
    std::vector<std::thread> m_workers;

    void work();
    bool claim(std::size_t& task);
    Piece pack(const Task& task, Deflater& deflater) const;
};

} // namespace sauvnet
