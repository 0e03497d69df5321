// ctest-labels: threads
#include <QDateTime>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <thread>

#include "framework/triggers/hx4400fp_irqLog.h"

namespace {
using Log = hx4400fp_irqLog;

void recordNumbered(Log &log, int from, int to)
{
    for (int i = from; i < to; ++i)
        log.record(i, i % 16, i % 7);
}
} // namespace

class tst_irqLog : public QObject
{
    Q_OBJECT

private slots:
    // The callback tests write to the shared instance, so it is emptied around each test function
    // and each data row. Tests with a Log of their own don't depend on this.
    void init() { Log::instance().clear(); }
    void cleanup() { Log::instance().clear(); }

    void keepsTheNewestEntriesOldestFirst_data()
    {
        QTest::addColumn<int>("recorded");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("one short of full") << Log::capacity - 1;
        QTest::newRow("full") << Log::capacity;
        QTest::newRow("six over") << Log::capacity + 6;
        QTest::newRow("wrapped several times") << 5 * Log::capacity + 17;
    }

    void keepsTheNewestEntriesOldestFirst()
    {
        QFETCH(int, recorded);
        Log log;
        recordNumbered(log, 0, recorded);
        Log::Snapshot shown;
        QVERIFY(log.takeUnshown(shown));
        // With capacity + 6 events, kept is capacity and the first number expected is 6: events 0
        // to 5 have been pushed out.
        const int kept = std::min(recorded, Log::capacity);
        QCOMPARE(shown.count, kept);
        for (int i = 0; i < kept; ++i) {
            const qint64 number = recorded - kept + i;
            QCOMPARE(shown.entries[i].msecsSinceEpoch, number);
            QCOMPARE(shown.entries[i].group, qint16(number % 16));
            QCOMPARE(shown.entries[i].line, qint16(number % 7));
        }
        // The count covers overwritten events too, so it can exceed what a snapshot holds.
        QCOMPARE(log.eventCount(), quint64(recorded));
    }

    // Each take copies only what was recorded since the one before; more than the log holds
    // gives its newest entries.
    void takesOnlyWhatIsNew()
    {
        Log log;
        Log::Snapshot shown;
        QVERIFY(!log.takeUnshown(shown));
        int recorded = 0;
        // The totals become 2, 3, capacity + 2 and 2 * capacity + 7. The third step passes the
        // capacity while fewer events than that are new; the last one adds more than fit.
        for (int added : {2, 1, Log::capacity - 1, Log::capacity + 5}) {
            recordNumbered(log, recorded, recorded + added);
            recorded += added;
            QVERIFY(log.takeUnshown(shown));
            const int kept = std::min(added, Log::capacity);
            QCOMPARE(shown.count, kept);
            // In the last step the new events start at capacity + 2, but the first one kept is
            // capacity + 7, so five are lost.
            QCOMPARE(shown.entries[0].msecsSinceEpoch, qint64(recorded - kept));
            QCOMPARE(shown.entries[kept - 1].msecsSinceEpoch, qint64(recorded - 1));
            QCOMPARE(shown.eventCount, quint64(recorded));
            QVERIFY(!log.takeUnshown(shown));
        }
    }

    void clearForgetsEntriesAndCounts()
    {
        Log log;
        Log::Snapshot shown;
        recordNumbered(log, 0, Log::capacity + 3);
        QVERIFY(log.takeUnshown(shown));
        // Clearing must also forget how far the last take got. The single event recorded next has
        // to count as new, although the total is now far below what it was at that take.
        log.clear();
        QCOMPARE(log.eventCount(), 0u);
        QVERIFY(!log.takeUnshown(shown));
        log.record(42, 1, 2);
        QVERIFY(log.takeUnshown(shown));
        QCOMPARE(shown.count, 1);
        QCOMPARE(shown.entries[0].msecsSinceEpoch, qint64(42));
    }

    void contextTableNamesEveryGroupAndLine()
    {
        const hx_irqContext *first = Log::context(0, 0);
        for (int group = 0; group < Log::contextGroups; ++group)
            for (int line = 0; line < Log::contextLines; ++line) {
                const hx_irqContext *context = Log::context(group, line);
                QCOMPARE(int(context->group), group);
                QCOMPARE(int(context->line), line);
                // Subtracting pointers is defined only within one array, so the table must be
                // contiguous, with the lines of a group side by side.
                QCOMPARE(int(context - first), group * Log::contextLines + line);
            }
    }

    void logCallbackRecordsTheContext()
    {
        // The cast merely fits the callback's non-const parameter. Group and line differ, so
        // swapping them would show.
        Log::logCallback(nullptr, const_cast<hx_irqContext *>(Log::context(4, 3)));
        Log::Snapshot shown;
        QVERIFY(Log::instance().takeUnshown(shown));
        QCOMPARE(shown.count, 1);
        QCOMPARE(int(shown.entries[0].group), 4);
        QCOMPARE(int(shown.entries[0].line), 3);
    }

    // The time recorded lies between readings of the wall clock just before and after, to the
    // millisecond, for interrupts spread over half a second and across display refreshes.
    void recordedTimeIsTheWallClocksToTheMillisecond()
    {
        Log::Snapshot shown;
        for (int i = 0; i < 500; ++i) {
            const qint64 before = QDateTime::currentMSecsSinceEpoch();
            Log::logCallback(nullptr, const_cast<hx_irqContext *>(Log::context(0, 0)));
            const qint64 after = QDateTime::currentMSecsSinceEpoch();
            // Taking in each round leaves the event just recorded as entry 0 of the next snapshot.
            QVERIFY(Log::instance().takeUnshown(shown));
            const qint64 recorded = shown.entries[0].msecsSinceEpoch;
            QVERIFY2(
                recorded >= before && recorded <= after,
                qPrintable(
                    QStringLiteral("%1 not in [%2, %3]").arg(recorded).arg(before).arg(after)));
            // Uneven pauses shift the calls through the millisecond, so they don't keep hitting
            // the same part of it.
            std::this_thread::sleep_for(std::chrono::microseconds(i % 2 ? 1000 : 137));
        }
    }

    // While another thread records, every take is the run of events that follows the one
    // before, or the newest entries when more than the log holds came meanwhile; the counts lose
    // nothing.
    void takesFollowOnWhileAnotherThreadRecords()
    {
        constexpr int events = 200000;
        Log log;
        std::thread driver([&log] { recordNumbered(log, 0, events); });
        Log::Snapshot shown;
        qint64 next = 0;
        // Failures are gathered in a flag because QVERIFY returns from the function, and
        // destroying a std::thread that is still joinable ends the program.
        bool followOn = true;
        while (next < events) {
            if (!log.takeUnshown(shown))
                continue;
            const qint64 first = shown.entries[0].msecsSinceEpoch;
            const qint64 newest = qint64(shown.eventCount) - 1;
            // A gap is accepted only in a full snapshot. With next at 100, a shorter one must
            // start at 100. Its last entry must also match its own event count, which ties the two
            // to the same moment.
            followOn = followOn && (first == next || shown.count == Log::capacity)
                       && shown.entries[shown.count - 1].msecsSinceEpoch == newest;
            for (int i = 1; i < shown.count; ++i)
                followOn =
                    followOn
                    && shown.entries[i].msecsSinceEpoch == shown.entries[i - 1].msecsSinceEpoch + 1;
            next = newest + 1;
        }
        driver.join();
        QVERIFY(followOn);
        QCOMPARE(log.eventCount(), quint64(events));
    }
};

QTEST_GUILESS_MAIN(tst_irqLog)
#include "tst_irqLog.moc"
