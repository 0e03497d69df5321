// What the simulator answers beyond the panels' calls, for other VISA clients: parsing resource
// names, the event operations, the timeout attribute and closing the null object.
#include <QTest>

#include "platform/simulator/hxsim.h"
#include "platform/visa.h"

namespace {

constexpr ViEventType serviceRequestEvent = 0x3FFF200B;
constexpr ViEventType triggerEvent = 0xBFFF200A;

// A resource manager and an instrument session on a resource of the default bench.
struct Sessions
{
    explicit Sessions(const char *descriptor = "VXI0::1::INSTR")
    {
        viOpenDefaultRM(&rm);
        viOpen(rm, descriptor, VI_NO_LOCK, 0, &instrument);
    }
    // Closing the resource manager also closes the instrument session opened through it, so
    // viClose is not called for instrument here; cleanup() would count a session left open.
    ~Sessions() { viClose(rm); }
    ViSession rm = VI_NULL;
    ViSession instrument = VI_NULL;
};

// The search for the terminator stops at VI_FIND_BUFLEN, so a buffer without one gives its full
// length instead of a read beyond its end. The argument must therefore point to at least that many
// characters.
QByteArray text(const ViChar *buffer)
{
    return QByteArray(buffer, qstrnlen(buffer, VI_FIND_BUFLEN));
}

// A failed read returns the initial 0, which is also the value of VI_TMO_IMMEDIATE; the warning
// tells the two apart in the test log.
ViUInt32 timeoutOf(ViSession session)
{
    ViUInt32 timeout = 0;
    const ViStatus status = viGetAttribute(session, VI_ATTR_TMO_VALUE, &timeout);
    if (status != VI_SUCCESS)
        qWarning("VI_ATTR_TMO_VALUE read answered 0x%08X", unsigned(status));
    return timeout;
}

} // namespace

