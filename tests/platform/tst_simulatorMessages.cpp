/*
 * Checks how the simulated LXI carrier handles text messages sent and read through VISA: header
 * matching, parameters, the error queue, waits that end early, and resets. A test writes a line
 * ending in a newline and reads back one response line; errors are not answered directly but
 * queued until SYST:ERR? fetches them. Tests on one carrier share its state between sessions, so a
 * second session can supply a response or undo a setting made through the driver. The bench is
 * loaded again before each test or data row, and the count of open objects must be back at zero
 * afterwards.
 */
#include <QTest>
#include <cstring>
#include <string>
#include <thread>

#include "platform/carrierRecord.h"
#include "platform/hx8800_64.h"
#include "platform/simulator/hxsim.h"
#include "platform/visa.h"

namespace {

// The same string opens the carrier through VISA and names it in the hxsim calls.
const char lxi[] = "TCPIP0::localhost::inst0::INSTR";

// A resource manager with a session on the LXI carrier, both closed at the end.
class LxiSession
{
public:
    LxiSession()
    {
        viOpenDefaultRM(&rm);
        status = viOpen(rm, lxi, VI_NO_LOCK, 0, &vi);
        // Reads that find no response end soon.
        viSetAttribute(vi, VI_ATTR_TMO_VALUE, 50);
    }
    // Closing the resource manager also closes the sessions opened through it, so vi, and any
    // further session a test opens on rm, needs no close of its own.
    ~LxiSession() { viClose(rm); }

    // Sends the text unchanged: the caller supplies the newline that ends a message. The status is
    // returned for tests that force a failure.
    ViStatus write(const std::string &text) const
    {
        return viWrite(vi, reinterpret_cast<ViConstBuf>(text.data()), ViUInt32(text.size()),
                       nullptr);
    }
    // One response without its newline, or the status's name when the read fails.
    std::string read() const
    {
        ViUInt8 buffer[512];
        ViUInt32 count = 0;
        const ViStatus read = viRead(vi, buffer, sizeof buffer, &count);
        // VI_SUCCESS_MAX_CNT is not VI_SUCCESS either, so a response longer than the buffer also
        // comes back as a status text rather than cut short.
        if (read != VI_SUCCESS)
            return "status " + std::to_string(read);
        // The count includes the closing newline: "1\n" gives a count of 2 and the string "1".
        return std::string(reinterpret_cast<char *>(buffer), count - 1);
    }
    // The write's status is dropped; if nothing was answered, the read's status text shows it.
    std::string query(const std::string &text) const
    {
        write(text + "\n");
        return read();
    }

    ViSession rm = VI_NULL;
    ViSession vi = VI_NULL;
    ViStatus status;
};

} // namespace

class tst_simulatorMessages : public QObject
{
    Q_OBJECT

private slots:
    void init() { hxsim::loadDefaultBench(); }
    // Runs after the test function has returned and its local sessions are destroyed, so a count
    // above zero means something stayed open.
    void cleanup() { QCOMPARE(hxsim::openObjectCount(), 0); }

    void headersInEverySpelling_data();
    void headersInEverySpelling();
    void answersOfOneMessageShareALine();
    void byteParameters_data();
    void byteParameters();
    void fullErrorQueueSaysSo();
    void readWritesAtMostItsCount();
    void anotherSessionsQueryEndsAWait();
    void closingEndsAWait();
    void terminationAttributes();
    void resetResetsTheCarrier();
    void forcedStatusStopsAWrite();
};

// The answer column is what SYST:ERR? reports after the query was handled, not the query's own
// response.
void tst_simulatorMessages::headersInEverySpelling_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("answer");
    const QString noError = QStringLiteral("0,\"No error\"");
    const QString undefined = QStringLiteral("-113,\"Undefined header\"");
    QTest::newRow("short") << "SYST:ERR?" << noError;
    QTest::newRow("long, lower case") << "system:error?" << noError;
    QTest::newRow("root and optional node") << ":Syst:Error:NEXT?" << noError;
    // SYSTE lies between the short form SYST and the long form SYSTEM; a header has to match one
    // of the two in full.
    QTest::newRow("neither form") << "SYSTE:ERR?" << undefined;
    QTest::newRow("short form of a node without one") << "SYST:ERR:NEX?" << undefined;
    QTest::newRow("query of a command") << "*RST?" << undefined;
    QTest::newRow("command of a query") << "*IDN" << undefined;
}

void tst_simulatorMessages::headersInEverySpelling()
{
    QFETCH(QString, query);
    QFETCH(QString, answer);
    LxiSession session;
    // The query itself is answered before the error it may cause is queued.
    session.write(query.toStdString() + "\n");
    // Takes the query's own response out of the way, so that the next read gets the answer to
    // SYST:ERR?. For an undefined header there is none, and the read ends by its timeout.
    session.read();
    QCOMPARE(QString::fromStdString(session.query("SYST:ERR?")), answer);
}

