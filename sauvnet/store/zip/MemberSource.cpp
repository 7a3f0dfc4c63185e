/*
 * Adapts a MemberSource to libzip's callback source. libzip calls one static function with a
 * command, and it forwards open, read and close to the member, answers stat and file attributes,
 * reports read errors, and deletes the member when libzip frees the source. make hands the
 * member's ownership to the source, and deletes the member itself when the source cannot be
 * created.
 */
#include "store/zip/MemberSource.h"

#include <sys/stat.h>
#include <zip.h>

namespace sauvnet {

namespace {

// The host system and mode, as unzip tools restore them.
void setAttributes(const ListedFile& file, zip_file_attributes_t& attributes)
{
    zip_file_attributes_init(&attributes);
    attributes.valid = ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
    attributes.host_system = ZIP_OPSYS_UNIX;
    // The Unix mode fills the high 16 bits; the low bit is the DOS read-only flag, set when the
    // owner cannot write. For example, mode 0100444 gives (0100444 << 16) | 1.
    attributes.external_file_attributes = (file.mode << 16) | ((file.mode & S_IWUSR) ? 0 : 1);
}

zip_int64_t readErrorData(void* data, zip_uint64_t length)
{
    zip_error_t error;
    zip_error_init_with_code(&error, ZIP_ER_READ);
    const zip_int64_t n = zip_error_to_data(&error, data, length);
    zip_error_fini(&error);
    return n;
}

} // namespace

struct MemberSourceCallback {
    static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* member = static_cast<MemberSource*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN: return member->open() ? 0 : -1;
        case ZIP_SOURCE_READ: return member->read(static_cast<char*>(data), qint64(length));
        case ZIP_SOURCE_CLOSE: member->close(); return 0;
        case ZIP_SOURCE_STAT:
            // The buffer must hold the whole struct, or the command fails.
            if (length < sizeof(zip_stat_t))
                return -1;
            member->fillStat(*static_cast<zip_stat_t*>(data));
            return sizeof(zip_stat_t);
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
            if (length < sizeof(zip_file_attributes_t))
                return -1;
            setAttributes(member->listed(), *static_cast<zip_file_attributes_t*>(data));
            return sizeof(zip_file_attributes_t);
        // Every failure is reported to libzip as a read error; the member's own cause is kept
        // apart through NoteReadFault.
        case ZIP_SOURCE_ERROR: return readErrorData(data, length);
        case ZIP_SOURCE_FREE: delete member; return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The list ends with -1; libzip learns from it which commands this callback answers.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES,
                                                  -1);
        default: return -1;
        }
    }
};

zip_source* MemberSource::make(zip* archive, MemberSource* member)
{
    zip_source* source = zip_source_function(archive, &MemberSourceCallback::call, member);
    if (!source)
        delete member;
    return source;
}

} // namespace sauvnet
