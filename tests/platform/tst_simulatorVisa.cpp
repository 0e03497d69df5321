/*
 * Tests the VISA calls of a simulated instrument bench under Qt Test, together with the hxsim
 * controls that load benches, force statuses and count calls. init() loads the default bench
 * before each run, and a test that needs other resources replaces it with a JSON bench before it
 * opens anything. Tests with a _data() partner run once per row, and cleanup() then demands that
 * no simulator object stayed open. The same executable also serves as a child process: main()
 * checks an environment variable first and, if it is set, only searches the bench and prints a
 * count for the start-up test to compare.
 */
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "platform/facts/statusNames.h"
#include "platform/hx4400_64.h"
#include "platform/simulator/hxsim.h"
#include "platform/visa.h"

namespace {

// A resource manager session that closes itself.
class ResourceManager
{
public:
    // A constructor cannot end the test that declares the object, so the status is kept for the
    // test to compare.
    ResourceManager() { status = viOpenDefaultRM(&session); }
    ~ResourceManager()
    {
        // This also runs when a failed QCOMPARE returns early. Closing the manager closes the
        // sessions and find lists opened under it, so one failure does not leave objects behind
        // for cleanup() to count.
        if (status == VI_SUCCESS)
            viClose(session);
    }
    ViSession session = VI_NULL;
    ViStatus status;
};

// Collects the matching names in the order the search returns them. The status is that of
// viFindRsrc alone; a viFindNext that fails shows up only as a shorter list.
QStringList findAll(ViSession rm, const char *expression, ViStatus *status)
{
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar name[VI_FIND_BUFLEN] = {};
    QStringList found;
    *status = viFindRsrc(rm, expression, &list, &count, name);
    // VISA errors are negative and warnings positive, so a warning still goes on to read the
    // names.
    if (*status < VI_SUCCESS)
        return found;
    for (ViUInt32 i = 0; i < count; ++i) {
        // Bounding the length by the buffer keeps a name without a terminator from being read past
        // its end.
        found << QString::fromLatin1(name, qstrnlen(name, sizeof name));
        // The buffer already holds match i here, so the next one is fetched only if there is one:
        // with a count of 3, viFindNext runs after i = 0 and i = 1 but not after i = 2.
        if (i + 1 < count && viFindNext(list, name) < VI_SUCCESS)
            break;
    }
    // A find list counts as an open object of its own until it or its manager is closed.
    viClose(list);
    return found;
}

// Set only in the environment of the children that malformedBenchFileAtStartUp() starts. main()
// asks whether it is set, not what it holds.
const char childBenchVariable[] = "HX_SIM_TEST_CHILD";

} // namespace

// Qt Test finds its tests through the private slots, so a new test must be declared there, and a
// table function must carry its test's name followed by _data.
class tst_simulatorVisa : public QObject
{
    Q_OBJECT

private slots:
    // Undoes whatever bench the previous test left. Tests that compare exact call counts also rely
    // on this to start the counts afresh, since earlier tests open malformed names too.
    void init() { hxsim::loadDefaultBench(); }
    // Runs after the test function has returned, when its ResourceManager is already destroyed. A
    // test that opens a manager by hand has to close it itself.
    void cleanup() { QCOMPARE(hxsim::openObjectCount(), 0); }

    void searchFindsResources_data();
    void searchFindsResources();
    void sessionAttributes_data();
    void sessionAttributes();
    void textAttributesAreBounded();
    void unsupportedAndInvalid();
    void userDataRoundTrip();
    void openDelayIsWaitedOut();
    void busyResource();
    void unknownResources_data();
    void unknownResources();
    void openTakesEveryVisaSpelling_data();
    void openTakesEveryVisaSpelling();
    void oneNameEverywhere_data();
    void oneNameEverywhere();
    void everyNamedStatusIsDescribed();
    void driverWarningValues();
    void closingTheManagerClosesItsSessions();
    void vanishedResource();
    void forcedVisaStatuses();
    void namesTheBenchLacksCountAsNoResource();
    void malformedBench_data();
    void malformedBench();
    void hexadecimalNumbers_data();
    void hexadecimalNumbers();
    void malformedBenchFileAtStartUp();
    void benchFileMustBeABoundedRegularFile();
};

void tst_simulatorVisa::searchFindsResources_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QStringList>("expected");
    // The lists are compared in order, so this is also the order the search must keep, and the
    // shorter lists below follow it.
    const QStringList all = {"ASRL1::INSTR", "ASRL2::INSTR", "VXI0::1::INSTR", "VXI0::2::INSTR",
                             "TCPIP0::localhost::inst0::INSTR"};
    // In a VISA expression ? stands for any one character and * repeats what precedes it, so this
    // matches every name that ends in INSTR.
    QTest::newRow("every instrument") << QByteArray("?*INSTR") << all;
    QTest::newRow("literal name") << QByteArray("VXI0::2::INSTR") << QStringList{"VXI0::2::INSTR"};
    QTest::newRow("any case") << QByteArray("vxi0::1::instr") << QStringList{"VXI0::1::INSTR"};
    QTest::newRow("set and repeat")
        << QByteArray("ASRL[0-9]+::INSTR") << QStringList{"ASRL1::INSTR", "ASRL2::INSTR"};
    // The trailing ?* is needed because the expression has to cover the whole name, not just its
    // beginning.
    QTest::newRow("alternatives") << QByteArray("(VXI|TCPIP)?*")
                                  << QStringList{"VXI0::1::INSTR", "VXI0::2::INSTR",
                                                 "TCPIP0::localhost::inst0::INSTR"};
}

