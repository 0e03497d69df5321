#pragma once

#include <QStringList>

class QAbstractSpinBox;
class QComboBox;
class QFontMetrics;
class QLineEdit;

// The least width of a spin box whose field shows `text` whole, in these metrics, with
// `textMargins` pixels of the field's left and right text margins beside it.
int spinBoxWidthFor(const QAbstractSpinBox *box, const QFontMetrics &metrics, const QString &text,
                    int textMargins);

// Gives a combo box the least width at which each of `texts` shows whole, whatever it holds now:
// a list refilled with other items keeps its size.
void fitToTexts(QComboBox *box, const QStringList &texts);

// Widens a line edit, never narrows it, so that `text` shows whole.
void widenToText(QLineEdit *edit, const QString &text);
