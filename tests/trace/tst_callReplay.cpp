// Calls read back from the trace's texts, made again on the carrier, and exported as a Python
// script that the system's Python runs on the simulator's drop-in libraries.
#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QObject>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <bit>
#include <cstring>

#include "framework/trace/callReading.h"
#include "framework/trace/callReplay.h"
#include "framework/trace/callText.h"
#include "framework/trace/csvText.h"
#include "framework/trace/pythonScript.h"
#include "framework/trace/registerNames.h"
#include "framework/trace/tracedHx4400.h"
#include "framework/trace/tracedRecord.h"
#include "framework/trace/tracedVisa.h"
#include "framework/traceWindow/hx4400fp_callTraceModel.h"
#include "framework/traceWindow/hx4400fp_callTraceWindow.h"
#include "framework/traceWindow/replayResultDialog.h"
#include "platform/hx4400_64.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/boxAnswerer.h"
#include "tests/support/recordedCalls.h"

namespace {
const char resource[] = "VXI0::1::INSTR";

// Arguments not listed are zero. The list must not be longer than the record's argument array, as
// std::copy does not check the room.
callRecord_t recordOf(tracedEntry entry, ViStatus status, std::initializer_list<quint64> arguments)
{
    callRecord_t call{};
    call.entry = entry;
    call.status = status;
    std::copy(arguments.begin(), arguments.end(), call.arguments);
    return call;
}

// Takes the record by value and returns it changed, so that it can be wrapped around recordOf in a
// data row.
callRecord_t withText(callRecord_t call, const char *text)
{
    call.setText(text, std::strlen(text));
    return call;
}

callRecord_t withTexts(callRecord_t call, const char *first, const char *second)
{
    call.setTexts(first, std::strlen(first), second, std::strlen(second));
    return call;
}

// The count may be larger than the list, as for a transfer of 4096 words given with four: only
// min(4096, 4) = 4 elements are handed over, while the full count stands in the record's
// arguments.
callRecord_t withElements(callRecord_t call, std::initializer_list<quint16> elements, quint64 count)
{
    const std::vector<quint16> words(elements);
    call.setElements(words.data(), std::min<quint64>(count, words.size()), 2);
    return call;
}

// Arguments are 64-bit integers, so a voltage or a time goes in as the bit pattern of its double.
quint64 bits(double value)
{
    return std::bit_cast<quint64>(value);
}

// A session on the default bench as the panel makes it: the driver's init, the record through
// the traced copy, and a few calls of each kind; the trace's calls as a CSV file holds them.
struct recordedSession_t
{
    QObject owner;
    ViSession vi = VI_NULL;
    // Stays null when the driver's init fails; the tests check it before they use the session.
    const hx_carrierRecord *record = nullptr;
    std::vector<traceRow_t> rows;

    // The trace is shared by the whole process and holds the calls of earlier tests too. Those
    // with a larger number than this belong to the session.
    quint64 first = 0;

    // The mark is taken before the init, so the init is among the session's rows. The calls and
    // their order matter to the tests: they count failures, index into the rows of an entry and
    // name the one call that is skipped.
    recordedSession_t()
    {
        hxsim::loadDefaultBench();
        first = lastSequence();
        char name[] = "VXI0::1::INSTR";
        if (traced::hx4400_init(name, VI_FALSE, VI_TRUE, &vi) != VI_SUCCESS)
            return;
        // The driver keeps its record's address in the session's user data. This read goes through
        // the traced function as well, and so becomes a row.
        hx_carrierRecord *driverRecord = nullptr;
        traced::viGetAttribute(vi, VI_ATTR_USER_DATA, &driverRecord);
        record = tracedRecord(driverRecord, &owner);
        const hx_functionCardBlock &cards = *record->functionCard;
        ViUInt16 word = 0;
        ViUInt32 first32 = 0;
        ViUInt32 second32 = 0;
        ViInt16 slot = 0;
        const ViUInt16 block[] = {1, 2, 3};
        ViUInt16 readBack[3] = {};
        cards.writeReg16(record->handle, 1, 0x10, 0x1234);
        cards.readReg16(record->handle, 1, 0x10, &word);
        // The second readReg16 of the session. replayFindsTheChangedCalls changes this register
        // afterwards and expects the row at index 1 to differ, so reads must not be added before
        // it.
        cards.readReg16(record->handle, 3, 0x20, &word);
        cards.readReg16(record->handle, 2, 0x10, &word); // an empty slot
        // Three words fit into the four that a record keeps of a block, so a replay can write them
        // again.
        cards.writeFifo16(record->handle, 1, 0x1000, 3, block);
        cards.readFifo16(record->handle, 1, 0x1000, 3, readBack);
        record->trigger->routeTrigger(record->handle, 4, 0, 0, 0, 1); // TTL 0 to FC_A's FC 1
        record->trigger->readTriggerStates(record->handle, 4, &first32, &second32);
        const hx_referenceBlock &reference = *record->reference;
        // The last level offered is at levelCount - 1, which needs at least one level.
        reference.setReference(record->handle, reference.levels[*reference.levelCount - 1]);
        traced::viGetAttribute(vi, VI_ATTR_SLOT, &slot);
        ViChar driver[hx4400_REVISION_LEN] = {};
        ViChar instrument[hx4400_REVISION_LEN] = {};
        traced::hx4400_revision_query(vi, driver, instrument);
        QByteArray csv = csvLine(callColumnTitles()).toUtf8();
        for (const callRecord_t &call : callsAfter(first))
            csv += callCsvLine(call);
        QString error;
        // A file that cannot be read leaves the rows empty; the error text is not kept.
        rows = readTraceCsv(csv, &error).value_or(std::vector<traceRow_t>{});
    }