void tst_simulatorVisa::searchFindsResources()
{
    QFETCH(QByteArray, expression);
    QFETCH(QStringList, expected);
    ResourceManager rm;
    QCOMPARE(rm.status, VI_SUCCESS);
    ViStatus status;
    // findAll() writes the status, so this comparison has to come before the one that reads it.
    QCOMPARE(findAll(rm.session, expression.constData(), &status), expected);
    QCOMPARE(status, VI_SUCCESS);
}

// A slot or logical address of -1 and an empty text mean that the attribute must not be readable
// on that interface; the test turns a failed read into these values.
void tst_simulatorVisa::sessionAttributes_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<int>("interfaceType");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("logicalAddress");
    QTest::addColumn<QByteArray>("hostname");
    QTest::addColumn<QByteArray>("deviceName");
    QTest::newRow("generic carrier")
        << QByteArray("VXI0::1::INSTR") << VI_INTF_VXI << 5 << 1 << QByteArray() << QByteArray();
    QTest::newRow("code 2753 carrier")
        << QByteArray("VXI0::2::INSTR") << VI_INTF_VXI << 6 << 2 << QByteArray() << QByteArray();
    QTest::newRow("LXI carrier") << QByteArray("TCPIP0::localhost::inst0::INSTR") << VI_INTF_TCPIP
                                 << -1 << -1 << QByteArray("localhost") << QByteArray("inst0");
    QTest::newRow("serial port") << QByteArray("ASRL2::INSTR") << VI_INTF_ASRL << -1 << -1
                                 << QByteArray() << QByteArray();
}

void tst_simulatorVisa::sessionAttributes()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(int, interfaceType);
    QFETCH(int, slot);
    QFETCH(int, logicalAddress);
    QFETCH(QByteArray, hostname);
    QFETCH(QByteArray, deviceName);
    ResourceManager rm;
    ViSession vi = VI_NULL;
    QCOMPARE(viOpen(rm.session, descriptor.constData(), VI_NO_LOCK, 0, &vi), VI_SUCCESS);

    // No row expects 0xFFFF, so a call that reports success without writing the value is caught.
    ViUInt16 type = 0xFFFF;
    QCOMPARE(viGetAttribute(vi, VI_ATTR_INTF_TYPE, &type), VI_SUCCESS);
    QCOMPARE(int(type), interfaceType);
    // 16-bit attributes write exactly two bytes.
    ViInt16 position[2] = {0, 0x5555};
    const ViStatus slotStatus = viGetAttribute(vi, VI_ATTR_SLOT, &position[0]);
    QCOMPARE(slotStatus == VI_SUCCESS ? int(position[0]) : -1, slot);
    // A four-byte write through the first element would have replaced the pattern in this one.
    QCOMPARE(position[1], ViInt16(0x5555));
    const ViStatus laStatus = viGetAttribute(vi, VI_ATTR_VXI_LA, &position[0]);
    QCOMPARE(laStatus == VI_SUCCESS ? int(position[0]) : -1, logicalAddress);
    QCOMPARE(position[1], ViInt16(0x5555));

    ViChar text[VI_FIND_BUFLEN] = {};
    const ViStatus hostStatus = viGetAttribute(vi, VI_ATTR_TCPIP_HOSTNAME, text);
    QCOMPARE(hostStatus == VI_SUCCESS ? QByteArray(text) : QByteArray(), hostname);
    // The buffer may still hold the host name from the call before, so it is read only if this
    // call succeeded.
    const ViStatus deviceStatus = viGetAttribute(vi, VI_ATTR_TCPIP_DEVICE_NAME, text);
    QCOMPARE(deviceStatus == VI_SUCCESS ? QByteArray(text) : QByteArray(), deviceName);
    QCOMPARE(viGetAttribute(vi, VI_ATTR_RSRC_NAME, text), VI_SUCCESS);
    // The rows use the full descriptor, so the session must report exactly the name it was opened
    // with.
    QCOMPARE(QByteArray(text), descriptor);
    QCOMPARE(viClose(vi), VI_SUCCESS);
}

// Checks both ends of the limit: a host name too long for the buffer is refused when the bench
// loads, and the longest one allowed fills the buffer without running past it.
void tst_simulatorVisa::textAttributesAreBounded()
{
    // The first raw string ends with the quote that opens the JSON host name, and the second
    // begins with the quote that closes it.
    const auto benchWithHost = [](std::size_t length) {
        return R"({"resources": [{"descriptor": "TCPIP0::x::INSTR", "hostname": ")"
               + std::string(length, 'h') + R"("}]})";
    };
    std::string error;
    QVERIFY2(!hxsim::loadBench(benchWithHost(300), &error), "a host name past 255 is refused");
    // The message has to name the key at fault, not merely report a failure.
    QVERIFY(error.find("hostname") != std::string::npos);
    QVERIFY(hxsim::loadBench(benchWithHost(255)));
    ResourceManager rm;
    ViSession vi = VI_NULL;
    QCOMPARE(viOpen(rm.session, "TCPIP::x::INSTR", VI_NO_LOCK, 0, &vi), VI_SUCCESS);
    // One byte more than VISA promises to use, so the last byte is a guard. Filling with z rather
    // than zero also means the terminator must come from the call: a length of 255 is found only
    // if byte 255 was set to zero.
    ViChar text[VI_FIND_BUFLEN + 1];
    memset(text, 'z', sizeof text);
    QCOMPARE(viGetAttribute(vi, VI_ATTR_TCPIP_HOSTNAME, text), VI_SUCCESS);
    QCOMPARE(qstrnlen(text, VI_FIND_BUFLEN), size_t(255));
    QCOMPARE(text[VI_FIND_BUFLEN], 'z');
    ViChar device[VI_FIND_BUFLEN] = {};
    QCOMPARE(viGetAttribute(vi, VI_ATTR_TCPIP_DEVICE_NAME, device), VI_SUCCESS);
    // The descriptor gives no LAN device name, so the default inst0 must be reported.
    QCOMPARE(QByteArray(device), QByteArray("inst0"));
}

