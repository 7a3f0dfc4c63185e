#pragma once

#include "testsupport/QtPrinters.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace sauvnet {

// A temporary folder with small helpers to lay out files in it.
class TempDir {
public:
    TempDir() = default;
    // Under another folder than the system's temporary one, e.g. a memory file system.
    explicit TempDir(const QString& parent) : m_dir(parent + QStringLiteral("/sauvnet-XXXXXX")) {}

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString p = file(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return p;
    }
    QByteArray read(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace sauvnet
