#include "ReadTamponEntries.h"

#include "ComptaVisuFrm.h"
#include "Paths.h"
#include "Ports.h"
#include "TamponFile.h"

#include <QFile>
#include <QGuiApplication>

namespace {
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
}

bool ReadTamponEntries(const QString& programDir, ComptaVisuFrm& viewer, ViewPort& reception)
{
    const WaitCursor wait;
    reception.setStatus(QStringLiteral("Lecture des écritures du fichier Tampon.dat ..."));
    QFile file(JoinPath(programDir, QStringLiteral("Tampon.dat")));
    const bool opened = file.open(QIODevice::ReadOnly);
    if (opened)
        viewer.showEntries(ParseTampon(file.readAll()));
    reception.setStatus(QString());
    return opened;
}