    // Closed directly rather than through the traced functions, and only if the init gave a
    // session.
    ~recordedSession_t()
    {
        if (vi)
            hx4400_close(vi);
    }

    // The sequence numbers of the rows of `entry`.
    QList<quint64> rowsOf(tracedEntry entry) const
    {
        // The rows' order is kept, so the list can be compared as a whole with the one differing
        // returns. Rows whose text gave no call are passed over.
        QList<quint64> numbers;
        for (const traceRow_t &row : rows)
            if (row.call && row.call->entry == entry)
                numbers.append(row.sequence);
        return numbers;
    }
};

// Calls that came out the same and calls that were skipped are both left out, so an empty list
// alone does not show that anything was replayed.
QList<quint64> differing(const std::vector<replayOutcome_t> &outcomes)
{
    QList<quint64> numbers;
    for (const replayOutcome_t &outcome : outcomes)
        if (outcome.result == replayOutcome_t::verdict::differs)
            numbers.append(outcome.sequence);
    return numbers;
}

// Keeps what stands before the first parenthesis: "hx4400_init(...)" becomes "hx4400_init".
QStringList skippedCalls(const std::vector<replayOutcome_t> &outcomes)
{
    QStringList calls;
    for (const replayOutcome_t &outcome : outcomes)
        if (outcome.result == replayOutcome_t::verdict::skipped)
            calls.append(outcome.call.section(QLatin1Char('('), 0, 0));
    return calls;
}

// The lines a script prints for differing calls: "#<sequence> ...".
QList<quint64> printedDifferences(const QByteArray &output)
{
    QList<quint64> numbers;
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith('#'))
            numbers.append(line.mid(1, line.indexOf(' ') - 1).toULongLong());
    return numbers;
}
} // namespace

class tst_callReplay : public QObject
{
    Q_OBJECT
private slots:
    void callTextsReadBack_data();
    void callTextsReadBack();
    void namedRegistersReadBack();
    void foreignTextsAreNotCalls_data();
    void foreignTextsAreNotCalls();
    void foldedRowsStandForTheirRuns();
    void foreignFilesAreRefused_data();
    void foreignFilesAreRefused();
    void replayOnTheSameBenchFindsNoDifference();
    void replayFindsTheChangedCalls_data();
    void replayFindsTheChangedCalls();
    void replaySkipsWhatItCannotMake();
    void scriptMirrorsTheRecordLayout();
    void exportedScriptRuns_data();
    void exportedScriptRuns();
    void windowReplaysSelectionAndFiles();
    void windowRefusesReplayInDemoMode();
    void replayStopsWhenAsked();
    void scriptKeepsTheTraceTextsInert();
};