void tst_simulatorVisa::unsupportedAndInvalid()
{
    ResourceManager rm;
    ViSession vi = VI_NULL;
    QCOMPARE(viOpen(rm.session, "VXI0::2::INSTR", VI_NO_LOCK, 0, &vi), VI_SUCCESS);
    ViUInt32 serial = 0;
    // This resource has no serial number attribute, while VXI0::1 further down does: support
    // depends on the resource opened, not on the interface, which is VXI for both.
    QCOMPARE(viGetAttribute(vi, hx4400_ATTR_SER_NUM, &serial), VI_ERROR_NSUP_ATTR);
    QCOMPARE(viGetAttribute(vi, 0x3FFF0999, &serial), VI_ERROR_NSUP_ATTR);
    QCOMPARE(viSetAttribute(vi, VI_ATTR_SLOT, 3), VI_ERROR_ATTR_READONLY);
    QCOMPARE(viClose(vi), VI_SUCCESS);
    // After the close the handle is stale. Using it as an object gives VI_ERROR_INV_OBJECT, but
    // passing it to viOpen as the manager gives VI_ERROR_INV_SESSION.
    QCOMPARE(viGetAttribute(vi, VI_ATTR_USER_DATA, &serial), VI_ERROR_INV_OBJECT);
    QCOMPARE(viClose(vi), VI_ERROR_INV_OBJECT);
    // vi is passed by value as the manager and by address as the result, so the stale handle is
    // still what the call receives first.
    QCOMPARE(viOpen(vi, "VXI0::1::INSTR", VI_NO_LOCK, 0, &vi), VI_ERROR_INV_SESSION);

    QCOMPARE(viOpen(rm.session, "VXI0::1::INSTR", VI_NO_LOCK, 0, &vi), VI_SUCCESS);
    QCOMPARE(viGetAttribute(vi, hx4400_ATTR_SER_NUM, &serial), VI_SUCCESS);
    QCOMPARE(serial, ViUInt32(0x44000815));
    viClose(vi);
}

void tst_simulatorVisa::userDataRoundTrip()
{
    ResourceManager rm;
    ViSession vi = VI_NULL;
    QCOMPARE(viOpen(rm.session, "ASRL1::INSTR", VI_NO_LOCK, 0, &vi), VI_SUCCESS);
    // Starts as a real address so that the null read below proves the call wrote it.
    void *pointer = &rm;
    QCOMPARE(viGetAttribute(vi, VI_ATTR_USER_DATA, &pointer), VI_SUCCESS);
    QCOMPARE(pointer, nullptr);
    // The attribute state is an integer type, so the pointer goes through uintptr_t; every bit of
    // it has to survive the round trip.
    QCOMPARE(viSetAttribute(vi, VI_ATTR_USER_DATA, ViAttrState(uintptr_t(&rm))), VI_SUCCESS);
    QCOMPARE(viGetAttribute(vi, VI_ATTR_USER_DATA, &pointer), VI_SUCCESS);
    QCOMPARE(pointer, static_cast<void *>(&rm));
    viClose(vi);
}

void tst_simulatorVisa::openDelayIsWaitedOut()
{
    QVERIFY(hxsim::loadBench(
        R"({"resources": [{"descriptor": "VXI0::7::INSTR", "openDelayMs": 300}]})"));
    ResourceManager rm;
    ViSession vi = VI_NULL;
    // A steady clock cannot be set back during the wait, which would make the delay look too
    // short.
    const auto start = std::chrono::steady_clock::now();
    QCOMPARE(viOpen(rm.session, "VXI0::7::INSTR", VI_NO_LOCK, 0, &vi), VI_SUCCESS);
    // Only the lower bound is checked, because a loaded machine may take any amount longer.
    QVERIFY(std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(300));
    QCOMPARE(hxsim::mostConcurrentOpens(), 1);
    viClose(vi);
}

void tst_simulatorVisa::busyResource()
{
    QVERIFY(hxsim::loadBench(
        R"({"resources": [{"descriptor": "VXI0::3::INSTR", "busy": true, "carrier": {}}]})"));
    ResourceManager rm;
    // A nonzero start shows that a failed viOpen itself sets the session to VI_NULL.
    ViSession vi = 77;
    QCOMPARE(viOpen(rm.session, "VXI0::3::INSTR", VI_NO_LOCK, 0, &vi), VI_ERROR_RSRC_BUSY);
    QCOMPARE(vi, ViSession(VI_NULL));
    ViSession driver = VI_NULL;
    QCOMPARE(hx4400_init(const_cast<ViRsrc>("VXI0::3::INSTR"), 1, 1, &driver), VI_ERROR_RSRC_BUSY);
    // One open is the direct call and the other is made by hx4400_init, so refused attempts count
    // as well.
    QCOMPARE(hxsim::callCount("VXI0::3::INSTR", "viOpen"), 2);
}

void tst_simulatorVisa::unknownResources_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<ViStatus>("status");
    // A well-formed name that is not on the bench gives VI_ERROR_RSRC_NFOUND; text that cannot be
    // read as a resource name gives VI_ERROR_INV_RSRC_NAME.
    QTest::newRow("not on the bench") << QByteArray("VXI0::9::INSTR") << VI_ERROR_RSRC_NFOUND;
    QTest::newRow("not a resource name") << QByteArray("hello") << VI_ERROR_INV_RSRC_NAME;
    QTest::newRow("empty") << QByteArray("") << VI_ERROR_INV_RSRC_NAME;
}

