// ctest-labels: threads
#include <QTest>
#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

#include "platform/hx4400_64.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/carrierUnderTest.h"

namespace {

const QString carrierName = QStringLiteral("generic live");
constexpr ViUInt16 card = 3;
constexpr ViUInt32 port = 0x6000;
constexpr int capacityWords = 1 << 20;

// A width and layout of the FIFO entries.
struct Access
{
    int words;
    ViInt32 layout;
};

bool isHeight(Access access)
{
    return access.words > 1 && access.layout == hx_LAYOUT_HEIGHT;
}

ViUInt64 widthMask(Access access)
{
    return access.words == 4 ? ~0ull : (1ull << (16 * access.words)) - 1;
}

// Moves elements (held as 64-bit values) through the entry of their width: written from them,
// or read into them. Elements a read does not reach keep their values.
template <typename T>
ViStatus transferAs(const hx_carrierRecord *record, bool write, ViInt32 layout,
                    std::vector<ViUInt64> &elements)
{
    const hx_functionCardBlock &cards = *record->functionCard;
    hx_instrHandle *handle = record->handle;
    std::vector<T> buffer(elements.size());
    std::copy(elements.begin(), elements.end(), buffer.begin());
    const auto count = ViUInt32(buffer.size());
    ViStatus status;
    if constexpr (sizeof(T) == 2)
        status = write ? cards.writeFifo16(handle, card, port, count, buffer.data())
                       : cards.readFifo16(handle, card, port, count, buffer.data());
    else if constexpr (sizeof(T) == 4)
        status = write ? cards.writeFifo32(handle, layout, card, port, count, buffer.data())
                       : cards.readFifo32(handle, layout, card, port, count, buffer.data());
    else
        status = write ? cards.writeFifo64(handle, layout, card, port, count, buffer.data())
                       : cards.readFifo64(handle, layout, card, port, count, buffer.data());
    std::copy(buffer.begin(), buffer.end(), elements.begin());
    return status;
}

ViStatus transfer(const hx_carrierRecord *record, bool write, Access access,
                  std::vector<ViUInt64> &elements)
{
    switch (access.words) {
    case 1: return transferAs<ViUInt16>(record, write, access.layout, elements);
    case 2: return transferAs<ViUInt32>(record, write, access.layout, elements);
    default: return transferAs<ViUInt64>(record, write, access.layout, elements);
    }
}

ViStatus writeElements(const hx_carrierRecord *record, Access access,
                       std::vector<ViUInt64> elements)
{
    return transfer(record, true, access, elements);
}

int level(int plane = 0)
{
    return hxsim::fifoLevel("VXI0::1::INSTR", card, port, plane);
}

// Distinct, irregular values: every bit of every word takes part.
ViUInt64 pattern(ViUInt64 n)
{
    ViUInt64 z = (n + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    return z ^ (z >> 31);
}

} // namespace

class tst_simulatorFifo : public QObject
{
    Q_OBJECT

private slots:
    void init() { hxsim::loadDefaultBench(); }

    void manyPartialTransfersKeepTheOrder_data();
    void manyPartialTransfersKeepTheOrder();
    void widthsAndLayoutsShareTheQueues();
    void fullAtExactlyTheCapacity();
    void sessionsOnOtherThreadsShareAQueue();
};

void tst_simulatorFifo::manyPartialTransfersKeepTheOrder_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("staggered");
    QTest::newRow("16") << 1 << int(hx_LAYOUT_WIDTH) << false;
    QTest::newRow("32 width") << 2 << int(hx_LAYOUT_WIDTH) << false;
    QTest::newRow("32 height") << 2 << int(hx_LAYOUT_HEIGHT) << false;
    QTest::newRow("64 width") << 4 << int(hx_LAYOUT_WIDTH) << false;
    QTest::newRow("64 height") << 4 << int(hx_LAYOUT_HEIGHT) << false;
    QTest::newRow("32 height, planes staggered") << 2 << int(hx_LAYOUT_HEIGHT) << true;
    QTest::newRow("64 height, planes staggered") << 4 << int(hx_LAYOUT_HEIGHT) << true;
}

