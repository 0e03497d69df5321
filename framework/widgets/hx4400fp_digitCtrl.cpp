/*
 * Holds an integer of a fixed bit width and shows it in a number base the user can switch. Typed
 * text, steps and calls from outside meet in setValue(intXXL), which fits the value to the width,
 * clamps it to the range, rewrites the text and announces a change. A format change goes through
 * setFormat, which rebuilds the printf format and the validator's pattern before the text is
 * written again. Text still being typed must be read by newText while the old base is in force, so
 * the paths that switch or step call it first.
 */
#include "framework/widgets/hx4400fp_digitCtrl.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QResizeEvent>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "framework/widgets/fieldWidth.h"
#include "framework/widgets/hx4400fp_newPushButton.h"
#include "framework/widgets/hx4400fp_newlineEdit.h"

namespace {
// Bit flags: a format row lists the kinds of field that may show it, and a field's d_menuFlag
// holds one of them.
enum offeredTo { signedInteger = 1, unsignedInteger = 2, floating = 4 };

struct formatRow
{
    const char *menuText;
    int base;
    char conversion; // printf conversion; 0: written without printf
    const char *letter;
    int flags;
};

// A row's index is the format number used throughout the class, so the number of rows must equal
// formatCount. A signed field offers decimal and an unsigned one unsigned decimal, each followed
// by the two hexadecimal forms, octal and binary.
const formatRow formatTable[] = {
    {QT_TRANSLATE_NOOP("hx4400fp_digitCtrl", "decimal"), 10, 'd', "d", signedInteger},
    {QT_TRANSLATE_NOOP("hx4400fp_digitCtrl", "unsigned decimal"), 10, 'u', "d", unsignedInteger},
    {QT_TRANSLATE_NOOP("hx4400fp_digitCtrl", "hexadecimal"), 16, 'x', "h",
     signedInteger | unsignedInteger},
    {QT_TRANSLATE_NOOP("hx4400fp_digitCtrl", "hexadecimal upper"), 16, 'X', "H",
     signedInteger | unsignedInteger},
    {QT_TRANSLATE_NOOP("hx4400fp_digitCtrl", "octal"), 8, 'o', "o",
     signedInteger | unsignedInteger},
    {QT_TRANSLATE_NOOP("hx4400fp_digitCtrl", "binary"), 2, 0, "b", signedInteger | unsignedInteger},
    {QT_TRANSLATE_NOOP("hx4400fp_digitCtrl", "float"), 0, 'f', "f", floating},
    {QT_TRANSLATE_NOOP("hx4400fp_digitCtrl", "general"), 0, 'g', "g", floating},
    {QT_TRANSLATE_NOOP("hx4400fp_digitCtrl", "exponent"), 0, 'e', "e", floating},
    {QT_TRANSLATE_NOOP("hx4400fp_digitCtrl", "Exponent"), 0, 'E', "E", floating},
};

constexpr int longestText = 255;

// Reads a decimal number the way scanf's %d does (blanks, optional sign, digits). Without digits
// it returns -1 and leaves pos where it was. Magnitudes are capped at 255, the longest text shown.
int scanDecimal(const QByteArray &text, qsizetype &pos)
{
    qsizetype at = pos;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        return -1;
    int number = 0;
    // Capping at each digit also prevents overflow: number * 10 + 9 never exceeds 2559, however
    // many digits follow. "300" goes 3, 30, 255.
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        number = std::min(number * 10 + (text[at] - '0'), longestText);
    pos = at;
    return negative ? -number : number;
}
} // namespace

