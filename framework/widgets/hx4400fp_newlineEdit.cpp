/*
 * Adds focus behaviour to a line edit: gaining focus places the cursor, and losing it emits
 * returnPressed, so slots on that signal serve both ways of committing.
 */
#include "framework/widgets/hx4400fp_newlineEdit.h"

hx4400fp_newlineEdit::hx4400fp_newlineEdit(QWidget *parent) : QLineEdit(parent)
{ }

void hx4400fp_newlineEdit::setBaseButton(hx4400fp_newPushButton *button)
{
    d_baseButton = button;
}

hx4400fp_newPushButton *hx4400fp_newlineEdit::baseButton() const
{
    return d_baseButton;
}

void hx4400fp_newlineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Comes after the base handler, which selects the whole text on Tab focus; moving the cursor
    // drops that selection.
    setCursorPosition(3);
}

void hx4400fp_newlineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit returnPressed();
}
