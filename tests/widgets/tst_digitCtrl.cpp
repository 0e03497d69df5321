/*
 * Tests an integer field that shows its value in a chosen number base, with a letter button and a
 * menu to change the base. Small helpers find the field, button and menu among the control's
 * children, so the tests see what a user would see. Tests about typing, focus, popups or painting
 * put the control in a shown window and wait for it first; the others work on a control that is
 * not shown. Slots ending in _data fill the table from which the slot of the same name is run,
 * once for each row. Expected values come mostly from 16-bit limits, with 32 and 64 bits where
 * width matters.
 */
#include <QSignalSpy>
#include <QTest>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>
#include <memory>

#include "framework/widgets/hx4400fp_digitCtrl.h"
#include "tests/support/intXXLPrinting.h"
#include "tests/support/modalAnswer.h"
#include "tests/support/textVisibility.h"
#include "tests/support/widestValues.h"

namespace {
// Opens the protected step flags for the tests.
class probeCtrl : public hx4400fp_digitCtrl
{
public:
    using hx4400fp_digitCtrl::hx4400fp_digitCtrl;
    using hx4400fp_digitCtrl::stepEnabled;
};

// The order is that of the menu. The cycling test and the arrow keys of the right-click test count
// on it, so a new or moved entry changes both.
const QStringList signedFormats = {"decimal", "hexadecimal", "hexadecimal upper", "octal",
                                   "binary"};
// Differs from the signed list in its first entry alone. Shared test steps therefore pick "binary"
// or a hexadecimal entry when they must work for both kinds.
const QStringList unsignedFormats = {"unsigned decimal", "hexadecimal", "hexadecimal upper",
                                     "octal", "binary"};

// The control of this system: signed 16 bits in "%X".
std::unique_ptr<probeCtrl> registerControl(const char *format = "%X")
{
    // The limits are passed as raw 16-bit patterns: with the signed flag, 0x8000 stands for
    // -32768, which the typing and clamping rows expect as the minimum.
    return std::make_unique<probeCtrl>(0x8000, 0x7fff, 1, true, 16, format);
}

// Hands out a pointer that the control still owns, so it must not outlive the control.
QLineEdit *field(const hx4400fp_digitCtrl &control)
{
    return control.findChild<QLineEdit *>();
}

QPushButton *baseButton(const hx4400fp_digitCtrl &control)
{
    return control.findChild<QPushButton *>();
}

QMenu *formatMenu(const hx4400fp_digitCtrl &control)
{
    return control.findChild<QMenu *>();
}

// Gives an empty string when the field has another kind of validator or none, so a wrong validator
// shows up as a failed comparison with both texts printed.
QString pattern(const hx4400fp_digitCtrl &control)
{
    const auto *validator =
        qobject_cast<const QRegularExpressionValidator *>(field(control)->validator());
    return validator ? validator->regularExpression().pattern() : QString();
}

// Goes through the menu action, as a user's choice would, instead of calling the control. The text
// must match a menu entry exactly; an unknown one is recorded as a failure.
void chooseFormat(const hx4400fp_digitCtrl &control, const QString &menuText)
{
    for (QAction *action : formatMenu(control)->actions()) {
        if (action->text() == menuText) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable("no format " + menuText));
}

QStringList menuTexts(const hx4400fp_digitCtrl &control)
{
    QStringList texts;
    for (const QAction *action : formatMenu(control)->actions())
        texts << action->text();
    return texts;
}

// Returns the first marked entry, or an empty string when no entry is marked.
QString checkedFormat(const hx4400fp_digitCtrl &control)
{
    for (const QAction *action : formatMenu(control)->actions()) {
        if (action->isChecked())
            return action->text();
    }
    return {};
}

// Narrows the value for comparison with plain qint64 numbers. It suits values in the signed 64-bit
// range; the unsigned 64-bit test compares the whole intXXL instead, because its maximum lies
// above that range.
qint64 low(const hx4400fp_digitCtrl &control)
{
    return static_cast<qint64>(control.value());
}

// Counts the paint events of the widgets it watches.
struct paintCounter : QObject
{
    // Keyed by widget. A widget that was not painted has no entry, and reading it with value()
    // gives 0.
    QHash<QObject *, int> paints;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        // Returning false lets the event go on to the widget, so counting does not stop the
        // painting that is being counted.
        return false;
    }
};

// A shown window with the control after another field, for typing and focus changes.
struct typingWindow
{
    QWidget window;
    // Both fields are created without a parent. Adding them to the window's layout makes the
    // window their owner, so they go away with it and need no delete.
    QLineEdit *other = new QLineEdit;
    probeCtrl *control = new probeCtrl(0x8000, 0x7fff, 1, true, 16, "%X");

    typingWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        // The other field comes first so that Tab leads from it to the control, which the cursor
        // test relies on.
        layout->addWidget(other);
        layout->addWidget(control);
        window.show();
        // Key presses and focus changes need an active window. Activation happens later in the
        // event loop, so a test that types must still wait for it.
        window.activateWindow();
    }
};
} // namespace

