// ctest-labels: threads
// Many threads recording at once: discovery's 128 probes with the trace file on and a reader
// copying the ring meanwhile, writers going round a small ring many times while it is read, and the
// driver's interrupt thread counting handler runs while they are summed up.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <latch>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "framework/connection/getResourceInfo_params_t.h"
#include "framework/connection/hx4400fp_mbSelect.h"
#include "framework/trace/callText.h"
#include "framework/trace/csvText.h"
#include "framework/trace/hx4400fp_callRing.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/trace/tracedRecord.h"
#include "framework/triggers/hx4400fp_irqLog.h"
#include "generic/hx4400_mb.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/carrierUnderTest.h"
#include "tests/support/recordedCalls.h"

namespace {
// The number of carriers on the bench, of threads and of result records, one of each per probe.
constexpr int probes = 128;

std::string carriers(int count)
{
    QByteArray resources;
    for (int i = 1; i <= count; ++i) {
        // The comma goes before each entry but the first, because JSON allows none after the last.
        if (i > 1)
            resources += ',';
        // arg() replaces both places marked %1, so i = 3 gives the descriptor VXI0::3::INSTR and
        // the logical address 3.
        resources += QStringLiteral(R"({ "descriptor": "VXI0::%1::INSTR", "interface": "VXI",
            "slot": 1, "logicalAddress": %1, "carrier": { "model": 4400, "slots": 1 } })")
                         .arg(i)
                         .toLatin1();
    }
    return R"({ "resources": [)" + resources.toStdString() + "] }";
}

// What one probe calls, in its order.
// A call whose every word says which writer made it and which of its calls it is, so that a copy
// mixing two calls shows.
callRecord_t markedCall(quint64 writer, quint64 index)
{
    // Zeroed first, so that fields not set below compare equal when isWhole() builds the same call
    // again.
    callRecord_t call{};
    call.entry = tracedEntry::readReg16;
    call.start = qint64(index);
    call.duration = qint64(writer);
    // Writer 2 and index 3 give 2, 3, 2000009, the complement of 3, and 1, and the text is filled
    // with 'f', five letters after 'a'. The first two arguments are enough to rebuild all the
    // rest.
    call.setArguments(writer, index, writer * 1000003 + index, ~index, index ^ writer);
    std::memset(call.text, int('a' + (index + writer) % 26), callRecord_t::textSize);
    return call;
}

// Rebuilds the call from its first two arguments and compares the bytes after the sequence number,
// which the ring assigns. This needs sequence to be the first member, and a ring that filled in
// any further field would make whole calls look torn.
bool isWhole(const callRecord_t &call)
{
    const callRecord_t expected = markedCall(call.arguments[0], call.arguments[1]);
    return std::memcmp(reinterpret_cast<const char *>(&call) + sizeof call.sequence,
                       reinterpret_cast<const char *>(&expected) + sizeof call.sequence,
                       sizeof call - sizeof call.sequence)
           == 0;
}

// Compared with each thread's own calls, since the threads interleave in the trace. A change to
// the traced calls in getResourceInfo() has to be repeated here; the eight entries also give the
// expected total, 8 * 128 = 1024.
const std::vector<tracedEntry> probeCalls{tracedEntry::viOpen,         tracedEntry::hx4400_attach,
                                          tracedEntry::identify,       tracedEntry::viGetAttribute,
                                          tracedEntry::viGetAttribute, tracedEntry::viGetAttribute,
                                          tracedEntry::hx4400_detach,  tracedEntry::viClose};
} // namespace