hx4400fp_digitCtrl::hx4400fp_digitCtrl(qint64 min, qint64 max, qint64 step, bool isSigned,
                                       int widthBits, const char *format, QWidget *parent)
    : QAbstractSpinBox(parent), d_metrics(font())
{
    d_dataType = integerKind;
    d_bits = widthBits;
    d_signed = isSigned;
    // Must be set before createMenu, which picks the offered formats by it.
    d_menuFlag = isSigned ? signedInteger : unsignedInteger;
    d_minimum = intXXL(min);
    d_maximum = intXXL(max);
    d_stepUp = d_stepDown = intXXL(step);
    d_validator = new QRegularExpressionValidator(this);
    setWrapping(false);
    d_minimumStep = intXXL(1);
    d_stepFlags = StepUpEnabled | StepDownEnabled;

    // The field gets our validator before the base sees it, so the base keeps it.
    d_edit = new hx4400fp_newlineEdit;
    d_edit->setFrame(false);
    d_edit->setFocusPolicy(Qt::StrongFocus);
    d_edit->setValidator(d_validator);
    d_edit->setCursorPosition(3);
    setLineEdit(d_edit);

    // The menu comes first because the button is given it, and both must exist before readFormat,
    // whose setFormat checks a menu action and letters the button.
    createMenu();
    createBaseButton();
    QMargins margins = d_edit->textMargins();
    margins.setLeft(margins.left() + d_button->width());
    d_edit->setTextMargins(margins);

    // Slots run in the order they were connected, so the typed value is taken before returnPressed
    // is passed on and a receiver reads the new value.
    connect(d_edit, &QLineEdit::returnPressed, this, &hx4400fp_digitCtrl::newText);
    connect(d_edit, &QLineEdit::returnPressed, this, &hx4400fp_digitCtrl::retPressed_slot);
    connect(d_button, &QPushButton::clicked, this, &hx4400fp_digitCtrl::setBase_slot);
    connect(d_menu, &QMenu::triggered, this, &hx4400fp_digitCtrl::menuClicked_slot);

    readFormat(format);
    // Passes the raw bounds through setRange to fit them to the width and clamp the value; the
    // width 0 keeps the one set above.
    setRange(static_cast<qint64>(d_minimum), static_cast<qint64>(d_maximum),
             static_cast<qint64>(d_stepUp), 0);
    setButtonSymbols(UpDownArrows);
    setReadOnly(false);
}

// Numbers the offered formats by menu position. d_formatAt leads from position to format and
// d_positionOf back; positions past the last offered format keep a null action and -1, which
// setBase_slot and formatOfConversion rely on.
void hx4400fp_digitCtrl::createMenu()
{
    d_menu = new QMenu(this);
    d_group = new QActionGroup(d_menu);
    d_group->setExclusive(true);
    d_actionAt.fill(nullptr);
    d_formatAt.fill(-1);
    int position = 0;
    for (int format = 0; format < formatCount; ++format) {
        if (!isOffered(format)) {
            d_positionOf[format] = -1;
            continue;
        }
        auto *action = new QAction(tr(formatTable[format].menuText), this);
        action->setCheckable(true);
        d_group->addAction(action);
        d_menu->addAction(action);
        d_actionAt[position] = action;
        d_formatAt[position] = format;
        d_positionOf[format] = position++;
    }
}

void hx4400fp_digitCtrl::createBaseButton()
{
    d_button = new hx4400fp_newPushButton(d_edit);
    d_button->setCursor(Qt::ArrowCursor);
    // Keeps Enter in a dialog from pressing this button; without focus, a click on it also leaves
    // the keyboard in the field.
    d_button->setAutoDefault(false);
    d_button->setFocusPolicy(Qt::NoFocus);
    d_edit->setBaseButton(d_button);
    d_button->raise();
    d_button->setFormatMenu(d_menu);
    d_button->setWhatsThis(tr("The letter names the number format of the field\n"
                              "Click for the next format; right-click to choose one from a menu"));
}

// "%[+ ][width][.precision]conversion"; anything else means decimal.
void hx4400fp_digitCtrl::readFormat(const char *format)
{
    // "%+5.3d" gives the flag '+', width 5, precision 3 and conversion 'd'. A width or precision
    // that is not given stays -1, and a text that ends before its conversion yields 0.
    char conversion = 'd';
    d_flag = 0;
    d_fieldWidth = -1;
    d_precision = -1;
    if (format && format[0] == '%') {
        const QByteArray text(format + 1, qstrnlen(format + 1, 256));
        qsizetype pos = 0;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == ' '))
            d_flag = text[pos++];
        d_fieldWidth = scanDecimal(text, pos);
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            d_precision = scanDecimal(text, pos);
        }
        conversion = pos < text.size() ? text[pos] : 0;
    }
    setFormat(formatOfConversion(conversion));
}