void tst_simulatorVisa::unknownResources()
{
    QFETCH(QByteArray, name);
    QFETCH(ViStatus, status);
    ResourceManager rm;
    ViSession vi = VI_NULL;
    QCOMPARE(viOpen(rm.session, name.constData(), VI_NO_LOCK, 0, &vi), status);
    // List and count start at 5 so that the checks below prove a search without matches resets
    // both.
    ViFindList list = 5;
    ViUInt32 count = 5;
    ViChar first[VI_FIND_BUFLEN] = {};
    QCOMPARE(viFindRsrc(rm.session, "GPIB?*", &list, &count, first), VI_ERROR_RSRC_NFOUND);
    QCOMPARE(count, ViUInt32(0));
    QCOMPARE(list, ViFindList(VI_NULL));
    // Here * has nothing before it to repeat, so the expression itself is invalid; that must not
    // be reported as a search without matches.
    QCOMPARE(viFindRsrc(rm.session, "*INSTR", &list, &count, first), VI_ERROR_INV_EXPR);
}

// The opened column is the full name the session must report. Rows that fail leave it and the host
// name empty, because the test returns before reading either.
void tst_simulatorVisa::openTakesEveryVisaSpelling_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<ViStatus>("status");
    QTest::addColumn<QByteArray>("opened");
    QTest::addColumn<QByteArray>("hostname");
    const QByteArray lan = "TCPIP0::localhost::inst0::INSTR";
    const QByteArray ipv6 = "TCPIP0::[::1]::inst0::INSTR";
    const QByteArray usb = "USB0::0x1234::0x5678::SN01::INSTR";
    QTest::newRow("LAN without class and device")
        << QByteArray("TCPIP0::localhost") << VI_SUCCESS << lan << QByteArray("localhost");
    QTest::newRow("VXI without class")
        << QByteArray("VXI0::1") << VI_SUCCESS << QByteArray("VXI0::1::INSTR") << QByteArray();
    QTest::newRow("GPIB without class")
        << QByteArray("GPIB0::5") << VI_SUCCESS << QByteArray("GPIB0::5::INSTR") << QByteArray();
    QTest::newRow("USB interface 0 given")
        << QByteArray("USB0::0x1234::0x5678::SN01::0::INSTR") << VI_SUCCESS << usb << QByteArray();
    // 4660 is 0x1234 and 22136 is 0x5678, so ids are compared as numbers. The row also leaves out
    // the board number, which then counts as 0, and writes the serial number in lower case.
    QTest::newRow("USB ids in decimal")
        << QByteArray("usb::4660::22136::sn01") << VI_SUCCESS << usb << QByteArray();
    QTest::newRow("bracketed IPv6 host") << ipv6 << VI_SUCCESS << ipv6 << QByteArray("[::1]");
    QTest::newRow("IPv6 without device")
        << QByteArray("tcpip::[::1]") << VI_SUCCESS << ipv6 << QByteArray("[::1]");
    QTest::newRow("unknown interface")
        << QByteArray("FOO0::1::INSTR") << VI_ERROR_INV_RSRC_NAME << QByteArray() << QByteArray();
    // The interface exists but has no such class, so this is a bad name and not a missing
    // resource.
    QTest::newRow("class the interface lacks")
        << QByteArray("VXI0::1::SOCKET") << VI_ERROR_INV_RSRC_NAME << QByteArray() << QByteArray();
    QTest::newRow("unmatched bracket") << QByteArray("TCPIP0::[::1::INSTR")
                                       << VI_ERROR_INV_RSRC_NAME << QByteArray() << QByteArray();
    // This and the next two rows are valid names that differ from a bench entry in one part, so
    // they must not fall back to the similar resource.
    QTest::newRow("other IPv6 host")
        << QByteArray("TCPIP0::[::2]") << VI_ERROR_RSRC_NFOUND << QByteArray() << QByteArray();
    QTest::newRow("other USB interface") << QByteArray("USB0::0x1234::0x5678::SN01::1::INSTR")
                                         << VI_ERROR_RSRC_NFOUND << QByteArray() << QByteArray();
    QTest::newRow("socket of a known host") << QByteArray("TCPIP0::localhost::5025::SOCKET")
                                            << VI_ERROR_RSRC_NFOUND << QByteArray() << QByteArray();
    QTest::newRow("GPIB secondary address 0, as PyVISA writes none")
        << QByteArray("GPIB0::5::0::INSTR") << VI_SUCCESS << QByteArray("GPIB0::5::INSTR")
        << QByteArray();
    QTest::newRow("GPIB secondary address")
        << QByteArray("GPIB0::5::3::INSTR") << VI_ERROR_RSRC_NFOUND << QByteArray() << QByteArray();
    // The older form puts the bus in the board's place: bus 14, device 3 becomes 14-3 on board 0.
    QTest::newRow("legacy PXI spelling") << QByteArray("PXI14::3::INSTR") << VI_SUCCESS
                                         << QByteArray("PXI0::14-3::INSTR") << QByteArray();
    // Function 1 is named here, whereas the bench entry has no function part and so means function
    // 0.
    QTest::newRow("other PXI function")
        << QByteArray("PXI14::3::1::INSTR") << VI_ERROR_RSRC_NFOUND << QByteArray() << QByteArray();
}