// In each test the extra threads only do work or set atomics, and the results are checked on the
// test's own thread after they have been joined.
class tst_callTraceThreads : public QObject
{
    Q_OBJECT

private slots:
    void discoveryProbesRecordAtOnce()
    {
        std::string benchError;
        QVERIFY2(hxsim::loadBench(carriers(probes), &benchError), benchError.c_str());
        QString error;
        const QTemporaryDir folder;
        const QString tracePath = folder.filePath(QStringLiteral("trace.csv"));
        QVERIFY(hx4400fp_callTrace::instance().writeTo(tracePath, &error));
        // Taken once the file is being written and before any probe runs, so that the ring's calls
        // after this number and the file's lines are the same set.
        const quint64 before = lastSequence();

        hx4400_mb model;
        ViSession rm = VI_NULL;
        QCOMPARE(viOpenDefaultRM(&rm), VI_SUCCESS);
        const auto records = std::make_unique<getResourceInfo_params_t[]>(probes);
        // Counts the probes and the reader, 129 in all. Each waits until the last has arrived, so
        // the count must equal the number of threads that wait or none would ever start.
        std::latch start(probes + 1);
        std::vector<std::thread> threads;
        for (int i = 0; i < probes; ++i) {
            records[i].model = &model;
            records[i].rm = rm;
            records[i].info.descriptor = QStringLiteral("VXI0::%1::INSTR").arg(i + 1);
            // The index is captured by value because the loop goes on changing it; each thread
            // then writes only to its own record.
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                hx4400fp_mbSelect::getResourceInfo(&records[i]);
            });
        }
        std::atomic<bool> reading{true};
        std::atomic<bool> gapSeen{false};
        std::thread reader([&] {
            start.arrive_and_wait();
            while (reading.load()) {
                const std::vector<callRecord_t> calls = callsAfter(before);
                // Even a copy taken in the middle of recording must hold consecutive numbers; a
                // jump means that a call was passed over.
                for (std::size_t i = 1; i < calls.size(); ++i)
                    if (calls[i].sequence != calls[i - 1].sequence + 1)
                        gapSeen = true;
            }
        });
        // The reader is stopped only after the last probe has ended, so it reads during the whole
        // of the recording.
        for (std::thread &thread : threads)
            thread.join();
        reading = false;
        reader.join();
        viClose(rm);

        const std::vector<callRecord_t> calls = callsAfter(before);
        // The test's own direct viOpenDefaultRM and viClose calls are not part of this number.
        QCOMPARE(calls.size(), probeCalls.size() * probes);
        QVERIFY(!gapSeen);
        std::map<quint16, std::vector<tracedEntry>> byThread;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            QCOMPARE(calls[i].sequence, before + 1 + i);
            QVERIFY(calls[i].thread != 0);
            // The calls are visited in sequence order, so each thread's list keeps the order in
            // which that thread made them.
            byThread[calls[i].thread].push_back(calls[i].entry);
        }
        // Each probe needs a thread number of its own; a number given again after a thread ended
        // would merge two lists.
        QCOMPARE(byThread.size(), std::size_t(probes));
        for (const auto &[thread, entries] : byThread)
            QVERIFY2(entries == probeCalls, qPrintable(QString::number(thread)));
        for (int i = 0; i < probes; ++i)
            QVERIFY(records[i].info.accepted);

        // The file holds the same calls, one line each, in their order.
        QVERIFY(hx4400fp_callTrace::instance().flushFile(QDeadlineTimer(10000)));
        QFile file(tracePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> lines = readCsv(QString::fromUtf8(file.readAll()), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // One line more than there are calls, for the titles.
        QCOMPARE(lines.size(), qsizetype(calls.size()) + 1);
        QCOMPARE(lines.first(), callColumnTitles());
        for (std::size_t i = 0; i < calls.size(); ++i)
            QCOMPARE(lines[qsizetype(i) + 1], callColumnTexts(calls[i]));
    }

    // Readers never see half a call, nor a call twice or out of order, however often the writers
    // overtake them; once the writers are done the ring holds the newest calls, each whole.
    void writersGoingRoundWhileRead()
    {
        // 4 * 50000 = 200000 calls go through 1000 places, so each place is written about 200
        // times while the reader copies.
        constexpr int writers = 4;
        constexpr int callsEach = 50000;
        constexpr int capacity = 1000;
        hx4400fp_callRing ring(capacity);
        std::latch start(writers + 1);
        std::vector<std::thread> threads;
        for (int writer = 0; writer < writers; ++writer)
            threads.emplace_back([&, writer] {
                start.arrive_and_wait();
                for (int i = 0; i < callsEach; ++i) {
                    callRecord_t call = markedCall(quint64(writer), quint64(i));
                    ring.record(call);
                }
            });
        std::atomic<bool> reading{true};
        std::atomic<int> torn{0};
        std::atomic<int> outOfOrder{0};
        std::thread reader([&] {
            start.arrive_and_wait();
            // Sequence numbers start at 1, so 0 asks for everything. Afterwards each copy asks
            // only for calls newer than the last one seen. Gaps are allowed here, unlike in the
            // discovery test, because the writers may overtake the reader.
            quint64 last = 0;
            while (reading.load()) {
                std::vector<callRecord_t> calls;
                ring.copyAfter(last, calls, capacity);
                for (const callRecord_t &call : calls) {
                    torn += isWhole(call) ? 0 : 1;
                    // Strictly greater, so a call delivered twice is counted as well as one out of
                    // order.
                    outOfOrder += call.sequence > last ? 0 : 1;
                    last = call.sequence;
                }
            }
        });
        for (std::thread &thread : threads)
            thread.join();
        reading = false;
        reader.join();

        QCOMPARE(torn.load(), 0);
        QCOMPARE(outOfOrder.load(), 0);
        // Counts every call ever recorded, including those since overwritten.
        QCOMPARE(ring.recorded(), quint64(writers * callsEach));
        std::vector<callRecord_t> kept;
        QCOMPARE(ring.copyAfter(0, kept, capacity), qsizetype(capacity));
        for (std::size_t i = 0; i < kept.size(); ++i) {
            // With 200000 recorded and 1000 kept, the first has number 199001 and the last 200000.
            QCOMPARE(kept[i].sequence, ring.recorded() - capacity + 1 + i);
            QVERIFY(isWhole(kept[i]));
        }
    }

    void interruptRunsAreCountedWhileSummedUp()
    {
        // Takes the place of the bench with 128 carriers from the discovery test.
        hxsim::loadDefaultBench();
        carrierUnderTest carrier(QStringLiteral("generic live"));
        QVERIFY(carrier.record);
        QObject owner;
        // The handler is installed and removed through this record, not through carrier.record
        // directly, so that its runs are counted in the trace.
        const hx_carrierRecord *record = tracedRecord(carrier.record, &owner);
        // The context belongs to the same group and line as the installation, 1 and 2 counted from
        // zero, which the trace prints as FC_B, FC 3.
        void *context = const_cast<hx_irqContext *>(hx4400fp_irqLog::context(1, 2));
        QCOMPARE(record->interrupt->installInterruptHandler(record->handle, carrier.vi, 1, 2,
                                                            &hx4400fp_irqLog::logCallback, context),
                 VI_SUCCESS);
        const quint64 before = lastSequence();
        const quint32 logged = hx4400fp_irqLog::instance().eventCount();
        const int delivered = hxsim::deliveredInterrupts();

        std::atomic<bool> summing{true};
        // Sums up without a pause while interrupts arrive, so the runs may be split over many
        // entries. A run lost or taken twice between counting and summing would change the total.
        std::thread summer([&] {
            while (summing.load())
                hx4400fp_callTrace::instance().recordInterruptCounts();
        });
        hxsim::raiseInterrupts(carrier.descriptor, 1, 2, 1000);
        QVERIFY(hxsim::waitForInterrupts(10000));
        summing = false;
        summer.join();
        // Picks up runs counted after the summing thread's last round; without it the total could
        // fall short.
        hx4400fp_callTrace::instance().recordInterruptCounts();

        QCOMPARE(hxsim::deliveredInterrupts(), delivered + 1000);
        QCOMPARE(hx4400fp_irqLog::instance().eventCount(), logged + 1000);
        quint64 counted = 0;
        for (const callRecord_t &call : callsAfter(before)) {
            if (call.entry != tracedEntry::interruptHandler)
                continue;
            // Only the part before the arrow is compared, since what follows it depends on how
            // many runs the entry sums up.
            QCOMPARE(callText(call).section(QLatin1String(" -> "), 0, 0),
                     QStringLiteral("interrupt handler(FC_B, FC 3)"));
            // However the runs were divided, for example 400, 350 and 250, they must add up to
            // 1000.
            counted += call.arguments[2];
        }
        QCOMPARE(counted, quint64(1000));
        QCOMPARE(record->interrupt->removeInterruptHandler(record->handle, 1, 2), VI_SUCCESS);
    }
};

QTEST_MAIN(tst_callTraceThreads)
#include "tst_callTraceThreads.moc"
