// The ring of finished calls: numbering, the bound, the oldest dropped and counted.
#include <QTest>
#include <vector>

#include "framework/trace/hx4400fp_callRing.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/trace/tracedVisa.h"
#include "tests/support/recordedCalls.h"

namespace {
// Each record carries its loop index as argument 0. In a fresh ring the first call gets sequence
// 1, so argument 0 stays one below the sequence and shows whether a copied call still belongs to
// its number.
void recordCalls(hx4400fp_callRing &ring, int count)
{
    for (int i = 0; i < count; ++i) {
        callRecord_t call{};
        call.entry = tracedEntry::viClose;
        call.setArguments(i);
        ring.record(call);
    }
}

std::vector<quint64> sequences(const std::vector<callRecord_t> &calls)
{
    std::vector<quint64> numbers;
    for (const callRecord_t &call : calls)
        numbers.push_back(call.sequence);
    return numbers;
}

// Both ends are included. With last below first, as in numbered(1, 0), the loop does not run and
// the list is empty.
std::vector<quint64> numbered(quint64 first, quint64 last)
{
    std::vector<quint64> numbers;
    for (quint64 n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}
} // namespace

class tst_callRing : public QObject
{
    Q_OBJECT

private slots:
    void copiesWhatItKeeps_data()
    {
        QTest::addColumn<int>("recorded");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("limit");
        QTest::addColumn<quint64>("first");
        QTest::addColumn<quint64>("last");
        QTest::newRow("not yet full") << 7 << 0 << 100 << quint64(1) << quint64(7);
        QTest::newRow("exactly full") << 10 << 0 << 100 << quint64(1) << quint64(10);
        QTest::newRow("past full: the oldest are gone")
            << 25 << 0 << 100 << quint64(16) << quint64(25);
        QTest::newRow("after a kept call") << 25 << 20 << 100 << quint64(21) << quint64(25);
        // Call 3 has already gone from the ring of ten, so the copy starts at the oldest call
        // still held, 25 - 10 + 1 = 16.
        QTest::newRow("after a dropped call") << 25 << 3 << 100 << quint64(16) << quint64(25);
        // The limit cuts off the newest end: of 16 to 25 the first three are copied, so a caller
        // can go on after 18.
        QTest::newRow("at most the limit") << 25 << 0 << 3 << quint64(16) << quint64(18);
        QTest::newRow("wrapped more than once") << 37 << 30 << 100 << quint64(31) << quint64(37);
        // The pair 1 and 0 stands for an empty range: the expected count is 0 + 1 - 1 = 0.
        QTest::newRow("nothing newer") << 25 << 25 << 100 << quint64(1) << quint64(0);
    }

    void copiesWhatItKeeps()
    {
        QFETCH(int, recorded);
        QFETCH(int, after);
        QFETCH(int, limit);
        QFETCH(quint64, first);
        QFETCH(quint64, last);
        hx4400fp_callRing ring(10);
        recordCalls(ring, recorded);
        std::vector<callRecord_t> calls;
        QCOMPARE(ring.copyAfter(quint64(after), calls, limit), qsizetype(last + 1 - first));
        QCOMPARE(sequences(calls), numbered(first, last));
        for (const callRecord_t &call : calls)
            QCOMPARE(call.arguments[0], call.sequence - 1);
        QCOMPARE(ring.recorded(), quint64(recorded));
        QCOMPARE(ring.dropped(), quint64(std::max(0, recorded - 10)));
    }

    // The process-wide ring holds the newest 100 000 calls and counts the ones it let go.
    void processWideRingDropsTheOldest()
    {
        const hx4400fp_callRing &ring = hx4400fp_callTrace::instance().ring();
        QCOMPARE(ring.capacity(), qsizetype(100000));
        // The ring is shared by the whole process, so calls traced earlier shift the numbers and
        // the expectations start from this one. With before = 0, 100005 calls less 100000 places
        // leave 5 dropped, and call 6 is the oldest kept.
        const quint64 before = lastSequence();
        for (int i = 0; i < 100005; ++i)
            traced::viClose(VI_NULL);
        QCOMPARE(ring.recorded(), before + 100005);
        QCOMPARE(ring.dropped(), before + 5);
        const std::vector<callRecord_t> kept = callsAfter(0);
        QCOMPARE(kept.size(), std::size_t(100000));
        QCOMPARE(kept.front().sequence, before + 6);
        QCOMPARE(kept.back().sequence, before + 100005);
        QCOMPARE(kept.back().status, VI_WARN_NULL_OBJECT);
    }
};

QTEST_MAIN(tst_callRing)
#include "tst_callRing.moc"
