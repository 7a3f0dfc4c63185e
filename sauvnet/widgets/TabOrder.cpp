/*
 * Sets a window's Tab chain from where its widgets sit. Layouts are activated so that geometry is
 * final. Widgets that take Tab focus are collected with their boxes in window coordinates, grouped
 * into rows by vertical centre, and sorted left to right. They are then chained in that order.
 */
#include "widgets/TabOrder.h"

#include <QLayout>
#include <QWidget>
#include <algorithm>

namespace sauvnet {

namespace {

struct Stop {
    QWidget* widget;
    QRect box; // in the window's coordinates
};

QList<Stop> visibleStops(QWidget* window)
{
    QList<Stop> stops;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Skips widgets without Tab focus, widgets not visible relative to the window, widgets of
        // other windows, and widgets with a focus proxy.
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) || w->window() != window || w->focusProxy())
            continue;
        stops.append({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    }
    return stops;
}

// Widgets whose vertical middles fall within the first one's height share its row.
QList<QList<Stop>> rowsOf(QList<Stop> stops)
{
    // A stable sort keeps the findChildren order among equal centres.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.box.center().y() < b.box.center().y(); });
    QList<QList<Stop>> rows;
    for (const Stop& s : stops) {
        // A new row starts when a centre lies below the bottom of the row's first widget. Example:
        // the first box spans y 10 to 30; centres 20 and 28 join its row, and 35 opens a new one.
        if (rows.isEmpty() || s.box.center().y() > rows.last().first().box.bottom())
            rows.append(QList<Stop>());
        rows.last().append(s);
    }
    for (QList<Stop>& row : rows)
        std::stable_sort(row.begin(), row.end(), [](const Stop& a, const Stop& b) { return a.box.x() < b.box.x(); });
    return rows;
}

} // namespace

void OrderTabsByPosition(QWidget* window)
{
    // Outer layouts first, so that inner ones are given their final room.
    if (QLayout* layout = window->layout())
        layout->activate();
    for (QWidget* w : window->findChildren<QWidget*>())
        if (QLayout* layout = w->layout())
            layout->activate();
    QWidget* previous = nullptr;
    for (const QList<Stop>& row : rowsOf(visibleStops(window))) {
        for (const Stop& s : row) {
            // Each stop is linked to the next, so the chain runs row by row from the top.
            if (previous)
                QWidget::setTabOrder(previous, s.widget);
            previous = s.widget;
        }
    }
}

} // namespace sauvnet
