/*
 * Measures whether the widgets of a window show their texts whole. For fields, the width a text
 * needs is set against the room the style leaves, and clippedTexts reports what is missing in
 * pixels. For captions, clippedCaptions compares the widget's size with its least size and its
 * place with the widgets around it. Sizes are only meaningful once layouts have run, so
 * settleLayouts or atMinimumSize comes before measuring.
 */
#include "tests/support/textVisibility.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <utility>

namespace {

// What QLineEdit keeps between its text margins and the text on each side, and the cursor's width
// that it adds to the text before it starts scrolling.
constexpr int lineEditSideMargin = 2;
constexpr int cursorWidth = 1;

// Asks the style for the contents area, with the frame width it would use itself, then takes off
// the edit's contents and text margins. The side margin is not yet taken off; the callers do that.
QRect lineEditContents(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.midLineWidth = 0;
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    return contents.intersected(edit->contentsRect()).marginsRemoved(edit->textMargins());
}

// The horizontal span the text takes in the edit when it fits.
std::pair<int, int> textSpan(const QLineEdit *edit, const QRect &room, int advance)
{
    const Qt::Alignment alignment =
        QStyle::visualAlignment(edit->layoutDirection(), edit->alignment());
    int left = room.left() + lineEditSideMargin;
    // QRect::right() is left + width - 1, so one is added to get the edge. For a room from 0 to 99
    // and an advance of 30, the text starts at 100 - 2 - 30 = 68.
    if (alignment & Qt::AlignRight)
        left = room.right() + 1 - lineEditSideMargin - advance;
    else if (alignment & Qt::AlignHCenter)
        left = room.left() + (room.width() - advance) / 2;
    return {left, left + advance};
}

// Adds up the horizontal overlap of the text with each child that is not hidden. Heights are not
// compared, and two children over the same pixels count twice.
int coveredByChildren(const QLineEdit *edit, std::pair<int, int> span)
{
    int covered = 0;
    for (const QObject *object : edit->children()) {
        const auto *child = qobject_cast<const QWidget *>(object);
        // isHidden rather than isVisible: a child counts even while the window itself has not been
        // shown.
        if (!child || child->isHidden())
            continue;
        const QRect area = child->geometry();
        const int overlap =
            std::min(span.second, area.right() + 1) - std::max(span.first, area.left());
        // A child beside the text gives a negative overlap, which must not offset another child's.
        covered += std::max(0, overlap);
    }
    return covered;
}

} // namespace

int hiddenTextWidth(const QLineEdit *edit, const QString &text)
{
    const QFontMetrics metrics = edit->fontMetrics();
    const int advance = metrics.horizontalAdvance(text);
    const QRect room = lineEditContents(edit);
    // In a room of 90 a text of 100 needs 101 with the cursor and has 90 - 4 = 86, so 15 pixels
    // are hidden; a text of 85 just fits.
    const int overflow =
        std::max(0, advance + cursorWidth - (room.width() - 2 * lineEditSideMargin));
    return overflow + coveredByChildren(edit, textSpan(edit, room, advance));
}

int hiddenTextWidth(const QLineEdit *edit)
{
    return hiddenTextWidth(edit, edit->text());
}

// An editable box shows its text in a line edit and is measured as one. Otherwise the style is
// asked for the label's field, using an option filled in by hand from the box's state.
int hiddenTextWidth(const QComboBox *box, const QString &text)
{
    if (box->isEditable())
        return hiddenTextWidth(box->lineEdit(), text);
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = false;
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    option.iconSize = box->iconSize();
    option.currentText = text;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    // The style draws the label one pixel inside the field on each side.
    return std::max(0, box->fontMetrics().horizontalAdvance(text) - (field.width() - 2));
}

// Only fields whose own window is this one are measured, because findChildren also returns those
// inside dialogs that are children of it.
QStringList clippedTexts(const QWidget *window)
{
    QStringList clipped;
    const auto note = [&clipped](const QWidget *field, const QString &text, int hidden) {
        if (hidden > 0)
            clipped << QStringLiteral("%1: %2 (%3 px hidden)")
                           .arg(field->objectName(), text)
                           .arg(hidden);
    };
    for (const QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        // A spin box's field is named after Qt, the spin box after its use.
        const QWidget *named = qobject_cast<const QAbstractSpinBox *>(edit->parentWidget())
                                   ? edit->parentWidget()
                                   : edit;
        if (edit->isVisible() && edit->window() == window)
            note(named, edit->text(), hiddenTextWidth(edit));
    }
    // Each item is measured, not just the current one, since the user may choose any of them. An
    // editable box is left out here because its line edit was already met in the loop above.
    for (const QComboBox *box : window->findChildren<QComboBox *>())
        if (box->isVisible() && box->window() == window && !box->isEditable())
            for (int i = 0; i < box->count(); ++i)
                note(box, box->itemText(i), hiddenTextWidth(box, box->itemText(i)));
    return clipped;
}

namespace {

QString captionOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(widget))
        return box->title();
    return {};
}

// Climbs from the widget's parent up to and including the window, and compares the widget's
// rectangle with each one's in that one's coordinates. A widget may lie inside its parent and
// still be cut further up.
bool reachesOut(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *around = widget->parentWidget(); around;
         around = around == window ? nullptr : around->parentWidget()) {
        const QRect area(widget->mapTo(around, QPoint(0, 0)), widget->size());
        if (!around->rect().contains(area))
            return true;
    }
    return false;
}

} // namespace

QStringList clippedCaptions(const QWidget *window)
{
    QStringList clipped;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        const bool captioned = qobject_cast<const QLabel *>(widget)
                               || qobject_cast<const QAbstractButton *>(widget)
                               || qobject_cast<const QGroupBox *>(widget);
        // A field's own buttons are part of its text room, which clippedTexts measures.
        const bool ofField = qobject_cast<const QLineEdit *>(widget->parentWidget());
        if (!captioned || ofField || !widget->isVisible() || widget->window() != window)
            continue;
        // A minimum set on the widget can exceed the hint, so the larger of the two counts in each
        // direction.
        const QSize least = widget->minimumSizeHint().expandedTo(widget->minimumSize());
        if (widget->width() < least.width() || widget->height() < least.height()
            || reachesOut(widget, window))
            clipped << QStringLiteral("%1: %2").arg(widget->objectName(), captionOf(widget));
    }
    return clipped;
}

void settleLayouts(QWidget *window)
{
    // A nested layout that changes posts its request to the next one up, which runs at the next
    // round: one round a level of nesting settles the whole window.
    int depth = 0;
    // Finds the deepest nesting. A label in a group box directly in the window has level 2, so
    // three rounds run below.
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        int level = 0;
        for (const QWidget *up = widget; up && up != window; up = up->parentWidget())
            ++level;
        depth = std::max(depth, level);
    }
    for (int round = 0; round <= depth; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The first settling brings the window's minimum size up to date, which is what stops the resize
// to 1 by 1. The second lets the layouts place their widgets in the new size.
void atMinimumSize(QWidget *window)
{
    settleLayouts(window);
    window->resize(1, 1);
    settleLayouts(window);
}