// Qt Test runs the private slots as tests. Each one builds its own control, so no value, format or
// range carries over from one test to the next.
class tst_digitCtrl : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the starting state that other tests build on: value 0, the format from the
    // constructor, and a pattern of four hexadecimal digits for 16 bits. As 0 lies between the
    // limits, stepping is open both ways.
    void newControl()
    {
        const auto control = registerControl();
        QCOMPARE(field(*control)->text(), QStringLiteral("0"));
        QCOMPARE(baseButton(*control)->text(), QStringLiteral("H"));
        QCOMPARE(menuTexts(*control), signedFormats);
        QCOMPARE(checkedFormat(*control), QStringLiteral("hexadecimal upper"));
        QCOMPARE(pattern(*control), QStringLiteral("[0-9a-fA-F]{1,4}"));
        QCOMPARE(control->stepEnabled(),
                 QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled);

        hx4400fp_digitCtrl unsignedControl(0, 0xFFFF, 1, false, 16, "%X");
        QCOMPARE(menuTexts(unsignedControl), unsignedFormats);
    }

    // Rows give a printf-like format, a value, and the text, button letter and input pattern that
    // must follow from it. The control has signed 16 bits throughout.
    void formatArgument_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("pattern");
        const QString hex4 = "[0-9a-fA-F]{1,4}";
        const QString dec5 = "[+-]?[0-9]{1,5}";
        QTest::newRow("%X") << QByteArray("%X") << qint64(0x1f) << "1F"
                            << "H" << hex4;
        // Eight places for the two digits of 0x1f leave six leading blanks; the zero in the format
        // does not turn them into zeros. The width pads the shown text but leaves the input
        // pattern at four digits.
        QTest::newRow("%08X: width 8, no zero flag")
            << QByteArray("%08X") << qint64(0x1f) << "      1F"
            << "H" << hex4;
        QTest::newRow("%-6X: negative width") << QByteArray("%-6X") << qint64(0x1f) << "1F    "
                                              << "H" << hex4;
        QTest::newRow("%+d") << QByteArray("%+d") << qint64(5) << "+5"
                             << "d" << dec5;
        QTest::newRow("% d") << QByteArray("% d") << qint64(5) << " 5"
                             << "d" << dec5;
        QTest::newRow("%.4x") << QByteArray("%.4x") << qint64(0x1f) << "001f"
                              << "h" << hex4;
        // Precision works two ways: as a least number of digits in the shown text, as in 001f
        // above, and here as a lower limit on the digits that may be typed, two instead of four.
        QTest::newRow("%.2x: precision limits the digits")
            << QByteArray("%.2x") << qint64(0x1f) << "1f"
            << "h"
            << "[0-9a-fA-F]{1,2}";
        QTest::newRow("%.x: no precision") << QByteArray("%.x") << qint64(0x1f) << "1f"
                                           << "h" << hex4;
        // Sixteen bits need six octal digits, as five hold only 15 bits.
        QTest::newRow("%o") << QByteArray("%o") << qint64(8) << "10"
                            << "o"
                            << "[0-7]{1,6}";
        // From here on the format names no conversion that the control can offer, and the result
        // is plain decimal: 31 stays "31" and not "1F".
        QTest::newRow("no %") << QByteArray("X") << qint64(31) << "31"
                              << "d" << dec5;
        QTest::newRow("empty") << QByteArray("") << qint64(31) << "31"
                               << "d" << dec5;
        QTest::newRow("% alone") << QByteArray("%") << qint64(31) << "31"
                                 << "d" << dec5;
        // The signed menu has no unsigned entry, so -3 must come out as "-3" and not as a large
        // positive number.
        QTest::newRow("%u is not offered to signed") << QByteArray("%u") << qint64(-3) << "-3"
                                                     << "d" << dec5;
        QTest::newRow("%g is not offered to integers") << QByteArray("%g") << qint64(7) << "7"
                                                       << "d" << dec5;
    }
    void formatArgument()
    {
        QFETCH(QByteArray, format);
        QFETCH(qint64, value);
        const auto control = registerControl(format.constData());
        control->setValue(value);
        QTEST(field(*control)->text(), "text");
        QTEST(baseButton(*control)->text(), "letter");
        QTEST(pattern(*control), "pattern");
    }

    // The longest input depends on width and base. Hexadecimal takes bits / 4 digits, binary one
    // per bit, and octal bits / 3 rounded up, so 64 bits give 22. Decimal takes the digits of the
    // largest number: 32767 has 5 and 2147483647 has 10.
    void patterns_data()
    {
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("pattern");
        const struct
        {
            int bits;
            const char *dec, *hex, *oct, *bin;
        } signedCases[] = {
            {16, "5", "4", "6", "16"}, {32, "10", "8", "11", "32"}, {64, "19", "16", "22", "64"}};
        for (const auto &c : signedCases) {
            const QByteArray bits = QByteArray::number(c.bits);
            QTest::newRow("signed " + bits + " decimal")
                << true << c.bits << "decimal" << QString("[+-]?[0-9]{1,%1}").arg(c.dec);
            QTest::newRow("signed " + bits + " hexadecimal")
                << true << c.bits << "hexadecimal" << QString("[0-9a-fA-F]{1,%1}").arg(c.hex);
            QTest::newRow("signed " + bits + " hexadecimal upper")
                << true << c.bits << "hexadecimal upper" << QString("[0-9a-fA-F]{1,%1}").arg(c.hex);
            QTest::newRow("signed " + bits + " octal")
                << true << c.bits << "octal" << QString("[0-7]{1,%1}").arg(c.oct);
            QTest::newRow("signed " + bits + " binary")
                << true << c.bits << "binary" << QString("[0-1]{1,%1}").arg(c.bin);
        }
        QTest::newRow("unsigned 16 decimal") << false << 16 << "unsigned decimal"
                                             << "[+-]?[0-9]{1,5}";
        // Unsigned 64 bits need one decimal digit more than signed: 18446744073709551615 has 20
        // digits, 9223372036854775807 has 19.
        QTest::newRow("unsigned 64 decimal") << false << 64 << "unsigned decimal"
                                             << "[+-]?[0-9]{1,20}";
        QTest::newRow("unsigned 64 octal") << false << 64 << "octal"
                                           << "[0-7]{1,22}";
    }
    void patterns()
    {
        QFETCH(bool, isSigned);
        QFETCH(int, bits);
        QFETCH(QString, format);
        // Starts at 16 bits and gets the wanted width from setRange, so the 32 and 64-bit rows
        // fail if the pattern keeps the constructor's width.
        hx4400fp_digitCtrl control(0, 0, 1, isSigned, 16, "%X");
        control.setRange(0, 0, 1, bits);
        chooseFormat(control, format);
        QTEST(pattern(control), "pattern");
    }

    // Each row types into an emptied field and commits by Return or by leaving the field. Two
    // rules show: keys that do not fit the pattern are refused one by one, and a number that fits
    // the pattern but not the range is clamped on commit.
    void typing_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byFocusOut");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("FFFF is -1") << "hexadecimal upper"
                                    << "FFFF" << false << qint64(-1) << "FFFF";
        // In hexadecimal the digits are the raw 16 bits, so 8000 is -32768 and not 32768 clamped
        // to the maximum.
        QTest::newRow("8000 is the minimum") << "hexadecimal upper"
                                             << "8000" << true << qint64(-32768) << "8000";
        QTest::newRow("lower-case digits") << "hexadecimal"
                                           << "7ffe" << true << qint64(0x7ffe) << "7ffe";
        // Five digits with a sign pass the pattern, so this number can be typed; the range is
        // applied at the commit, which also rewrites the text.
        QTest::newRow("-40000 clamps") << "decimal"
                                       << "-40000" << false << qint64(-32768) << "-32768";
        QTest::newRow("40000 clamps") << "decimal"
                                      << "40000" << true << qint64(32767) << "32767";
        QTest::newRow("+12 in decimal") << "decimal"
                                        << "+12" << false << qint64(12) << "12";
        // The pattern allows four digits, so the fifth key has no effect and 1234 remains.
        QTest::newRow("only four hex digits") << "hexadecimal upper"
                                              << "12345" << false << qint64(0x1234) << "1234";
        QTest::newRow("only digits of the base") << "hexadecimal upper"
                                                 << "G-1x" << false << qint64(1) << "1";
        // 8 and 9 are refused, leaving 17, which is 15 in decimal.
        QTest::newRow("octal digits") << "octal"
                                      << "1897" << false << qint64(017) << "17";
        // The final 2 is refused. Sixteen ones fill the whole width and are read as -1.
        QTest::newRow("binary sixteen ones")
            << "binary"
            << "11111111111111112" << true << qint64(-1) << "1111111111111111";
        QTest::newRow("empty text keeps the value") << "hexadecimal upper"
                                                    << "" << false << qint64(0x12) << "12";
        // A sign may stand in the field while typing but gives no number, so the commit restores
        // the old value, 0x12, shown as 18 in decimal.
        QTest::newRow("a sign alone keeps the value") << "decimal"
                                                      << "-" << true << qint64(0x12) << "18";
    }
    void typing()
    {
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(bool, byFocusOut);
        typingWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        // A value other than 0 makes "keeps the value" distinct from "falls back to 0" in the rows
        // without a number.
        w.control->setValue(qint64(0x12));
        chooseFormat(*w.control, format);
        w.control->setFocus();
        QLineEdit *edit = field(*w.control);
        edit->selectAll();
        // Empties the field before the spy exists, so that rows which type nothing still commit an
        // empty text.
        QTest::keyClick(w.control, Qt::Key_Backspace);
        QSignalSpy returns(w.control, &hx4400fp_digitCtrl::returnPressed);
        QTest::keyClicks(w.control, typed);
        // Both ways must behave alike: leaving the field also emits returnPressed once.
        if (byFocusOut)
            w.other->setFocus();
        else
            QTest::keyClick(w.control, Qt::Key_Return);
        QTEST(low(*w.control), "value");
        QTEST(edit->text(), "text");
        QCOMPARE(returns.count(), 1);
    }

    // The cursor goes to position 3, or to the end of a shorter text: 1234 gives 3, while 1F has
    // two characters and gives 2.
    void tabbingInPutsTheCursorAtThree_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("cursor");
        QTest::newRow("long text") << qint64(0x1234) << 3;
        QTest::newRow("shorter text") << qint64(0x1F) << 2;
    }
    void tabbingInPutsTheCursorAtThree()
    {
        QFETCH(qint64, value);
        QFETCH(int, cursor);
        typingWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.control->setValue(value);
        // Focus has to start outside the control, since the cursor is placed when Tab brings the
        // focus in.
        w.other->setFocus();
        QTest::keyClick(w.other, Qt::Key_Tab);
        QVERIFY(w.control->hasFocus());
        QCOMPARE(field(*w.control)->cursorPosition(), cursor);
        // With nothing selected, the next digit is inserted at the cursor; a selection would be
        // replaced by it.
        QVERIFY(!field(*w.control)->hasSelectedText());
    }

    // Changing the format must first take over text that is not yet committed, and read it in the
    // format it was typed in. FFFF is -1 in hexadecimal and is not a decimal number at all, so the
    // wrong order would lose it.
    void typedTextIsReadInTheOldFormat()
    {
        typingWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.control->setFocus();
        field(*w.control)->selectAll();
        QTest::keyClicks(w.control, "FFFF");
        chooseFormat(*w.control, "decimal");
        QCOMPARE(low(*w.control), qint64(-1));
        QCOMPARE(field(*w.control)->text(), QStringLiteral("-1"));
    }

    // Outside decimal, -1 shows every bit of the width as 1. In octal the first digit holds the
    // bits left over from groups of three: one bit of 16 or 64 gives 1, two bits of 32 give 3.
    void textOfMinusOne_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        const QString ones16(16, '1');
        QTest::newRow("16 decimal") << 16 << "decimal"
                                    << "-1";
        QTest::newRow("16 hexadecimal") << 16 << "hexadecimal"
                                        << "ffff";
        QTest::newRow("16 hexadecimal upper") << 16 << "hexadecimal upper"
                                              << "FFFF";
        QTest::newRow("16 octal") << 16 << "octal"
                                  << "177777";
        QTest::newRow("16 binary") << 16 << "binary" << ones16;
        QTest::newRow("32 hexadecimal upper") << 32 << "hexadecimal upper"
                                              << "FFFFFFFF";
        QTest::newRow("32 octal") << 32 << "octal"
                                  << "37777777777";
        QTest::newRow("32 binary") << 32 << "binary" << QString(32, '1');
        QTest::newRow("64 decimal") << 64 << "decimal"
                                    << "-1";
        QTest::newRow("64 hexadecimal") << 64 << "hexadecimal"
                                        << "ffffffffffffffff";
        QTest::newRow("64 octal") << 64 << "octal"
                                  << "1777777777777777777777";
        QTest::newRow("64 binary") << 64 << "binary" << QString(64, '1');
    }
    void textOfMinusOne()
    {
        QFETCH(int, bits);
        QFETCH(QString, format);
        const auto control = registerControl();
        // Builds the full signed range from the top bit. For 16 bits this is 0x8000 and 0x7fff;
        // for 64 bits the cast turns the top bit alone into the least qint64. The shift is done
        // unsigned because bit 63 is the sign bit of qint64.
        const quint64 sign = quint64(1) << (bits - 1);
        control->setRange(qint64(sign), qint64(sign - 1), 1, bits);
        chooseFormat(*control, format);
        control->setValue(qint64(-1));
        QCOMPARE(low(*control), qint64(-1));
        QTEST(field(*control)->text(), "text");
    }

    // Outside decimal, a number that fits the width as raw bits is taken as those bits: 0xFFFF
    // becomes -1 in signed 16 bits. 0x10000 needs a 17th bit, so it is clamped to the maximum. In
    // decimal the number itself counts, so 0xFFFF is 65535 and is clamped to 32767.
    void setValueFitsRawBitsOutsideDecimal_data()
    {
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("set");
        QTest::addColumn<intXXL>("value");
        QTest::newRow("signed hex 0xFFFF")
            << true << "hexadecimal upper" << qint64(0xFFFF) << intXXL(-1);
        QTest::newRow("signed hex 0x8000")
            << true << "hexadecimal upper" << qint64(0x8000) << intXXL(-32768);
        QTest::newRow("signed hex 0x10000 clamps")
            << true << "hexadecimal upper" << qint64(0x10000) << intXXL(32767);
        QTest::newRow("signed decimal 0xFFFF clamps")
            << true << "decimal" << qint64(0xFFFF) << intXXL(32767);
        QTest::newRow("unsigned hex -1") << false << "hexadecimal" << qint64(-1) << intXXL(0xFFFF);
        QTest::newRow("unsigned decimal -1 clamps")
            << false << "unsigned decimal" << qint64(-1) << intXXL(0);
    }
    void setValueFitsRawBitsOutsideDecimal()
    {
        QFETCH(bool, isSigned);
        QFETCH(QString, format);
        QFETCH(qint64, set);
        hx4400fp_digitCtrl control(0x8000, 0x7fff, 1, isSigned, 16, "%X");
        // A width of 0 keeps the 16 bits from the constructor, which is why -1 becomes 0xFFFF in
        // the unsigned hexadecimal row.
        if (!isSigned)
            control.setRange(0, 0xFFFF, 1, 0);
        // The format must be set before the value, because it decides whether the value is fitted
        // as bits or clamped as a number.
        chooseFormat(control, format);
        control.setValue(set);
        QTEST(control.value(), "value");
    }

    // The upper limit -1 means all 64 bits set, which is the largest unsigned value. The control
    // must hold it as a positive number, although setValue and the signal can carry it only as the
    // qint64 -1.
    void unsigned64()
    {
        hx4400fp_digitCtrl control(0, -1, 1, false, 64, "%X");
        QSignalSpy changes(&control, qOverload<qint64>(&hx4400fp_digitCtrl::valueChanged));
        control.setValue(qint64(-1));
        QCOMPARE(control.value(), intXXL::fromUnsigned(0xFFFFFFFFFFFFFFFFull));
        QCOMPARE(field(control)->text(), QStringLiteral("FFFFFFFFFFFFFFFF"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toLongLong(), qint64(-1));
        chooseFormat(control, "unsigned decimal");
        QCOMPARE(field(control)->text(), QStringLiteral("18446744073709551615"));
        // At the top, without wrapping, a step up must stay there. Arithmetic in 64 bits would
        // overflow to 0 here.
        control.stepBy(1);
        QCOMPARE(control.value(), intXXL::fromUnsigned(0xFFFFFFFFFFFFFFFFull));
    }

    // Each left click moves one entry down the menu and goes from the last back to the first. The
    // control starts in upper-case hexadecimal, so octal comes first and five clicks return to the
    // start.
    void baseButtonCycle()
    {
        typingWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QPushButton *button = baseButton(*w.control);
        const struct
        {
            const char *format, *letter;
        } cycle[] = {{"octal", "o"},
                     {"binary", "b"},
                     {"decimal", "d"},
                     {"hexadecimal", "h"},
                     {"hexadecimal upper", "H"}};
        for (const auto &step : cycle) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(checkedFormat(*w.control), QString::fromLatin1(step.format));
            QCOMPARE(button->text(), QString::fromLatin1(step.letter));
        }
    }

    // The button says which format is on, whichever way it was chosen; the menu marks it. The
    // field's own help stays the field's.
    void formatButtonNamesTheFormat_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<QString>("named");
        QTest::newRow("%x") << QByteArray("%x") << true << "hexadecimal";
        QTest::newRow("%X") << QByteArray("%X") << true << "hexadecimal upper";
        QTest::newRow("%d") << QByteArray("%d") << true << "decimal";
        QTest::newRow("%u unsigned") << QByteArray("%u") << false << "unsigned decimal";
        QTest::newRow("%o") << QByteArray("%o") << true << "octal";
        QTest::newRow("no format") << QByteArray() << false << "unsigned decimal";
    }
    void formatButtonNamesTheFormat()
    {
        QFETCH(QByteArray, format);
        QFETCH(bool, isSigned);
        QFETCH(QString, named);
        hx4400fp_digitCtrl control(0, 0x7fff, 1, isSigned, 16, format.constData());
        // Set before any format change, so the last comparison can show that naming the format on
        // the button leaves the control's own tooltip as it was.
        control.setToolTip(QStringLiteral("the register's address"));
        const auto tooltip = [](const QString &name) {
            return QStringLiteral("Number format: %1. Click to choose another.").arg(name);
        };
        QCOMPARE(baseButton(control)->toolTip(), tooltip(named));
        QCOMPARE(checkedFormat(control), named);
        QVERIFY(!baseButton(control)->whatsThis().isEmpty());
        chooseFormat(control, QStringLiteral("binary"));
        QCOMPARE(baseButton(control)->toolTip(), tooltip(QStringLiteral("binary")));
        QCOMPARE(checkedFormat(control), QStringLiteral("binary"));
        // Binary is the last entry, so this click wraps to the first one, which differs between
        // signed and unsigned.
        baseButton(control)->click();
        QCOMPARE(checkedFormat(control),
                 isSigned ? QStringLiteral("decimal") : QStringLiteral("unsigned decimal"));
        QCOMPARE(baseButton(control)->toolTip(), tooltip(checkedFormat(control)));
        QCOMPARE(control.toolTip(), QStringLiteral("the register's address"));
    }

    // The menu runs its own event loop, so the click does not return until the menu closes. The
    // keys that choose an entry must therefore be scheduled before the click.
    void rightClickOpensTheMenu()
    {
        typingWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.control->setValue(qint64(8));
        QPushButton *button = baseButton(*w.control);
        // A right click must not count as a click on the button, as that would also move the
        // format on by one.
        QSignalSpy clicks(button, &QPushButton::clicked);
        const QPoint inButton(button->width() / 2 + 2, button->height() / 2);
        // The menu is expected to open at the mouse cursor, so the real cursor is moved to the
        // same point that the click uses.
        QCursor::setPos(button->mapToGlobal(inButton));
        QMenu *openMenu = nullptr;
        QPoint menuPosition;
        QTimer::singleShot(50, [&] {
            // Without an open popup the pointer stays null, and the comparison with the control's
            // menu fails after the click.
            openMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!openMenu)
                return;
            // Read while the menu is still open, before Return closes it.
            menuPosition = openMenu->pos();
            QTest::keyClick(openMenu, Qt::Key_Down); // decimal
            QTest::keyClick(openMenu, Qt::Key_Down);
            QTest::keyClick(openMenu, Qt::Key_Down);
            QTest::keyClick(openMenu, Qt::Key_Down); // octal
            QTest::keyClick(openMenu, Qt::Key_Return);
        });
        // Sent to the window and not to the button widget, so that Qt finds the widget and raises
        // the context menu event as for a real mouse.
        QTest::mouseClick(w.window.windowHandle(), Qt::RightButton, {},
                          button->mapTo(&w.window, inButton));
        QCOMPARE(openMenu, formatMenu(*w.control));
        QCOMPARE(menuPosition, QCursor::pos());
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(checkedFormat(*w.control), QStringLiteral("octal"));
        QCOMPARE(field(*w.control)->text(), QStringLiteral("10"));
    }

    // At the maximum without wrapping, just the step down is open. Neither the Up key nor setting
    // the same value again may change that or emit a signal, and Down must still work afterwards.
    void stepAtTheMaximum()
    {
        typingWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.control->setValue(qint64(0x7fff));
        QCOMPARE(w.control->stepEnabled(), QAbstractSpinBox::StepDownEnabled);
        w.control->setFocus();
        QSignalSpy changes(w.control, qOverload<qint64>(&hx4400fp_digitCtrl::valueChanged));
        QTest::keyClick(w.control, Qt::Key_Up);
        QCOMPARE(low(*w.control), qint64(0x7fff));
        w.control->setValue(qint64(0x7fff));
        QCOMPARE(w.control->stepEnabled(), QAbstractSpinBox::StepDownEnabled);
        QCOMPARE(changes.count(), 0);
        QTest::keyClick(w.control, Qt::Key_Down);
        QCOMPARE(low(*w.control), qint64(0x7ffe));
    }

    // The number of steps gives a direction, not a distance: above 0 moves up by one step size,
    // and 0 or below moves down by one. So 10 steps of 3 from 5 give 8, and 0 steps give 2.
    void stepBy_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<bool>("wrapping");
        QTest::addColumn<int>("steps");
        QTest::addColumn<qint64>("value");
        QTest::newRow("up") << "decimal" << qint64(5) << qint64(1) << false << 1 << qint64(6);
        QTest::newRow("page up moves one step")
            << "decimal" << qint64(5) << qint64(3) << false << 10 << qint64(8);
        QTest::newRow("0 steps go down")
            << "decimal" << qint64(5) << qint64(3) << false << 0 << qint64(2);
        // -32767 - 3 is -32770, below the minimum, so the result stops at -32768.
        QTest::newRow("down clamps")
            << "decimal" << qint64(-32767) << qint64(3) << false << -1 << qint64(-32768);
        QTest::newRow("up wraps to the minimum")
            << "decimal" << qint64(32767) << qint64(1) << true << 1 << qint64(-32768);
        QTest::newRow("down wraps to the maximum")
            << "hexadecimal" << qint64(-32768) << qint64(1) << true << -1 << qint64(32767);
        // 0x7ff8 + 0x10 is 0x8008. Read as raw 16 bits that would be negative, so a step must be
        // clamped as a number even in hexadecimal, where setValue takes raw bits.
        QTest::newRow("hex overshoot clamps")
            << "hexadecimal" << qint64(0x7ff8) << qint64(0x10) << false << 1 << qint64(0x7fff);
        // The same in the other direction: -32760 - 16 is -32776, whose low 16 bits are the
        // positive 0x7ff8.
        QTest::newRow("hex undershoot clamps")
            << "hexadecimal" << qint64(-32760) << qint64(0x10) << false << -1 << qint64(-32768);
    }
    void stepBy()
    {
        QFETCH(QString, format);
        QFETCH(qint64, start);
        QFETCH(qint64, step);
        QFETCH(bool, wrapping);
        QFETCH(int, steps);
        const auto control = registerControl();
        control->setRange(0x8000, 0x7fff, step, 0);
        control->setWrapping(wrapping);
        chooseFormat(*control, format);
        control->setValue(start);
        control->stepBy(steps);
        QTEST(low(*control), "value");
    }

    // A step starts from the text in the field, even before it is committed. From the typed 7FFF
    // it stays at the maximum; from the stored 0x7ff0 it would give 7FF1.
    void stepCountsTypedText()
    {
        typingWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.control->setValue(qint64(0x7ff0));
        w.control->setFocus();
        field(*w.control)->selectAll();
        QTest::keyClicks(w.control, "7FFF");
        w.control->stepBy(1);
        QCOMPARE(low(*w.control), qint64(0x7fff));
        QCOMPARE(field(*w.control)->text(), QStringLiteral("7FFF"));
    }

    // Read-only stops stepping, also when stepBy is called from code, while setValue still works
    // so that a program can go on showing new values.
    void readOnlyDoesNotStep()
    {
        const auto control = registerControl();
        control->setValue(qint64(3));
        control->setReadOnly(true);
        control->setValue(qint64(4));
        QCOMPARE(control->stepEnabled(), QAbstractSpinBox::StepNone);
        control->stepBy(1);
        QCOMPARE(low(*control), qint64(4));
    }

    void valueChangedOnlyOnChange()
    {
        const auto control = registerControl();
        QSignalSpy changes(control.get(), qOverload<qint64>(&hx4400fp_digitCtrl::valueChanged));
        // A new control already holds 0, so this is no change.
        control->setValue(qint64(0));
        QCOMPARE(changes.count(), 0);
        control->setValue(qint64(0x1234));
        // The other overload with the same number must also count as no change.
        control->setValue(intXXL(0x1234));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toLongLong(), qint64(0x1234));
    }

    // Limits may come in either order: 0x100 and 0 mean the range from 0 to 0x100. The old value
    // 0x7fff moves to the new maximum with one signal, and -5 then stops at 0.
    void rangeClampEmitsOnce()
    {
        const auto control = registerControl();
        control->setValue(qint64(0x7fff));
        QSignalSpy changes(control.get(), qOverload<qint64>(&hx4400fp_digitCtrl::valueChanged));
        control->setRange(0x100, 0, 1, 0);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toLongLong(), qint64(0x100));
        control->setValue(qint64(-5));
        QCOMPARE(low(*control), qint64(0));
    }

    void narrowerWidthClampsTheValue()
    {
        const auto control = registerControl();
        control->setRange(0x80000000, 0x7fffffff, 1, 32);
        control->setValue(qint64(0x12345678));
        QCOMPARE(field(*control)->text(), QStringLiteral("12345678"));
        QSignalSpy changes(control.get(), qOverload<qint64>(&hx4400fp_digitCtrl::valueChanged));
        // Going from 32 to 16 bits clamps the number and does not cut off bits: 0x12345678 becomes
        // 0x7fff and not 0x5678.
        control->setRange(0x8000, 0x7fff, 1, 16);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(low(*control), qint64(0x7fff));
        QCOMPARE(pattern(*control), QStringLiteral("[0-9a-fA-F]{1,4}"));
    }

    // The range is set twice, first with step 5. A step of 0 then keeps 5, giving 105 and 95 from
    // 100, and -3 counts as 3, giving 103 and 97.
    void rangeSteps_data()
    {
        QTest::addColumn<qint64>("step");
        QTest::addColumn<qint64>("up");
        QTest::addColumn<qint64>("down");
        QTest::newRow("0 keeps the old steps") << qint64(0) << qint64(105) << qint64(95);
        QTest::newRow("negative is its magnitude") << qint64(-3) << qint64(103) << qint64(97);
        QTest::newRow("positive") << qint64(7) << qint64(107) << qint64(93);
    }
    void rangeSteps()
    {
        QFETCH(qint64, step);
        const auto control = registerControl();
        control->setRange(0x8000, 0x7fff, 5, 0);
        control->setRange(0x8000, 0x7fff, step, 0);
        control->setValue(qint64(100));
        control->stepBy(1);
        QTEST(low(*control), "up");
        // Back to 100, so that the step down is measured from the same start as the step up.
        control->setValue(qint64(100));
        control->stepBy(-1);
        QTEST(low(*control), "down");
    }

    // At its least size in a layout, the control shows the widest text of its width whole, in
    // every format it offers.
    void leastSizeShowsTheWidestText_data()
    {
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QByteArray>("format");
        for (const bool isSigned : {true, false})
            for (const int bits : {16, 32, 64})
                QTest::addRow("%s %d", isSigned ? "signed" : "unsigned", bits)
                    << isSigned << bits << QByteArray("%X");
        // In these last rows the format makes the text longer than the digits of the width: 12
        // places for four digits, nine octal digits instead of six, and a plus sign.
        QTest::newRow("field width") << true << 16 << QByteArray("%12X");
        QTest::newRow("precision") << true << 16 << QByteArray("%.9o");
        QTest::newRow("plus flag") << true << 64 << QByteArray("%+d");
    }
    void leastSizeShowsTheWidestText()
    {
        QFETCH(bool, isSigned);
        QFETCH(int, bits);
        QFETCH(QByteArray, format);
        QWidget window;
        auto *control = new probeCtrl(0, 0, 1, isSigned, bits, format.constData());
        // The constructor's range of 0 to 0 would hold each candidate at 0, so it is opened first.
        // The 0 at the end keeps the width under test.
        control->setRange(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 1,
                          0);
        (new QVBoxLayout(&window))->addWidget(control);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (QAction *action : formatMenu(*control)->actions()) {
            action->trigger();
            // Done again for each format, since the least width changes with the format.
            atMinimumSize(&window);
            for (const intXXL value : widestValueCandidates(bits)) {
                control->setValue(value);
                // The message names the format and the text because many combinations share one
                // data row.
                QVERIFY2(
                    hiddenTextWidth(field(*control)) == 0,
                    qPrintable(action->text() + QStringLiteral(": ") + field(*control)->text()));
            }
        }
    }

    // A value is painted in the event loop's next turn, once for a burst of values, so that the
    // caller never waits on the field, the control and the group box behind them being redrawn.
    void newValuesScheduleOnePaint_data()
    {
        QTest::addColumn<QList<qint64>>("values");
        QTest::addColumn<QString>("text");
        QTest::newRow("one value") << QList<qint64>{0x1234} << "1234";
        // Setting the value it already has is still expected to cause one paint.
        QTest::newRow("the same value") << QList<qint64>{0} << "0";
        QTest::newRow("burst") << QList<qint64>{1, -1, 0x7fff, 0x42} << "42";
    }
    void newValuesScheduleOnePaint()
    {
        QFETCH(QList<qint64>, values);
        QFETCH(QString, text);
        QWidget window;
        auto *group = new QGroupBox(QStringLiteral("Register"));
        auto *control = new probeCtrl(0x8000, 0x7fff, 1, true, 16, "%X");
        (new QVBoxLayout(group))->addWidget(control);
        (new QVBoxLayout(&window))->addWidget(group);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Works off the paints that come from showing the window, so that they are not counted as
        // caused by the new values.
        QCoreApplication::processEvents();
        paintCounter counter;
        // The casts give the list one element type, which a braced list in a range loop needs.
        for (QObject *watched :
             {static_cast<QObject *>(control), static_cast<QObject *>(field(*control))})
            watched->installEventFilter(&counter);

        for (const qint64 value : values)
            control->setValue(value);
        // No paint may happen inside setValue, yet the text must already be the last value. Only
        // then is the event loop run, and the whole burst costs one paint per widget.
        QCOMPARE(counter.paints.value(control), 0);
        QCOMPARE(counter.paints.value(field(*control)), 0);
        QCOMPARE(field(*control)->text(), text);
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints.value(control), 1);
        QCOMPARE(counter.paints.value(field(*control)), 1);
    }

    // Four, eight and 32 digits must ask for growing widths. Returning to hexadecimal must give
    // the earlier width again, so the hint can shrink as well as grow.
    void leastWidthFollowsWidthAndFormat()
    {
        const auto control = registerControl();
        const int hex16 = control->minimumSizeHint().width();
        control->setRange(0x80000000, 0x7fffffff, 1, 32);
        const int hex32 = control->minimumSizeHint().width();
        chooseFormat(*control, "binary");
        const int binary32 = control->minimumSizeHint().width();
        chooseFormat(*control, "hexadecimal upper");
        QVERIFY(hex16 < hex32);
        QVERIFY(hex32 < binary32);
        QCOMPARE(control->minimumSizeHint().width(), hex32);
    }

    void buttonOverhangsTheField()
    {
        typingWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        const int letter = QFontMetrics(w.control->font()).horizontalAdvance("H");
        QLineEdit *edit = field(*w.control);
        // With a letter 10 pixels wide, the button runs from -5 to 15, and the text margin below
        // is also 15, so the text starts where the button ends. It reaches 10 pixels beyond the
        // field at the top and bottom.
        QCOMPARE(baseButton(*w.control)->geometry(),
                 QRect(-(letter / 2), -10, 2 * letter, edit->height() + 20));
        QCOMPARE(edit->textMargins().left(), letter + letter / 2);
        w.window.resize(w.window.width() + 40, w.window.height() + 30);
        // The new size arrives through the event loop, so the comparison is repeated until it
        // holds or times out.
        QTRY_COMPARE(baseButton(*w.control)->height(), edit->height() + 20);
    }

    // Clearing empties the shown text alone; the stored value stays at 0x42.
    void slotClearKeepsTheValue()
    {
        const auto control = registerControl();
        control->setValue(qint64(0x42));
        control->slotClear(7);
        QCOMPARE(field(*control)->text(), QString());
        QCOMPARE(low(*control), qint64(0x42));
    }

    void floatingValueAsksTheDataType()
    {
        const auto control = registerControl();
        QSignalSpy changes(control.get(), qOverload<double>(&hx4400fp_digitCtrl::valueChanged));
        // The answer must be arranged first, because the question is modal and setValue does not
        // return until it is closed.
        clickInNextModal("No");
        control->setValue(2.5);
        QCOMPARE(lastModalText(),
                 QStringLiteral("Data type is wrong! Do you really want to continue?"));
        QCOMPARE(lastModalTitle(), QString());
        // After "No" the floating value is dropped: no signal is sent and the value stays 0.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(low(*control), qint64(0));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_digitCtrl)
#include "tst_digitCtrl.moc"
