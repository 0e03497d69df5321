#include <QComboBox>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "framework/carrier/hx4400fp_fcAccess.h"
#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoBufferFile.h"
#include "framework/carrier/workbench/fifoBufferModel.h"
#include "framework/carrier/workbench/fifoElementBytes.h"
#include "framework/carrier/workbench/fifoPlot.h"
#include "framework/carrier/workbench/fifoWorkbench.h"
#include "framework/widgets/hx4400fp_digitCtrl.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/carrierUnderTest.h"
#include "tests/support/modalAnswer.h"
#include "tests/support/widgetInput.h"

Q_DECLARE_METATYPE(fifoPattern)

namespace {

constexpr int elements = hx4400fp_fcAccess::fifoElements;
constexpr int card = 1;
constexpr ViUInt32 port = 0x1000;

// A buffer of its own, as a tab's, at a chosen width.
struct ownBuffer
{
    std::vector<unsigned char> bytes = std::vector<unsigned char>(elements * 8);
    fifoBuffer buffer{bytes.data(), elements};

    explicit ownBuffer(int width) { buffer.setWidth(width); }
};

std::unique_ptr<hx4400fp_fcAccess> tabOn(const carrierUnderTest &carrier)
{
    return std::make_unique<hx4400fp_fcAccess>(
        nullptr, carrierSession{carrier.vi, carrier.record, carrier.demo != 0}, card, 0x0B01);
}

fifoWorkbench *openedWorkbench(hx4400fp_fcAccess *tab)
{
    tab->findChild<QPushButton *>(QStringLiteral("bufferButton"))->click();
    return tab->findChild<fifoWorkbench *>();
}

std::vector<unsigned char> bytesOf(const fifoBuffer &buffer)
{
    return {buffer.bytes(), buffer.bytes() + elements * 8};
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &contents)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

void chooseMode(hx4400fp_fcAccess *tab, const QString &mode)
{
    choose(tab->findChild<QComboBox *>(QStringLiteral("fifoMode")), mode);
}

const QString modeOfWidth[] = {QStringLiteral("Single Width"), QStringLiteral("Double Width"),
                               QStringLiteral("Quadro Height")};

} // namespace

class tst_fifoWorkbench : public QObject
{
    Q_OBJECT

private slots:
    void init() { hxsim::loadDefaultBench(); }

