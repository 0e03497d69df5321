/*
 * Works out how wide spin boxes, combo boxes and line edits must be for given texts to show whole.
 * Each function asks the widget's style to lay out an imaginary widget 1000 pixels wide and
 * measures how much of that the text field does not get. That remainder, the frame and buttons, is
 * added to the text's width and the small paddings Qt keeps around it. One function returns the
 * width; the other two set it as the widget's minimum.
 */
#include "framework/widgets/fieldWidth.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace {
// QLineEdit scrolls its text unless the text, a 1 px cursor and 2 px on each side fit between
// its text margins.
constexpr int lineEditRoom = 1 + 2 * 2;
// The style draws a combo box's label 1 px inside the field on each side.
constexpr int comboLabelRoom = 2;
// Wide enough for any style's frame and buttons beside a field.
constexpr int probeWidth = 1000;
} // namespace

int spinBoxWidthFor(const QAbstractSpinBox *box, const QFontMetrics &metrics, const QString &text,
                    int textMargins)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.frame = box->hasFrame();
    option.buttonSymbols = box->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
    // Without buttons the style must not reserve room for them, or the result comes out too wide.
    if (option.buttonSymbols != QAbstractSpinBox::NoButtons)
        option.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.rect = QRect(0, 0, probeWidth, box->height());
    const QRect field =
        box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box);
    // If the style gives the field 980 of the 1000 pixels, 20 go beside it; a 50 pixel text
    // without margins then needs 50 + 5 + 20 = 75.
    const int besideField = probeWidth - field.width();
    return metrics.horizontalAdvance(text) + lineEditRoom + textMargins + besideField;
}

void fitToTexts(QComboBox *box, const QStringList &texts)
{
    // With no texts this stays 0, and the minimum covers just the frame, arrow and label padding.
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(text));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.frame = box->hasFrame();
    option.editable = box->isEditable();
    option.iconSize = box->iconSize();
    option.subControls = QStyle::SC_All;
    option.rect = QRect(0, 0, probeWidth, box->height());
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    box->setMinimumWidth(widest + comboLabelRoom + probeWidth - field.width());
}

void widenToText(QLineEdit *edit, const QString &text)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = QRect(0, 0, probeWidth, edit->height());
    // A frameless edit gets line width 0, so that no frame is counted beside its contents.
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    const int needed = edit->fontMetrics().horizontalAdvance(text) + lineEditRoom + margins.left()
                       + margins.right() + probeWidth - contents.width();
    edit->setMinimumWidth(std::max(edit->minimumWidth(), needed));
}