void tst_simulatorVisa::openTakesEveryVisaSpelling()
{
    QFETCH(QByteArray, name);
    QFETCH(ViStatus, status);
    QFETCH(QByteArray, opened);
    QFETCH(QByteArray, hostname);
    // Holds every resource the successful rows open, with one entry per interface except for the
    // two LAN hosts.
    QVERIFY(hxsim::loadBench(R"({"resources": [{"descriptor": "VXI0::1::INSTR"},
        {"descriptor": "GPIB0::5::INSTR"}, {"descriptor": "TCPIP0::localhost::inst0::INSTR"},
        {"descriptor": "TCPIP0::[::1]::inst0::INSTR"},
        {"descriptor": "USB0::0x1234::0x5678::SN01::INSTR"},
        {"descriptor": "PXI0::14-3::INSTR"}]})"));
    ResourceManager rm;
    ViSession vi = VI_NULL;
    QCOMPARE(viOpen(rm.session, name.constData(), VI_NO_LOCK, 0, &vi), status);
    // A failed open leaves no session to query or close.
    if (status < VI_SUCCESS)
        return;
    ViChar text[VI_FIND_BUFLEN] = {};
    QCOMPARE(viGetAttribute(vi, VI_ATTR_RSRC_NAME, text), VI_SUCCESS);
    QCOMPARE(QByteArray(text), opened);
    const ViStatus hostStatus = viGetAttribute(vi, VI_ATTR_TCPIP_HOSTNAME, text);
    QCOMPARE(hostStatus == VI_SUCCESS ? QByteArray(text) : QByteArray(), hostname);
    QCOMPARE(viClose(vi), VI_SUCCESS);
}

// Each row pairs the name as the bench lists it with another spelling of the same resource.
void tst_simulatorVisa::oneNameEverywhere_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<QByteArray>("spelling"); // as PyVISA or an older program writes it
    QTest::newRow("USB") << QByteArray("USB0::0x1234::0x5678::SN01::INSTR")
                         << QByteArray("USB0::0x1234::0x5678::SN01::0::INSTR");
    QTest::newRow("GPIB") << QByteArray("GPIB0::5::INSTR") << QByteArray("GPIB0::5::0::INSTR");
    QTest::newRow("PXI") << QByteArray("PXI0::14-3::INSTR") << QByteArray("PXI14::3::INSTR");
    QTest::newRow("VXI") << QByteArray("VXI0::1::INSTR") << QByteArray("vxi::1");
}

// Listing, the opened session's name and the expanded name agree, whichever spelling is opened.
void tst_simulatorVisa::oneNameEverywhere()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(QByteArray, spelling);
    QVERIFY(hxsim::loadBench(
        QByteArray(R"({"resources": [{"descriptor": ")" + descriptor + R"("}]})").toStdString()));
    ResourceManager rm;
    ViStatus status = VI_SUCCESS;
    QCOMPARE(findAll(rm.session, "?*", &status), QStringList{QString::fromLatin1(descriptor)});
    ViChar expanded[VI_FIND_BUFLEN] = {};
    // Only the expanded name is wanted, so the other outputs are passed as null.
    QCOMPARE(viParseRsrcEx(rm.session, spelling.constData(), nullptr, nullptr, nullptr, expanded,
                           nullptr),
             VI_SUCCESS);
    QCOMPARE(QByteArray(expanded), descriptor);
    ViSession vi = VI_NULL;
    QCOMPARE(viOpen(rm.session, spelling.constData(), VI_NO_LOCK, 0, &vi), VI_SUCCESS);
    ViChar name[VI_FIND_BUFLEN] = {};
    QCOMPARE(viGetAttribute(vi, VI_ATTR_RSRC_NAME, name), VI_SUCCESS);
    QCOMPARE(QByteArray(name), descriptor);
    QCOMPARE(viClose(vi), VI_SUCCESS);
}

// Each status with a name has a text; VISA's begin with the name, as viStatusDesc writes them.
void tst_simulatorVisa::everyNamedStatusIsDescribed()
{
    ResourceManager rm;
    // Going through the table itself means a status added to statusNames() is checked without a
    // change here.
    for (const hx_statusName &named : statusNames()) {
        ViChar text[VI_FIND_BUFLEN] = {};
        QCOMPARE(viStatusDesc(rm.session, named.status, text), VI_SUCCESS);
        const QByteArray name(named.name);
        QVERIFY2(qstrlen(text) > 0, named.name);
        // Names without the VI_ prefix need only have some text; for the others it must start
        // with, say, "VI_ERROR_TMO: ".
        if (name.startsWith("VI_"))
            QVERIFY2(QByteArray(text).startsWith(name + ": "), text);
    }
}

// The instrument-driver warnings of init, not VISA's own completion codes.
void tst_simulatorVisa::driverWarningValues()
{
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(quint32(VI_WARN_NSUP_ID_QUERY), 0x3FFC0101u);
    QCOMPARE(quint32(VI_WARN_NSUP_RESET), 0x3FFC0102u);
}

void tst_simulatorVisa::closingTheManagerClosesItsSessions()
{
    // A plain handle instead of ResourceManager, because the test closes the manager itself and
    // the destructor would close it a second time.
    ViSession rm = VI_NULL;
    QCOMPARE(viOpenDefaultRM(&rm), VI_SUCCESS);
    ViSession vi = VI_NULL;
    QCOMPARE(viOpen(rm, "ASRL1::INSTR", VI_NO_LOCK, 0, &vi), VI_SUCCESS);
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar first[VI_FIND_BUFLEN] = {};
    QCOMPARE(viFindRsrc(rm, "?*INSTR", &list, &count, first), VI_SUCCESS);
    // The three objects are the manager, the session and the find list.
    QCOMPARE(hxsim::openObjectCount(), 3);
    QCOMPARE(viClose(rm), VI_SUCCESS);
    QCOMPARE(hxsim::openObjectCount(), 0);
    // The find list went with its manager, so its handle must be refused like any other closed
    // one.
    QCOMPARE(viFindNext(list, first), VI_ERROR_INV_OBJECT);
}