namespace {

// Words through plane 0 alone, then elements through planes 0 and 1, leave every queue empty but
// the planes' storage of other sizes and their words starting at other places: a height element
// then wraps round on each plane at another point.
void staggerPlanes(const hx_carrierRecord *record)
{
    for (const auto &[access, count] : {std::pair{Access{1, hx_LAYOUT_WIDTH}, 1000},
                                        std::pair{Access{2, hx_LAYOUT_HEIGHT}, 700}}) {
        std::vector<ViUInt64> elements(size_t(count), 1);
        QCOMPARE(writeElements(record, access, elements), VI_SUCCESS);
        QCOMPARE(transfer(record, false, access, elements), VI_SUCCESS);
    }
    QCOMPARE(level(0) + level(1), 0);
}

} // namespace

// Writes and reads of uneven sizes, the queue slowly filling: its words wrap round its storage
// many times and it grows while they are wrapped.
void tst_simulatorFifo::manyPartialTransfersKeepTheOrder()
{
    QFETCH(int, words);
    QFETCH(int, layout);
    QFETCH(bool, staggered);
    const Access access{words, layout};
    carrierUnderTest carrier(carrierName);
    QVERIFY(carrier.record);
    if (staggered) {
        staggerPlanes(carrier.record);
        if (QTest::currentTestFailed())
            return;
    }
    std::deque<ViUInt64> queued;
    ViUInt64 written = 0;
    for (int step = 0; step < 300; ++step) {
        std::vector<ViUInt64> block(1 + (step * 7919) % 2000);
        for (ViUInt64 &element : block)
            element = pattern(written++) & widthMask(access);
        QCOMPARE(writeElements(carrier.record, access, block), VI_SUCCESS);
        queued.insert(queued.end(), block.begin(), block.end());

        std::vector<ViUInt64> read(std::min<size_t>(queued.size(), 1 + (step * 104729) % 1950));
        QCOMPARE(transfer(carrier.record, false, access, read), VI_SUCCESS);
        QVERIFY(std::equal(read.begin(), read.end(), queued.begin()));
        queued.erase(queued.begin(), queued.begin() + ptrdiff_t(read.size()));
        QCOMPARE(level(), int(queued.size()) * (isHeight(access) ? 1 : words));
    }
    if (isHeight(access))
        QCOMPARE(level(words - 1), int(queued.size()));
    else
        QCOMPARE(level(1), 0);
    std::vector<ViUInt64> rest(queued.size());
    QCOMPARE(transfer(carrier.record, false, access, rest), VI_SUCCESS);
    QVERIFY(std::equal(rest.begin(), rest.end(), queued.begin()));
    QCOMPARE(level(), 0);
}

// Width layout puts every word on plane 0, height layout word k on plane k; a read takes what
// the planes it needs hold as whole elements.
void tst_simulatorFifo::widthsAndLayoutsShareTheQueues()
{
    carrierUnderTest carrier(carrierName);
    QVERIFY(carrier.record);
    const Access single{1, hx_LAYOUT_WIDTH}, doubleWidth{2, hx_LAYOUT_WIDTH},
        doubleHeight{2, hx_LAYOUT_HEIGHT}, quadroHeight{4, hx_LAYOUT_HEIGHT};
    QCOMPARE(writeElements(carrier.record, {4, hx_LAYOUT_WIDTH}, {0x4444333322221111ull}),
             VI_SUCCESS);
    std::vector<ViUInt64> read(1);
    QCOMPARE(transfer(carrier.record, false, single, read), VI_SUCCESS);
    QCOMPARE(read[0], 0x1111ull);
    QCOMPARE(transfer(carrier.record, false, doubleWidth, read), VI_SUCCESS);
    QCOMPARE(read[0], 0x33332222ull);
    QCOMPARE(writeElements(carrier.record, doubleHeight, {0xBBBBAAAAull}), VI_SUCCESS);
    QCOMPARE(level(0), 2);
    QCOMPARE(level(1), 1);

    // Plane 1 holds one word, so one whole height element is there: 0x4444 below 0xBBBB.
    read = {0x5555, 0x5555};
    QCOMPARE(transfer(carrier.record, false, doubleHeight, read), hx_WARN_FIFO_UNDERFLOW);
    QCOMPARE(read, (std::vector<ViUInt64>{0xBBBB4444ull, 0x5555}));
    read = {0x5555};
    QCOMPARE(transfer(carrier.record, false, quadroHeight, read), hx_WARN_FIFO_UNDERFLOW);
    QCOMPARE(read[0], 0x5555ull);
    QCOMPARE(level(0), 1);
    QCOMPARE(transfer(carrier.record, false, single, read), VI_SUCCESS);
    QCOMPARE(read[0], 0xAAAAull);
    QCOMPARE(level(0) + level(1) + level(2) + level(3), 0);
}