int hx4400fp_digitCtrl::formatOfConversion(char conversion) const
{
    // Position 0, the field's own decimal, is the fallback and needs no test: 'd' on an unsigned
    // field ends there too. The test for 0 keeps a missing conversion from matching the binary
    // row, whose conversion is also 0.
    for (int position = formatCount - 1; position >= 1; --position) {
        const int format = d_formatAt[position];
        if (format >= 0 && conversion != 0 && formatTable[format].conversion == conversion)
            return format;
    }
    return d_formatAt[0];
}

bool hx4400fp_digitCtrl::isOffered(int format) const
{
    return (formatTable[format].flags & d_menuFlag) == d_menuFlag;
}

void hx4400fp_digitCtrl::setFormat(int format)
{
    if (isOffered(format)) {
        d_format = format;
        d_button->setText(QString::fromLatin1(formatTable[format].letter));
        d_button->setToolTip(tr("Number format: %1. Click to choose another.")
                                 .arg(tr(formatTable[format].menuText)));
        // The exclusive group unchecks the former action. setChecked does not emit triggered, so
        // this does not lead back into menuClicked_slot.
        d_actionAt[std::size_t(d_positionOf[format])]->setChecked(true);
    } else {
        std::printf("base:%d, flag:0x%x, MenuFlag:0x%x\n", format, formatTable[format].flags,
                    d_menuFlag);
        std::fflush(stdout);
        QMessageBox::information(QApplication::activeWindow(), QString(),
                                 tr("try missconfigure: non supported new base"),
                                 QMessageBox::Yes | QMessageBox::No);
    }
    // The order matters: updateText prints with the format that buildFormat makes. The widest text
    // depends on the format as well, so the layout is told to ask for the size again.
    buildFormat();
    updateText();
    updateGeometry();
}

QString hx4400fp_digitCtrl::formatName() const
{
    return QString::fromLatin1(formatTable[d_format].menuText);
}

bool hx4400fp_digitCtrl::showFormatNamed(const QString &name)
{
    for (int format = 0; format < formatCount; ++format) {
        if (isOffered(format) && name == QLatin1String(formatTable[format].menuText)) {
            // Takes over what was typed in the old base; setFormat would overwrite it with the
            // former value.
            newText();
            setFormat(format);
            return true;
        }
    }
    return false;
}

void hx4400fp_digitCtrl::buildFormat()
{
    if (!isOffered(d_format)) {
        QMessageBox::information(QApplication::activeWindow(), QString(),
                                 tr("missconfiguration! signed variable and conversion flag for "
                                    "only unsigned variable (or swapd)"),
                                 QMessageBox::Yes | QMessageBox::No);
        return;
    }
    const formatRow &row = formatTable[d_format];
    d_printfFormat.clear();
    if (row.conversion != 0) {
        d_printfFormat = "%";
        if (d_flag != 0)
            d_printfFormat += d_flag;
        if (d_fieldWidth != -1)
            d_printfFormat += QByteArray::number(d_fieldWidth);
        if (d_precision != -1)
            d_printfFormat += '.' + QByteArray::number(d_precision);
        // The value is passed to snprintf as a long long, so the conversion needs this length
        // modifier: "%+5.3d" becomes "%+5.3lld".
        d_printfFormat += "ll";
        d_printfFormat += row.conversion;
    }

    // A signed 16-bit field accepts "[+-]?[0-9]{1,5}" in decimal and "[0-9a-fA-F]{1,4}" in
    // hexadecimal. A given precision replaces the digit count as the limit.
    QString pattern = row.base == 10 ? QStringLiteral("[+-]?") : QString();
    pattern += QStringLiteral("[0-");
    pattern += row.base <= 10 ? QString::number(row.base - 1) : QStringLiteral("9a-fA-F");
    pattern += QStringLiteral("]{1,");
    pattern += QString::number(d_precision != -1 ? d_precision : digitCount(row.base));
    pattern += QLatin1Char('}');
    d_pattern.setPattern(pattern);
    d_validator->setRegularExpression(d_pattern);
}

