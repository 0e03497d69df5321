// ctest-labels: threads
#include <QDateTime>
#include <QTest>
#include <thread>

#include "hx4400fp_irqLog.h"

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
        const int kept = std::min(recorded, Log::capacity);
        QCOMPARE(shown.count, kept);
        for (int i = 0; i < kept; ++i) {
            const qint64 number = recorded - kept + i;
            QCOMPARE(shown.entries[i].msecsSinceEpoch, number);
            QCOMPARE(shown.entries[i].group, qint16(number % 16));
            QCOMPARE(shown.entries[i].line, qint16(number % 7));
        }
        QCOMPARE(log.eventCount(), quint32(recorded));
    }

    void takesOnlyWhatIsNew()
    {
        Log log;
        Log::Snapshot shown;
        QVERIFY(!log.takeUnshown(shown));
        recordNumbered(log, 0, 2);
        QVERIFY(log.takeUnshown(shown));
        QVERIFY(!log.takeUnshown(shown));
        recordNumbered(log, 2, 3);
        QVERIFY(log.takeUnshown(shown));
        QCOMPARE(shown.count, 3);
    }

    void clearForgetsEntriesAndCounts()
    {
        Log log;
        Log::Snapshot shown;
        recordNumbered(log, 0, Log::capacity + 3);
        QVERIFY(log.takeUnshown(shown));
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
                QCOMPARE(int(context - first), group * Log::contextLines + line);
            }
    }

    void logCallbackRecordsTheContextAndTheTime()
    {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        Log::logCallback(nullptr, const_cast<hx_irqContext *>(Log::context(4, 3)));
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        Log::Snapshot shown;
        QVERIFY(Log::instance().takeUnshown(shown));
        QCOMPARE(shown.count, 1);
        QCOMPARE(int(shown.entries[0].group), 4);
        QCOMPARE(int(shown.entries[0].line), 3);
        QVERIFY(shown.entries[0].msecsSinceEpoch >= before);
        QVERIFY(shown.entries[0].msecsSinceEpoch <= after);
    }

    // Every copy taken while another thread records is a run of consecutive events; none is lost.
    void copiesStayConsistentWhileAnotherThreadRecords()
    {
        constexpr int events = 20000;
        Log log;
        std::thread driver([&log] { recordNumbered(log, 0, events); });
        Log::Snapshot shown;
        bool consecutive = true;
        while (log.eventCount() < quint32(events)) {
            if (!log.takeUnshown(shown))
                continue;
            for (int i = 1; i < shown.count; ++i)
                consecutive = consecutive
                              && shown.entries[i].msecsSinceEpoch
                                     == shown.entries[i - 1].msecsSinceEpoch + 1;
        }
        driver.join();
        QVERIFY(consecutive);
        log.takeUnshown(shown);
        QCOMPARE(shown.count, Log::capacity);
        QCOMPARE(shown.entries[shown.count - 1].msecsSinceEpoch, qint64(events - 1));
    }
};

QTEST_GUILESS_MAIN(tst_irqLog)
#include "tst_irqLog.moc"
