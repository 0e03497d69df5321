#include "framework/widgets/hx4400fp_valueField.h"

#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

#include "framework/widgets/fieldWidth.h"

namespace {
// QLineEdit keeps 2 px between its text margins and the text on each side.
constexpr int textSideMargin = 2;

void invalidateLayouts(QLayout *layout)
{
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *inner = layout->itemAt(i)->layout())
            invalidateLayouts(inner);
}
} // namespace

hx4400fp_valueField::hx4400fp_valueField(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    connect(this, &QLineEdit::textChanged, this, [this] {
        fitValue();
        // A value still cut shows its beginning.
        setCursorPosition(0);
    });
}

bool hx4400fp_valueField::isElided() const
{
    return fontMetrics().horizontalAdvance(text()) > textRoom().width();
}

void hx4400fp_valueField::fitValue()
{
    const int before = minimumWidth();
    widenToText(this, text());
    d_widened += minimumWidth() - before;
    fitWindowToScreen();
    showWholeValueInToolTip();
}

// The width the value took is given back as far as the window would pass the screen's.
void hx4400fp_valueField::fitWindowToScreen()
{
    QWidget *top = window();
    if (d_widened == 0 || top == this || !top->layout())
        return;
    refreshLayouts();
    const int frame = top->isVisible() ? top->frameGeometry().width() - top->width() : 0;
    const int room = screen()->availableGeometry().width() - frame;
    const int excess = top->layout()->totalMinimumSize().width() - room;
    if (excess <= 0)
        return;
    const int given = std::min(excess, d_widened);
    setMinimumWidth(minimumWidth() - given);
    d_widened -= given;
    refreshLayouts();
    // A shown window keeps its width when its least width shrinks.
    if (top->isVisible() && top->width() > room) {
        top->layout()->activate();
        top->resize(room, top->height());
    }
}

// Qt refreshes the layouts' caches as the layout requests of their widgets arrive, and those of a
// window not yet shown not at all: the ones on the way up from the field are refreshed at once,
// so that the window's least width counts the field's new one.
void hx4400fp_valueField::refreshLayouts()
{
    for (QWidget *widget = this; widget;
         widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        widget->updateGeometry();
        if (widget->layout())
            invalidateLayouts(widget->layout());
    }
}

QRect hx4400fp_valueField::textRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return contents.marginsRemoved(textMargins()).adjusted(textSideMargin, 0, -textSideMargin, 0);
}

void hx4400fp_valueField::showWholeValueInToolTip()
{
    setToolTip(isElided() ? text() : whatsThis());
}

void hx4400fp_valueField::paintEvent(QPaintEvent *event)
{
    if (hasFocus() || !isElided()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect room = textRoom();
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}

void hx4400fp_valueField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    showWholeValueInToolTip();
}

// Once the window is on the screen, its frame counts as well.
void hx4400fp_valueField::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    QMetaObject::invokeMethod(this, &hx4400fp_valueField::fitWindowToScreen, Qt::QueuedConnection);
}