void tst_simulatorMessages::answersOfOneMessageShareALine()
{
    LxiSession session;
    // *OPC? gives 1, *ESE 8 gives nothing, *ESE? gives 8, the empty unit between the two
    // semicolons is skipped, and *SRE? gives 0.
    QCOMPARE(session.query("*OPC?;*ESE 8;*ESE?;;*SRE?"), std::string("1;8;0"));
    // An empty message has no response. The timeout also shows that the read before it took the
    // whole line and left nothing behind.
    QCOMPARE(session.query(""), std::string("status " + std::to_string(VI_ERROR_TMO)));
}

// The enabled column is what *ESE? returns afterwards. A rejected parameter leaves the register at
// 0 instead of being clamped, so 256 does not become 255.
void tst_simulatorMessages::byteParameters_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("error");
    const QString noError = QStringLiteral("0,\"No error\"");
    QTest::newRow("integer") << "*ESE 36"
                             << "36" << noError;
    QTest::newRow("rounded") << "*ESE 7.6"
                             << "8" << noError;
    QTest::newRow("too big") << "*ESE 256"
                             << "0"
                             << "-222,\"Data out of range\"";
    QTest::newRow("negative") << "*ESE -1"
                              << "0"
                              << "-222,\"Data out of range\"";
    QTest::newRow("not a number") << "*ESE on"
                                  << "0"
                                  << "-104,\"Data type error\"";
    QTest::newRow("missing") << "*ESE"
                             << "0"
                             << "-109,\"Missing parameter\"";
    // The *ESE 1 gives the shared enabled column a value to check; the *SRE part is checked
    // separately in the test.
    QTest::newRow("service request bit cleared") << "*SRE 255;*ESE 1"
                                                 << "1" << noError;
}

void tst_simulatorMessages::byteParameters()
{
    QFETCH(QString, command);
    QFETCH(QString, enabled);
    QFETCH(QString, error);
    LxiSession session;
    session.write(command.toStdString() + "\n");
    QCOMPARE(QString::fromStdString(session.query("*ESE?")), enabled);
    QCOMPARE(QString::fromStdString(session.query("SYST:ERR?")), error);
    // Bit 6 of the service request register does not stay set: 255 - 64 = 191.
    if (command.startsWith(QStringLiteral("*SRE")))
        QCOMPARE(session.query("*SRE?"), std::string("191"));
}

void tst_simulatorMessages::fullErrorQueueSaysSo()
{
    LxiSession session;
    // Twenty errors are more than the queue holds. Fifteen are kept, the sixteenth entry reports
    // the overflow, and the entry after that is already "No error".
    for (int i = 0; i < 20; ++i)
        session.write("BAD" + std::to_string(i) + "\n");
    for (int i = 0; i < 15; ++i)
        QCOMPARE(session.query("SYST:ERR?"), std::string("-113,\"Undefined header\""));
    QCOMPARE(session.query("SYST:ERR?"), std::string("-350,\"Queue overflow\""));
    QCOMPARE(session.query("SYST:ERR?"), std::string("0,\"No error\""));
}

void tst_simulatorMessages::readWritesAtMostItsCount()
{
    LxiSession session;
    session.write("*IDN?\n");
    ViUInt8 buffer[8];
    // A known filler makes a write past the requested count visible: after a read of 4 bytes the
    // fifth must still be 0x5A.
    std::memset(buffer, 0x5A, sizeof buffer);
    ViUInt32 count = 0;
    QCOMPARE(viRead(session.vi, buffer, 4, &count), VI_SUCCESS_MAX_CNT);
    QCOMPARE(count, 4u);
    QCOMPARE(std::string(reinterpret_cast<char *>(buffer), 5), std::string("Halv\x5A"));
    // A count of zero takes nothing from the response, so the next read goes on at its fifth
    // character.
    QCOMPARE(viRead(session.vi, buffer, 0, &count), VI_SUCCESS_MAX_CNT);
    QCOMPARE(count, 0u);
    QCOMPARE(session.read(), std::string("orn Production Ltd,8800-BB,88001481,1.2.0"));
}

void tst_simulatorMessages::anotherSessionsQueryEndsAWait()
{
    LxiSession reader;
    LxiSession writer;
    // Replaces the 50 ms limit from the constructor, which could end the read before the other
    // session writes.
    QCOMPARE(viSetAttribute(reader.vi, VI_ATTR_TMO_VALUE, VI_TMO_INFINITE), VI_SUCCESS);
    std::string answer;
    std::thread reading([&] { answer = reader.read(); });
    // Gives the thread time to enter viRead, so that the query arrives during a wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    writer.write("*OPC?\n");
    // The join has to come before answer is read, as the other thread writes it without a lock.
    reading.join();
    QCOMPARE(answer, std::string("1"));
}

