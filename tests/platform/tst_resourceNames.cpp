/*
 * Checks how the simulator reads VISA resource names and search expressions, without opening a
 * bench or a session. Names go through parseResourceName, whose result offers the parts, an
 * expanded form that keeps the letter case of the address, and an upper-case canonical form for
 * comparison. Search expressions are compiled by simSearchExpression, which first tells whether
 * the text is valid and then matches whole names without regard to case. Nearly all cases are
 * table rows, so a new rule is usually one more row; the last test guards the cost of matching.
 */
#include <QTest>

#include <string>
#include <vector>

#include "platform/simulator/resourceNames.h"
#include "platform/simulator/simSearchExpression.h"
#include "platform/visa.h"

namespace {

// Latin-1 keeps one byte per character, the form in which the parser takes names. The overload
// below goes the other way, and the argument type picks between them.
std::string text(const QString &name)
{
    return name.toLatin1().toStdString();
}

// Built from pointer and length, so the text is not cut at a zero byte.
QString text(const std::string &name)
{
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace

class tst_resourceNames : public QObject
{
    Q_OBJECT

private slots:
    void canonicalForms_data();
    void canonicalForms();
    void partsOfAName_data();
    void partsOfAName();
    void searchExpressions_data();
    void searchExpressions();
    void nestedRepetitionsStayLinear();
};

// The accepted rows show what is normalised: outer spaces and leading zeros go ("
// VXI007::01::INSTR " gives VXI7::1::INSTR), a missing board number becomes 0, a missing class
// becomes INSTR, and a secondary address, function or USB interface of 0 is dropped. The refused
// rows sit just past the limits, such as VXI board 65536 after the accepted 65535, or PXI device
// 32 after 31.
void tst_resourceNames::canonicalForms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ViStatus>("status");
    QTest::addColumn<QString>("canonical");
    const ViStatus ok = VI_SUCCESS;
    const ViStatus invalid = VI_ERROR_INV_RSRC_NAME;
    // PXI1::15 is the older form, in which the number after PXI is the bus: it becomes bus 1,
    // device 15 on board 0, written PXI0::1-15. USB ids may be decimal, so 4660 and 0x1234 are the
    // same.
    const struct
    {
        const char *name;
        ViStatus status;
        // Empty for a refused name, where it is not compared.
        const char *canonical;
    } rows[] = {
        {"VXI0::1::INSTR", ok, "VXI0::1::INSTR"},
        {"vxi::1::instr", ok, "VXI0::1::INSTR"},
        {"VXI0::1", ok, "VXI0::1::INSTR"},
        {" VXI007::01::INSTR ", ok, "VXI7::1::INSTR"},
        {"VXI65535::20000", ok, "VXI65535::20000::INSTR"},
        {"GPIB-VXI1::8", ok, "GPIB-VXI1::8::INSTR"},
        {"GPIB0::5", ok, "GPIB0::5::INSTR"},
        {"GPIB::5::3::INSTR", ok, "GPIB0::5::3::INSTR"},
        {"ASRL2", ok, "ASRL2::INSTR"},
        {"asrl::instr", ok, "ASRL0::INSTR"},
        {"GPIB0::5::0::INSTR", ok, "GPIB0::5::INSTR"},
        {"PXI1::15", ok, "PXI0::1-15::INSTR"},
        {"PXI1::15::0::INSTR", ok, "PXI0::1-15::INSTR"},
        {"PXI14::3::INSTR", ok, "PXI0::14-3::INSTR"},
        {"PXI14::3::2::INSTR", ok, "PXI0::14-3.2::INSTR"},
        {"PXI255::31::7", ok, "PXI0::255-31.7::INSTR"},
        {"PXI0::3-18.2::INSTR", ok, "PXI0::3-18.2::INSTR"},
        {"PXI0::03-18.0", ok, "PXI0::3-18::INSTR"},
        {"pxi0::chassis1::slot4", ok, "PXI0::CHASSIS1::SLOT4::FUNC0::INSTR"},
        {"TCPIP0::localhost", ok, "TCPIP0::LOCALHOST::INST0::INSTR"},
        {"TCPIP::localhost::INSTR", ok, "TCPIP0::LOCALHOST::INST0::INSTR"},
        {"TCPIP0::127.0.0.1::hislip0::INSTR", ok, "TCPIP0::127.0.0.1::HISLIP0::INSTR"},
        {"TCPIP0::[::1]::inst0::INSTR", ok, "TCPIP0::[::1]::INST0::INSTR"},
        {"TCPIP0::[fe80::1]", ok, "TCPIP0::[FE80::1]::INST0::INSTR"},
        {"TCPIP0::host::gpib0,2::INSTR", ok, "TCPIP0::HOST::GPIB0,2::INSTR"},
        {"tcpip0::localhost::5025::socket", ok, "TCPIP0::LOCALHOST::5025::SOCKET"},
        {"USB0::0x1234::0x5678::SN01::INSTR", ok, "USB0::0X1234::0X5678::SN01::INSTR"},
        {"USB::4660::0x5678::SN01::0", ok, "USB0::0X1234::0X5678::SN01::INSTR"},
        {"USB0::0x1234::0x5678::SN01::3::INSTR", ok, "USB0::0X1234::0X5678::SN01::3::INSTR"},
        {"TCPIP0::host::dev:0", ok, "TCPIP0::HOST::DEV:0::INSTR"},
        {"TCPIP0::host:::inst0", ok, "TCPIP0::HOST:::INST0::INSTR"},
        {"", invalid, ""},
        {"hello", invalid, ""},
        {"FOO0::1::INSTR", invalid, ""},
        {"VXI0::1::SOCKET", invalid, ""},
        {"VXI0::x::INSTR", invalid, ""},
        {"VXI0::1::2::INSTR", invalid, ""},
        {"VXI0::::INSTR", invalid, ""},
        {"VXI0::1::INSTR::", invalid, ""},
        {"TCPIP0::localhost::inst0:", invalid, ""},
        {"TCPIP0::localhost::inst0:::INSTR", invalid, ""},
        {"USB0::0x1234::0x5678::SN01:", invalid, ""},
        {"VXI65536::1::INSTR", invalid, ""},
        {"VXI0::65536::INSTR", invalid, ""},
        {"GPIB0::31::INSTR", invalid, ""},
        {"GPIB0::INSTR", invalid, ""},
        {"PXI0::32::INSTR", invalid, ""},
        {"PXI0::1::8::INSTR", invalid, ""},
        {"PXI256::1::INSTR", invalid, ""},
        {"TCPIP0::local host::INSTR", invalid, ""},
        {"TCPIP0::[::1::INSTR", invalid, ""},
        {"TCPIP0::::1]::INSTR", invalid, ""},
        {"TCPIP0::[host]::INSTR", invalid, ""},
        {"TCPIP0::localhost::SOCKET", invalid, ""},
        {"TCPIP0::localhost::inst0::SOCKET", invalid, ""},
        {"TCPIP0::localhost::70000::SOCKET", invalid, ""},
        {"USB0::0x1234::0x5678::INSTR", invalid, ""},
        {"USB0::0x12345::0x5678::SN01::INSTR", invalid, ""},
        {"USB0::0x1234::0x5678::SN01::256::INSTR", invalid, ""},
    };
    // The name doubles as the row's tag, so a failure shows the input that caused it.
    for (const auto &row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.status
                                << QString::fromLatin1(row.canonical);
}

void tst_resourceNames::canonicalForms()
{
    QFETCH(QString, name);
    QFETCH(ViStatus, status);
    QFETCH(QString, canonical);
    simResourceName parsed;
    QCOMPARE(parseResourceName(text(name), &parsed), status);
    // A refused name is checked by its status alone.
    if (status == VI_SUCCESS) {
        QCOMPARE(text(parsed.canonical()), canonical);
        QCOMPARE(text(canonicalResourceName(text(name))), canonical);
        // The expanded form must itself be a valid name with the same canonical form, so either
        // spelling can be used to find a resource.
        QCOMPARE(text(canonicalResourceName(parsed.expanded())), canonical);
    }
}

// The interface word is put in upper case, but address parts keep the case they came in:
// tcpip2::Bench-7 expands to TCPIP2::Bench-7::inst0::INSTR, with the left-out device filled in.
void tst_resourceNames::partsOfAName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expanded");
    // Qt Test checks that a row's values have exactly the column's type, hence the ViUInt16 casts
    // in the rows.
    QTest::addColumn<ViUInt16>("type");
    QTest::addColumn<ViUInt16>("board");
    QTest::addColumn<QStringList>("address");
    QTest::newRow("LAN device left out")
        << "tcpip2::Bench-7"
        << "TCPIP2::Bench-7::inst0::INSTR" << ViUInt16(VI_INTF_TCPIP) << ViUInt16(2)
        << QStringList{"Bench-7", "inst0"};
    QTest::newRow("IPv6 socket") << "TCPIP0::[::1]::5025::SOCKET"
                                 << "TCPIP0::[::1]::5025::SOCKET" << ViUInt16(VI_INTF_TCPIP)
                                 << ViUInt16(0) << QStringList{"[::1]", "5025"};
    // 4660 and 22136 are 0x1234 and 0x5678; the address holds the hexadecimal form, not the text
    // that was given.
    QTest::newRow("USB in decimal") << "usb1::4660::22136::Sn01"
                                    << "USB1::0x1234::0x5678::Sn01::INSTR" << ViUInt16(VI_INTF_USB)
                                    << ViUInt16(1) << QStringList{"0x1234", "0x5678", "Sn01"};
    // The three numbers of the older form end up in one address part, 14-3.1, and the board is 0
    // rather than 14.
    QTest::newRow("legacy PXI") << "pxi14::3::1"
                                << "PXI0::14-3.1::INSTR" << ViUInt16(VI_INTF_PXI) << ViUInt16(0)
                                << QStringList{"14-3.1"};
    QTest::newRow("GPIB-VXI") << "gpib-vxi3::24"
                              << "GPIB-VXI3::24::INSTR" << ViUInt16(VI_INTF_GPIB_VXI) << ViUInt16(3)
                              << QStringList{"24"};
    // A serial port is named by its board number alone, so the address list is empty.
    QTest::newRow("serial port") << "ASRL4"
                                 << "ASRL4::INSTR" << ViUInt16(VI_INTF_ASRL) << ViUInt16(4)
                                 << QStringList{};
}

void tst_resourceNames::partsOfAName()
{
    QFETCH(QString, name);
    QFETCH(QString, expanded);
    QFETCH(ViUInt16, type);
    QFETCH(ViUInt16, board);
    QFETCH(QStringList, address);
    simResourceName parsed;
    QCOMPARE(parseResourceName(text(name), &parsed), VI_SUCCESS);
    QCOMPARE(text(parsed.expanded()), expanded);
    QCOMPARE(parsed.interfaceType, type);
    QCOMPARE(parsed.board, board);
    // Gathered into a string list so that a mismatch prints readable parts.
    QStringList parts;
    for (const std::string &part : parsed.address)
        parts << text(part);
    QCOMPARE(parts, address);
}

// The rows cover ? for one character, * and + for repetition, sets, groups, alternatives and the
// backslash. A dot has no special meaning, and VXI0::1 does not match VXI0::1::INSTR because the
// whole name has to fit.
void tst_resourceNames::searchExpressions_data()
{
    // Bytes rather than QString, so that the Latin-1 letters in the rows reach the matcher
    // unchanged.
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QByteArray>("name");
    // Rows with false here expect false for the match too: an invalid expression matches nothing,
    // not even an empty name as in the [] row.
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("matches");
    const struct
    {
        const char *expression;
        const char *name;
        bool valid;
        bool matches;
    } rows[] = {
        {"?*INSTR", "VXI0::1::INSTR", true, true},
        {"?*instr", "VXI0::1::INSTR", true, true},
        {"VXI?*", "GPIB0::1::INSTR", true, false},
        {"VXI0::1", "VXI0::1::INSTR", true, false}, // the whole name
        {"ASRL[0-9]+::INSTR", "ASRL12::INSTR", true, true},
        {"ASRL[0-9]+::INSTR", "ASRL::INSTR", true, false},
        {"[a-c]?*", "BUS", true, true},
        {"[^a]?*", "ASRL1::INSTR", true, false},
        {"(VXI|GPIB)0::?*", "GPIB0::5::INSTR", true, true},
        {"TCPIP0::[\\]?*", "TCPIP0::\\x", true, true}, // taken literally in a set
        {"\\?x", "?x", true, true},
        {"\\?x", "ax", true, false},
        {"a\\", "a\\", true, true}, // a backslash at the end is itself
        {"VXI0.1", "VXI0x1", true, false},
        {"TCPIP0::h\xe9te::INSTR", "tcpip0::H\xc9TE::instr", true, true}, // Latin-1
        {"()*a|", "", true, true},
        {"", "", true, true},
        {"*INSTR", "VXI0::1::INSTR", false, false},
        {"a**", "a", false, false},
        {"ASRL[0-9", "ASRL1", false, false},
        {"[]", "", false, false},
        {"[z-a]", "b", false, false},
        {"(VXI?*", "VXI0", false, false},
        {"VXI?*)", "VXI0", false, false},
        {"?*INSTR{VI_ATTR_SLOT==5}", "VXI0::1::INSTR", false, false},
    };
    for (const auto &row : rows)
        QTest::addRow("%s on %s", row.expression, row.name)
            << QByteArray(row.expression) << QByteArray(row.name) << row.valid << row.matches;
    // 250 nested groups are still accepted and 251 are refused, so the depth of an expression has
    // a fixed bound.
    const QByteArray deepest = QByteArray(250, '(') + "a" + QByteArray(250, ')');
    QTest::newRow("groups 250 deep") << deepest << QByteArray("a") << true << true;
    QTest::newRow("groups 251 deep") << "(" + deepest + ")" << QByteArray("a") << false << false;
}

void tst_resourceNames::searchExpressions()
{
    QFETCH(QByteArray, expression);
    QFETCH(QByteArray, name);
    QFETCH(bool, valid);
    QFETCH(bool, matches);
    const simSearchExpression search(expression.toStdString());
    QCOMPARE(search.isValid(), valid);
    // Asked for invalid expressions as well, so matches() must cope with them.
    QCOMPARE(search.matches(name.toStdString()), matches);
}

// Repetitions inside repetitions cost no more than the expression's size times the name's.
void tst_resourceNames::nestedRepetitionsStayLinear()
{
    const std::string name(255, 'a');
    std::string nested = "a";
    // Two rounds give ((a*)*), sixty give sixty nested repetitions. A matcher that tries one split
    // of the name after another would need exponentially many attempts.
    for (int depth = 0; depth < 60; ++depth)
        nested = "(" + nested + "*)";
    // The name holds no b, so the match must fail, and failing is the costly case because no early
    // success can cut the search short. No time is measured: a slow matcher shows by not
    // finishing.
    const simSearchExpression search(nested + "b");
    QVERIFY(search.isValid());
    QVERIFY(!search.matches(name));
    QVERIFY(simSearchExpression(nested).matches(name));
}

QTEST_GUILESS_MAIN(tst_resourceNames)

#include "tst_resourceNames.moc"