// Digits of the largest magnitude the width holds, in the given base.
int hx4400fp_digitCtrl::digitCount(int base) const
{
    // A signed width reaches furthest on the negative side: for 16 bits 32768, which has 5
    // decimal, 4 hexadecimal or 16 binary digits. Its top bit is set, so the count also covers
    // negative values shown as bit patterns.
    intXXL magnitude = d_signed ? -widthMin() : widthMax();
    int digits = 0;
    while (magnitude != intXXL(0)) {
        magnitude = magnitude / base;
        ++digits;
    }
    return digits;
}

intXXL hx4400fp_digitCtrl::widthMax() const
{
    // For 16 bits this is 32767 signed and 65535 unsigned; widthMin inverts the signed one to get
    // -32768.
    return (intXXL(1) << (d_signed ? d_bits - 1 : d_bits)) - intXXL(1);
}

intXXL hx4400fp_digitCtrl::widthMin() const
{
    return d_signed ? ~widthMax() : intXXL(0);
}

intXXL hx4400fp_digitCtrl::widthMask() const
{
    return (intXXL(1) << d_bits) - intXXL(1);
}

// A raw bit pattern of the width becomes the value it stands for: signed widths are sign-extended,
// unsigned ones cut to the width. Bits above a positive signed width are left for the clamp.
intXXL hx4400fp_digitCtrl::fitToWidth(intXXL v) const
{
    // In 16 bits an unsigned -1 becomes 65535, while a signed 65534 has bit 15 set and becomes -2.
    if (!d_signed)
        return v & widthMask();
    const intXXL signBit = intXXL(1) << (d_bits - 1);
    return (v & signBit) != intXXL(0) ? v | ~widthMax() : v;
}

intXXL hx4400fp_digitCtrl::value() const
{
    return d_value;
}

void hx4400fp_digitCtrl::setValue(double v)
{
    if (!checkType(floatingKind))
        return;
    if (v == d_floatValue)
        return;
    // The floating value is kept apart from d_value, so the shown text does not change.
    d_floatValue = v;
    emit valueChanged(v);
}

void hx4400fp_digitCtrl::setValue(intXXL v)
{
    if (!checkType(integerKind))
        return;
    const intXXL old = d_value;
    const bool readOnly = d_edit->isReadOnly();
    // In a non-decimal base the number counts as a bit pattern: 65534 on a signed 16-bit field
    // becomes -2. In decimal it is an ordinary number and is clamped to the maximum.
    if (formatTable[d_format].base != 10)
        v = fitToWidth(v);
    d_value = v;
    if (d_value > d_maximum)
        d_value = d_maximum;
    if (d_value < d_minimum)
        d_value = d_minimum;

    // With wrapping, a step stays possible at either bound, since stepBy then goes on from the
    // other one.
    const bool upPossible = !readOnly && (d_value < d_maximum || wrapping());
    const bool downPossible = !readOnly && (d_value > d_minimum || wrapping());
    d_stepFlags =
        (upPossible ? StepUpEnabled : StepNone) | (downPossible ? StepDownEnabled : StepNone);

    // Done even when the value is unchanged, so that a typed text that was clamped or written
    // differently gives way to the value's own form. The signal comes last, when value and text
    // already agree.
    updateText();
    if (d_value != old)
        emit valueChanged(static_cast<qint64>(d_value));
}

void hx4400fp_digitCtrl::setValue(qint64 init)
{
    setValue(intXXL(init));
}

void hx4400fp_digitCtrl::slotClear(int)
{
    // Only the text goes; d_value stays. The next newText cannot convert an empty text and puts
    // the value back.
    d_edit->clear();
}

