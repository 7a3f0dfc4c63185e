#pragma once

#include "store/zip/ArchiveFile.h"
#include "store/zip/MemberSource.h"
#include "store/zip/ProgressMeter.h"
#include "store/zip/ZipHeaders.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace sauvnet {

// Writes an archive one member after the other, keeping of each only its directory
// record and its name's bytes (about 60 bytes a member), so that memory follows the
// members in flight rather than their number.
class ArchiveWriter {
public:
    // members: how many are to come, so that their records are made room for once.
    ArchiveWriter(const QString& path, GrowingArchive* growing, qsizetype members);

    bool begin() { return m_file.begin(); }
    // The member's header, then the source's bytes; false when the source failed (its
    // fault is kept apart), the archive could not be written (archiveError()) or the
    // meter says to stop.
    bool add(QStringView name, const ListedFile& listed, MemberRecord::Cipher cipher, bool deflated,
             MemberSource& source, ProgressMeter& meter);
    // The directory and the end records; the archive then takes its path.
    bool finish();
    // The system's errno when the archive file failed, 0 otherwise.
    int archiveError() const { return m_file.error(); }

private:
    struct Entry {
        MemberRecord record;
        quint32 nameAt = 0;
        quint16 nameLength = 0;
    };
    ArchiveFile m_file;
    std::vector<Entry> m_entries;
    QByteArray m_names; // every member's name, UTF-8, one after the other
    QByteArray m_chunk;

    QByteArrayView name(const Entry& entry) const
    {
        return QByteArrayView(m_names).sliced(entry.nameAt, entry.nameLength);
    }
    bool copy(MemberSource& source, MemberRecord& record, ProgressMeter& meter);
};

} // namespace sauvnet