void tst_simulatorVisa::vanishedResource()
{
    // The descriptor leaves out inst0 and the open below writes it; both name the same resource.
    QVERIFY(hxsim::loadBench(R"({"resources": [{"descriptor": "TCPIP0::localhost::INSTR",
        "vanishAfterMs": 100, "carrier": {"model": 8800}}]})"));
    ResourceManager rm;
    ViSession vi = VI_NULL;
    QCOMPARE(viOpen(rm.session, "TCPIP0::localhost::inst0::INSTR", VI_NO_LOCK, 0, &vi), VI_SUCCESS);
    ViUInt16 type = 0;
    QCOMPARE(viGetAttribute(vi, VI_ATTR_INTF_TYPE, &type), VI_SUCCESS);
    // Loading and opening both lie behind, so 150 ms passes the 100 ms limit from whichever of
    // them it is counted.
    QTest::qWait(150);
    QCOMPARE(viGetAttribute(vi, VI_ATTR_INTF_TYPE, &type), VI_ERROR_CONN_LOST);
    QCOMPARE(viSetAttribute(vi, VI_ATTR_USER_DATA, 0), VI_ERROR_CONN_LOST);
    hx_attachRecord record{};
    QCOMPARE(hx4400_attach(vi, &record), VI_ERROR_CONN_LOST);
    // Closing has to work even after the connection is lost, or the session could not be released.
    QCOMPARE(viClose(vi), VI_SUCCESS);
}

void tst_simulatorVisa::forcedVisaStatuses()
{
    hxsim::forceStatus("", "viOpenDefaultRM", VI_ERROR_SYSTEM_ERROR);
    ViSession rm = VI_NULL;
    QCOMPARE(viOpenDefaultRM(&rm), VI_ERROR_SYSTEM_ERROR);
    // A forced failure must not leave a manager behind.
    QCOMPARE(hxsim::openObjectCount(), 0);
    // Forcing VI_SUCCESS lifts the failure. This has to come before the next manager is
    // constructed, which would otherwise receive the forced error.
    hxsim::forceStatus("", "viOpenDefaultRM", VI_SUCCESS);

    ResourceManager manager;
    // A warning is not a failure, so the open must return it and still deliver a session.
    hxsim::forceStatus("VXI0::1::INSTR", "viOpen", VI_WARN_NSUP_RESET);
    // Spelled differently from the descriptor on purpose: forcing has to find the resource by any
    // of its spellings.
    hxsim::forceStatus("vxi::1::instr", "viGetAttribute", VI_ERROR_TMO);
    ViSession vi = VI_NULL;
    QCOMPARE(viOpen(manager.session, "VXI0::1::INSTR", VI_NO_LOCK, 0, &vi), VI_WARN_NSUP_RESET);
    QVERIFY(vi != VI_NULL);
    ViUInt16 type = 0;
    QCOMPARE(viGetAttribute(vi, VI_ATTR_INTF_TYPE, &type), VI_ERROR_TMO);
    // The forced error must leave the caller's variable untouched.
    QCOMPARE(type, ViUInt16(0));
    // A call that is forced to fail is still counted.
    QCOMPARE(hxsim::callCount("VXI0::1::INSTR", "viGetAttribute"), 1);
    hxsim::clearForcedStatuses();
    QCOMPARE(viGetAttribute(vi, VI_ATTR_INTF_TYPE, &type), VI_SUCCESS);
    viClose(vi);
}

// A client trying names without end must not grow the counts without end.
void tst_simulatorVisa::namesTheBenchLacksCountAsNoResource()
{
    ResourceManager rm;
    // The loop tries addresses 1000 to 1999, none of which is on the default bench.
    constexpr int names = 1000;
    ViSession vi = VI_NULL;
    for (int i = 0; i < names; ++i) {
        const std::string name = "VXI0::" + std::to_string(1000 + i) + "::INSTR";
        QCOMPARE(viOpen(rm.session, name.c_str(), VI_NO_LOCK, 0, &vi), VI_ERROR_RSRC_NFOUND);
        // Asking for the count by the unknown name must give 0, which shows that no entry was made
        // for it.
        QCOMPARE(hxsim::callCount(name, "viOpen"), 0);
    }
    QCOMPARE(viOpen(rm.session, "not a name", VI_NO_LOCK, 0, &vi), VI_ERROR_INV_RSRC_NAME);
    QCOMPARE(hx4400_init(const_cast<ViRsrc>("VXI0::9::INSTR"), 1, 1, &vi), VI_ERROR_RSRC_NFOUND);
    QCOMPARE(hxsim::callCount("VXI0::9::INSTR", "hx4400_init"), 0);
    QCOMPARE(hxsim::callCount("", "hx4400_init"), 1);
    // 1000 tries in the loop and these two make 1002.
    QCOMPARE(hxsim::callCount("", "viOpen"), names + 2); // the malformed name, and init's own

    QCOMPARE(viOpen(rm.session, "vxi::1::instr", VI_NO_LOCK, 0, &vi), VI_SUCCESS);
    QCOMPARE(hxsim::callCount("VXI0::1::INSTR", "viOpen"), 1);
    // A name the bench has is counted under its own descriptor, in whatever spelling it was
    // opened, so the shared count stays at 1002.
    QCOMPARE(hxsim::callCount("", "viOpen"), names + 2);
    viClose(vi);
}

