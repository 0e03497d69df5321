// What the trace records of each kind of call, written out as the user reads it, and the CSV form
// of its rows.
#include <QObject>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <optional>

#include "framework/trace/callText.h"
#include "framework/trace/csvText.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/trace/tracedHx4400.h"
#include "framework/trace/tracedHx8800.h"
#include "framework/trace/tracedRecord.h"
#include "framework/trace/tracedVisa.h"
#include "platform/hx4400_64.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/carrierUnderTest.h"
#include "tests/support/driverTexts.h"
#include "tests/support/recordedCalls.h"

namespace {
// One call and what its record must read like. The cases of a list run in order and share
// variables through the lambdas' captures, so a later case may rely on what an earlier one opened
// or wrote.
struct tracedCase
{
    const char *name;
    std::function<ViStatus()> call;
    QString expected;               // "<s>" stands for any session or find list
    std::optional<ViStatus> status; // none for an entry that answers no status
};

// Splits at the placeholder before escaping, since escaping would change <s> itself, then joins
// the escaped pieces with a pattern for a hexadecimal number. For example, viClose(<s>) matches
// viClose(0x1A) but not viClose(no session), and the anchors refuse extra text before or after.
QRegularExpression callPattern(const QString &expected)
{
    QStringList parts = expected.split(QLatin1String("<s>"));
    for (QString &part : parts)
        part = QRegularExpression::escape(part);
    return QRegularExpression(
        QRegularExpression::anchoredPattern(parts.join(QLatin1String("0x[0-9A-F]+"))));
}

// Runs each call and compares the newest call of the trace with what the case expects.
void checkCases(const std::vector<tracedCase> &cases)
{
    for (const tracedCase &c : cases) {
        // Taken before the call so that callsAfter() returns just what this case adds. A case must
        // add exactly one record, so its lambda may make only one traced call.
        const quint64 before = lastSequence();
        const ViStatus status = c.call();
        const std::vector<callRecord_t> calls = callsAfter(before);
        // On failure the QtTest macros return from checkCases(), so front() below is not reached
        // with an empty list, and later cases do not run on sessions that an earlier one failed to
        // open. The calling test function goes on after checkCases(), including any closing calls
        // it makes there.
        QVERIFY2(calls.size() == 1, c.name);
        const callRecord_t &call = calls.front();
        // Two routes to the same CSV row: bytes written straight from the record, and the column
        // texts quoted by csvLine(). They must agree for each kind of call in the cases.
        QCOMPARE(callCsvLine(call), csvLine(callColumnTexts(call)).toUtf8());
        QVERIFY2(callPattern(c.expected).match(callText(call)).hasMatch(),
                 qPrintable(callText(call) + QStringLiteral(" is not ") + c.expected));
        const QString statusText = callColumnText(call, callColumn::status);
        // An entry without a status must leave both the status column and the message empty. What
        // the lambda returned is ignored.
        if (!c.status) {
            QCOMPARE(statusText, QString());
            QCOMPARE(callMessage(call), QString());
            continue;
        }
        QCOMPARE(status, *c.status);
        // Errors are negative as ViStatus, so the cast to quint32 comes first to give the plain
        // eight digits, such as BFFC0803. Only the digits are put in upper case; the x of the
        // prefix stays lower.
        const QString digits = QStringLiteral("%1").arg(quint32(status), 8, 16, QLatin1Char('0'));
        if (status == VI_SUCCESS)
            QCOMPARE(statusText, QStringLiteral("0"));
        else
            QVERIFY2(statusText.endsWith(QStringLiteral("(0x") + digits.toUpper() + u')'),
                     qPrintable(statusText));
        // Warnings must have a message just as errors do; VI_SUCCESS alone leaves it empty.
        QCOMPARE(callMessage(call), status == VI_SUCCESS ? QString() : driverText(status));
    }
}
} // namespace