void hx4400fp_digitCtrl::setRange(qint64 min, qint64 max, qint64 step, int widthBits)
{
    if (!checkType(integerKind))
        return;
    // The width comes first because the bounds below are fitted to it and the validator's digit
    // limit depends on it.
    if (widthBits != 0) {
        d_bits = widthBits;
        buildFormat();
        updateGeometry();
    }
    if (step != 0) {
        const intXXL magnitude = step < 0 ? -intXXL(step) : intXXL(step);
        d_stepUp = d_stepDown = magnitude;
    }
    // Fitting lets a bound be given as a bit pattern: on an unsigned 16-bit field a maximum of -1
    // means 65535.
    const intXXL first = fitToWidth(intXXL(min));
    const intXXL second = fitToWidth(intXXL(max));
    d_maximum = std::min(std::max(first, second), widthMax());
    d_minimum = std::max(std::min(first, second), widthMin());
    // Clamps the present value to the new bounds and refreshes the text and the step flags,
    // announcing a change if the value moved.
    setValue(d_value);
}

QString hx4400fp_digitCtrl::textOfValue() const
{
    const formatRow &row = formatTable[d_format];
    // Other bases show the bits of the width, not a sign: -2 in 16 bits is 65534, printed "fffe"
    // in hexadecimal.
    const auto bitsOfWidth = static_cast<quint64>(static_cast<qint64>(d_value & widthMask()));
    if (row.conversion == 0)
        return QString::number(bitsOfWidth, 2);
    // scanDecimal caps the field width at 255, so a padded text and its terminator fit; snprintf
    // cuts off what would be longer.
    char text[longestText + 1];
    if (d_signed && row.base == 10)
        std::snprintf(text, sizeof text, d_printfFormat.constData(),
                      static_cast<long long>(static_cast<qint64>(d_value)));
    else
        std::snprintf(text, sizeof text, d_printfFormat.constData(),
                      static_cast<unsigned long long>(bitsOfWidth));
    return QString::fromLatin1(text, qstrnlen(text, sizeof text));
}

void hx4400fp_digitCtrl::updateText()
{
    // Scheduled, not painted: a burst of values costs one paint, and the caller does not wait
    // for the group box behind the field to be redrawn.
    d_edit->setText(textOfValue());
    update();
}

void hx4400fp_digitCtrl::newText()
{
    const QString text = d_edit->text();
    const int base = formatTable[d_format].base;
    bool converted = false;
    // Apart from signed decimal, the text is read as unsigned, so a 64-bit pattern with its top
    // bit set still converts. "FFFE" on a signed 16-bit field arrives as 65534, and setValue turns
    // it into -2. Text that does not convert is replaced by the last value.
    const intXXL v = d_signed && base == 10
                         ? intXXL(text.toLongLong(&converted, 10))
                         : intXXL::fromUnsigned(text.toULongLong(&converted, base));
    if (converted)
        setValue(v);
    else
        updateText();
}

void hx4400fp_digitCtrl::menuClicked_slot(QAction *id)
{
    const auto found = std::find(d_actionAt.begin(), d_actionAt.end(), id);
    // Has to run before setFormat, while d_format still names the base the text was typed in.
    newText();
    if (found != d_actionAt.end())
        setFormat(d_formatAt[found - d_actionAt.begin()]);
}

void hx4400fp_digitCtrl::setBase_slot()
{
    // After the last offered format, or at the end of the array, the cycle returns to position 0:
    // binary is followed by decimal. Triggering the action sends a click down the same path as a
    // choice from the menu.
    int next = d_positionOf[d_format] + 1;
    if (next >= formatCount || d_actionAt[next] == nullptr)
        next = 0;
    d_actionAt[next]->trigger();
}

void hx4400fp_digitCtrl::retPressed_slot()
{
    emit returnPressed();
}

void hx4400fp_digitCtrl::stepBy(int steps)
{
    if (isReadOnly())
        return;
    newText();
    // Only the sign of steps counts, so a page step moves as far as a single one, and by at least
    // 1. With wrapping, a step past a bound lands on the opposite bound itself: from 95 by 10 in
    // the range 0 to 100 gives 0, not 5.
    const intXXL v = steps > 0 ? d_value + std::max(d_stepUp, d_minimumStep)
                               : d_value - std::max(d_stepDown, d_minimumStep);
    // Bounded before setValue: in a non-decimal base it would read an overshoot as a bit pattern
    // and turn a step past the maximum of a signed width into a negative number.
    if (wrapping())
        setValue(v > d_maximum ? d_minimum : v < d_minimum ? d_maximum : v);
    else
        setValue(std::clamp(v, d_minimum, d_maximum));
}