// The fault column is only a part of the message, since the test looks for it anywhere in the
// error.
void tst_simulatorVisa::malformedBench_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("fault");
    // The unquoted word starts at the third character, after the brace and the blank. The text
    // stops at the colon so that the JSON parser's own wording is not pinned down.
    QTest::newRow("not JSON") << QByteArray("{ resources")
                              << "not valid JSON at line 1, column 3: ";
    // A double ends near 1.8e308, so 1e400 cannot be held.
    QTest::newRow("a number past every double")
        << QByteArray(R"({"resources": [{"descriptor": "VXI0::1::INSTR", "slot": 1e400}]})")
        << "not valid JSON: number overflow";
    // The brackets are balanced, so the depth of 2000 alone is what gets this refused.
    QTest::newRow("nested past the bound")
        << QByteArray(R"({"resources": )") + QByteArray(2000, '[') + QByteArray(2000, ']') + "}"
        << "bench: nested more than 1024 levels deep";
    QTest::newRow("no descriptor") << QByteArray(R"({"resources": [{"slot": 1}]})")
                                   << "resources[0]: \"descriptor\" is missing";
    QTest::newRow("unknown key") << QByteArray(R"({"resources": [{"descriptor": "VXI0::1::INSTR",
        "openDelay": 5}]})") << "unknown key \"openDelay\"";
    QTest::newRow("bad model") << QByteArray(R"({"resources": [{"descriptor": "VXI0::1::INSTR",
        "carrier": {"model": 4500}}]})")
                               << "\"model\" must be 4400 or 8800";
    // The number is larger than any 64-bit integer, so it must be refused and not wrapped into the
    // range 0 to 16.
    QTest::newRow("slots beyond every integer") << QByteArray(R"({"resources": [{"descriptor":
        "VXI0::1::INSTR", "carrier": {"slots": 95555555555555555555}}]})")
                                                << "\"slots\" must be an integer from 0 to 16";
    // In a raw string the escapes reach the JSON parser unchanged, and the decoded key holds a
    // real newline, a NUL and a line separator. The message must write them as escapes again, or
    // it would break across lines or end at the NUL.
    QTest::newRow("control characters in a key") << QByteArray(R"({"resources": [{"descriptor":
        "VXI0::1::INSTR", "a\nb\u0000c\u2028": 1}]})")
                                                 << "unknown key \"a\\nb\\x00c\\u2028\"";
    QTest::newRow("card outside the slots") << QByteArray(R"({"resources": [{"descriptor":
        "VXI0::1::INSTR", "carrier": {"slots": 2, "cards": {"3": 1}}}]})")
                                            << "is not a slot from 1 to 2";
    QTest::newRow("unknown fault entry") << QByteArray(R"({"resources": [{"descriptor":
        "VXI0::1::INSTR", "carrier": {"faults": {"readReg17": -1}}}]})")
                                         << "unknown entry \"readReg17\"";
    QTest::newRow("descriptor not a resource name")
        << QByteArray(R"({"resources": [{"descriptor": "FOO0::1::INSTR", "interface": "VXI"}]})")
        << "resources[0]: \"descriptor\" is not a VISA resource name";
    // The second entry is another spelling of the first, so duplicates must be found by the
    // resource they mean and not by their text.
    QTest::newRow("twice") << QByteArray(R"({"resources": [{"descriptor": "VXI0::1::INSTR"},
        {"descriptor": "vxi::1::instr"}]})")
                           << "listed twice";
}

void tst_simulatorVisa::malformedBench()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, fault);
    std::string error;
    QVERIFY(!hxsim::loadBench(json.toStdString(), &error));
    QVERIFY2(QString::fromStdString(error).contains(fault), error.c_str());
    // init() had loaded the default bench, so this shows that a refused bench empties it and does
    // not leave the old one in place.
    QVERIFY(hxsim::resources().empty());
}

// "0x" and hexadecimal digits, nothing else: the text is the JSON string's, escapes included.
void tst_simulatorVisa::hexadecimalNumbers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<ViStatus>("status");
    // 0xBFFF0015 is 3221159957, above the signed maximum of 2147483647. It is accepted as the 32
    // bits of a status and becomes -1073807339.
    QTest::newRow("an error") << QByteArray("0xBFFF0015") << true << ViStatus(0xBFFF0015);
    QTest::newRow("a warning, lower case")
        << QByteArray("0x3ffc0101") << true << ViStatus(VI_WARN_NSUP_ID_QUERY);
    // The NUL row doubles its backslash so that the JSON parser, not the compiler, turns the
    // escape into the character; a number reader that stops at a NUL would wrongly accept it.
    const struct
    {
        const char *name;
        const char *text;
    } refused[] = {
        {"blank after 0x", "0x BFFF0015"},
        {"blank at the end", "0xBFFF0015 "},
        {"a sign", "0x-1"},
        {"0x twice", "0x0x12"},
        {"a NUL inside", "0xBFFF\\u00000015"},
        {"no digits", "0x"},
        {"past 64 bits", "0x10000000000000000"},
    };
    // The status given here is never looked at, because the test returns after checking the
    // message.
    for (const auto &row : refused)
        QTest::newRow(row.name) << QByteArray(row.text) << false << ViStatus(VI_SUCCESS);
}

void tst_simulatorVisa::hexadecimalNumbers()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    QFETCH(ViStatus, status);
    // The text goes into the JSON as it stands, so an escape in it is decoded by the bench parser.
    const std::string bench = R"({"resources": [{"descriptor": "VXI0::1::INSTR",
        "faults": {"viOpen": ")"
                              + text.toStdString() + R"("}}]})";
    std::string error;
    QCOMPARE(hxsim::loadBench(bench, &error), accepted);
    if (!accepted) {
        // Every refused text gives this same complete message, whatever its fault.
        QCOMPARE(QString::fromStdString(error),
                 QStringLiteral("resources[0].faults: \"viOpen\" must be an integer from "
                                "-2147483648 to 2147483647"));
        return;
    }
    ResourceManager rm;
    ViSession vi = VI_NULL;
    QCOMPARE(viOpen(rm.session, "VXI0::1::INSTR", VI_NO_LOCK, 0, &vi), status);
    // The warning row opens a session, while the error row leaves vi null with nothing to close.
    if (vi != VI_NULL)
        viClose(vi);
}