class tst_simulatorVisaClient : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every data row, so each row starts from a freshly
    // loaded bench, without the timeouts, forced statuses or call counts of the row before.
    void init() { hxsim::loadDefaultBench(); }
    // The Sessions objects are locals of the test functions and are destroyed before this runs, so
    // the count must be back at 0 even after a failed comparison returned early.
    void cleanup() { QCOMPARE(hxsim::openObjectCount(), 0); }

    void parseAnyBenchSpelling_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("interfaceType");
        QTest::addColumn<int>("interfaceNumber");
        QTest::addColumn<QByteArray>("expanded");
        QTest::newRow("as listed")
            << QByteArray("VXI0::2::INSTR") << VI_INTF_VXI << 0 << QByteArray("VXI0::2::INSTR");
        // The missing board number becomes 0, and the expanded name is in the bench's own upper
        // case.
        QTest::newRow("no board, lower case")
            << QByteArray("vxi::1::instr") << VI_INTF_VXI << 0 << QByteArray("VXI0::1::INSTR");
        QTest::newRow("no class") << QByteArray("vxi0::2") << VI_INTF_VXI << 0
                                  << QByteArray("VXI0::2::INSTR");
        QTest::newRow("serial port 2")
            << QByteArray("ASRL2::INSTR") << VI_INTF_ASRL << 2 << QByteArray("ASRL2::INSTR");
        // Without a LAN device name the expansion inserts inst0, and the host name comes back in
        // lower case.
        QTest::newRow("no LAN device") << QByteArray("TCPIP0::LOCALHOST::INSTR") << VI_INTF_TCPIP
                                       << 0 << QByteArray("TCPIP0::localhost::inst0::INSTR");
    }

    void parseAnyBenchSpelling()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, interfaceType);
        QFETCH(int, interfaceNumber);
        QFETCH(QByteArray, expanded);
        Sessions sessions;
        // Most rows expect interface number 0, so number starts at 99: a call that succeeded
        // without writing it would fail the comparison.
        ViUInt16 type = 0, number = 99;
        QCOMPARE(viParseRsrc(sessions.rm, name.constData(), &type, &number), VI_SUCCESS);
        QCOMPARE(int(type), interfaceType);
        QCOMPARE(int(number), interfaceNumber);

        ViChar resourceClass[VI_FIND_BUFLEN], expandedName[VI_FIND_BUFLEN], alias[VI_FIND_BUFLEN];
        // The bench resources have no alias, so an empty string is expected. The fill makes sure
        // that the terminator was written by the call: an untouched buffer would read as a run of
        // x.
        std::fill_n(alias, VI_FIND_BUFLEN, 'x');
        type = 0;
        number = 99;
        QCOMPARE(viParseRsrcEx(sessions.rm, name.constData(), &type, &number, resourceClass,
                               expandedName, alias),
                 VI_SUCCESS);
        QCOMPARE(int(type), interfaceType);
        QCOMPARE(int(number), interfaceNumber);
        QCOMPARE(text(resourceClass), QByteArray("INSTR"));
        QCOMPARE(text(expandedName), expanded);
        QCOMPARE(text(alias), QByteArray());
        // Each output of viParseRsrcEx is optional; with none requested the call still checks the
        // name and answers its status.
        QCOMPARE(viParseRsrcEx(sessions.rm, name.constData(), nullptr, nullptr, nullptr, nullptr,
                               nullptr),
                 VI_SUCCESS);
    }

    void parseFailures_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("onInstrument");
        QTest::addColumn<ViStatus>("expected");
        QTest::newRow("not on the bench")
            << QByteArray("VXI0::9::INSTR") << false << VI_ERROR_RSRC_NFOUND;
        QTest::newRow("no resource name") << QByteArray("junk") << false << VI_ERROR_INV_RSRC_NAME;
        // The name is one that the resource manager would accept, so only the kind of session can
        // cause this answer.
        QTest::newRow("instrument session")
            << QByteArray("VXI0::1::INSTR") << true << VI_ERROR_INV_SESSION;
    }

    void parseFailures()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, onInstrument);
        QFETCH(ViStatus, expected);
        Sessions sessions;
        const ViSession session = onInstrument ? sessions.instrument : sessions.rm;
        ViUInt16 type = 0, number = 0;
        ViChar buffer[VI_FIND_BUFLEN];
        QCOMPARE(viParseRsrc(session, name.constData(), &type, &number), expected);
        // One buffer can serve all three text outputs because only the status is compared.
        QCOMPARE(viParseRsrcEx(session, name.constData(), &type, &number, buffer, buffer, buffer),
                 expected);
        // This goes to the resource manager in every row, the instrument row included, so that the
        // null name and not the session decides the answer.
        QCOMPARE(viParseRsrc(sessions.rm, nullptr, &type, &number), VI_ERROR_INV_PARAMETER);
    }

    void forcedParseStatus()
    {
        // The status is forced under the resource's full name and one function name. The call
        // below spells the resource without its board number and still meets it, so the name is
        // resolved before the forced status is looked up.
        hxsim::forceStatus("VXI0::1::INSTR", "viParseRsrcEx", VI_ERROR_SYSTEM_ERROR);
        Sessions sessions;
        QCOMPARE(viParseRsrcEx(sessions.rm, "VXI::1::INSTR", nullptr, nullptr, nullptr, nullptr,
                               nullptr),
                 VI_ERROR_SYSTEM_ERROR);
        // The same name succeeds here, as the forced status belongs to viParseRsrcEx alone.
        QCOMPARE(viParseRsrc(sessions.rm, "VXI::1::INSTR", nullptr, nullptr), VI_SUCCESS);
        // The call that answered the forced status is counted, and viParseRsrc does not add to
        // this count.
        QCOMPARE(hxsim::callCount("VXI0::1::INSTR", "viParseRsrcEx"), 1);
    }

    void eventsNeverEnabled_data()
    {
        QTest::addColumn<ViEventType>("eventType");
        QTest::addColumn<int>("mechanism");
        QTest::addColumn<ViStatus>("disabled");
        QTest::addColumn<ViStatus>("discarded");
        // Disabling or discarding what was never enabled is no error: both answers are success
        // codes that carry extra information, so a client testing for negative statuses carries
        // on.
        QTest::newRow("all events, all mechanisms")
            << VI_ALL_ENABLED_EVENTS << VI_ALL_MECH << VI_SUCCESS_EVENT_DIS
            << VI_SUCCESS_QUEUE_EMPTY;
        QTest::newRow("service request, queue")
            << serviceRequestEvent << VI_QUEUE << VI_SUCCESS_EVENT_DIS << VI_SUCCESS_QUEUE_EMPTY;
        QTest::newRow("trigger, handler and queue")
            << triggerEvent << (VI_HNDLR | VI_QUEUE) << VI_SUCCESS_EVENT_DIS
            << VI_SUCCESS_QUEUE_EMPTY;
        // An attribute number stands in for an event type here; the mechanism is valid, so the
        // event type alone is refused.
        QTest::newRow("not an event type") << ViEventType(VI_ATTR_TMO_VALUE) << VI_QUEUE
                                           << VI_ERROR_INV_EVENT << VI_ERROR_INV_EVENT;
        QTest::newRow("no mechanism")
            << VI_ALL_ENABLED_EVENTS << 0 << VI_ERROR_INV_MECH << VI_ERROR_INV_MECH;
        // The mechanisms VI_QUEUE, VI_HNDLR and VI_SUSPEND_HNDLR are the bits 1, 2 and 4, so 8
        // names none of them.
        QTest::newRow("unknown mechanism")
            << serviceRequestEvent << 8 << VI_ERROR_INV_MECH << VI_ERROR_INV_MECH;
    }

    void eventsNeverEnabled()
    {
        QFETCH(ViEventType, eventType);
        QFETCH(int, mechanism);
        QFETCH(ViStatus, disabled);
        QFETCH(ViStatus, discarded);
        Sessions sessions;
        QCOMPARE(viDisableEvent(sessions.instrument, eventType, ViUInt16(mechanism)), disabled);
        QCOMPARE(viDiscardEvents(sessions.instrument, eventType, ViUInt16(mechanism)), discarded);
    }

    void eventsNeedAnOpenSession()
    {
        ViSession closed = VI_NULL;
        {
            // The inner scope ends the sessions while the copied handle lives on, which leaves a
            // number that was valid a moment ago.
            Sessions sessions;
            closed = sessions.instrument;
        }
        QCOMPARE(viDisableEvent(closed, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH), VI_ERROR_INV_SESSION);
        QCOMPARE(viDiscardEvents(closed, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH), VI_ERROR_INV_SESSION);
    }

    void timeoutPerSession_data()
    {
        QTest::addColumn<ViAttrState>("timeout");
        QTest::newRow("immediate") << ViAttrState(VI_TMO_IMMEDIATE);
        QTest::newRow("5 s") << ViAttrState(5000);
        QTest::newRow("infinite") << ViAttrState(VI_TMO_INFINITE);
    }

    void timeoutPerSession()
    {
        QFETCH(ViAttrState, timeout);
        Sessions first, second("TCPIP0::localhost::inst0::INSTR");
        // A new session starts with a timeout of 2000 ms. The second session is read only after
        // the first has changed, to show that the value is kept per session.
        QCOMPARE(timeoutOf(first.instrument), ViUInt32(2000));
        QCOMPARE(viSetAttribute(first.instrument, VI_ATTR_TMO_VALUE, timeout), VI_SUCCESS);
        QCOMPARE(timeoutOf(first.instrument), ViUInt32(timeout));
        QCOMPARE(timeoutOf(second.instrument), ViUInt32(2000));
    }

    void timeoutRefusals()
    {
        Sessions sessions;
        // The attribute is 32 bits wide and VI_TMO_INFINITE, 0xFFFFFFFF, is its largest value. 1
        // << 32 is one more and would become 0, an immediate timeout, if it were cut to 32 bits;
        // it is refused instead and the 2000 ms stay.
        QCOMPARE(viSetAttribute(sessions.instrument, VI_ATTR_TMO_VALUE, 1ull << 32),
                 VI_ERROR_NSUP_ATTR_STATE);
        QCOMPARE(timeoutOf(sessions.instrument), ViUInt32(2000));
        ViUInt32 timeout = 0;
        // A resource manager session has no timeout attribute, so reading and writing it get the
        // same answer.
        QCOMPARE(viGetAttribute(sessions.rm, VI_ATTR_TMO_VALUE, &timeout), VI_ERROR_NSUP_ATTR);
        QCOMPARE(viSetAttribute(sessions.rm, VI_ATTR_TMO_VALUE, 100), VI_ERROR_NSUP_ATTR);
    }

    void resourceClassIsReadOnly()
    {
        Sessions sessions("ASRL1::INSTR");
        ViChar resourceClass[VI_FIND_BUFLEN] = {};
        QCOMPARE(viGetAttribute(sessions.instrument, VI_ATTR_RSRC_CLASS, resourceClass),
                 VI_SUCCESS);
        QCOMPARE(text(resourceClass), QByteArray("INSTR"));
        QCOMPARE(viSetAttribute(sessions.instrument, VI_ATTR_RSRC_CLASS, 0),
                 VI_ERROR_ATTR_READONLY);
    }

    // The answer is a warning, which is a positive status, so closing a handle still at VI_NULL
    // does not count as an error.
    void closingNothingWarns() { QCOMPARE(viClose(VI_NULL), VI_WARN_NULL_OBJECT); }
};

QTEST_GUILESS_MAIN(tst_simulatorVisaClient)
#include "tst_simulatorVisaClient.moc"
