/*
 * Reads Tampon.dat from the program folder and passes the parsed entries to the viewer. While it
 * reads, it shows a wait cursor and a status message in the reception form.
 */
#include "receive/ReadTamponEntries.h"

#include "core/Ports.h"
#include "core/ProgramFiles.h"
#include "receive/ComptaVisuFrm.h"
#include "transfer/TamponFile.h"

#include <QGuiApplication>

namespace sauvnet {

namespace {
// The guard sets the override cursor when it is built and restores it when it is destroyed, so
// every return path restores it. Copying is forbidden so that each set is matched by exactly one
// restore.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
} // namespace

bool ReadTamponEntries(const QString& programDir, ComptaVisuFrm& viewer, ViewPort& reception)
{
    const WaitCursor wait;
    reception.setStatus(QStringLiteral("Lecture des écritures du fichier Tampon.dat ..."));
    const FileRead file = ReadTamponFile(ProgramFiles{programDir}.tampon());
    if (file.ok())
        viewer.showEntries(ParseTampon(file.bytes));
    // The status is cleared whether or not the read worked. On failure showEntries is never
    // called, so the viewer keeps whatever it held.
    reception.setStatus(QString());
    return file.ok();
}

} // namespace sauvnet
