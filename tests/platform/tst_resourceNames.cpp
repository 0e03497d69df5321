#include <QTest>

#include "platform/simulator/resourceNames.h"
#include "platform/visa.h"

class tst_resourceNames : public QObject
{
    Q_OBJECT

private slots:
    void canonicalForms_data();
    void canonicalForms();
    void partsOfAName_data();
    void partsOfAName();
};

void tst_resourceNames::canonicalForms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ViStatus>("status");
    QTest::addColumn<QString>("canonical");
    const ViStatus ok = VI_SUCCESS;
    const ViStatus invalid = VI_ERROR_INV_RSRC_NAME;
    const struct
    {
        const char *name;
        ViStatus status;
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
        {"PXI1::15", ok, "PXI1::15::0::INSTR"},
        {"PXI1::15::0::INSTR", ok, "PXI1::15::0::INSTR"},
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
        {"USB0::0x1234::0x5678::SN01::INSTR", ok, "USB0::0X1234::0X5678::SN01::0::INSTR"},
        {"USB::4660::0x5678::SN01::0", ok, "USB0::0X1234::0X5678::SN01::0::INSTR"},
        {"USB0::0x1234::0x5678::SN01::3::INSTR", ok, "USB0::0X1234::0X5678::SN01::3::INSTR"},
        {"", invalid, ""},
        {"hello", invalid, ""},
        {"FOO0::1::INSTR", invalid, ""},
        {"VXI0::1::SOCKET", invalid, ""},
        {"VXI0::x::INSTR", invalid, ""},
        {"VXI0::1::2::INSTR", invalid, ""},
        {"VXI0::::INSTR", invalid, ""},
        {"VXI0::1::INSTR::", invalid, ""},
        {"VXI65536::1::INSTR", invalid, ""},
        {"VXI0::65536::INSTR", invalid, ""},
        {"GPIB0::31::INSTR", invalid, ""},
        {"GPIB0::INSTR", invalid, ""},
        {"PXI0::32::INSTR", invalid, ""},
        {"PXI0::1::8::INSTR", invalid, ""},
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
    QCOMPARE(parseResourceName(name, &parsed), status);
    if (status == VI_SUCCESS) {
        QCOMPARE(parsed.canonical(), canonical);
        QCOMPARE(canonicalResourceName(name), canonical);
        QCOMPARE(canonicalResourceName(parsed.expanded()), canonical);
    }
}

void tst_resourceNames::partsOfAName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expanded");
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
    QTest::newRow("USB in decimal")
        << "usb1::4660::22136::Sn01"
        << "USB1::0x1234::0x5678::Sn01::0::INSTR" << ViUInt16(VI_INTF_USB) << ViUInt16(1)
        << QStringList{"0x1234", "0x5678", "Sn01", "0"};
    QTest::newRow("GPIB-VXI") << "gpib-vxi3::24"
                              << "GPIB-VXI3::24::INSTR" << ViUInt16(VI_INTF_GPIB_VXI) << ViUInt16(3)
                              << QStringList{"24"};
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
    QCOMPARE(parseResourceName(name, &parsed), VI_SUCCESS);
    QCOMPARE(parsed.expanded(), expanded);
    QCOMPARE(parsed.interfaceType, type);
    QCOMPARE(parsed.board, board);
    QCOMPARE(parsed.address, address);
}

QTEST_GUILESS_MAIN(tst_resourceNames)

#include "tst_resourceNames.moc"