// Each row is a record made by hand, with the arguments in the order the entry records them.
// Together they cover the forms a text can take: failed and warned calls, blocks, doubles, signed
// attributes, and strings.
void tst_callReplay::callTextsReadBack_data()
{
    QTest::addColumn<callRecord_t>("call");
    using enum tracedEntry;
    QTest::newRow("read") << recordOf(readReg16, 0, {1, 0x10, 0x1234});
    // The text of a failed read has no result, so only the card and the address can be read back.
    QTest::newRow("failed read, no result") << recordOf(readReg16, VI_ERROR_BERR, {2, 0x10, 0});
    // A positive status is a warning in VISA: the call was carried out, and its arguments must
    // come back in full.
    QTest::newRow("warned write") << recordOf(writeReg16, 0x3FFF0085, {1, 0x7FF0, 0xFFFF});
    QTest::newRow("layouts") << recordOf(readReg32, 0, {1, 3, 0x20, 0xDEADBEEF});
    QTest::newRow("other layout") << recordOf(writeReg64, 0, {7, 3, 0x20, ~0ull});
    QTest::newRow("block of three")
        << withElements(recordOf(writeFifo16, 0, {1, 0x1000, 3}), {1, 2, 3}, 3);
    // The record keeps four words of the 4096, and the full count must survive the trip through
    // the text beside them.
    QTest::newRow("block of many")
        << withElements(recordOf(readFifo16, 0, {1, 0x1000, 4096}), {9, 8, 7, 6}, 4096);
    // Arguments are compared bit for bit, so the number must be written precisely enough to give
    // the same double.
    QTest::newRow("reference") << recordOf(setReference, 0, {bits(-2.5)});
    QTest::newRow("route a clock") << recordOf(routeTrigger, 0, {3, 5, 4, 7, 1});
    QTest::newRow("route an alarm") << recordOf(routeTrigger, 0, {7, 0, 6, 2, 0});
    QTest::newRow("drive") << recordOf(driveTrigger, 0, {4, 1, 2, bits(0.0), bits(1.5e10)});
    QTest::newRow("no interrupt line") << recordOf(setVxiIrqLine, 0, {0});
    QTest::newRow("interrupt line") << recordOf(setVxiIrqLine, 0, {3});
    QTest::newRow("states") << recordOf(readTriggerStates, 0, {5, 0x3, 0x80000000});
    QTest::newRow("reset cards") << recordOf(resetCards, 0, {0x25, 1});
    // The slot is a signed attribute: -1 must come back extended to all 64 bits, not as 0xFFFF.
    QTest::newRow("slot") << recordOf(viGetAttribute, 0, {0x1000, VI_ATTR_SLOT, quint64(-1)});
    QTest::newRow("interface") << recordOf(viGetAttribute, 0, {0x1000, VI_ATTR_INTF_TYPE, 2});
    QTest::newRow("record") << recordOf(viGetAttribute, 0, {0x1000, VI_ATTR_USER_DATA, 1});
    QTest::newRow("unnamed attribute") << recordOf(viGetAttribute, 0, {0x1000, 0x3FFF0099, 7});
    // The value holds a quote, a comma and a parenthesis, characters that also delimit arguments
    // in the text of a call.
    QTest::newRow("text with quote and comma")
        << withText(recordOf(viGetAttribute, 0, {0x1000, VI_ATTR_RSRC_NAME}), "a\", b\")x");
    // The temporary string lives until the end of the whole expression, so the pointer is valid
    // while withText reads it.
    QTest::newRow("cut text") << withText(recordOf(hx4400_init, 0, {0, 1, 0x1000}),
                                          std::string(80, 'v').c_str());
    // The flag for the second revision is 0 and its text empty, as when the caller passed no
    // buffer for it.
    QTest::newRow("one revision asked")
        << withTexts(recordOf(hx4400_revision_query, 0, {0x1000, 1, 0}), "4.2.0", "");
    QTest::newRow("no session") << withTexts(recordOf(hx4400_revision_query, 0, {0, 1, 1}), "4.2.0",
                                             "2.1.0");
    QTest::newRow("open") << withText(recordOf(viOpen, 0, {0x10, VI_NO_LOCK, 2000, 0x1001}),
                                      "VXI0::1::INSTR");
    QTest::newRow("identify") << recordOf(hx8800_identify, 0, {0x1000, 1});
    // The cast through 32 unsigned bits keeps the negative status from being sign-extended into
    // the upper half of the argument.
    QTest::newRow("error message")
        << withText(recordOf(hx4400_error_message, 0, {quint64(quint32(VI_ERROR_TMO))}), "Timeout");
    QTest::newRow("runs") << recordOf(interruptHandler, 0, {9, 2, 1});
}

// Every text the trace writes reads back into the record it was written from.
void tst_callReplay::callTextsReadBack()
{
    QFETCH(callRecord_t, call);
    // Kept in a variable because the string view passed to the reader only points into it.
    const QByteArray text = callText(call).toLatin1();
    const auto read = readCallText(std::string_view(text.constData(), text.size()), call.status);
    QVERIFY2(read, text.constData());
    QCOMPARE(callText(*read), callText(call));
    QCOMPARE(outcomeText(*read), outcomeText(call));
    // A failed call's text leaves out the results, so only the first two arguments are compared:
    // in the failing row, the card and the address.
    const int compared = call.succeeded() ? callRecord_t::argumentCount : 2;
    for (int i = 0; i < compared; ++i)
        QCOMPARE(read->arguments[i], call.arguments[i]);
}

// A trace written while a card's register description named its registers reads back by address,
// whether or not the card's namer is installed now.
void tst_callReplay::namedRegistersReadBack()
{
    const std::string_view text = "writeReg32(Double Width, card 2, 0x0010 CTRL, 0x00000005)";
    const auto call = readCallText(text, VI_SUCCESS);
    QVERIFY(call);
    QCOMPARE(call->entry, tracedEntry::writeReg32);
    QCOMPARE(call->arguments[1], quint64(2));
    QCOMPARE(call->arguments[2], quint64(0x10));
    QCOMPARE(call->arguments[3], quint64(5));
    // No namer is installed for the card yet, so the text comes out in the plain form with
    // "address", although it was read from the named one.
    QCOMPARE(callText(*call),
             QStringLiteral("writeReg32(Double Width, card 2, address 0x10, 0x00000005)"));
    // With the namer in place the same record is written with its name again, which shows that the
    // name is looked up when the text is made and is not held in the record.
    installRegisterNamer(2, this, [](quint32 address) {
        return address == 0x10 ? std::string("CTRL") : std::string();
    });
    QCOMPARE(callText(*call), QLatin1String(text.data(), qsizetype(text.size())));
    removeRegisterNamer(2, this);
    // An address in the named form must be followed by a name; a blank alone is refused.
    QVERIFY(!readCallText("readReg16(card 1, 0x0010 ) -> 0x0005", VI_SUCCESS));
}

