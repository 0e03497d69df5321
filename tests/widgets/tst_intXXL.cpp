/*
 * Checks 80-bit wrapping integer arithmetic row by row, covering construction, narrowing,
 * operators and comparison. For a test with a matching _data slot, Qt Test fills the table first
 * and then runs the test once per row, with QFETCH picking columns by name and type. Expected
 * values come mostly from words(), which itself relies on fromUnsigned, the left shift and bitwise
 * or, so a fault in one of those can show up in unrelated tests. The file-level constants mark the
 * edges of the signed 64-bit, unsigned 64-bit and signed 80-bit ranges.
 */
#include <QTest>

#include <limits>

#include "framework/widgets/intXXL.h"
#include "tests/support/intXXLPrinting.h"

namespace {
// Builds a value from its five words, most significant first.
intXXL words(quint16 w4, quint16 w3, quint16 w2, quint16 w1, quint16 w0)
{
    // Each word is widened before shifting because a quint16 promotes to int, where a shift by 32
    // or 48 would be undefined.
    const quint64 low = quint64(w3) << 48 | quint64(w2) << 32 | quint64(w1) << 16 | w0;
    // The low part must enter through fromUnsigned: with its top bit set, a signed conversion
    // would fill the fifth word with ones, and words(0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF) would
    // become -1.
    return (intXXL::fromUnsigned(w4) << 64) | intXXL::fromUnsigned(low);
}

// The bounds are 2^79 - 1 and -2^79, since the top bit of the most significant word is the sign.
const intXXL max80 = words(0x7FFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
const intXXL min80 = words(0x8000, 0, 0, 0, 0);
const intXXL two64 = words(1, 0, 0, 0, 0);
const intXXL maxU64 = intXXL::fromUnsigned(0xFFFFFFFFFFFFFFFFull);
const intXXL max64(std::numeric_limits<qint64>::max());
const intXXL min64(std::numeric_limits<qint64>::min());
} // namespace

class tst_intXXL : public QObject
{
    Q_OBJECT

private slots:
    void construction_data()
    {
        QTest::addColumn<intXXL>("value");
        QTest::addColumn<intXXL>("expected");
        QTest::newRow("0") << intXXL(0) << words(0, 0, 0, 0, 0);
        QTest::newRow("-1 sign-extends")
            << intXXL(-1) << words(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
        QTest::newRow("min 64") << min64 << words(0xFFFF, 0x8000, 0, 0, 0);
        QTest::newRow("max 64") << max64 << words(0, 0x7FFF, 0xFFFF, 0xFFFF, 0xFFFF);
        QTest::newRow("unsigned max 64 zero-extends")
            << maxU64 << words(0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
        QTest::newRow("unsigned 2^63")
            << intXXL::fromUnsigned(0x8000000000000000ull) << words(0, 0x8000, 0, 0, 0);
    }
    void construction()
    {
        QFETCH(intXXL, value);
        QFETCH(intXXL, expected);
        // Comparing word by word keeps this test independent of the equality operator. QCOMPARE
        // leaves the function at the first word that differs.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(value.word(i), expected.word(i));
    }

    void lowBits_data()
    {
        QTest::addColumn<intXXL>("value");
        QTest::addColumn<qint64>("low");
        QTest::newRow("-1") << intXXL(-1) << qint64(-1);
        // Narrowing keeps the low 64 bits and reads them as signed, so 2^64 - 1 becomes -1 and
        // anything held in the fifth word is dropped.
        QTest::newRow("unsigned max 64") << maxU64 << qint64(-1);
        QTest::newRow("2^64 + 5") << two64 + intXXL(5) << qint64(5);
        QTest::newRow("min 80") << min80 << qint64(0);
        QTest::newRow("max 80") << max80 << qint64(-1);
        QTest::newRow("min 64") << min64 << std::numeric_limits<qint64>::min();
    }
    void lowBits()
    {
        QFETCH(intXXL, value);
        QFETCH(qint64, low);
        QCOMPARE(static_cast<qint64>(value), low);
    }

    void addSubtract_data()
    {
        QTest::addColumn<intXXL>("a");
        QTest::addColumn<intXXL>("b");
        QTest::addColumn<intXXL>("sum");
        QTest::addColumn<intXXL>("difference");
        QTest::newRow("-1 and 1") << intXXL(-1) << intXXL(1) << intXXL(0) << intXXL(-2);
        QTest::newRow("carry out of 64 bits")
            << max64 << intXXL(1) << words(0, 0x8000, 0, 0, 0) << intXXL(max64 - intXXL(1));
        QTest::newRow("carry into word 4")
            << maxU64 << intXXL(1) << two64 << words(0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFE);
        QTest::newRow("borrow below min 64")
            << min64 << intXXL(-1) << words(0xFFFF, 0x7FFF, 0xFFFF, 0xFFFF, 0xFFFF)
            << words(0xFFFF, 0x8000, 0, 0, 1);
        QTest::newRow("wraps at 80 bits")
            << max80 << intXXL(1) << min80 << words(0x7FFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFE);
        // The true sum is -2^80, which is 0 modulo 2^80. The check that sum - b gives a then needs
        // 0 - min80 to wrap back to min80.
        QTest::newRow("wraps below 80 bits") << min80 << min80 << intXXL(0) << intXXL(0);
        QTest::newRow("unsigned max plus itself")
            << maxU64 << maxU64 << words(1, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFE) << intXXL(0);
    }
    void addSubtract()
    {
        QFETCH(intXXL, a);
        QFETCH(intXXL, b);
        QFETCH(intXXL, sum);
        QFETCH(intXXL, difference);
        QCOMPARE(a + b, sum);
        QCOMPARE(a - b, difference);
        // Undoing the addition must restore a even when the sum wrapped, because both operations
        // work modulo 2^80.
        QCOMPARE(sum - b, a);
    }

    void bitwise()
    {
        QCOMPARE(~intXXL(0), intXXL(-1));
        // The complement must reach the fifth word too, although that word is zero in the operand.
        QCOMPARE(~maxU64, words(0xFFFF, 0, 0, 0, 0));
        QCOMPARE(~max80, min80);
        QCOMPARE(intXXL(-1) & maxU64, maxU64);
        QCOMPARE(words(0x1234, 0, 0xFF00, 0, 0x00F0) & words(0xFF00, 0xFFFF, 0x0FF0, 0, 0x0F0F),
                 words(0x1200, 0, 0x0F00, 0, 0x0000));
        QCOMPARE(words(0x1200, 0, 0, 0, 0x0F0F) | words(0x0034, 0, 1, 0, 0xF000),
                 words(0x1234, 0, 1, 0, 0xFF0F));
    }

    void shift_data()
    {
        QTest::addColumn<intXXL>("value");
        QTest::addColumn<int>("count");
        QTest::addColumn<intXXL>("expected");
        QTest::newRow("by 0") << intXXL(-5) << 0 << intXXL(-5);
        QTest::newRow("into the sign") << intXXL(1) << 79 << min80;
        // 3 has bits 0 and 1 set; bit 0 lands on the sign bit and bit 1 would land on bit 80, so
        // it is lost.
        QTest::newRow("out of 80 bits") << intXXL(3) << 79 << min80;
        // A count equal to the width must give 0, unlike built-in integers, where such a shift is
        // undefined.
        QTest::newRow("by the whole width") << intXXL(-1) << 80 << intXXL(0);
        QTest::newRow("-1 by 64") << intXXL(-1) << 64 << words(0xFFFF, 0, 0, 0, 0);
        // 60 is three whole words plus 12 bits. 0x1234 shifted by 12 is 0x1234000, which splits
        // into 0x0123 for the top word and 0x4000 for the one below.
        QTest::newRow("across words") << intXXL(0x1234) << 60 << words(0x0123, 0x4000, 0, 0, 0);
    }
    void shift()
    {
        QFETCH(intXXL, value);
        QFETCH(int, count);
        QFETCH(intXXL, expected);
        QCOMPARE(value << count, expected);
    }

    void compare_data()
    {
        QTest::addColumn<intXXL>("a");
        QTest::addColumn<intXXL>("b");
        // The sign of order encodes the expected result: negative for a < b, zero for equal,
        // positive for a > b.
        QTest::addColumn<int>("order");
        QTest::newRow("-1 < 0") << intXXL(-1) << intXXL(0) << -1;
        QTest::newRow("min 64 < max 64") << min64 << max64 << -1;
        QTest::newRow("unsigned max 64 > -1") << maxU64 << intXXL(-1) << 1;
        // The top word decides first: 1 beats 0 even though every lower word of the right operand
        // is larger.
        QTest::newRow("2^64 > unsigned max 64") << two64 << maxU64 << 1;
        QTest::newRow("min 80 < max 80") << min80 << max80 << -1;
        QTest::newRow("min 80 < min 64") << min80 << min64 << -1;
        QTest::newRow("same low 64 bits, other word 4") << two64 << intXXL(0) << 1;
        QTest::newRow("equal") << words(0x8001, 2, 3, 4, 5) << words(0x8001, 2, 3, 4, 5) << 0;
        QTest::newRow("negative words compared unsigned")
            << words(0xFFFF, 0, 0, 0, 1) << words(0xFFFF, 0, 0, 0, 0) << 1;
    }
    void compare()
    {
        QFETCH(intXXL, a);
        QFETCH(intXXL, b);
        QFETCH(int, order);
        QCOMPARE(a == b, order == 0);
        QCOMPARE(a != b, order != 0);
        QCOMPARE(a < b, order < 0);
        QCOMPARE(a > b, order > 0);
        // Swapping the operands must mirror the result; for equal values both directions have to
        // be false.
        QCOMPARE((b < a), order > 0);
    }

    void divide_data()
    {
        QTest::addColumn<intXXL>("value");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<intXXL>("quotient");
        QTest::newRow("unsigned max 64 by 16") << maxU64 << 16 << intXXL(0x0FFFFFFFFFFFFFFFll);
        QTest::newRow("2^64 by 2") << two64 << 2 << intXXL::fromUnsigned(0x8000000000000000ull);
        // Negating min64 gives 2^63, which fits here but not in a qint64.
        QTest::newRow("magnitude of min 64 by 10") << -min64 << 10 << intXXL(922337203685477580ll);
        // Quotients round toward zero as for built-in integers, so -3.5 becomes -3, not -4.
        QTest::newRow("-7 by 2 truncates") << intXXL(-7) << 2 << intXXL(-3);
        QTest::newRow("7 by -2 truncates") << intXXL(7) << -2 << intXXL(-3);
        QTest::newRow("-1 by 8") << intXXL(-1) << 8 << intXXL(0);
        QTest::newRow("min 80 by 2") << min80 << 2 << words(0xC000, 0, 0, 0, 0);
        // The quotient is 2^48 + 2^17: multiplied by 2^31 - 1 it gives 2^79 - 2^17, leaving a
        // remainder of 2^17 - 1, below the divisor.
        QTest::newRow("max 80 by the largest int")
            << max80 << std::numeric_limits<int>::max() << words(0, 1, 0, 2, 0);
        // Neither operand's magnitude fits its own signed type, yet 2^79 / 2^31 must come out as a
        // positive 2^48.
        QTest::newRow("min 80 by the smallest int")
            << min80 << std::numeric_limits<int>::min() << words(0, 1, 0, 0, 0);
        QTest::newRow("remainders carried through every word")
            << min80 + intXXL(12345) << -1000003 << intXXL(604461096424025315ll);
    }
    void divide()
    {
        QFETCH(intXXL, value);
        QFETCH(int, divisor);
        QFETCH(intXXL, quotient);
        QCOMPARE(value / divisor, quotient);
    }
};

// The tests need no application object or event loop. The moc output is included below because the
// Q_OBJECT class is defined in this source file rather than in a header.
QTEST_APPLESS_MAIN(tst_intXXL)
#include "tst_intXXL.moc"
