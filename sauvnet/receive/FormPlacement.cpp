/*
 * Saves and restores a window's placement in a section of the ini file. Saving always writes
 * WindowState. Left, Top, Height and Width are written only from the normal state, so a maximised
 * or minimised window keeps the last normal geometry. Restoring maximises when asked, applies the
 * stored size whenever Width is non-zero, and moves the window only if that position lands on a
 * present screen.
 */
#include "receive/FormPlacement.h"

#include "core/IniFile.h"
#include "core/TextRules.h"
#include "receive/ViewerLayout.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace sauvnet {

namespace {

// Values written under WindowState.
enum StoredState { Normal = 0, Minimised = 1, Maximised = 2 };

// Twips as stored, bounded so that a damaged value cannot overflow the pixel arithmetic.
int storedTwips(const QString& iniPath, const QString& section, const QString& key)
{
    // A bound of ±1,000,000 twips: a damaged value such as "1e400", which ValWhole reads as the
    // long long maximum, becomes 1,000,000.
    constexpr long long kLimit = 1'000'000;
    // An absent or non-numeric value reads as 0.
    return static_cast<int>(std::clamp(ValWhole(ReadIni(iniPath, section, key)), -kLimit, kLimit));
}

int stateOf(const QWidget* form)
{
    if (form->isMinimized())
        return Minimised;
    // Full screen is stored as maximised.
    if (form->isMaximized() || form->isFullScreen())
        return Maximised;
    return Normal;
}

void save(const QString& iniPath, const QString& section, QWidget* form)
{
    const int state = stateOf(form);
    WriteIni(iniPath, section, QStringLiteral("WindowState"), QString::number(state));
    // Outside the normal state the stored geometry is left as it was, so restoring still has a
    // normal size.
    if (state != Normal)
        return;
    // The size goes through the form's frame conversion; the position is converted to twips
    // directly.
    const QSize twips = FormTwipsFromClient(form->size());
    WriteIni(iniPath, section, QStringLiteral("Left"), QString::number(PixelsToTwips(form->x())));
    WriteIni(iniPath, section, QStringLiteral("Top"), QString::number(PixelsToTwips(form->y())));
    WriteIni(iniPath, section, QStringLiteral("Height"), QString::number(twips.height()));
    WriteIni(iniPath, section, QStringLiteral("Width"), QString::number(twips.width()));
}

void restore(const QString& iniPath, const QString& section, QWidget* form)
{
    // Only the value 2 acts here; a stored minimised state opens as a normal window.
    const int state = storedTwips(iniPath, section, QStringLiteral("WindowState"));
    if (state == Maximised)
        form->setWindowState(Qt::WindowMaximized);
    const int width = storedTwips(iniPath, section, QStringLiteral("Width"));
    // A Width of 0 means nothing usable was stored: the design size and default position stay.
    if (width != 0) {
        const QPoint pos(TwipsToPixels(storedTwips(iniPath, section, QStringLiteral("Left"))),
                         TwipsToPixels(storedTwips(iniPath, section, QStringLiteral("Top"))));
        const int height = storedTwips(iniPath, section, QStringLiteral("Height"));
        // At least 1 by 1 pixel, so a zero or negative stored height cannot leave an empty window.
        form->resize(ClientFromFormTwips(QSize(width, height)).expandedTo(QSize(1, 1)));
        // A position left on a screen that is gone would put the window out of reach.
        if (QGuiApplication::screenAt(pos + QPoint(form->width() / 2, 10)))
            form->move(pos);
    }
    // Lets the queued state, size and position changes be handled before the caller goes on.
    QCoreApplication::processEvents();
}

} // namespace

void FormPlacement(const QString& iniPath, const QString& section, QWidget* form, PlacementMode mode)
{
    switch (mode) {
    case PlacementMode::Restore: restore(iniPath, section, form); break;
    case PlacementMode::Save: save(iniPath, section, form); break;
    }
}

} // namespace sauvnet