QAbstractSpinBox::StepEnabled hx4400fp_digitCtrl::stepEnabled() const
{
    return StepEnabled(d_stepFlags);
}

int hx4400fp_digitCtrl::letterWidth() const
{
    return d_metrics.horizontalAdvance(QStringLiteral("H"));
}

// Room for the widest text the width can show in the current format, beside the base button.
QSize hx4400fp_digitCtrl::minimumSizeHint() const
{
    // Uses the left margin that resizeEvent will set, since the field may not have it yet before
    // it is first laid out.
    const int textMargins = leftTextMargin() + d_edit->textMargins().right();
    return QSize(spinBoxWidthFor(this, d_edit->fontMetrics(), widestText(), textMargins),
                 QAbstractSpinBox::minimumSizeHint().height());
}

// As many of the base's widest digit as the width can need (at least the precision), after the
// sign of a signed decimal, padded to the field width.
QString hx4400fp_digitCtrl::widestText() const
{
    const formatRow &row = formatTable[d_format];
    const QFontMetrics metrics = d_edit->fontMetrics();
    const auto narrower = [&metrics](QChar a, QChar b) {
        return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
    };
    const auto widestOf = [&narrower](const QString &characters) {
        return *std::max_element(characters.begin(), characters.end(), narrower);
    };
    // Lower-case and upper-case letters differ in width, so the set must match what the conversion
    // prints.
    const QString digits = row.conversion == 'x'
                               ? QStringLiteral("0123456789abcdef")
                               : QStringLiteral("0123456789ABCDEF").left(row.base);
    // Binary is written without printf, so precision and field width do not apply to it. A signed
    // 16-bit decimal gives a sign and five of the widest digit.
    const bool printed = row.conversion != 0;
    const int count = printed ? std::max(digitCount(row.base), d_precision) : digitCount(row.base);
    QString text(count, widestOf(digits));
    if (d_signed && row.base == 10)
        text.prepend(widestOf(QStringLiteral("+-")));
    return printed ? text.rightJustified(d_fieldWidth, QLatin1Char(' ')) : text;
}

int hx4400fp_digitCtrl::leftTextMargin() const
{
    if (d_button->isHidden())
        return d_edit->textMargins().left();
    const int w = letterWidth();
    return w + w / 2;
}

void hx4400fp_digitCtrl::focusInEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusInEvent(event);
    // The spin box selects all of the text when tabbed into; the field keeps its cursor at 3, or
    // at the end of a shorter text.
    lineEdit()->setCursorPosition(qMin(3, int(lineEdit()->text().size())));
}

void hx4400fp_digitCtrl::resizeEvent(QResizeEvent *event)
{
    const QMargins margins = d_edit->textMargins();
    // The base class lays out the field first; the button takes its height from the result.
    QAbstractSpinBox::resizeEvent(event);
    if (d_button->isHidden())
        return;
    const int w = letterWidth();
    // The button is a child of the field, which clips what sticks out. With a letter 8 pixels wide
    // it spans -4 to 12, so 12 pixels show, the same as leftTextMargin's 8 + 4. Its top and bottom
    // edges lie 10 pixels outside the field.
    d_button->setGeometry(-(w / 2), -10, 2 * w, d_edit->height() + 20);
    d_edit->setTextMargins(leftTextMargin(), margins.top(), margins.right(), margins.bottom());
}

bool hx4400fp_digitCtrl::checkType(int kind)
{
    // d_dataType is set to integerKind in the constructor, so integer calls pass without a
    // question and a floating value asks, with No as the default.
    if (kind == d_dataType)
        return true;
    return QMessageBox::information(QApplication::activeWindow(), QString(),
                                    tr("Data type is wrong! Do you really want to continue?"),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}