// Each row departs from a valid text in one respect, so that the refusal can be traced to it.
void tst_callReplay::foreignTextsAreNotCalls_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ViStatus>("status");
    QTest::newRow("unknown entry") << QByteArray("readReg8(card 1, address 0x10) -> 0x12") << 0;
    QTest::newRow("missing result") << QByteArray("readReg16(card 1, address 0x10)") << 0;
    // The text would be valid for a successful call; it is the error status beside it that
    // contradicts the result.
    QTest::newRow("result of a failure")
        << QByteArray("readReg16(card 1, address 0x10) -> 0x12") << VI_ERROR_BERR;
    QTest::newRow("text after the call")
        << QByteArray("writeReg16(card 1, address 0x10, 0x1234) x") << 0;
    QTest::newRow("a group named twice")
        << QByteArray("readTriggerStates(-to old SFP-) -> 0x00000000, 0x00000000") << 0;
    // The texts count the FC lines from 1 and the records from 0, so FC 0 would stand for index
    // -1.
    QTest::newRow("a line before the first")
        << QByteArray("removeInterruptHandler(FC_A, FC 0)") << 0;
    QTest::newRow("folded row") << QByteArray("readReg16(card 1, address 0x10) -> 0x1234 (3 times)")
                                << 0;
}

void tst_callReplay::foreignTextsAreNotCalls()
{
    QFETCH(QByteArray, text);
    QFETCH(ViStatus, status);
    QVERIFY(!readCallText(std::string_view(text.constData(), text.size()), status));
}

// A run folded into one CSV row becomes one row for each call it stands for, so that a replay
// makes them all.
void tst_callReplay::foldedRowsStandForTheirRuns()
{
    const auto line = [](const char *sequence, const char *call) {
        return csvLine({QLatin1String(sequence), QStringLiteral("00:00:01.000000"),
                        QStringLiteral("GUI"), QLatin1String(call), QStringLiteral("0"), QString(),
                        QStringLiteral("1.000")});
    };
    const QByteArray csv = (csvLine(callColumnTitles())
                            + line("5", "readReg16(card 1, address 0x10) -> 0x1234 (3 calls)")
                            + line("9", "resetCarrier() (999999999 calls)"))
                               .toUtf8();
    QString error;
    const auto rows = readTraceCsv(csv, &error);
    QVERIFY2(rows, qPrintable(error));
    // Three rows for the run of three, and one for the run of 999999999, which is not unfolded.
    QCOMPARE(rows->size(), std::size_t(4));
    for (std::size_t i = 0; i < 3; ++i) {
        QVERIFY((*rows)[i].call);
        // The unfolded calls share the number of the row they came from, and the count is gone
        // from their texts.
        QCOMPARE((*rows)[i].call->sequence, quint64(5));
        QCOMPARE(callText(*(*rows)[i].call),
                 QStringLiteral("readReg16(card 1, address 0x10) -> 0x1234"));
    }
    QCOMPARE((*rows)[3].sequence, quint64(9));
    // The oversized run keeps its row and its number but carries no call, so a replay has nothing
    // to make for it.
    QVERIFY(!(*rows)[3].call);
}

void tst_callReplay::foreignFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("reason");
    const QByteArray header = csvLine(callColumnTitles()).toUtf8();
    QTest::newRow("empty") << QByteArray() << QStringLiteral("not a call trace");
    QTest::newRow("another header") << QByteArray("a,b,c\r\n") << QStringLiteral("first line");
    QTest::newRow("unclosed quote")
        << QByteArray(header + "1,x,\"GUI\r\n") << QStringLiteral("not a CSV file");
    QTest::newRow("short line") << QByteArray(header + "1,00:00:00.000000,GUI\r\n")
                                << QStringLiteral("line 2");
    QTest::newRow("no number") << QByteArray(header + "x,,GUI,resetCarrier(),0,,1.000\r\n")
                               << QStringLiteral("line 2");
    // Each line alone is within the bound and only their sum exceeds it: for 1048576 rows, 1048576
    // / 100000 + 1 = 11 lines ask for 1100000 calls.
    QTest::newRow("runs beyond the bound")
        << QByteArray(header
                      + QByteArray("1,,GUI,resetCarrier() (100000 calls),0,,1.000\r\n")
                            .repeated(int(maxTraceRows / 100000) + 1))
        << QStringLiteral("more than 1048576 calls");
}

