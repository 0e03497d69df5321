/*
 * Compares blocks of FIFO elements and checks which elements are reported as different. The first
 * test builds a written block and a read copy at 16, 32 and 64 bits, flips bits in the copy and
 * calls fifoComparison::of on the raw bytes. The second goes through a fifoBuffer, where
 * rememberWrittenBlock must come before the edits that compareWithWrittenBlock is to find.
 */
#include <QTest>
#include <vector>

#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoComparison.h"
#include "framework/carrier/workbench/fifoElementBytes.h"

namespace {

constexpr int elements = 1000;

// Two blocks of the same elements, for a comparison to find where the second one was changed.
struct blockPair
{
    int width;
    // Sized for the widest element, 8 bytes; at 16 bits the first 2000 bytes hold the elements and
    // the rest stay zero.
    std::vector<unsigned char> written = std::vector<unsigned char>(elements * 8);
    std::vector<unsigned char> read;

    explicit blockPair(int bits) : width(bits)
    {
        // The factor 0x10001 steps the low and the next 16 bits together, and the -7 makes the
        // first values negative: element 0 is -7.
        for (int i = 0; i < elements; ++i)
            storeElement(written.data() + i * (width / 8), width, qint64(i) * 0x10001 - 7);
        read = written;
    }
    // Flips the top bit of element i in the read block.
    void change(int i) { read[size_t((i + 1) * (width / 8) - 1)] ^= 0x80; }
    qint64 writtenElement(int i) const
    {
        return loadElement(written.data() + i * (width / 8), width);
    }
    qint64 readElement(int i) const { return loadElement(read.data() + i * (width / 8), width); }
};

} // namespace

class tst_fifoComparison : public QObject
{
    Q_OBJECT

private slots:
    void findsEveryChangedElement_data();
    void findsEveryChangedElement();
    void comparesWithTheLastWrittenBlock();
};

void tst_fifoComparison::findsEveryChangedElement_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("changed");
    const QList<int> edges{0, 255, 256, 511, 512, 998, 999};
    // Twelve indices, so the row does what its name says while firstKept is below 12. They ascend,
    // as the check of the kept mismatches needs.
    const QList<int> many{1, 2, 3, 300, 301, 302, 600, 601, 602, 900, 901, 902};
    for (const int width : {16, 32, 64}) {
        QTest::addRow("%d bits, none", width) << width << QList<int>();
        QTest::addRow("%d bits, first and last elements and neighbours", width) << width << edges;
        QTest::addRow("%d bits, more than are kept", width) << width << many;
    }
}

void tst_fifoComparison::findsEveryChangedElement()
{
    QFETCH(int, width);
    QFETCH(QList<int>, changed);
    blockPair blocks(width);
    // The indices are distinct, since flipping the same bit twice would restore it. At 32 bits
    // change(3) flips a bit in byte (3 + 1) * 4 - 1 = 15.
    for (const int i : changed)
        blocks.change(i);
    const fifoComparison result =
        fifoComparison::of(blocks.written.data(), blocks.read.data(), elements, width);
    QCOMPARE(result.compared, elements);
    QCOMPARE(result.mismatchCount, int(changed.size()));
    for (int i = 0; i < elements; ++i)
        QCOMPARE(result.differs(i), changed.contains(i));
    const int kept = std::min(int(changed.size()), fifoComparison::firstKept);
    QCOMPARE(int(result.first.size()), kept);
    for (int k = 0; k < kept; ++k) {
        const int index = changed[k];
        QCOMPARE(result.first[k].index, index);
        QCOMPARE(result.first[k].expected, blocks.writtenElement(index));
        QCOMPARE(result.first[k].read, blocks.readElement(index));
    }
}

// A shorter block written after a longer one is all a later compare sees of either.
void tst_fifoComparison::comparesWithTheLastWrittenBlock()
{
    std::vector<unsigned char> bytes(elements * 8);
    fifoBuffer buffer(bytes.data(), elements);
    buffer.setWidth(32);
    for (int i = 0; i < 100; ++i)
        buffer.setElement(i, i);
    buffer.rememberWrittenBlock(100);
    // Element 3 changes before the second block is remembered, so -1 is its written value and it
    // must not differ.
    buffer.setElement(3, -1);
    buffer.rememberWrittenBlock(10);
    buffer.setElement(5, 55);
    buffer.setElement(50, 55);
    // Asks for 100 elements, but the last block had 10: element 5 is found and element 50 lies
    // outside.
    buffer.compareWithWrittenBlock(100);
    const fifoComparison &result = buffer.comparison();
    QCOMPARE(result.compared, 10);
    QCOMPARE(result.mismatchCount, 1);
    QCOMPARE(result.first[0].index, 5);
    QCOMPARE(result.first[0].expected, qint64(5));
    QVERIFY(!result.differs(3));
}

QTEST_GUILESS_MAIN(tst_fifoComparison)
#include "tst_fifoComparison.moc"