class tst_callText : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before each test function and each data row, so a bench loaded by one
    // test, as in startAndDuration(), does not reach the next.
    void init() { hxsim::loadDefaultBench(); }

    void recordEntries()
    {
        carrierUnderTest carrier(QStringLiteral("generic live"));
        QVERIFY(carrier.record);
        // Declared after the carrier, so it is destroyed before it.
        QObject owner;
        const hx_carrierRecord &r = *tracedRecord(carrier.record, &owner);
        hx_instrHandle *h = r.handle;
        const hx_functionCardBlock &fc = *r.functionCard;
        ViUInt16 word = 0;
        ViUInt32 longWord = 0;
        ViUInt32 first = 0, second = 0;
        // Eight elements are more than the trace writes out, so the text shows four and an
        // ellipsis. The read asks for ten, two more than were queued, to get the underflow
        // warning.
        const ViUInt16 words[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        ViUInt16 readWords[10] = {};
        // Two elements fit into the text in full, so no ellipsis is expected, and each has eight
        // digits instead of four.
        const ViUInt32 longs[2] = {0x00010000, 0x00030002};
        // Taken from the record's own levels, so the call and the expected text, rounded to four
        // decimals, come from the same number.
        const ViReal64 level = r.reference->levels[1];

        checkCases({
            {"16-bit write", [&] { return fc.writeReg16(h, 1, 0x10, 0x1234); },
             QStringLiteral("writeReg16(card 1, address 0x10, 0x1234)"), VI_SUCCESS},
            {"16-bit read", [&] { return fc.readReg16(h, 1, 0x10, &word); },
             QStringLiteral("readReg16(card 1, address 0x10) -> 0x1234"), VI_SUCCESS},
            {"32-bit height write",
             [&] { return fc.writeReg32(h, hx_LAYOUT_HEIGHT, 3, 0x10, 0x11112222); },
             QStringLiteral("writeReg32(Double Height, card 3, address 0x10, 0x11112222)"),
             VI_SUCCESS},
            {"32-bit height read",
             [&] { return fc.readReg32(h, hx_LAYOUT_HEIGHT, 3, 0x10, &longWord); },
             QStringLiteral("readReg32(Double Height, card 3, address 0x10) -> 0x11112222"),
             VI_SUCCESS},
            {"64-bit width write",
             [&] { return fc.writeReg64(h, hx_LAYOUT_WIDTH, 6, 0x20, 0x0123456789ABCDEFull); },
             QStringLiteral("writeReg64(Quadro Width, card 6, address 0x20, 0x0123456789ABCDEF)"),
             VI_SUCCESS},
            {"read of an empty slot: no result", [&] { return fc.readReg16(h, 2, 0, &word); },
             QStringLiteral("readReg16(card 2, address 0x0)"), hx_ERROR_NO_CARD},
            {"broadcast", [&] { return fc.broadcastReg16(h, 0x25, 0x40, 0xBEEF); },
             QStringLiteral("broadcastReg16(mask 0x00000025, address 0x40, 0xBEEF)"), VI_SUCCESS},
            {"FIFO write: size and first elements",
             [&] { return fc.writeFifo16(h, 1, 0x1000, 8, words); },
             QStringLiteral("writeFifo16(card 1, port 0x1000, count 8, buffer {0x0000, "
                            "0x0001, 0x0002, 0x0003, ...})"),
             VI_SUCCESS},
            {"FIFO read past what is queued warns",
             [&] { return fc.readFifo16(h, 1, 0x1000, 10, readWords); },
             QStringLiteral("readFifo16(card 1, port 0x1000, count 10) -> buffer "
                            "{0x0000, 0x0001, 0x0002, 0x0003, ...}"),
             hx_WARN_FIFO_UNDERFLOW},
            {"32-bit FIFO write of two elements",
             [&] { return fc.writeFifo32(h, hx_LAYOUT_WIDTH, 1, 0x2000, 2, longs); },
             QStringLiteral("writeFifo32(Double Width, card 1, port 0x2000, count 2, "
                            "buffer {0x00010000, 0x00030002})"),
             VI_SUCCESS},
            {"card reset", [&] { return fc.resetCards(h, 0x0001, 2); },
             QStringLiteral("resetCards(mask 0x0001, mode 2)"), VI_SUCCESS},
            {"carrier reset", [&] { return r.carrier->resetCarrier(h); },
             QStringLiteral("resetCarrier()"), VI_SUCCESS},
            {"reference", [&] { return r.reference->setReference(h, level); },
             QString::asprintf("setReference(%.4f V)", level), VI_SUCCESS},
            {"VXI interrupt line", [&] { return r.interrupt->setVxiIrqLine(h, 3); },
             QStringLiteral("setVxiIrqLine(IRQ 3)"), VI_SUCCESS},
            {"no VXI interrupt line", [&] { return r.interrupt->setVxiIrqLine(h, 0); },
             QStringLiteral("setVxiIrqLine(NONE)"), VI_SUCCESS},
            {"route", [&] { return r.trigger->routeTrigger(h, 4, 0, 0, 0, 1); },
             QStringLiteral("routeTrigger(VXI_TTL, TTL 0, FC_A, FC 1, connect)"), VI_SUCCESS},
            {"disconnecting what is not connected warns",
             [&] { return r.trigger->routeTrigger(h, 4, 1, 0, 1, 0); },
             QStringLiteral("routeTrigger(VXI_TTL, TTL 1, FC_A, FC 2, disconnect)"),
             hx_WARN_ROUTE_NOT_CONNECTED},
            {"pulse", [&] { return r.trigger->driveTrigger(h, 4, 3, hx_TRIGGER_PULSE, 0.0, 0.0); },
             QStringLiteral("driveTrigger(VXI_TTL, TTL 3, pulse, 0, 0)"), VI_SUCCESS},
            {"trigger states", [&] { return r.trigger->readTriggerStates(h, 4, &first, &second); },
             QStringLiteral("readTriggerStates(VXI_TTL) -> 0x00000008, 0x00000000"), VI_SUCCESS},
            {"removing a handler that is not there warns",
             [&] { return r.interrupt->removeInterruptHandler(h, 0, 5); },
             QStringLiteral("removeInterruptHandler(FC_A, FC 6)"), hx_WARN_NO_HANDLER},
        });
    }

    void clockSourcesByName()
    {
        carrierUnderTest carrier(QStringLiteral("lxi live"));
        QVERIFY(carrier.record);
        QObject owner;
        const hx_carrierRecord &r = *tracedRecord(carrier.record, &owner);
        checkCases(
            {{"route from a clock line",
              [&] { return r.trigger->routeTrigger(r.handle, 3, 0, 2, 0, 1); },
              QStringLiteral("routeTrigger(CCLK, 10 MHz, FC_CLK, FC 1, connect)"), VI_SUCCESS}});
    }

    void visaAndDriverFunctions()
    {
        // The lambdas capture these by reference because they are still zero when the list of
        // cases is built. The case that opens a session or find list fills its variable, and later
        // cases read the new value when they run.
        ViSession rm = 0, instrument = 0, lxi = 0;
        ViFindList list = 0;
        ViUInt32 count = 0;
        ViChar name[VI_FIND_BUFLEN] = {};
        // viGetAttribute() writes through an untyped pointer, so each variable needs the type VISA
        // defines for its attribute: ViUInt16 for the interface type, ViInt16 for the slot and a
        // character buffer for the host name.
        ViUInt16 interfaceType = 0;
        ViInt16 slot = 0;
        ViChar text[VI_FIND_BUFLEN] = {};
        hx_attachRecord record{};
        ViChar message[hx4400_ERROR_MESSAGE_LEN] = {};
        ViChar revision[hx4400_REVISION_LEN] = {};
        ViChar libraryRevision[hx4400_LIBRARY_REVISION_LEN] = {};
        ViChar buffer[hx8800_STRING_ATTR_LEN] = {};
        char asrl[] = "ASRL1::INSTR";
        char lxiName[] = "TCPIP0::localhost::inst0::INSTR";
        // Opened with the driver's own function instead of the traced one, and used by the two
        // hx8800 cases at the end of the list.
        QVERIFY(::hx8800_init(lxiName, 0, 0, &lxi) == VI_SUCCESS);

        // The full text of the attribute. It has to be longer than callRecord_t::textSize - 1
        // characters, because the case below expects that many of them followed by three dots
        // inside the quotes.
        const QString description =
            QStringLiteral("Halvorn Production Ltd - Tessaro 8800 - "
                           "88001481 - LXI Function Card Carrier (simulated)");
        // The cases follow a session through its life: resource manager, search, open, attributes,
        // attach, detach, close. The search counts two matches, of which viFindRsrc() returns the
        // first and viFindNext() the second. Calls that fail, such as the search for GPIB or the
        // slot attribute, show their arguments and no arrow, even where a variable still holds the
        // result of an earlier case.
        checkCases({
            {"resource manager", [&] { return traced::viOpenDefaultRM(&rm); },
             "viOpenDefaultRM() -> rm <s>", VI_SUCCESS},
            {"search", [&] { return traced::viFindRsrc(rm, "VXI?*", &list, &count, name); },
             "viFindRsrc(rm <s>, \"VXI?*\") -> list <s>, count 2, \"VXI0::1::INSTR\"", VI_SUCCESS},
            {"next", [&] { return traced::viFindNext(list, name); },
             "viFindNext(list <s>) -> \"VXI0::2::INSTR\"", VI_SUCCESS},
            {"search without a match",
             [&] { return traced::viFindRsrc(rm, "GPIB?*", &list, &count, name); },
             "viFindRsrc(rm <s>, \"GPIB?*\")", VI_ERROR_RSRC_NFOUND},
            {"open",
             [&] { return traced::viOpen(rm, lxiName, VI_NO_LOCK, VI_TMO_IMMEDIATE, &instrument); },
             "viOpen(rm <s>, \"TCPIP0::localhost::inst0::INSTR\", no lock, timeout 0 ms) -> "
             "session <s>",
             VI_SUCCESS},
            {"interface type",
             [&] { return traced::viGetAttribute(instrument, VI_ATTR_INTF_TYPE, &interfaceType); },
             "viGetAttribute(<s>, VI_ATTR_INTF_TYPE) -> 6 (TCPIP)", VI_SUCCESS},
            {"text attribute",
             [&] { return traced::viGetAttribute(instrument, VI_ATTR_TCPIP_HOSTNAME, text); },
             "viGetAttribute(<s>, VI_ATTR_TCPIP_HOSTNAME) -> \"localhost\"", VI_SUCCESS},
            {"unsupported attribute",
             [&] { return traced::viGetAttribute(instrument, VI_ATTR_SLOT, &slot); },
             "viGetAttribute(<s>, VI_ATTR_SLOT)", VI_ERROR_NSUP_ATTR},
            {"attach",
             [&] {
                 // Set inside the lambda because the resource manager is opened only when the
                 // first case runs; at the declaration of record, rm is still zero. The texts of
                 // both attach and detach show this session.
                 record.resourceManager = rm;
                 return traced::hx4400_attach(instrument, &record);
             },
             "hx4400_attach(<s>, record with rm <s>)", VI_SUCCESS},
            {"identify",
             [&] {
                 // identify() answers with a pointer, so the VI_SUCCESS returned below merely fits
                 // the type of the case's call and is not compared. Dereferencing the handle
                 // relies on the attach case: had its status been wrong, checkCases() would have
                 // returned before this one.
                 record.identifyResult = traced::identify(*record.handle, 0, 1);
                 return VI_SUCCESS;
             },
             "identify(0, 1) -> a pointer", std::nullopt},
            {"detach", [&] { return traced::hx4400_detach(&record); },
             "hx4400_detach(record with rm <s>)", VI_SUCCESS},
            {"close", [&] { return traced::viClose(instrument); }, "viClose(<s>)", VI_SUCCESS},
            {"message", [&] { return traced::hx4400_error_message(hx_ERROR_NO_CARD, message); },
             "hx4400_error_message(0xBFFC0803) -> \"No function card is installed in the addressed "
             "slot.\"",
             VI_SUCCESS},
            {"library revision", [&] { return traced::hx4400_library_revision(libraryRevision); },
             "hx4400_library_revision() -> \"1.5.0.812\"", VI_SUCCESS},
            {"driver revision without a session",
             [&] { return traced::hx4400_revision_query(VI_NULL, revision, nullptr); },
             "hx4400_revision_query(no session, driver buffer, no instrument buffer) -> driver "
             "\"4.2.0.6940 (simulated)\"",
             VI_SUCCESS},
            {"init of what is no carrier",
             [&] { return traced::hx4400_init(asrl, 0, 0, &instrument); },
             "hx4400_init(\"ASRL1::INSTR\", ID query 0, reset 0)", hx_ERROR_NOT_A_CARRIER},
            {"a text longer than the record keeps",
             [&] {
                 return traced::hx8800_getStringAttribute(lxi, hx8800_ATTR_DESCRIPTION, buffer);
             },
             QStringLiteral("hx8800_getStringAttribute(<s>, hx8800_ATTR_DESCRIPTION) -> \"%1...\"")
                 .arg(description.left(int(callRecord_t::textSize) - 1)),
             VI_SUCCESS},
            {"identification light", [&] { return traced::hx8800_identify(lxi, VI_TRUE); },
             "hx8800_identify(<s>, on)", VI_SUCCESS},
        });
        ::hx8800_close(lxi);
        ::viClose(rm);
    }

    // A call that takes 30 ms lasts at least that long in the trace; it started at a time of day.
    void startAndDuration()
    {
        // Replaces the default bench with a single resource that is slow to open, which gives the
        // trace a call with a known least duration.
        QVERIFY(hxsim::loadBench(R"({ "resources": [ { "descriptor": "VXI0::7::INSTR",
            "openDelayMs": 30 } ] })"));
        ViSession rm = VI_NULL, instrument = VI_NULL;
        QCOMPARE(::viOpenDefaultRM(&rm), VI_SUCCESS);
        // Read after the resource manager is opened, so the first newer record is the one of
        // viOpen().
        const quint64 before = lastSequence();
        QCOMPARE(traced::viOpen(rm, "VXI0::7::INSTR", VI_NO_LOCK, 0, &instrument), VI_SUCCESS);
        const callRecord_t call = callsAfter(before).front();
        // The column is in microseconds, so 30 ms are 30000.0. Only a lower bound is tested, as a
        // busy machine can take longer.
        QVERIFY(callColumnText(call, callColumn::duration).toDouble() >= 30000.0);
        // The time of the call cannot be predicted, so only its shape is checked: two digits each
        // for hours, minutes and seconds, then six digits of fraction, such as 09:05:07.000123.
        const QRegularExpression timeOfDay(QRegularExpression::anchoredPattern(
            QStringLiteral("\\d\\d:[0-5]\\d:[0-5]\\d\\.\\d{6}")));
        QVERIFY(timeOfDay.match(callColumnText(call, callColumn::start)).hasMatch());
        ::viClose(rm);
    }

    // The copy answers as the driver's own record does, statuses, values and untouched buffer
    // elements alike.
    void tracedEntriesAnswerAsTheDriverDoes()
    {
        carrierUnderTest carrier(QStringLiteral("generic live"));
        QVERIFY(carrier.record);
        QObject owner;
        const hx_carrierRecord *traced = tracedRecord(carrier.record, &owner);
        const ViUInt16 written[3] = {0x1111, 0x2222, 0x3333};
        QList<ViStatus> statuses[2];
        QList<ViUInt16> buffers[2];
        int pass = 0;
        // The same four calls run first on the driver's record and then on the traced copy, both
        // against one carrier. Each pass queues three words and asks for six, which empties the
        // FIFO, so the second pass starts as the first did.
        for (const hx_carrierRecord *record : {carrier.record, traced}) {
            const hx_functionCardBlock &fc = *record->functionCard;
            // The fill differs from the written words, so elements 3 to 5, beyond the three
            // queued, show whether both records leave the same elements alone. The start value of
            // the register variable does this for the failing read of slot 2.
            ViUInt16 buffer[6] = {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA};
            ViUInt16 value = 0x5555;
            // C++17 evaluates the operands of << from left to right, so the FIFO is written before
            // it is read and the statuses keep the order of the calls.
            statuses[pass] << fc.writeFifo16(record->handle, 1, 0x4000, 3, written)
                           << fc.readFifo16(record->handle, 1, 0x4000, 6, buffer)
                           << fc.readReg16(record->handle, 2, 0, &value)
                           << fc.writeReg16(record->handle, 9, 0, 1);
            buffers[pass] = QList<ViUInt16>(buffer, buffer + 6) << value;
            ++pass;
        }
        QCOMPARE(statuses[1], statuses[0]);
        QCOMPARE(buffers[1], buffers[0]);
        // Index 1 is the FIFO read. Equal statuses alone would also result if both passes failed
        // in the same way; this ties them to the expected warning.
        QCOMPARE(statuses[0].at(1), hx_WARN_FIFO_UNDERFLOW);
        // Besides its entries, the copy has to carry the same data as the driver's record, here
        // the configuration and the trigger groups.
        QCOMPARE(traced->handle->config, carrier.record->handle->config);
        QCOMPARE(traced->trigger->groups, carrier.record->trigger->groups);
    }

    // Names as the declarations spell them, before the number; an alias shows the name VISA
    // describes it by.
    void statusesShowTheirNames_data()
    {
        QTest::addColumn<ViStatus>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("success") << VI_SUCCESS << "0";
        QTest::newRow("VISA error") << VI_ERROR_CONN_LOST << "VI_ERROR_CONN_LOST (0xBFFF00A6)";
        QTest::newRow("VISA success code")
            << VI_SUCCESS_MAX_CNT << "VI_SUCCESS_MAX_CNT (0x3FFF0006)";
        // Both names have the number 0xBFFF000E, so a lookup by value can give just one of them.
        QTest::newRow("alias") << VI_ERROR_INV_SESSION << "VI_ERROR_INV_OBJECT (0xBFFF000E)";
        QTest::newRow("VISA library missing")
            << VI_ERROR_LIBRARY_NFOUND << "VI_ERROR_LIBRARY_NFOUND (0xBFFF009E)";
        QTest::newRow("driver error")
            << hx_ERROR_INVALID_RESET_MODE << "hx_ERROR_INVALID_RESET_MODE (0xBFFC080B)";
        QTest::newRow("driver warning")
            << hx_WARN_ROUTE_NOT_CONNECTED << "hx_WARN_ROUTE_NOT_CONNECTED (0x3FFC0804)";
        QTest::newRow("LXI driver error")
            << hx8800_ERROR_NOT_LXI_CARRIER << "hx8800_ERROR_NOT_LXI_CARRIER (0xBFFC0840)";
        // A code without a known name shows the bare number, without parentheses. The cast gives
        // the value the column's type, which QtTest checks for each value; 0xBFFF1234 alone is an
        // unsigned literal.
        QTest::newRow("unknown error") << ViStatus(0xBFFF1234) << "0xBFFF1234";
        QTest::newRow("unknown warning") << ViStatus(0x3FFC08FF) << "0x3FFC08FF";
    }
    // The search at the end uses what stands before the first space: vi_error_conn_lost for a
    // named status, the whole number for an unknown one and 0 for success. It is passed in lower
    // case while the column shows the declared spelling, so finding a call must not depend on the
    // case of the name.
    void statusesShowTheirNames()
    {
        QFETCH(ViStatus, status);
        QFETCH(QString, text);
        QCOMPARE(statusText(status), text);
        callRecord_t call{};
        call.entry = tracedEntry::readReg16;
        call.status = status;
        QCOMPARE(callColumnText(call, callColumn::status), text);
        // The name finds the call.
        QVERIFY(callContains(call, text.section(u' ', 0, 0).toLower()));
    }

    // The simulated VISA library begins its texts with the status's name, as VISA does; the
    // drivers' own statuses have texts of their own.
    void simulatedMessagesNameVisaStatuses()
    {
        QVERIFY(driverText(VI_ERROR_CONN_LOST)
                    .startsWith(QLatin1String("VI_ERROR_CONN_LOST: The connection")));
        QVERIFY(driverText(VI_SUCCESS_MAX_CNT).startsWith(QLatin1String("VI_SUCCESS_MAX_CNT: ")));
        QVERIFY(!driverText(hx_ERROR_NO_CARD).contains(QLatin1String("hx_ERROR")));
        // checkCases() takes driverText() as its reference for messages, so one sentence is
        // spelled out here to pin that reference down.
        QCOMPARE(driverText(hx_ERROR_NO_CARD),
                 QStringLiteral("No function card is installed in the addressed slot."));
    }

    // A field is put in quotes if it holds a comma, a quote or a line break, and quotes inside it
    // are doubled; other fields stay bare. A line ends with carriage return and line feed, while
    // breaks inside a field are kept as they are.
    void csvQuoting_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("line");
        // The empty last field leaves nothing after the second comma, but that comma must stay or
        // the record would have two fields.
        QTest::newRow("plain") << QStringList{"1", "viClose(0x1)", ""} << "1,viClose(0x1),\r\n";
        QTest::newRow("comma") << QStringList{"readFifo16(card 1, port 0x1000)"}
                               << "\"readFifo16(card 1, port 0x1000)\"\r\n";
        QTest::newRow("quotes") << QStringList{"viOpen(\"VXI0::1::INSTR\")", "x"}
                                << "\"viOpen(\"\"VXI0::1::INSTR\"\")\",x\r\n";
        QTest::newRow("line breaks")
            << QStringList{"one\r\ntwo", "three\nfour"} << "\"one\r\ntwo\",\"three\nfour\"\r\n";
        // A single empty field gives a line that is nothing but its end. The reader must return it
        // as a record with one empty field and not skip it as a blank line.
        QTest::newRow("empty field alone") << QStringList{""} << "\r\n";
    }

    void csvQuoting()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, line);
        QCOMPARE(csvLine(fields), line);
        QString error;
        // Reading the line twice in a row shows that the reader finds where a record ends, even
        // after quoted line breaks, and that the last line end does not start a third record.
        const QList<QStringList> records = readCsv(line + csvLine(fields), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(records, (QList<QStringList>{fields, fields}));
    }

    // The trace file's and the window's lines, written straight to bytes, hold what the columns'
    // texts hold, quoted the same, for values no call above reaches.
    void csvLineAsTheColumnsWriteIt_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<quint64>("sequence");
        QTest::addColumn<int>("thread");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("text");
        // The readReg64 rows vary the numbers and leave the text empty; the viOpen rows vary the
        // text.
        const auto viOpen = int(tracedEntry::viOpen);
        const auto readReg64 = int(tracedEntry::readReg64);
        // The sequence is 18446744073709551615, the largest of 64 bits, the thread is the largest
        // that fits its 16 bits, and the duration of 2 to the power 62 has nineteen digits.
        QTest::newRow("largest numbers")
            << readReg64 << ~quint64(0) << 65535 << (qint64(1) << 62) << 0 << QByteArray();
        QTest::newRow("first call, no time")
            << readReg64 << quint64(1) << 0 << qint64(0) << 0 << QByteArray();
        QTest::newRow("negative duration")
            << readReg64 << quint64(2) << 1 << qint64(-123456789) << 0 << QByteArray();
        QTest::newRow("named error")
            << readReg64 << quint64(3) << 2 << qint64(1000) << int(VI_ERROR_TMO) << QByteArray();
        QTest::newRow("unknown warning")
            << readReg64 << quint64(4) << 3 << qint64(1000) << int(0x3FFC08FF) << QByteArray();
        QTest::newRow("quotes and commas")
            << viOpen << quint64(5) << 0 << qint64(5) << 0 << QByteArray("VXI0::\"1\",x");
        // The byte E9 is one character in Latin-1 but becomes the two bytes C3 A9 in UTF-8, so the
        // direct writer has to convert it to match the column texts after toUtf8(). The colon is
        // no hexadecimal digit and so ends the escape.
        QTest::newRow("Latin-1 text")
            << viOpen << quint64(6) << 0 << qint64(5) << 0 << QByteArray("TCPIP::caf\xe9::INSTR");
        QTest::newRow("line breaks")
            << viOpen << quint64(7) << 0 << qint64(5) << 0 << QByteArray("a\r\nb");
    }

    // No call is made here; the record is filled by hand, which allows values such as a negative
    // duration or the largest sequence.
    void csvLineAsTheColumnsWriteIt()
    {
        QFETCH(int, entry);
        QFETCH(quint64, sequence);
        QFETCH(int, thread);
        QFETCH(qint64, duration);
        QFETCH(int, status);
        QFETCH(QByteArray, text);
        callRecord_t call{};
        call.entry = tracedEntry(entry);
        call.sequence = sequence;
        call.start = hx4400fp_callTrace::instance().now();
        call.duration = duration;
        call.thread = quint16(thread);
        call.status = status;
        // The five arguments suit readReg64. The viOpen rows get them unchanged, as the test
        // compares the two writers with each other and not with a fixed wording.
        call.setArguments(0x1, hx_LAYOUT_WIDTH, 6, 0x20, 0xFEDCBA9876543210ull);
        if (!text.isEmpty())
            call.setText(text.constData(), std::size_t(text.size()));
        QCOMPARE(callCsvLine(call), csvLine(callColumnTexts(call)).toUtf8());
    }

    // A quote may open only at the start of a field, and after the closing quote only a comma or a
    // line end may follow. In the last row the line end counts as part of the quoted field, so the
    // text runs out before the quote is closed.
    void csvReaderRefusesMalformedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote inside an unquoted field") << "a\"b,c\r\n";
        QTest::newRow("text after a closing quote") << "\"a\"b\r\n";
        QTest::newRow("unclosed quote") << "\"abc\r\n";
    }

    void csvReaderRefusesMalformedText()
    {
        QFETCH(QString, text);
        QString error;
        // The records are ignored and just the message counts; csvQuoting() checks the opposite,
        // that well-formed text leaves it empty.
        readCsv(text, &error);
        QVERIFY(!error.isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the code moc generates for it has to be
// included after it. Without that, its meta-object, through which QtTest finds the slots to run,
// would be undefined.
QTEST_MAIN(tst_callText)
#include "tst_callText.moc"