void tst_callReplay::foreignFilesAreRefused()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!readTraceCsv(csv, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void tst_callReplay::replayOnTheSameBenchFindsNoDifference()
{
    recordedSession_t session;
    QVERIFY(session.record);
    // Every call of the session succeeded but the read of the empty slot.
    const auto failed = std::count_if(session.rows.begin(), session.rows.end(),
                                      [](const traceRow_t &row) { return !row.call->succeeded(); });
    // The count above reads each row's call without a check, so it relies on every row of the
    // session having been read back into a record.
    QCOMPARE(failed, 1);
    // The session's number is taken from the rows themselves; here it equals the open one, since
    // the session that was recorded is still in use.
    const ViSession recorded = recordedSession(session.rows, VI_NULL);
    QCOMPARE(recorded, session.vi);
    const auto outcomes = replayCalls(session.rows, recorded, {session.vi, session.record});
    QCOMPARE(outcomes.size(), session.rows.size());
    // The read of the empty slot fails again in the same way, and a repeated failure is no
    // difference.
    QCOMPARE(differing(outcomes), QList<quint64>());
    // The init is the only call left out, as making it would open another session.
    QCOMPARE(skippedCalls(outcomes), QStringList{QStringLiteral("hx4400_init")});
}

// The entry's name is what the simulator takes to force a status; the enumerator beside it selects
// the rows expected to differ. The row with a warning shows that a changed status counts even when
// the call still succeeds.
void tst_callReplay::replayFindsTheChangedCalls_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<ViStatus>("status");
    QTest::addColumn<tracedEntry>("changed");
    QTest::newRow("reads fail") << "readReg16" << VI_ERROR_TMO << tracedEntry::readReg16;
    QTest::newRow("routes fail") << "routeTrigger" << VI_ERROR_TMO << tracedEntry::routeTrigger;
    QTest::newRow("writes warn") << "writeReg16" << ViStatus(0x3FFF0085) << tracedEntry::writeReg16;
    QTest::newRow("revision fails")
        << "hx4400_revision_query" << VI_ERROR_CONN_LOST << tracedEntry::hx4400_revision_query;
}

// The bench changed by a forced status, or by a register written since: exactly the calls it
// changes differ.
void tst_callReplay::replayFindsTheChangedCalls()
{
    QFETCH(QString, entry);
    QFETCH(ViStatus, status);
    QFETCH(tracedEntry, changed);
    recordedSession_t session;
    QVERIFY(session.record);
    // Forced after the session was recorded, so the rows hold the original statuses and only the
    // replay meets the new one.
    hxsim::forceStatus(resource, entry.toStdString(), status);
    const ViSession recorded = recordedSession(session.rows, VI_NULL);
    const auto outcomes = replayCalls(session.rows, recorded, {session.vi, session.record});
    // Cleared before the results are compared: a failing QCOMPARE returns at once and would leave
    // the forced status in place for the tests that follow.
    hxsim::clearForcedStatuses();
    // For readReg16 these are all three rows, the failed read of the empty slot included: it
    // differs because one error has taken the place of another.
    QCOMPARE(differing(outcomes), session.rowsOf(changed));

    // The session reads this register but never writes it, so the replay cannot bring the old
    // value back. A change to card 1's address 0x10 would go unnoticed, because the replay writes
    // 0x1234 there before reading it.
    session.record->functionCard->writeReg16(session.record->handle, 3, 0x20, 0x5A5A);
    const auto afterWrite = replayCalls(session.rows, recorded, {session.vi, session.record});
    QCOMPARE(differing(afterWrite), QList<quint64>{session.rowsOf(tracedEntry::readReg16)[1]});
}

// An empty reason means that the call can be made. The expected fragments tell the reasons apart,
// so that a call is not skipped for the wrong one.
void tst_callReplay::replaySkipsWhatItCannotMake()
{
    using enum tracedEntry;
    const ViSession ours = 0x1000;
    QVERIFY(replaySkipReason(recordOf(viGetAttribute, 0, {ours, VI_ATTR_SLOT}), ours).isEmpty());
    QVERIFY(replaySkipReason(recordOf(viGetAttribute, 0, {0x2000, VI_ATTR_SLOT}), ours)
                .contains(QLatin1String("another session")));
    // The query was recorded without a session, which does not count as another session's.
    QVERIFY(replaySkipReason(recordOf(hx4400_revision_query, 0, {0, 1, 1}), ours).isEmpty());
    QVERIFY(replaySkipReason(recordOf(viOpen, 0, {1, 0, 0, ours}), ours)
                .contains(QLatin1String("opens")));
    QVERIFY(replaySkipReason(recordOf(installInterruptHandler, 0, {ours, 9, 1}), ours)
                .contains(QLatin1String("interrupt handlers")));
    // A record keeps four words of a block: with four the write can be repeated in full, with the
    // five below one word is missing.
    QVERIFY(replaySkipReason(recordOf(writeFifo16, 0, {1, 0x1000, 4}), ours).isEmpty());
    QVERIFY(replaySkipReason(recordOf(writeFifo16, 0, {1, 0x1000, 5}), ours)
                .contains(QLatin1String("first 4 words")));
    // A read needs no recorded words, so here it is the size alone, 2^32 words, that rules the
    // call out.
    QVERIFY(replaySkipReason(recordOf(readFifo16, 0, {1, 0x1000, quint64(1) << 32}), ours)
                .contains(QLatin1String("more than")));

    std::vector<traceRow_t> unreadable{{7, QStringLiteral("readReg8(card 1)"), std::nullopt}};
    // A row without a call is skipped before the carrier's record is needed, so a null record will
    // do. Its outcome still carries the row's number.
    const auto outcomes = replayCalls(unreadable, ours, {ours, nullptr});
    QCOMPARE(outcomes.size(), std::size_t(1));
    QCOMPARE(outcomes[0].result, replayOutcome_t::verdict::skipped);
    QCOMPARE(outcomes[0].sequence, quint64(7));
}