void tst_simulatorFifo::fullAtExactlyTheCapacity()
{
    carrierUnderTest carrier(carrierName);
    QVERIFY(carrier.record);
    const Access single{1, hx_LAYOUT_WIDTH};
    std::vector<ViUInt64> block(65536);
    for (int filled = 0; filled < capacityWords; filled += int(block.size())) {
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = ViUInt16(filled + i);
        QCOMPARE(writeElements(carrier.record, single, block), VI_SUCCESS);
    }
    QCOMPARE(level(), capacityWords);
    QCOMPARE(writeElements(carrier.record, single, {7}), hx_WARN_FIFO_OVERFLOW);
    // A height write needs room on every plane it uses; plane 1 alone has it.
    QCOMPARE(writeElements(carrier.record, {2, hx_LAYOUT_HEIGHT}, {0x10001}),
             hx_WARN_FIFO_OVERFLOW);
    QCOMPARE(level(1), 0);
    QCOMPARE(level(), capacityWords);

    std::vector<ViUInt64> head(3);
    QCOMPARE(transfer(carrier.record, false, single, head), VI_SUCCESS);
    QCOMPARE(head, (std::vector<ViUInt64>{0, 1, 2}));
    // Room for three words takes no 64-bit element and one of two 32-bit ones.
    QCOMPARE(writeElements(carrier.record, {4, hx_LAYOUT_WIDTH}, {1}), hx_WARN_FIFO_OVERFLOW);
    QCOMPARE(writeElements(carrier.record, {2, hx_LAYOUT_WIDTH}, {0xCAFEBABEull, 0x12345678ull}),
             hx_WARN_FIFO_OVERFLOW);
    QCOMPARE(level(), capacityWords - 1);

    std::vector<ViUInt64> expected(size_t(capacityWords - 3));
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = ViUInt16(i + 3);
    expected.insert(expected.end(), {0xBABE, 0xCAFE});
    std::vector<ViUInt64> all(expected.size());
    QCOMPARE(transfer(carrier.record, false, single, all), VI_SUCCESS);
    QVERIFY(all == expected);
}

// Writers on sessions of their own fill one queue while a reader drains it word by word: every
// block arrives whole and in each writer's order.
void tst_simulatorFifo::sessionsOnOtherThreadsShareAQueue()
{
    constexpr int writers = 3, blocks = 100, blockWords = 50;
    constexpr int total = writers * blocks * blockWords;
    const auto writer = [](int id) {
        carrierUnderTest carrier(carrierName);
        for (int b = 0; b < blocks && carrier.record; ++b) {
            std::vector<ViUInt64> block(blockWords);
            for (int j = 0; j < blockWords; ++j)
                block[size_t(j)] = ViUInt64(id << 14 | (b * blockWords + j));
            writeElements(carrier.record, {1, hx_LAYOUT_WIDTH}, block);
        }
    };
    std::vector<ViUInt64> arrived;
    const auto reader = [&arrived] {
        carrierUnderTest carrier(carrierName);
        std::vector<ViUInt64> word(1);
        while (carrier.record && arrived.size() < size_t(total)) {
            if (transfer(carrier.record, false, {1, hx_LAYOUT_WIDTH}, word) == VI_SUCCESS)
                arrived.push_back(word[0]);
            else
                std::this_thread::yield();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.emplace_back(reader);
        for (int id = 0; id < writers; ++id)
            threads.emplace_back(writer, id);
    }
    QCOMPARE(int(arrived.size()), total);
    std::vector<int> next(writers, 0);
    for (size_t at = 0; at < arrived.size(); ++at) {
        const int id = int(arrived[at] >> 14);
        QVERIFY(id < writers);
        if (at % blockWords != 0)
            QCOMPARE(id, int(arrived[at - 1] >> 14));
        QCOMPARE(int(arrived[at] & 0x3FFF), next[size_t(id)]++);
    }
    QCOMPARE(level(), 0);
}

QTEST_GUILESS_MAIN(tst_simulatorFifo)
#include "tst_simulatorFifo.moc"
