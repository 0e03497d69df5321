/*
 * Builds call records by hand and checks which of them count as operations and the sentence each
 * one gives. The data rows pair a record from callOf with its expected text, and one test body
 * runs both isOperation and operationText on every row. A last test holds records that must not
 * count. No driver session is opened.
 */
#include <QTest>
#include <bit>

#include "framework/trace/operationText.h"
#include "platform/hx4400_64.h"
#include "tests/support/driverTexts.h"

namespace {

// Arguments are stored from index 0 in the order given, so each list must follow the parameter
// order of its entry and be no longer than call.arguments.
callRecord_t callOf(tracedEntry entry, std::initializer_list<quint64> arguments,
                    ViStatus status = VI_SUCCESS, quint16 thread = 0)
{
    callRecord_t call{};
    call.entry = entry;
    call.status = status;
    call.thread = thread;
    int i = 0;
    for (quint64 argument : arguments)
        call.arguments[i++] = argument;
    return call;
}

} // namespace

// Lets a test column carry the record in a QVariant; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(callRecord_t)

class tst_operationText : public QObject
{
    Q_OBJECT

private slots:
    void operationsInWords_data()
    {
        QTest::addColumn<callRecord_t>("call");
        QTest::addColumn<QString>("text");
        // The 32- and 64-bit entries take the layout first, which the text leaves out. Addresses
        // are padded to four digits: 0x10 gives 0x0010, while 0x1FFF0 keeps its five.
        QTest::newRow("32-bit read, height layout")
            << callOf(tracedEntry::readReg32, {hx_LAYOUT_HEIGHT, 2, 0x10, 0x12345678})
            << "Read FC 2 0x0010: 0x12345678";
        QTest::newRow("64-bit write")
            << callOf(tracedEntry::writeReg64, {hx_LAYOUT_WIDTH, 8, 0x1FFF0, 0x1122334455667788})
            << "Write FC 8 0x1FFF0: 0x1122334455667788";
        QTest::newRow("broadcast") << callOf(tracedEntry::broadcastReg16, {0x25, 0x20, 0xBEEF})
                                   << "Broadcast FC Mask 0x00000025 0x0020: 0xBEEF";
        QTest::newRow("block read, 64 bits")
            << callOf(tracedEntry::readFifo64, {hx_LAYOUT_WIDTH, 3, 0x2000, 16})
            << "Read Block FC 3 port 0x2000: 16 words";
        // The argument holds the bits of the double; a plain conversion to quint64 would turn 4.5
        // into 4.
        QTest::newRow("reference")
            << callOf(tracedEntry::setReference, {std::bit_cast<quint64>(4.5)})
            << "Voltage Ref 4.5000 V: done";
        QTest::newRow("route") << callOf(tracedEntry::routeTrigger, {4, 0, 0, 2, 1})
                               << "Connect VXI_TTL TTL 0 to FC_A FC 3: done";
        // Here cards count from 0 and the text from 1, so 1 reads FC 2; register calls carry the
        // number as shown.
        QTest::newRow("pulse") << callOf(tracedEntry::driveTrigger, {0, 1, hx_TRIGGER_PULSE})
                               << "Pulse FC 2: done";
        QTest::newRow("handler removed") << callOf(tracedEntry::removeInterruptHandler, {0, 2})
                                         << "Uninstall Handler FC_A FC 3: done";
        // A warning is appended to the result, whereas an error takes the place of "done".
        QTest::newRow("block write warned")
            << callOf(tracedEntry::writeFifo16, {2, 0x1000, 4096}, VI_WARN_UNKNOWN_STATUS)
            << "Write Block FC 2 port 0x1000: 4096 words, warning: "
                   + driverText(VI_WARN_UNKNOWN_STATUS);
        QTest::newRow("reset failed") << callOf(tracedEntry::resetCarrier, {}, VI_ERROR_TMO)
                                      << "Reset Device: error: " + driverText(VI_ERROR_TMO);
    }

    // A status that failed or warned is told by the driver's message.
    void operationsInWords()
    {
        QFETCH(callRecord_t, call);
        QFETCH(QString, text);
        QVERIFY(isOperation(call));
        QCOMPARE(operationText(call), text);
    }

    void onlyThePanelsOperations()
    {
        QVERIFY(!isOperation(callOf(tracedEntry::readTriggerStates, {0})));
        // Thread 1 sets this read apart from the rows above, which all have callOf's default of 0.
        QVERIFY(!isOperation(callOf(tracedEntry::readReg16, {1, 0x10}, VI_SUCCESS, 1)));
        QVERIFY(!isOperation(callOf(tracedEntry::viOpen, {1})));
        QVERIFY(!isOperation(callOf(tracedEntry::hx4400_init, {1, 1})));
    }
};

QTEST_MAIN(tst_operationText)
#include "tst_operationText.moc"