// The script's structures lay the record out as the header does: Python checks every offset and
// size the script was written with, which come from the header.
void tst_callReplay::scriptMirrorsTheRecordLayout()
{
    // The structures do not depend on the calls, so a script without rows is enough.
    const QByteArray script = pythonScript({}, 0, {"VXI0::1::INSTR", false, false, true});
    // The expected numbers come from offsetof and sizeof in this program, so a changed header
    // changes both sides; Python then checks them against the layout that ctypes computes.
    QVERIFY(script.contains(QByteArray("assert hx_functionCardBlock.readReg16.offset == 0x")
                            + QByteArray::number(offsetof(hx_functionCardBlock, readReg16), 16)));
    QVERIFY(script.contains(QByteArray("assert ctypes.sizeof(hx_carrierRecord) == 0x")
                            + QByteArray::number(sizeof(hx_carrierRecord), 16)));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("layout.py")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The script's head and structures alone: up to where it loads the libraries and opens.
    QByteArray structures = script.mid(script.indexOf("\n\nclass hx_carrierBlock"));
    // What remains needs neither the VISA library nor a carrier. The import was cut off with the
    // script's head and is put back below.
    structures.truncate(structures.indexOf("\n_prototype"));
    file.write("import ctypes\n" + structures);
    file.close();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {file.fileName()});
    QVERIFY(python.waitForFinished(60000));
    // An assertion that fails ends Python with a nonzero code, and its traceback names the offset
    // or size.
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
}

void tst_callReplay::exportedScriptRuns_data()
{
    QTest::addColumn<QByteArray>("faults");
    QTest::addColumn<tracedEntry>("changed");
    QTest::addColumn<bool>("throughOptions");
    // The script's exit code is 0 when no call differs, 1 when some do, and 2 when the carrier
    // cannot be opened.
    QTest::addColumn<int>("exitCode");
    // Fills the column where no call is expected to differ. The session never calls resetCarrier,
    // and the expected list is taken from this column only for exit code 1.
    const auto none = tracedEntry::resetCarrier;
    QTest::newRow("default bench, options") << QByteArray() << none << true << 0;
    QTest::newRow("default bench, loader path") << QByteArray() << none << false << 0;
    QTest::newRow("a failing route")
        << QByteArray("\"routeTrigger\": \"0xBFFF0015\"") << tracedEntry::routeTrigger << true << 1;
    QTest::newRow("a failing revision") << QByteArray("\"hx4400_revision_query\": \"0xBFFF0015\"")
                                        << tracedEntry::hx4400_revision_query << false << 1;
    QTest::newRow("no carrier to open")
        << QByteArray("\"hx4400_init\": \"0xBFFF0011\"") << none << true << 2;
}

