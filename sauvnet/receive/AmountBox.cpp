/*
 * Fits a total into its box by shrinking the font in half-point steps, starting from the parent's
 * font and stopping at 5 points. Both setAmount and every resize refit the text.
 */
#include "receive/AmountBox.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

namespace sauvnet {

namespace {
constexpr double kSmallestPointSize = 5.0;
}

AmountBox::AmountBox(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void AmountBox::setAmount(const QString& text)
{
    setText(text);
    fit();
}

void AmountBox::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    fit();
}

void AmountBox::fit()
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // The room is the contents rectangle less two pixels on each side and the text margins.
    const int room = contents.width() - 2 * 2 - textMargins().left() - textMargins().right();
    // Fitting starts over from the parent's font each time, so a box widened again gets its larger
    // text back.
    QFont f = parentWidget() ? parentWidget()->font() : QFont();
    while (QFontMetrics(f).horizontalAdvance(text()) > room && f.pointSizeF() > kSmallestPointSize)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    setFont(f);
    // If even 5 points is too wide, the start of the total is what shows.
    setCursorPosition(0);
}

} // namespace sauvnet