    void patterns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<fifoPattern>("pattern");
        QTest::addColumn<QList<qint64>>("expected");
        const auto make = [](fifoPattern::Kind kind, qint64 value = 0, qint64 step = 1) {
            fifoPattern pattern;
            pattern.kind = kind;
            pattern.value = value;
            pattern.step = step;
            return pattern;
        };
        QTest::newRow("constant 16")
            << 16 << make(fifoPattern::constant, 0x1234) << QList<qint64>{0x1234, 0x1234, 0x1234};
        QTest::newRow("constant cut to 16")
            << 16 << make(fifoPattern::constant, 0x12345) << QList<qint64>{0x2345, 0x2345};
        QTest::newRow("ramp 16 wraps") << 16 << make(fifoPattern::ramp, 0x7FFE, 1)
                                       << QList<qint64>{0x7FFE, 0x7FFF, -0x8000, -0x7FFF};
        QTest::newRow("ramp 32 down")
            << 32 << make(fifoPattern::ramp, 2, -2) << QList<qint64>{2, 0, -2, -4};
        QTest::newRow("ramp 64") << 64 << make(fifoPattern::ramp, 0x100000000LL, 0x100000000LL)
                                 << QList<qint64>{0x100000000LL, 0x200000000LL, 0x300000000LL};
        QList<qint64> ones16, zeros16, ones32, ones64, zeros64;
        for (int i = 0; i < 66; ++i) {
            ones16 << signExtended(1ull << (i % 16), 16);
            zeros16 << signExtended(~(1ull << (i % 16)), 16);
            ones32 << signExtended(1ull << (i % 32), 32);
            ones64 << qint64(1ull << (i % 64));
            zeros64 << qint64(~(1ull << (i % 64)));
        }
        QTest::newRow("walking ones 16") << 16 << make(fifoPattern::walkingOnes) << ones16;
        QTest::newRow("walking zeros 16") << 16 << make(fifoPattern::walkingZeros) << zeros16;
        QTest::newRow("walking ones 32") << 32 << make(fifoPattern::walkingOnes) << ones32;
        QTest::newRow("walking ones 64") << 64 << make(fifoPattern::walkingOnes) << ones64;
        QTest::newRow("walking zeros 64") << 64 << make(fifoPattern::walkingZeros) << zeros64;
        QTest::newRow("alternating 16")
            << 16 << make(fifoPattern::alternating) << QList<qint64>{0x5555, -0x5556, 0x5555};
        QTest::newRow("alternating 32") << 32 << make(fifoPattern::alternating)
                                        << QList<qint64>{0x55555555, qint64(qint32(0xAAAAAAAAu))};
        QTest::newRow("alternating 64")
            << 64 << make(fifoPattern::alternating)
            << QList<qint64>{0x5555555555555555LL, qint64(0xAAAAAAAAAAAAAAAAull)};
    }

    // Each pattern's exact elements, written through the workbench into a tab's buffer; the
    // elements after the filled ones keep the tab's initial ramp.
    void patterns()
    {
        QFETCH(int, width);
        QFETCH(fifoPattern, pattern);
        QFETCH(QList<qint64>, expected);
        ownBuffer own(width);
        fifoWorkbench workbench(&own.buffer, card);
        workbench.fill(pattern, int(expected.size()));
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(own.buffer.element(i), expected[i]);
        QCOMPARE(own.buffer.element(int(expected.size())), 0);
    }

    // The pseudo-random pattern is the standard's 64-bit Mersenne Twister from the seed, cut to
    // the width: the same seed gives the same elements anywhere.
    void pseudoRandomFollowsItsSeed()
    {
        for (const int width : {16, 32, 64}) {
            fifoPattern pattern;
            pattern.kind = fifoPattern::pseudoRandom;
            pattern.seed = 20261218;
            const QList<qint64> values = pattern.elements(1000, width);
            QCOMPARE(pattern.elements(1000, width), values);
            std::mt19937_64 reference(pattern.seed);
            for (const qint64 value : values)
                QCOMPARE(value, signExtended(reference(), width));
            pattern.seed += 1;
            QVERIFY(pattern.elements(1000, width) != values);
        }
    }

    void saveThenLoadGivesTheSameBytes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        for (const int width : {16, 32, 64}) {
            const QByteArray w = QByteArray::number(width);
            QTest::newRow(w + " binary") << width << "buffer.bin" << 0;
            QTest::newRow(w + " hex csv")
                << width << "buffer.csv" << int(fifoElementFormat::hexadecimal);
            QTest::newRow(w + " decimal csv")
                << width << "buffer.csv" << int(fifoElementFormat::decimal);
            QTest::newRow(w + " binary csv")
                << width << "buffer.csv" << int(fifoElementFormat::binary);
        }
    }

    void saveThenLoadGivesTheSameBytes()
    {
        QFETCH(int, width);
        QFETCH(QString, name);
        QFETCH(int, format);
        QTemporaryDir dir;
        ownBuffer saved(width);
        fifoPattern random;
        random.kind = fifoPattern::pseudoRandom;
        saved.buffer.setElements(random.elements(elements, width));
        const QString path = dir.filePath(name);
        QCOMPARE(fifoBufferFile::save(path, saved.buffer, elements, fifoElementFormat(format)),
                 QString());

        ownBuffer loaded(width);
        int count = 0;
        QCOMPARE(fifoBufferFile::load(path, loaded.buffer, &count), QString());
        QCOMPARE(count, elements);
        QVERIFY(bytesOf(loaded.buffer) == bytesOf(saved.buffer));
    }

    void binaryFileIsLittleEndian()
    {
        ownBuffer own(32);
        own.buffer.setElements({0x11223344, -2});
        QCOMPARE(fifoBufferFile::binaryData(own.buffer, 2),
                 QByteArray("\x44\x33\x22\x11\xFE\xFF\xFF\xFF", 8));
        QCOMPARE(fifoBufferFile::csvText(own.buffer, 2, fifoElementFormat::hexadecimal),
                 QByteArray("index,value (32-bit hexadecimal)\r\n0,11223344\r\n1,FFFFFFFE\r\n"));
    }

    void malformedFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("error");
        const QByteArray header = "index,value (16-bit hexadecimal)\n";
        QTest::newRow("bad value") << "f.csv" << header + "0,0001\n1,00G2\n"
                                   << "line 3: \"00G2\" is not a hexadecimal value";
        QTest::newRow("out of range") << "f.csv" << header + "0,0001\n1,0002\n2,10000\n"
                                      << "line 4: 10000 does not fit in 16 bits";
        QTest::newRow("decimal out of range")
            << "f.csv" << QByteArray("index,value (16-bit decimal)\n0,-32768\n1,32768\n")
            << "line 3: 32768 does not fit in 16 bits";
        QTest::newRow("wrong header")
            << "f.csv" << QByteArray("index;value\n0,1\n")
            << "line 1: the header is not \"index,value (16-bit hexadecimal)\"";
        QTest::newRow("wrong width")
            << "f.csv" << QByteArray("index,value (32-bit hexadecimal)\n0,1\n")
            << "line 1: the file holds 32-bit elements, the buffer 16-bit ones";
        QTest::newRow("index out of order") << "f.csv" << header + "0,1\n2,2\n"
                                            << "line 3: the index must be 1";
        QTest::newRow("missing value") << "f.csv" << header + "0,1\n1\n"
                                       << "line 3: expected an index and a value";
        QByteArray tooLong = header;
        for (int i = 0; i <= elements; ++i)
            tooLong += QByteArray::number(i) + ",0\n";
        QTest::newRow("too many lines")
            << "f.csv" << tooLong << "line 65538: the buffer holds at most 65536 elements";
        QTest::newRow("empty") << "f.csv" << QByteArray() << "line 1: the header is missing";
        QTest::newRow("header only") << "f.csv" << header << "line 2: the file holds no elements";
        QTest::newRow("binary odd size")
            << "f.bin" << QByteArray(3, 'x') << "3 bytes are no whole number of 16-bit elements";
        QTest::newRow("binary too large") << "f.bin" << QByteArray(2 * elements + 2, 'x')
                                          << "the buffer holds at most 65536 elements";
    }

    void malformedFilesChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = writeFile(dir, name, contents);
        ownBuffer own(16);
        own.buffer.setElements({7, 8, 9});
        const std::vector<unsigned char> before = bytesOf(own.buffer);
        fifoWorkbench workbench(&own.buffer, card);
        clickInNextModal(QStringLiteral("OK"));
        QCOMPARE(workbench.loadFile(path), error);
        QVERIFY(lastModalText().contains(error));
        QVERIFY(bytesOf(own.buffer) == before);
    }

    // An edit in the table stores exactly one element, as an edit of the tab's Value does, and
    // the tab shows it when its index is the one selected.
    void tableEditChangesOneElement()
    {
        carrierUnderTest carrier(QStringLiteral("lxi"));
        auto tab = tabOn(carrier);
        chooseMode(tab.get(), modeOfWidth[1]);
        tab->findChild<QSpinBox *>(QStringLiteral("elementIndex"))->setValue(7);
        fifoWorkbench *workbench = openedWorkbench(tab.get());
        QVERIFY(workbench);
        const std::vector<unsigned char> before = bytesOf(*tab->buffer());
        fifoBufferModel *table = workbench->model();
        QVERIFY(table->setData(table->index(7, fifoBufferModel::valueColumn),
                               QStringLiteral("DEADBEEF"), Qt::EditRole));
        QVERIFY(!table->setData(table->index(8, fifoBufferModel::valueColumn),
                                QStringLiteral("1DEADBEEF"), Qt::EditRole));
        const std::vector<unsigned char> after = bytesOf(*tab->buffer());
        for (size_t i = 0; i < after.size(); ++i)
            if (i < 7 * 4 || i >= 8 * 4)
                QCOMPARE(after[i], before[i]);
        QCOMPARE(tab->buffer()->element(7), qint64(qint32(0xDEADBEEFu)));
        QCOMPARE(
            qint64(tab->findChild<hx4400fp_digitCtrl *>(QStringLiteral("elementValue"))->value()),
            qint64(qint32(0xDEADBEEFu)));
        QCOMPARE(table->data(table->index(7, 1), Qt::DisplayRole).toString(),
                 QStringLiteral("DEADBEEF"));
    }

    // The table shows the mode's width and the chosen format, and marks the rows the next block
    // moves.
    void tableFollowsTheTab()
    {
        carrierUnderTest carrier(QStringLiteral("lxi"));
        auto tab = tabOn(carrier);
        fifoWorkbench *workbench = openedWorkbench(tab.get());
        fifoBufferModel *table = workbench->model();
        QCOMPARE(table->rowCount(), elements);
        QCOMPARE(table->data(table->index(65535, 1), Qt::DisplayRole).toString(),
                 QStringLiteral("FFFF"));
        chooseMode(tab.get(), modeOfWidth[1]);
        QCOMPARE(table->data(table->index(0, 1), Qt::DisplayRole).toString(),
                 QStringLiteral("00010000"));
        choose(workbench->findChild<QComboBox *>(QStringLiteral("format")),
               QStringLiteral("Decimal"));
        QCOMPARE(table->data(table->index(0, 1), Qt::DisplayRole).toString(),
                 QStringLiteral("65536"));
        tab->findChild<QSpinBox *>(QStringLiteral("wordCount"))->setValue(10);
        QVERIFY(table->data(table->index(9, 1), Qt::BackgroundRole).isValid());
        QVERIFY(!table->data(table->index(10, 1), Qt::BackgroundRole).isValid());
        QCOMPARE(workbench->findChild<QSpinBox *>(QStringLiteral("elementCount"))->value(), 10);
    }

    // Write Block, Read Block through the simulator: nothing differs; after the simulator's
    // FIFO was changed behind the panel's back, exactly the changed elements do.
    void compareAfterRoundTrip_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("wordsPerElement");
        QTest::newRow("16 bits") << 0 << 1;
        QTest::newRow("32 bits width") << 1 << 2;
        QTest::newRow("64 bits height") << 2 << 4;
    }

    void compareAfterRoundTrip()
    {
        QFETCH(int, mode);
        QFETCH(int, wordsPerElement);
        carrierUnderTest carrier(QStringLiteral("lxi live"));
        QVERIFY(carrier.record);
        auto tab = tabOn(carrier);
        chooseMode(tab.get(), modeOfWidth[mode]);
        tab->findChild<QSpinBox *>(QStringLiteral("wordCount"))->setValue(100);
        fifoWorkbench *workbench = openedWorkbench(tab.get());
        fifoPattern random;
        random.kind = fifoPattern::pseudoRandom;
        workbench->fill(random, 100);
        const auto transfer = [&](const char *button) {
            tab->findChild<QPushButton *>(QLatin1String(button))->click();
        };
        transfer("writeBlockButton");
        transfer("readBlockButton");
        QCOMPARE(tab->buffer()->comparison().compared, 100);
        QCOMPARE(tab->buffer()->comparison().mismatchCount, 0);

        transfer("writeBlockButton");
        const bool height = mode == 2;
        const QList<int> changed{3, 50, 99};
        for (const int index : changed) {
            const int plane = height ? 1 : 0;
            const int position = height ? index : index * wordsPerElement + (wordsPerElement - 1);
            QVERIFY(hxsim::setFifoWord(carrier.descriptor, card, port, plane, position, 0xBAD0));
        }
        transfer("readBlockButton");
        const fifoComparison &comparison = tab->buffer()->comparison();
        QCOMPARE(comparison.mismatchCount, int(changed.size()));
        for (int i = 0; i < 100; ++i)
            QCOMPARE(comparison.differs(i), changed.contains(i));
        QCOMPARE(comparison.first.size(), changed.size());
        QCOMPARE(comparison.first[0].index, 3);
        QVERIFY(workbench->comparisonText().startsWith(
            QStringLiteral("3 of 100 elements read differ")));
        QVERIFY(workbench->model()->data(workbench->model()->index(50, 1), Qt::BackgroundRole)
                != workbench->model()->data(workbench->model()->index(51, 1), Qt::BackgroundRole));
    }

    // The plot holds the first 'Elements' values and follows the buffer.
    void plotHoldsTheBuffer()
    {
        carrierUnderTest carrier(QStringLiteral("lxi"));
        auto tab = tabOn(carrier);
        chooseMode(tab.get(), modeOfWidth[2]);
        fifoWorkbench *workbench = openedWorkbench(tab.get());
        workbench->findChild<QSpinBox *>(QStringLiteral("elementCount"))->setValue(300);
        fifoPattern ramp;
        ramp.kind = fifoPattern::ramp;
        ramp.value = -100;
        ramp.step = 3;
        workbench->fill(ramp, 300);
        workbench->plot()->refresh();
        const QList<QPointF> points = workbench->plot()->series()->points();
        QCOMPARE(points.size(), 300);
        for (int i = 0; i < 300; ++i)
            QCOMPARE(points[i], QPointF(i, -100 + 3 * i));
    }

    // In demo mode the workbench works on the buffer alone.
    void demoWorkbench()
    {
        carrierUnderTest carrier(QStringLiteral("generic"));
        auto tab = tabOn(carrier);
        hxsim::resetCallCounts();
        fifoWorkbench *workbench = openedWorkbench(tab.get());
        QVERIFY(workbench && workbench->isVisible());
        fifoPattern constant;
        constant.value = 0x4242;
        workbench->fill(constant, elements);
        QCOMPARE(tab->buffer()->element(elements - 1), 0x4242);
        QCOMPARE(
            qint64(tab->findChild<hx4400fp_digitCtrl *>(QStringLiteral("elementValue"))->value()),
            0x4242);
        QCOMPARE(hxsim::callCount("", "writeFifo16"), 0);
    }
};

QTEST_MAIN(tst_fifoWorkbench)
#include "tst_fifoWorkbench.moc"