// The script made of a recorded session runs on the simulator's drop-in libraries as on the real
// ones: it finds no difference on the bench it was recorded on, and exactly the calls a fault on
// the bench changes.
void tst_callReplay::exportedScriptRuns()
{
    QFETCH(QByteArray, faults);
    QFETCH(tracedEntry, changed);
    QFETCH(bool, throughOptions);
    QFETCH(int, exitCode);
    recordedSession_t session;
    QVERIFY(session.record);
    // The descriptor comes from the recorded init, so the script opens the same carrier without
    // being told.
    const auto opening = recordedOpening(session.rows);
    QVERIFY(opening);
    QCOMPARE(opening->descriptor, QByteArray(resource));
    const QByteArray script =
        pythonScript(session.rows, recordedSession(session.rows, VI_NULL), *opening);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString scriptPath = folder.filePath(QStringLiteral("replay.py"));
    QFile file(scriptPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString benchPath;
    if (!faults.isEmpty()) {
        // The default bench's generic carrier, with the fault on it.
        benchPath = folder.filePath(QStringLiteral("bench.json"));
        QFile benchFile(benchPath);
        QVERIFY(benchFile.open(QIODevice::WriteOnly));
        const QByteArray text = QByteArray::fromStdString(hxsim::defaultBenchText());
        const QByteArray generic = "\"descriptor\": \"VXI0::1::INSTR\"";
        // Without this text the replacement below would change nothing, and the script would run
        // on a bench without the fault.
        QVERIFY(text.contains(generic));
        // The fault is set right behind the descriptor, inside the same carrier's object. The text
        // is copied first because replace changes the array it is called on.
        benchFile.write(
            QByteArray(text).replace(generic, generic + ", \"faults\": {" + faults + "}"));
    }
    // Set in every case, so that a bench named in the test's own environment is not passed on to
    // the script.
    environment.insert(QStringLiteral("HX_SIM_BENCH"), benchPath);
    QStringList arguments{scriptPath};
    // The libraries can be reached in two ways: named on the command line, or found by the loader
    // through its search path. The data rows cover both.
    if (throughOptions)
        arguments << QStringLiteral("--visa") << QStringLiteral(HX_DROPIN_DIR "/libvisa.so")
                  << QStringLiteral("--drivers") << QStringLiteral(HX_DROPIN_DIR);
    else
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(HX_DROPIN_DIR));
    if (qstrlen(HX_PYTHON_PRELOAD) > 0) {
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(HX_PYTHON_PRELOAD));
        // Leak reports at Python's exit would change the exit code, which is compared below.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    }
    QProcess python;
    python.setProcessEnvironment(environment);
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    QVERIFY(python.waitForFinished(120000));
    const QByteArray output = python.readAllStandardOutput();
    const QByteArray errors = python.readAllStandardError();
    // Checked first, because the exit code means nothing after a crash.
    QVERIFY2(python.exitStatus() == QProcess::NormalExit, errors.constData());
    // Lines for differing calls are expected only with exit code 1. When the carrier cannot be
    // opened, no call is made and so none is printed.
    QCOMPARE(printedDifferences(output),
             exitCode == 1 ? session.rowsOf(changed) : QList<quint64>());
    QVERIFY2(python.exitCode() == exitCode, (output + errors).constData());
}

// The window's rows of the session selected, replayed on the bench changed since, and the same
// rows saved and replayed from the file.
void tst_callReplay::windowReplaysSelectionAndFiles()
{
    recordedSession_t session;
    QVERIFY(session.record);
    hx4400fp_callTraceWindow window(nullptr);
    // The function refers to the session, which is declared before the window and so outlives it.
    window.setCarrier([&] { return carrierSession{session.vi, session.record, false}; });
    window.refresh();
    // The window shows the whole process-wide trace. Only rows numbered after the session's mark
    // are selected, which leaves out the calls of earlier tests.
    for (int row = 0; row < window.model()->rowCount(); ++row)
        if (window.model()->call(row).sequence > session.first)
            window.view()->selectionModel()->select(window.model()->index(row, 0),
                                                    QItemSelectionModel::Select
                                                        | QItemSelectionModel::Rows);
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("session.csv"));
    QString error;
    // Saved before the replay, so that the file holds the calls as they were first recorded.
    QVERIFY2(window.saveCsv(saved, &error), qPrintable(error));

    hxsim::forceStatus(resource, "readTriggerStates", VI_ERROR_TMO);
    QVERIFY(window.replaySelection());
    // Cleared here so that the replay from the file further down meets the unchanged bench again.
    hxsim::clearForcedStatuses();
    const QStandardItemModel &result = *window.replayResult()->model();
    QVERIFY(window.replayResult()->isVisible());
    // The call that differs is the one readTriggerStates, and the one not replayed is the init.
    QVERIFY2(window.replayResult()->summary()->text().contains(QLatin1String("1 differ; 1 not")),
             qPrintable(window.replayResult()->summary()->text()));
    // Calls that came out the same get no row, so just the skipped init and the changed call are
    // listed, in the order of the trace.
    QCOMPARE(result.rowCount(), 2);
    QVERIFY(result.item(0, 1)->text().startsWith(QLatin1String("hx4400_init(")));
    QVERIFY(result.item(0, 3)->text().contains(QLatin1String("opens")));
    QTableView *table = window.replayResult()->view();
    // Skipped calls are in the model from the start but hidden in the table until the check box is
    // set.
    QVERIFY(table->isRowHidden(0) && !table->isRowHidden(1));
    window.replayResult()->skippedShown()->setChecked(true);
    QVERIFY(!table->isRowHidden(0));
    QVERIFY(result.item(1, 1)->text().startsWith(QLatin1String("readTriggerStates(")));
    QVERIFY(result.item(1, 3)->text().startsWith(QLatin1String("VI_ERROR_TMO")));

    QVERIFY(window.replayFile(saved));
    // The file holds the earlier tests' sessions too: their calls are not made again.
    QVERIFY(window.replayResult()->summary()->text().contains(QLatin1String(": 0 differ")));
    // As no call differs, each row listed must be one that was skipped. The reference taken
    // earlier now reads the rows of the second replay.
    for (int row = 0; row < result.rowCount(); ++row)
        QVERIFY(result.item(row, 3)->text().startsWith(QLatin1String("not replayed: ")));
}

