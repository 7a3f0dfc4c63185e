#pragma once

#include "ZipArchive.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <memory>

class ItemList;
class ProgressMeter;
struct zip;

// An archive opened for reading whose member list has passed the checks against hostile
// archives: plain names only, no name twice, no size out of proportion to its bytes.
class ZipReader {
public:
    struct Member {
        quint64 index = 0;
        QString name;
        quint64 size = 0;
        bool encrypted = false;
        QDateTime modified;
    };

    ZipReader();
    ~ZipReader();

    // Ok or CannotDecompress.
    ZipStatus open(const QString& archivePath);
    QList<Member> select(const ItemList& items) const;
    // Tries the password on every encrypted member, so that a wrong one that passes the
    // traditional check of one member by chance is still caught by another.
    ZipStatus checkPassword(const QByteArray& password) const;
    // Writes one member to target, never more bytes than it declares; a data or CRC
    // error is CannotDecompress.
    ZipStatus extract(const Member& member, const QByteArray& password, const QString& target,
                      ProgressMeter& meter) const;

private:
    struct Closer { void operator()(zip* archive) const; };
    std::unique_ptr<zip, Closer> m_zip;
    QList<Member> m_members;

    ZipStatus readMembers();
};
