#pragma once

#include "store/zip/ListedFile.h"

struct zip_source;
struct zip;
struct zip_stat;

namespace sauvnet {

// A member whose bytes libzip asks of us, read from a file as it was listed: the one
// libzip source function over every kind of member.
class MemberSource {
public:
    virtual ~MemberSource() = default;

    // A libzip source over member; the archive frees the source, the source frees the member.
    static zip_source* make(zip* archive, MemberSource* member);

protected:
    virtual bool open() = 0;
    // -1 on failure (the fault is kept apart, NoteReadFault: libzip only hears of a read error).
    virtual qint64 read(char* data, qint64 max) = 0;
    virtual void close() = 0;
    virtual void fillStat(zip_stat& st) const = 0;
    virtual const ListedFile& listed() const = 0;

private:
    friend struct MemberSourceCallback;
};

} // namespace sauvnet