// In demo mode a replay does nothing, as the controls that reach the carrier do; a file it
// cannot read is still refused with a warning, and so is a replay without a carrier.
void tst_callReplay::windowRefusesReplayInDemoMode()
{
    hx4400fp_callTraceWindow window(nullptr);
    window.setCarrier([] { return carrierSession{VI_NULL, nullptr, true}; });
    QVERIFY(window.findChild<QPushButton *>(QStringLiteral("replayButton"))
                ->toolTip()
                .endsWith(QLatin1String("Does nothing in demo mode")));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("none.csv"));
    boxAnswerer answerer({QStringLiteral("OK")});
    // The file does not exist yet, so this call raises the first warning, which the answerer
    // closes with OK and keeps in its reports.
    QVERIFY(!window.replayFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(csvLine(callColumnTitles()).toUtf8());
    file.close();
    // Now the file can be read, with a title line and no calls. The replay is still refused, but
    // without a box, which is why the count below is still 1.
    QVERIFY(!window.replayFile(path));
    QCOMPARE(answerer.reports.size(), 1);
    QVERIFY2(answerer.reports[0].contains(path), qPrintable(answerer.reports[0]));

    // Neither a carrier nor demo mode: here the user is told why nothing happens, in a second box.
    window.setCarrier([] { return carrierSession{}; });
    QVERIFY(!window.replayFile(path));
    QCOMPARE(answerer.reports.size(), 2);
    QVERIFY2(answerer.reports[1].contains(QLatin1String("No carrier")),
             qPrintable(answerer.reports[1]));
    QVERIFY(!window.replayResult()->isVisible());
}

void tst_callReplay::replayStopsWhenAsked()
{
    recordedSession_t session;
    QVERIFY(session.record);
    const ViSession recorded = recordedSession(session.rows, VI_NULL);
    std::size_t asked = 0;
    // The function is told how many rows are done and answers whether to go on: it agrees below 3
    // and refuses at 3, and it must not be asked again after that.
    const auto outcomes =
        replayCalls(session.rows, recorded, {session.vi, session.record}, [&](std::size_t done) {
            asked = done;
            return done < 3;
        });
    QCOMPARE(asked, std::size_t(3));
    // Stopping does not shorten the result: each row left over still gets an outcome, marked as
    // skipped and saying that the replay was stopped.
    QCOMPARE(outcomes.size(), session.rows.size());
    for (std::size_t i = 3; i < outcomes.size(); ++i) {
        QCOMPARE(outcomes[i].result, replayOutcome_t::verdict::skipped);
        QVERIFY(outcomes[i].now.contains(QLatin1String("stopped")));
    }
}

// Texts of the trace (a resource name, a call that is only a comment, a text result) reach the
// script as data: whatever they hold, Python reads no name of theirs as code.
void tst_callReplay::scriptKeepsTheTraceTextsInert()
{
    // Put unescaped between quotes, the quote or the line break would end the string, the call
    // would stand as code of its own, and the # would hide whatever follows it.
    const char hostile[] = "\"\\\n\rinjected()#";
    // The rows take the text along different ways: as the resource name of the init, as a text
    // result, and inside a call that could not be read and has no record.
    std::vector<traceRow_t> rows{
        {1, QStringLiteral("hx4400_init(\"x\n\rinjected()\") -> session 0x1"),
         withText(recordOf(tracedEntry::hx4400_init, 0, {0, 1, 1}), hostile)},
        {2, QStringLiteral("viGetAttribute(0x1, VI_ATTR_RSRC_NAME)\ninjected()"),
         withText(recordOf(tracedEntry::viGetAttribute, 0, {1, VI_ATTR_RSRC_NAME}), hostile)},
        {3, QStringLiteral("readReg8()\r\ninjected()"), std::nullopt},
    };
    const auto opening = recordedOpening(rows);
    QVERIFY(opening);
    // The descriptor is taken from the record's text, character for character, and not from the
    // row's written call, which holds a different name here.
    QCOMPARE(opening->descriptor, QByteArray(hostile));
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("hostile.py")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pythonScript(rows, 1, *opening));
    file.close();
    QProcess python;
    // The script is parsed and not run. In the tree, code that uses the word appears as a Name
    // node, while strings are constants and comments are absent, so exit code 3 means that a text
    // became code. A script that does not parse ends with a nonzero code as well.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import ast, sys\n"
                                 "tree = ast.parse(open(sys.argv[1], 'rb').read())\n"
                                 "names = {node.id for node in ast.walk(tree)"
                                 " if isinstance(node, ast.Name)}\n"
                                 "sys.exit(3 if 'injected' in names else 0)\n"),
                  file.fileName()});
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0,
             python.readAllStandardError().constData());
}

// The test class is declared in this source file rather than in a header, so moc's output has to
// be included after it.
QTEST_MAIN(tst_callReplay)
#include "tst_callReplay.moc"