// A process reads the file named by HX_SIM_BENCH without any call to hxsim, so each case starts
// this executable again as a child and checks what it prints.
void tst_simulatorVisa::malformedBenchFileAtStartUp()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const auto writeFile = [&](const QString &name, const QByteArray &text) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    // A descriptor that is a number and not a string is reported as missing.
    QVERIFY(writeFile("descriptor.json", R"({ "resources": [ { "descriptor": 5 } ] })"));
    QVERIFY(writeFile("controls.json", R"({ "resources": [ { "descriptor": "VXI0::1::INSTR",
        "a\nb\u0000c": 1 } ] })"));
    // The line break in the file name must come out escaped, so that the message stays on one
    // line.
    QVERIFY(writeFile("two\nlines.json", "{"));
    // Each line is only the beginning of the expected message; for the missing file the reason
    // after the colon is left open.
    const struct
    {
        QString path;
        QString line; // standard error, without its newline
    } cases[] = {
        {folder.filePath("descriptor.json"),
         QStringLiteral("bench file \"%1\": resources[0]: \"descriptor\" is missing")
             .arg(folder.filePath("descriptor.json"))},
        {folder.filePath("controls.json"),
         QStringLiteral("bench file \"%1\": resources[0]: unknown key \"a\\nb\\x00c\"")
             .arg(folder.filePath("controls.json"))},
        {folder.filePath("two\nlines.json"),
         QStringLiteral("bench file \"%1/two\\nlines.json\": not valid JSON").arg(folder.path())},
        {folder.filePath("missing.json"),
         QStringLiteral("bench file \"%1\": ").arg(folder.filePath("missing.json"))},
        {folder.path(), QStringLiteral("bench file \"%1\": not a regular file").arg(folder.path())},
#ifdef Q_OS_UNIX
        {"/dev/zero", "bench file \"/dev/zero\": not a regular file"},
#endif
    };
    for (const auto &[path, line] : cases) {
        QProcess child;
        // Starting from the parent's environment keeps settings the child may need, such as
        // library paths.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HX_SIM_BENCH", path);
        environment.insert(childBenchVariable, "1");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        // The limit ends the test if a child hangs, for instance by reading /dev/zero, which never
        // ends.
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // A bad bench file is reported but does not make the program fail.
        QCOMPARE(child.exitCode(), 0);
        const QByteArray errors = child.readAllStandardError();
        // An unescaped line break from a path or key would show up as a second newline.
        QCOMPARE(errors.count('\n'), 1);
        QVERIFY(errors.endsWith("; the bench is empty\n"));
        QVERIFY(!errors.contains('\0'));
        QVERIFY2(errors.startsWith("hx simulator: " + line.toLocal8Bit()), errors.constData());
        // Trimming removes the line ending, which differs between platforms.
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("resources 0"));
    }
}

void tst_simulatorVisa::benchFileMustBeABoundedRegularFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray bench = R"({"resources": [{"descriptor": "VXI0::1::INSTR"}]})";
    // 16 MiB, or 16777216 bytes, is the largest size accepted; the test loads a file of exactly
    // that size and has one byte more refused.
    const qint64 largest = 16 * 1024 * 1024;
    // Trailing blanks keep the JSON valid, so the size alone decides whether the file loads.
    const auto padded = [&](const QString &name, qint64 size) {
        QFile file(folder.filePath(name));
        const QByteArray text = bench + QByteArray(size - bench.size(), ' ');
        return file.open(QIODevice::WriteOnly) && file.write(text) == size;
    };
    QVERIFY(padded("largest.json", largest));
    QVERIFY(padded("larger.json", largest + 1));
    QVERIFY(hxsim::loadBenchFile(QFile::encodeName(folder.filePath("largest.json")).toStdString()));
    QCOMPARE(hxsim::resources(), std::vector<std::string>{"VXI0::1::INSTR"});

    QStringList refused{folder.filePath("larger.json"), folder.path()};
#ifdef Q_OS_UNIX
    // Opening a FIFO for reading normally blocks until there is a writer, and none ever comes
    // here, so the loader has to refuse it without waiting.
    const QString fifo = folder.filePath("fifo");
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    refused << fifo << "/dev/zero";
#endif
    for (const QString &path : refused) {
        std::string error;
        QVERIFY(!hxsim::loadBenchFile(QFile::encodeName(path).toStdString(), &error));
        // Of the refused paths only larger.json ends in .json; the others are a folder and, on
        // Unix, a FIFO and a device.
        const QString fault = path.endsWith(".json") ? "larger than 16 MiB" : "not a regular file";
        QCOMPARE(QString::fromStdString(error),
                 QStringLiteral("bench file \"%1\": %2").arg(path, fault));
        // The resource loaded from largest.json must be gone after the first refusal.
        QVERIFY(hxsim::resources().empty());
    }
}

// As a child the program searches the bench HX_SIM_BENCH names and reports what it found.
int main(int argc, char **argv)
{
    // Comes before Qt Test is started, so that the child runs no tests and its standard output
    // holds only the line the parent compares.
    if (qEnvironmentVariableIsSet(childBenchVariable)) {
        ViSession rm = VI_NULL;
        viOpenDefaultRM(&rm);
        ViUInt32 count = 0;
        ViChar first[VI_FIND_BUFLEN] = {};
        // With a null list pointer there is no find list to close. The status is not needed: on an
        // empty bench the search finds nothing and the count printed is 0.
        viFindRsrc(rm, "?*INSTR", nullptr, &count, first);
        viClose(rm);
        std::printf("resources %u\n", unsigned(count));
        return 0;
    }
    // The tests need an application object, for example to ask for the path of the executable they
    // start as a child.
    QCoreApplication application(argc, argv);
    tst_simulatorVisa test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_simulatorVisa.moc"
