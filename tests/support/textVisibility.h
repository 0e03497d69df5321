#pragma once

#include <QStringList>

class QComboBox;
class QLineEdit;
class QWidget;

// How much of a text a field cannot show at its current size: the text's advance with what the
// style and the field keep beside it, against the field's room, plus any part that a child widget
// of the field (a line edit's button) covers. 0 when the whole text shows.
int hiddenTextWidth(const QLineEdit *edit, const QString &text);
int hiddenTextWidth(const QLineEdit *edit); // its own text
int hiddenTextWidth(const QComboBox *box, const QString &text);

// The visible line edits (spin boxes' fields included) and combo boxes of `window` that cut a
// text: one "objectName: text (n px hidden)" line per cut line-edit text or combo box item.
QStringList clippedTexts(const QWidget *window);

// The visible labels, buttons and group boxes of `window` whose caption does not show whole:
// smaller than the least size their layout may give them, or reaching out of a widget around
// them. One "objectName: text" line each.
QStringList clippedCaptions(const QWidget *window);

// Lets pending layout changes below `window` settle.
void settleLayouts(QWidget *window);

// Lets pending layout changes settle and shrinks the window to the least size its layout allows,
// where fields are at their smallest.
void atMinimumSize(QWidget *window);