void tst_simulatorMessages::closingEndsAWait()
{
    LxiSession session;
    QCOMPARE(viSetAttribute(session.vi, VI_ATTR_TMO_VALUE, VI_TMO_INFINITE), VI_SUCCESS);
    ViStatus status = VI_SUCCESS;
    std::thread reading([&] {
        ViUInt8 buffer[16];
        status = viRead(session.vi, buffer, sizeof buffer, nullptr);
    });
    // The read should already be waiting when the session closes; a read begun after the close
    // would not test an aborted wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Closes vi alone. The resource manager stays open until the destructor, after the thread is
    // joined.
    QCOMPARE(viClose(session.vi), VI_SUCCESS);
    reading.join();
    QCOMPARE(status, VI_ERROR_ABORT);
}

void tst_simulatorMessages::terminationAttributes()
{
    LxiSession session;
    ViSession vxi = VI_NULL;
    QCOMPARE(viOpen(session.rm, "VXI0::1::INSTR", VI_NO_LOCK, 0, &vxi), VI_SUCCESS);
    for (const ViSession vi : {session.vi, vxi}) {
        // Start values that differ from the expected defaults: a call that succeeds without
        // storing anything would be noticed. The 2 is neither VI_FALSE nor VI_TRUE.
        ViUInt8 termChar = 0;
        ViBoolean termCharEnabled = 2;
        ViBoolean sendEnd = 2;
        QCOMPARE(viGetAttribute(vi, VI_ATTR_TERMCHAR, &termChar), VI_SUCCESS);
        QCOMPARE(viGetAttribute(vi, VI_ATTR_TERMCHAR_EN, &termCharEnabled), VI_SUCCESS);
        QCOMPARE(viGetAttribute(vi, VI_ATTR_SEND_END_EN, &sendEnd), VI_SUCCESS);
        QCOMPARE(termChar, ViUInt8('\n'));
        QCOMPARE(termCharEnabled, ViBoolean(VI_FALSE));
        QCOMPARE(sendEnd, ViBoolean(VI_TRUE));
        // The termination character is a single byte, so 0x100 is the first value out of range;
        // the two switches take 0 or 1.
        QCOMPARE(viSetAttribute(vi, VI_ATTR_TERMCHAR, 0x100), VI_ERROR_NSUP_ATTR_STATE);
        QCOMPARE(viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, 2), VI_ERROR_NSUP_ATTR_STATE);
        QCOMPARE(viSetAttribute(vi, VI_ATTR_SEND_END_EN, 2), VI_ERROR_NSUP_ATTR_STATE);
        QCOMPARE(viSetAttribute(vi, VI_ATTR_TERMCHAR, ','), VI_SUCCESS);
        QCOMPARE(viGetAttribute(vi, VI_ATTR_TERMCHAR, &termChar), VI_SUCCESS);
        QCOMPARE(termChar, ViUInt8(','));
    }
    ViUInt8 termChar = 0;
    // A resource manager session does no message I/O and lacks the attribute altogether.
    QCOMPARE(viGetAttribute(session.rm, VI_ATTR_TERMCHAR, &termChar), VI_ERROR_NSUP_ATTR);
}

void tst_simulatorMessages::resetResetsTheCarrier()
{
    LxiSession session;
    ViSession driver = VI_NULL;
    // A second session, opened by the driver on the same carrier. It does not belong to session.rm
    // and needs its own close below.
    QCOMPARE(hx8800_init(const_cast<ViRsrc>(lxi), 1, 0, &driver), VI_SUCCESS);
    const hx_carrierRecord *record = nullptr;
    QCOMPARE(viGetAttribute(driver, VI_ATTR_USER_DATA, &record), VI_SUCCESS);
    const ViReal64 level = record->reference->levels[15];
    QCOMPARE(record->reference->setReference(record->handle, level), VI_SUCCESS);
    QCOMPARE(hxsim::reference(lxi), level);
    // The reset comes through the message session, yet clears the reference set through the
    // driver's session.
    QCOMPARE(session.write("*RST\n"), VI_SUCCESS);
    QCOMPARE(hxsim::reference(lxi), 0.0);
    QCOMPARE(hx8800_close(driver), VI_SUCCESS);
}

void tst_simulatorMessages::forcedStatusStopsAWrite()
{
    LxiSession session;
    hxsim::forceStatus(lxi, "viWrite", VI_ERROR_CONN_LOST);
    QCOMPARE(session.write("*IDN?\n"), VI_ERROR_CONN_LOST);
    // Starts non-zero, so that the zero below must come from the call. A zero status byte means no
    // response is waiting: the failed write did not pass its query on.
    ViUInt16 status = 0xFF;
    QCOMPARE(viReadSTB(session.vi, &status), VI_SUCCESS);
    QCOMPARE(status, ViUInt16(0));
    // A call that ends with a forced status still counts as a call.
    QCOMPARE(hxsim::callCount(lxi, "viWrite"), 1);
}

QTEST_APPLESS_MAIN(tst_simulatorMessages)
#include "tst_simulatorMessages.moc"
