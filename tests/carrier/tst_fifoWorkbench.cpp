/*
 * Drives the FIFO workbench window, its buffer, table, plot and files, alone or opened from a
 * carrier tab that talks to the simulator. Tests of patterns, files and drawing use ownBuffer, a
 * zeroed buffer with no tab; those of transfers, the table and the Value field build a tab with
 * tabOn and open its workbench with openedWorkbench. The tab and its workbench share one buffer,
 * so a change made through either must show in the other. Modal dialogs block the call that opens
 * them, so their answers are queued before that call. Each test starts from a freshly loaded
 * simulator bench.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QWheelEvent>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <utility>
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
#include "tests/support/modalButtons.h"
#include "tests/support/textVisibility.h"
#include "tests/support/widgetInput.h"

// Lets a fifoPattern travel in a test's data column and come back through QFETCH. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(fifoPattern)

namespace {

constexpr int elements = hx4400fp_fcAccess::fifoElements;
// Both the tab and the simulator's setFifoWord are given this card, so a word changed behind the
// panel's back lands in the FIFO that the tab reads.
constexpr int card = 1;
constexpr ViUInt32 port = 0x1000;

// A buffer of its own, as a tab's, at a chosen width.
struct ownBuffer
{
    // Eight bytes an element hold the widest width, and they start as zero, which tests use to see
    // that elements past a fill or load were left alone. Members are initialised in the order
    // declared, so the bytes must stay ahead of the buffer that takes their address.
    std::vector<unsigned char> bytes = std::vector<unsigned char>(elements * 8);
    fifoBuffer buffer{bytes.data(), elements};

    explicit ownBuffer(int width) { buffer.setWidth(width); }
};

// The tests declare the carrier before the tab made here, so the tab is destroyed first, while the
// session it was given still exists.
std::unique_ptr<hx4400fp_fcAccess> tabOn(const carrierUnderTest &carrier)
{
    return std::make_unique<hx4400fp_fcAccess>(
        nullptr, carrierSession{carrier.vi, carrier.record, carrier.demo != 0}, card, 0x0B01);
}

// The workbench is looked up among the tab's children after the click, so the result is null when
// the click created none. The tab owns the window: a test must not delete it, and it goes when the
// tab does.
fifoWorkbench *openedWorkbench(hx4400fp_fcAccess *tab)
{
    tab->findChild<QPushButton *>(QStringLiteral("bufferButton"))->click();
    return tab->findChild<fifoWorkbench *>();
}

// Walks the size of the first image, so the second must be at least as large. Each comparison adds
// 0 or 1 to the count; a difference in any colour channel or in alpha counts once.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// Copies the full 8 bytes an element whatever the width, so two copies also compare the bytes that
// a narrower width leaves unused. Being a copy, it can serve as the state before a change.
std::vector<unsigned char> bytesOf(const fifoBuffer &buffer)
{
    return {buffer.bytes(), buffer.bytes() + elements * 8};
}

// A failed write gives a warning and still returns the path; the test then fails where it uses the
// file. The QFile closes on return, so the contents are on disk before a caller loads them.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &contents)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// A file that cannot be opened reads as no bytes at all, which the callers' comparisons with saved
// contents then report as a difference.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the next Save dialog as the user does: the folder, the file type, the name typed, then
// "Save"; and the question that may follow it with `thenAnswer`.
void answerSaveDialog(const QTemporaryDir &dir, const QString &type, const QString &name,
                      const QString &thenAnswer = {})
{
    // The answer runs after this function has returned, once the dialog is up, so it captures
    // copies. The directory object cannot be copied; its path stands in for it.
    answerNextModal([folder = dir.path(), type, name, thenAnswer](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        // The combo and edit looked up below are children of Qt's own file dialog, which a native
        // one does not have. A modal of another kind is closed, so the test fails instead of
        // waiting for ever.
        if (!dialog) {
            qWarning("the Save dialog did not open");
            modal->close();
            return;
        }
        // Folder and file type are set before the name, because Qt's dialog may rewrite the name
        // field when they change.
        dialog->setDirectory(folder);
        choose(dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")), type);
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(name);
        // Queued before the click on Save: the question opens while that click is still being
        // handled, when it would be too late to queue an answer.
        if (!thenAnswer.isEmpty())
            clickInNextModal(thenAnswer);
        clickExpectedButton(dialog, QStringLiteral("Save"));
    });
}

QString fileStatus(const fifoWorkbench &workbench)
{
    return workbench.findChild<QLabel *>(QStringLiteral("fileStatus"))->text();
}

struct shownSpans
{
    qreal firstIndex, lastIndex, lowest, highest;
    // Compares the four limits exactly, with no tolerance: a zoom that ends at the data has to
    // restore the very same numbers.
    friend bool operator==(const shownSpans &, const shownSpans &) = default;
    // The limits may touch, so a span lies within itself; a test that needs a real zoom also
    // checks that the spans differ.
    bool within(const shownSpans &all) const
    {
        return firstIndex >= all.firstIndex && lastIndex <= all.lastIndex && lowest >= all.lowest
               && highest <= all.highest;
    }
};

shownSpans shownBy(const fifoPlot *plot)
{
    return {plot->indexAxis()->min(), plot->indexAxis()->max(), plot->valueAxis()->min(),
            plot->valueAxis()->max()};
}

// 1, 2 or 5 times a power of ten; for bits a power of two.
bool isRound(qreal step, bool bits)
{
    // Powers of two are exact as doubles, so an exact comparison will do. A step of 4096 has the
    // logarithm 12 and comes back as 4096; a step of 3 rounds to the exponent 2, comes back as 4
    // and is refused.
    if (bits)
        return step >= 1 && std::exp2(std::round(std::log2(step))) == step;
    // Brings the step into the range from 1 to 10: 500 has the logarithm 2.69, so it is divided by
    // 100 and leaves 5. The small addition keeps a power of ten whose logarithm comes out a hair
    // low from being floored to the exponent below, which would leave 10 instead of 1.
    const qreal mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    for (const qreal round : {1.0, 2.0, 5.0})
        if (step >= 1 && qFuzzyCompare(mantissa, round))
            return true;
    return false;
}

// Both axes tick at multiples of a round step, a few times over the shown span; the value axis
// labels its ticks in hexadecimal for bits, else in decimal.
void checkTicks(fifoPlot *plot, bool bits)
{
    // The index axis counts elements, so its step must be a decimal one even when the values are
    // shown as bits; the power of two applies to the value axis alone.
    for (const QValueAxis *axis : {plot->indexAxis(), plot->valueAxis()}) {
        const bool valueBits = bits && axis == plot->valueAxis();
        const qreal step = axis->tickInterval();
        // A failed check returns from this helper and not from the test that called it; the
        // failure is recorded and the test goes on.
        QVERIFY2(isRound(step, valueBits), qPrintable(QString::number(step)));
        const qreal steps = (axis->max() - axis->min()) / step;
        QVERIFY2(steps <= 8, qPrintable(QString::number(steps)));
    }
    // The axis labels follow a changed range when events are handled, so they are read from the
    // scene after that.
    QApplication::processEvents();
    QStringList hexadecimal;
    for (const QGraphicsItem *item : plot->scene()->items())
        if (const auto *label = dynamic_cast<const QGraphicsTextItem *>(item);
            label && label->isVisible() && label->toPlainText().startsWith(QLatin1String("0x")))
            hexadecimal << label->toPlainText();
    // Works both ways: with bits at least one visible label must start with 0x, and in decimal
    // none may.
    QCOMPARE(!hexadecimal.isEmpty(), bits);
    for (const QString &label : hexadecimal) {
        bool read = false;
        // Read as unsigned, since a label such as 0x8000000000000000 is beyond the signed range.
        // With a tick interval of 4096 the label 0x2000 is 8192, which leaves no remainder, while
        // 0x2100 would leave 256.
        const qreal value = qreal(label.sliced(2).toULongLong(&read, 16));
        QVERIFY2(read && std::fmod(value, plot->valueAxis()->tickInterval()) == 0,
                 qPrintable(label));
    }
}

void chooseMode(hx4400fp_fcAccess *tab, const QString &mode)
{
    choose(tab->findChild<QComboBox *>(QStringLiteral("fifoMode")), mode);
}

// Indexed by the mode column of the tests: entry 0 gives 16-bit elements, entry 1 gives 32-bit and
// entry 2 gives 64-bit ones. The texts must match the entries of the tab's mode box.
const QString modeOfWidth[] = {QStringLiteral("Single Width"), QStringLiteral("Double Width"),
                               QStringLiteral("Quadro Height")};

// A file whose reading fails with an input/output error once the given number of bytes is read.
class failingFile : public QIODevice
{
public:
    // The position to fail at must not lie beyond the end of the contents, because readData copies
    // up to it without looking at their size.
    failingFile(QByteArray contents, qint64 failAt)
        : d_contents(std::move(contents)), d_failAt(failAt)
    { }
    qint64 size() const override { return d_contents.size(); }

protected:
    qint64 readData(char *data, qint64 room) override
    {
        // Fails once the position is reached, with -1 and not 0, as 0 would look like the end of
        // the data. The test expects this very text as the load's error.
        if (pos() >= d_failAt) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        // Cuts a read short at the failing position, so the bytes before it are still delivered.
        // With failure at 40000, a request for 16384 bytes at 32768 gets 7232, and the next
        // request gets -1.
        const qint64 count = std::min(room, d_failAt - pos());
        std::memcpy(data, d_contents.constData() + pos(), std::size_t(count));
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray d_contents;
    qint64 d_failAt;
};

} // namespace

// A slot with a _data twin runs once for each row the twin adds. QFETCH finds a column by its name
// and type, so these must agree in both.
class tst_fifoWorkbench : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each of its data rows, so FIFO words changed
    // by one row do not reach the next.
    void init() { hxsim::loadDefaultBench(); }

    void patterns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<fifoPattern>("pattern");
        QTest::addColumn<QList<qint64>>("expected");
        // Value and step default to 0 and 1, which the walking and alternating rows leave as they
        // are; the seed keeps the pattern's own default.
        const auto make = [](fifoPattern::Kind kind, qint64 value = 0, qint64 step = 1) {
            fifoPattern pattern;
            pattern.kind = kind;
            pattern.value = value;
            pattern.step = step;
            return pattern;
        };
        QTest::newRow("constant 16")
            << 16 << make(fifoPattern::constant, 0x1234) << QList<qint64>{0x1234, 0x1234, 0x1234};
        // The value needs 17 bits; the low 16 stay, so 0x12345 is stored as 0x2345 and not
        // refused.
        QTest::newRow("constant cut to 16")
            << 16 << make(fifoPattern::constant, 0x12345) << QList<qint64>{0x2345, 0x2345};
        // Elements read back signed: 0x7FFF + 1 is the bit pattern 0x8000, which is -0x8000 at 16
        // bits.
        QTest::newRow("ramp 16 wraps") << 16 << make(fifoPattern::ramp, 0x7FFE, 1)
                                       << QList<qint64>{0x7FFE, 0x7FFF, -0x8000, -0x7FFF};
        QTest::newRow("ramp 32 down")
            << 32 << make(fifoPattern::ramp, 2, -2) << QList<qint64>{2, 0, -2, -4};
        // Start and step have their low 32 bits clear, so arithmetic done in 32 bits would give
        // zeros here.
        QTest::newRow("ramp 64") << 64 << make(fifoPattern::ramp, 0x100000000LL, 0x100000000LL)
                                 << QList<qint64>{0x100000000LL, 0x200000000LL, 0x300000000LL};
        QList<qint64> ones16, zeros16, ones32, ones64, zeros64;
        // 66 elements go past the widest walk, so the wrap shows at each width: at 64 bits
        // elements 64 and 65 are bits 0 and 1 again, and at 16 bits there are four full rounds and
        // two more elements.
        for (int i = 0; i < 66; ++i) {
            // The top bit of a narrow element is its sign: element 15 at 16 bits is 0x8000 and
            // reads as -32768.
            ones16 << signExtended(1ull << (i % 16), 16);
            // The complement is taken in 64 bits and cut to the width: element 0 is 0xFFFE at 16
            // bits, which reads as -2, and element 15 is 0x7FFF, or 32767.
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
        // The second value is the complement of the first: 0xAAAA reads as -0x5556 at 16 bits.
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
        // The element just past the fill must still be the zero that ownBuffer started with; one
        // element too many would show here.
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
            // A second call gives the same list, so a pattern keeps no generator running between
            // calls: each call starts again from the seed.
            QCOMPARE(pattern.elements(1000, width), values);
            std::mt19937_64 reference(pattern.seed);
            // One 64-bit draw goes to each element at any width. At 16 bits the other 48 bits of a
            // draw are dropped, not used for the next three elements.
            for (const qint64 value : values)
                QCOMPARE(value, signExtended(reference(), width));
            pattern.seed += 1;
            // A neighbouring seed must give another list, else a generator that ignored its seed
            // would pass the repeat check above.
            QVERIFY(pattern.elements(1000, width) != values);
        }
    }

    void saveThenLoadGivesTheSameBytes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        // The format travels as an int and is cast back in the test, so no metatype has to be
        // declared for the enumeration.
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
        // Fills the whole buffer, so that all the elements take part in the round trip and the
        // count loaded must equal its full size.
        saved.buffer.setElements(random.elements(elements, width));
        const QString path = dir.filePath(name);
        // Saving and loading both return the error as text, and the test expects none from either.
        QCOMPARE(fifoBufferFile::save(path, saved.buffer, elements, fifoElementFormat(format)),
                 QString());

        ownBuffer loaded(width);
        int count = 0;
        QCOMPARE(fifoBufferFile::load(path, loaded.buffer, &count), QString());
        QCOMPARE(count, elements);
        // At 16 bits the elements end after a quarter of the bytes; the rest is zero in both
        // buffers, so this also shows that the load wrote nothing beyond them.
        QVERIFY(bytesOf(loaded.buffer) == bytesOf(saved.buffer));
    }

    void binaryFileIsLittleEndian()
    {
        ownBuffer own(32);
        // The first value has four different bytes, which shows their order; -2 shows that a
        // negative one is written as its bits, FE FF FF FF.
        own.buffer.setElements({0x11223344, -2});
        QCOMPARE(fifoBufferFile::binaryData(own.buffer, 2),
                 QByteArray("\x44\x33\x22\x11\xFE\xFF\xFF\xFF", 8));
        // The header names width and base, lines end in CRLF, and the values are padded to width /
        // 4 = 8 digits without a 0x prefix.
        QCOMPARE(fifoBufferFile::csvText(own.buffer, 2, fifoElementFormat::hexadecimal),
                 QByteArray("index,value (32-bit hexadecimal)\r\n0,11223344\r\n1,FFFFFFFE\r\n"));
    }

    // The extremes of every width in every format, as a number's own text writes them.
    void csvTextOfTheExtremes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("format");
        for (const int width : {16, 32, 64})
            for (const fifoElementFormat format :
                 {fifoElementFormat::hexadecimal, fifoElementFormat::decimal,
                  fifoElementFormat::binary})
                QTest::addRow("%d bits, %s", width, qPrintable(formatName(format)))
                    << width << int(format);
    }

    void csvTextOfTheExtremes()
    {
        QFETCH(int, width);
        QFETCH(int, format);
        // At 16 bits this is -(1 << 15) = -32768. At 64 bits the negated shift would overflow, so
        // the limit comes from the library.
        const qint64 lowest =
            width == 64 ? std::numeric_limits<qint64>::min() : -(qint64(1) << (width - 1));
        // The highest value is reached as -(lowest + 1), at 16 bits 32767, because -lowest itself
        // does not fit in 64 bits.
        const QList<qint64> values{lowest, -1, 0, 1, -(lowest + 1), 0x5A5A};
        ownBuffer own(width);
        own.buffer.setElements(values);
        QByteArray expected =
            fifoBufferFile::csvHeader(width, fifoElementFormat(format)).toLatin1() + "\r\n";
        // A shift by the full 64 bits is undefined, so that width gets its mask of ones directly.
        const quint64 mask = width == 64 ? ~quint64(0) : (quint64(1) << width) - 1;
        for (int i = 0; i < values.size(); ++i) {
            const quint64 bits = quint64(values[i]) & mask;
            // Decimal is the signed value as it stands. The other two start from the masked bits
            // and are padded to the width: at 16 bits 1 becomes 0001 in hexadecimal and fifteen
            // zeros and a 1 in binary, while -1 gives FFFF.
            QByteArray value = QByteArray::number(values[i]);
            if (fifoElementFormat(format) == fifoElementFormat::hexadecimal)
                value = QByteArray::number(bits, 16).toUpper().rightJustified(width / 4, '0');
            else if (fifoElementFormat(format) == fifoElementFormat::binary)
                value = QByteArray::number(bits, 2).rightJustified(width, '0');
            expected += QByteArray::number(i) + ',' + value + "\r\n";
        }
        QCOMPARE(fifoBufferFile::csvText(own.buffer, int(values.size()), fifoElementFormat(format)),
                 expected);
    }

    void malformedFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("error");
        const QByteArray header = "index,value (16-bit hexadecimal)\n";
        QTest::newRow("bad value") << "f.csv" << header + "0,0001\n1,00G2\n"
                                   << "line 3: \"00G2\" is not a hexadecimal value";
        // The value is hexadecimal as the header says: 10000 is 65536 and needs 17 bits.
        QTest::newRow("out of range") << "f.csv" << header + "0,0001\n1,0002\n2,10000\n"
                                      << "line 4: 10000 does not fit in 16 bits";
        // Under a decimal header the range is the signed one, so -32768 passes and 32768 does not.
        // The plain header is wider and takes unsigned values too, up to 65535 at 16 bits.
        QTest::newRow("decimal out of range")
            << "f.csv" << QByteArray("index,value (16-bit decimal)\n0,-32768\n1,32768\n")
            << "line 3: 32768 does not fit in 16 bits";
        QTest::newRow("wrong header")
            << "f.csv" << QByteArray("index;value\n0,1\n")
            << "line 1: the header is neither \"index,value (16-bit hexadecimal)\" nor "
               "\"index,value\"";
        QTest::newRow("wrong width")
            << "f.csv" << QByteArray("index,value (32-bit hexadecimal)\n0,1\n")
            << "line 1: the file holds 32-bit elements, the buffer 16-bit ones";
        // Indices must count up from 0 without a gap; they check the order and do not place a
        // value.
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
        const QByteArray plain = "index,value\n";
        QTest::newRow("plain, no digits after 0x")
            << "f.csv" << plain + "0,1\n1,0x\n"
            << "line 3: \"0x\" is not a decimal, 0x hexadecimal or 0b binary value";
        QTest::newRow("plain, no binary digit")
            << "f.csv" << plain + "0,0b2\n"
            << "line 2: \"0b2\" is not a decimal, 0x hexadecimal or 0b binary value";
        QTest::newRow("plain, hexadecimal too wide") << "f.csv" << plain + "0,0x10000\n"
                                                     << "line 2: 0x10000 does not fit in 16 bits";
        QTest::newRow("plain, above the unsigned range") << "f.csv" << plain + "0,65536\n"
                                                         << "line 2: 65536 does not fit in 16 bits";
        QTest::newRow("plain, below the signed range") << "f.csv" << plain + "0,-32769\n"
                                                       << "line 2: -32769 does not fit in 16 bits";
        // The line has 2 + 300 + 1 = 303 characters. Blanks around a value are allowed, so it is
        // the length and not the value that is refused.
        QTest::newRow("a line too long") << "f.csv" << plain + "0," + QByteArray(300, ' ') + "1\n"
                                         << "line 2: longer than 256 characters";
        QTest::newRow("binary odd size")
            << "f.bin" << QByteArray(3, 'x') << "3 bytes are no whole number of 16-bit elements";
        // One element more than fits: 2 * 65536 + 2 bytes. The size is even, so the check for
        // whole elements does not catch it.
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
        // Values other than zero, so a load that cleared the buffer or wrote its first lines
        // before failing would be seen in the comparison of the bytes.
        own.buffer.setElements({7, 8, 9});
        const std::vector<unsigned char> before = bytesOf(own.buffer);
        fifoWorkbench workbench(&own.buffer, card);
        // A refused load opens a message box and does not return until it is answered, so the
        // click on OK is queued first.
        clickInNextModal(QStringLiteral("OK"));
        // The returned text must be the reason alone; the message box may say more around it, so
        // there the reason need only be contained.
        QCOMPARE(workbench.loadFile(path), error);
        QVERIFY(lastModalText().contains(error));
        QVERIFY(bytesOf(own.buffer) == before);
    }

    // A file with the plain header "index,value" and values in any base, each saying its own.
    void plainCsvLoads_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QList<qint64>>("expected");
        // At 16 bits 65535 is accepted as unsigned and stored as FFFF, which reads as -1, the same
        // as the -1 before it. Prefixes may be in capitals, a plus sign is allowed, and so are the
        // blanks around 0X1F.
        QTest::newRow("16 bits, every base")
            << 16
            << QByteArray("index,value\n0,0x00ff\n1,0b101\n2,-1\n3,65535\n4,+7\n5, 0X1F \n"
                          "6,0B1\n7,-32768\n")
            << QList<qint64>{255, 5, -1, -1, 7, 31, 1, -32768};
        QTest::newRow("32 bits, CRLF")
            << 32 << QByteArray("index,value\r\n0,4294967295\r\n1,0x80000000\r\n2,2147483647\r\n")
            << QList<qint64>{-1, qint64(qint32(0x80000000u)), 2147483647};
        // The indices +0, 1 between blanks, and 002 are compared as the numbers 0, 1 and 2, not as
        // text.
        QTest::newRow("indices as QByteArray reads them")
            << 16 << QByteArray("index,value\n+0,1\n 1 ,2\n002,3\n") << QList<qint64>{1, 2, 3};
        // 18446744073709551615 is 2^64 - 1, so its bits are those of -1. The last value is a 1 and
        // 63 zeros, the sign bit alone, which reads as the lowest value.
        QTest::newRow("64 bits, the extremes")
            << 64
            << "index,value\n0,18446744073709551615\n1,-9223372036854775808\n"
               "2,0xFFFFFFFFFFFFFFFF\n3,0b1"
                   + QByteArray(63, '0') + "\n"
            << QList<qint64>{-1, std::numeric_limits<qint64>::min(), -1,
                             std::numeric_limits<qint64>::min()};
    }

    void plainCsvLoads()
    {
        QFETCH(int, width);
        QFETCH(QByteArray, contents);
        QFETCH(QList<qint64>, expected);
        QTemporaryDir dir;
        ownBuffer own(width);
        fifoWorkbench workbench(&own.buffer, card);
        QCOMPARE(workbench.loadFile(writeFile(dir, QStringLiteral("plain.csv"), contents)),
                 QString());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(own.buffer.element(i), expected[i]);
        // The element after the last one in the file keeps its zero: a short file leaves the rest
        // of the buffer alone.
        QCOMPARE(own.buffer.element(int(expected.size())), 0);
    }

    // A CSV file is read a line at a time and no further than the first line that is wrong, here
    // followed by line breaks up to the largest file a load takes.
    void csvRefusalReadsNoFurther_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QString>("error");
        QTest::newRow("a line break")
            << QByteArray("\n")
            << "line 1: the header is neither \"index,value (16-bit hexadecimal)\" nor "
               "\"index,value\"";
        QTest::newRow("a wrong value")
            << QByteArray("index,value\n0,1\n1,zz\n")
            << "line 3: \"zz\" is not a decimal, 0x hexadecimal or 0b binary value";
        QTest::newRow("a line too long") << "index,value\n" + QByteArray(100000, '7') + "\n"
                                         << "line 2: longer than 256 characters";
    }

    void csvRefusalReadsNoFurther()
    {
        QFETCH(QByteArray, start);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const qsizetype largestLoad = 16 * 1024 * 1024;
        // The start is filled up with line breaks to 16 MiB exactly, so reading on past the wrong
        // line would move the position far beyond the start.
        const QString path = writeFile(dir, QStringLiteral("f.csv"),
                                       start + QByteArray(largestLoad - start.size(), '\n'));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const fifoBufferFile::loaded result = fifoBufferFile::fromCsv(file, 16, elements);
        QCOMPARE(result.error, error);
        // In the row with the wrong value a good element stands before it; that one must not be
        // handed out either.
        QVERIFY(result.elements.isEmpty());
        // QFile's position counts the bytes taken from it, not those it has buffered ahead. For
        // the row with one line break this leaves room for a single byte.
        QVERIFY2(file.pos() <= start.size(), qPrintable(QString::number(file.pos())));
    }

    // A file that fails to read partway is refused with the reason, not loaded as far as it went.
    void readErrorRefusesTheFile_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::newRow("CSV") << true;
        QTest::newRow("binary") << false;
    }

    void readErrorRefusesTheFile()
    {
        QFETCH(bool, csv);
        QByteArray contents = csv ? QByteArray("index,value\n") : QByteArray();
        // 40000 elements are fewer than the 65536 allowed, so the read error is the reason to
        // refuse the file and not its size.
        for (int i = 0; i < 40000; ++i)
            contents += csv ? QByteArray::number(i) + ",1\n" : QByteArray(2, '\1');
        // Fails halfway. The binary contents are 80000 bytes, so 20000 whole elements could be
        // read before the error, and still the result must hold none.
        failingFile file(contents, contents.size() / 2);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const fifoBufferFile::loaded result =
            csv ? fifoBufferFile::fromCsv(file, 16, elements)
                : fifoBufferFile::fromBinaryFile(file, 16, elements);
        QCOMPARE(result.error, QStringLiteral("Input/output error"));
        QVERIFY(result.elements.isEmpty());
    }

    // The file type chosen in the Save dialog decides the form and puts its extension on the
    // name; "All files" leaves both to the name's ending.
    void saveDialogTypeDecidesTheForm_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("csv");
        const QString csv = QStringLiteral("CSV (*.csv)");
        const QString binary = QStringLiteral("Binary (*.bin)");
        const QString all = QStringLiteral("All files (*)");
        QTest::newRow("CSV, a bare name") << csv << "fifo1"
                                          << "fifo1.csv" << true;
        QTest::newRow("binary, a bare name") << binary << "fifo1"
                                             << "fifo1.bin" << false;
        // The extension is added and does not replace another one, so the typed name stays
        // recognisable in the result.
        QTest::newRow("CSV, another extension") << csv << "fifo1.bin"
                                                << "fifo1.bin.csv" << true;
        QTest::newRow("binary, a CSV name") << binary << "fifo1.csv"
                                            << "fifo1.csv.bin" << false;
        // Compared without regard to case, so FIFO1.CSV does not become FIFO1.CSV.csv.
        QTest::newRow("CSV, its extension in capitals") << csv << "FIFO1.CSV"
                                                        << "FIFO1.CSV" << true;
        QTest::newRow("all files, a CSV name") << all << "fifo1.csv"
                                               << "fifo1.csv" << true;
        // With no ending to go by, the binary form is written and the name is left as typed.
        QTest::newRow("all files, a bare name") << all << "fifo1"
                                                << "fifo1" << false;
    }

    void saveDialogTypeDecidesTheForm()
    {
        QFETCH(QString, type);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(bool, csv);
        QTemporaryDir dir;
        ownBuffer own(16);
        own.buffer.setElements({0x1234, -2});
        fifoWorkbench workbench(&own.buffer, card);
        // The element count sets how much is saved; the expected contents below are made for the
        // same two elements.
        workbench.findChild<QSpinBox *>(QStringLiteral("elementCount"))->setValue(2);
        answerSaveDialog(dir, type, typed);
        workbench.findChild<QPushButton *>(QStringLiteral("save"))->click();
        // The folder starts empty, so this checks the name and also that no second file was left
        // beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        // The format box is not touched here, so a CSV file comes out in hexadecimal, the format
        // the workbench opens with.
        QCOMPARE(readFile(dir.filePath(written)),
                 csv ? fifoBufferFile::csvText(own.buffer, 2, fifoElementFormat::hexadecimal)
                     : fifoBufferFile::binaryData(own.buffer, 2));
        QCOMPARE(fileStatus(workbench), QStringLiteral("2 elements saved to %1.").arg(written));
    }

    // The dialog asks before it replaces the name it was given; a file named with the extension
    // added after it is asked about by the workbench.
    void saveAsksBeforeReplacingTheExtendedName_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("no") << "No" << false;
        QTest::newRow("yes") << "Yes" << true;
    }

    void saveAsksBeforeReplacingTheExtendedName()
    {
        QFETCH(QString, answer);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        // The existing file has the extended name and not the typed one. The dialog therefore
        // finds no fifo1.bin to ask about, and the question left to answer is the workbench's own.
        const QString existing = writeFile(dir, QStringLiteral("fifo1.bin.csv"), "kept\n");
        ownBuffer own(16);
        fifoWorkbench workbench(&own.buffer, card);
        answerSaveDialog(dir, QStringLiteral("CSV (*.csv)"), QStringLiteral("fifo1.bin"), answer);
        workbench.findChild<QPushButton *>(QStringLiteral("save"))->click();
        QCOMPARE(lastModalText(),
                 existing + QStringLiteral(" already exists.\nDo you want to replace it?"));
        // The old contents are not a CSV header, so the start of the file tells whether it was
        // replaced.
        QCOMPARE(readFile(existing).startsWith("index,value (16-bit hexadecimal)\r\n"), replaced);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("fifo1.bin.csv")});
    }

    // A load says how many elements it loaded, and which ones it left as they were.
    void loadSaysHowManyElements_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("status");
        // Six bytes are three 16-bit elements, 0 to 2, so the first unchanged one is 3.
        QTest::newRow("a few, binary")
            << "few.bin" << QByteArray(6, '\1')
            << "3 of 65536 elements loaded from few.bin; elements 3 to 65535 are unchanged.";
        QTest::newRow("one, CSV")
            << "one.csv" << QByteArray("index,value\n0,5\n")
            << "1 of 65536 elements loaded from one.csv; elements 1 to 65535 are unchanged.";
        // A full load has nothing left unchanged, so the text drops both the total and the second
        // half.
        QTest::newRow("all") << "all.bin" << QByteArray(2 * elements, '\1')
                             << "65536 elements loaded from all.bin.";
    }

    void loadSaysHowManyElements()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, status);
        QTemporaryDir dir;
        ownBuffer own(16);
        fifoWorkbench workbench(&own.buffer, card);
        QCOMPARE(workbench.loadFile(writeFile(dir, name, contents)), QString());
        QCOMPARE(fileStatus(workbench), status);
        // Queued for the second load, which is refused because its first line is no header. The
        // message of the first load must then go, or it would seem to describe the second.
        clickInNextModal(QStringLiteral("OK"));
        QVERIFY(!workbench.loadFile(writeFile(dir, QStringLiteral("bad.csv"), "x\n")).isEmpty());
        QCOMPARE(fileStatus(workbench), QString());
    }

    // An edit in the table stores exactly one element, as an edit of the tab's Value does, and
    // the tab shows it when its index is the one selected.
    void tableEditChangesOneElement()
    {
        carrierUnderTest carrier(QStringLiteral("lxi"));
        auto tab = tabOn(carrier);
        // Double width makes the elements 32 bits, 4 bytes each, which the byte ranges below count
        // on.
        chooseMode(tab.get(), modeOfWidth[1]);
        // Selected before the edit, so that the tab's Value field has to follow a change made in
        // the table.
        tab->findChild<QSpinBox *>(QStringLiteral("elementIndex"))->setValue(7);
        fifoWorkbench *workbench = openedWorkbench(tab.get());
        QVERIFY(workbench);
        const std::vector<unsigned char> before = bytesOf(*tab->buffer());
        fifoBufferModel *table = workbench->model();
        QVERIFY(table->setData(table->index(7, fifoBufferModel::valueColumn),
                               QStringLiteral("DEADBEEF"), Qt::EditRole));
        // Nine hexadecimal digits do not fit in 32 bits, so the table refuses the edit and element
        // 8 keeps its bytes.
        QVERIFY(!table->setData(table->index(8, fifoBufferModel::valueColumn),
                                QStringLiteral("1DEADBEEF"), Qt::EditRole));
        const std::vector<unsigned char> after = bytesOf(*tab->buffer());
        // Element 7 takes bytes 28 to 31; the bytes before and after it must be as they were,
        // including those of the refused element 8.
        for (size_t i = 0; i < after.size(); ++i)
            if (i < 7 * 4 || i >= 8 * 4)
                QCOMPARE(after[i], before[i]);
        // The top bit of DEADBEEF is set, so the element reads as a negative number; the cast
        // through qint32 gives the same sign.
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
        // The tab starts with a ramp of 16-bit values, each equal to its index, so the last row
        // shows FFFF.
        QCOMPARE(table->data(table->index(65535, 1), Qt::DisplayRole).toString(),
                 QStringLiteral("FFFF"));
        chooseMode(tab.get(), modeOfWidth[1]);
        // The bytes stay when the mode changes and are read anew in twos: the 16-bit values 0 and
        // 1 become one 32-bit element with the first in its low half, 0x00010000, or 65536.
        QCOMPARE(table->data(table->index(0, 1), Qt::DisplayRole).toString(),
                 QStringLiteral("00010000"));
        choose(workbench->findChild<QComboBox *>(QStringLiteral("format")),
               QStringLiteral("Decimal"));
        QCOMPARE(table->data(table->index(0, 1), Qt::DisplayRole).toString(),
                 QStringLiteral("65536"));
        // A block of 10 covers rows 0 to 9, so row 9 is marked and row 10 is not. The count of the
        // workbench follows the tab's.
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
        // The count is in elements and not in 16-bit words: the compare reports 100 in each of the
        // modes.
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

        // The block is written once more, so the words changed next belong to a block that has not
        // been read yet.
        transfer("writeBlockButton");
        const bool height = mode == 2;
        const QList<int> changed{3, 50, 99};
        for (const int index : changed) {
            // In width modes the words of an element lie side by side, and its last one is
            // changed: element 3 at 32 bits is at 3 * 2 + 1 = 7. In the height mode they lie in
            // separate planes at the same position, so plane 1 is changed at the index itself.
            const int plane = height ? 1 : 0;
            const int position = height ? index : index * wordsPerElement + (wordsPerElement - 1);
            QVERIFY(hxsim::setFifoWord(carrier.descriptor, card, port, plane, position, 0xBAD0));
        }
        transfer("readBlockButton");
        const fifoComparison &comparison = tab->buffer()->comparison();
        QCOMPARE(comparison.mismatchCount, int(changed.size()));
        // Checks the unchanged elements too, since a word put at the wrong place would make a
        // neighbour differ.
        for (int i = 0; i < 100; ++i)
            QCOMPARE(comparison.differs(i), changed.contains(i));
        QCOMPARE(comparison.first.size(), changed.size());
        QCOMPARE(comparison.first[0].index, 3);
        QVERIFY(workbench->comparisonText().startsWith(
            QStringLiteral("3 of 100 elements read differ")));
        // Both rows lie in the block, so both have its mark. Row 51 did not change, and a
        // different background on row 50 must come from the mismatch.
        QVERIFY(workbench->model()->data(workbench->model()->index(50, 1), Qt::BackgroundRole)
                != workbench->model()->data(workbench->model()->index(51, 1), Qt::BackgroundRole));
    }

    // The plot holds the first 'Elements' values and follows the buffer; it values them as the
    // table writes them: the bits unsigned in hexadecimal and binary, signed in decimal.
    void plotHoldsTheBuffer_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("format");
        for (const int mode : {0, 2})
            for (const char *format : {"Hexadecimal", "Decimal", "Binary"})
                QTest::addRow("%s, %s", qPrintable(modeOfWidth[mode]), format)
                    << mode << QString::fromLatin1(format);
    }

    void plotHoldsTheBuffer()
    {
        QFETCH(int, mode);
        QFETCH(QString, format);
        carrierUnderTest carrier(QStringLiteral("lxi"));
        auto tab = tabOn(carrier);
        chooseMode(tab.get(), modeOfWidth[mode]);
        fifoWorkbench *workbench = openedWorkbench(tab.get());
        choose(workbench->findChild<QComboBox *>(QStringLiteral("format")), format);
        workbench->findChild<QSpinBox *>(QStringLiteral("elementCount"))->setValue(300);
        fifoPattern ramp;
        ramp.kind = fifoPattern::ramp;
        // The ramp crosses zero between element 33, which is -1, and element 34, which is 2.
        // Signed and unsigned therefore part for the first 34 elements: at 16 bits -100 is plotted
        // as 65436 in hexadecimal and as -100 in decimal.
        ramp.value = -100;
        ramp.step = 3;
        workbench->fill(ramp, 300);
        // Brings the series up to date with the fill at once, so its points can be read on the
        // next line.
        workbench->plot()->refresh();
        const QList<QPointF> points = workbench->plot()->series()->points();
        QCOMPARE(points.size(), 300);
        const int width = tab->buffer()->width();
        for (int i = 0; i < 300; ++i) {
            const qint64 value = -100 + 3 * i;
            const qreal shown = format == QLatin1String("Decimal")
                                    ? qreal(value)
                                    : qreal(elementBits(value, width));
            // At 64 bits the unsigned form of -100 is 2^64 - 100, which a double rounds to 2^64.
            // The expected value goes through the same conversion, so the exact comparison holds.
            QCOMPARE(points[i], QPointF(i, shown));
        }
    }

    // Many elements to a pixel column: the series keeps a few points a column and the plot looks
    // the same as with every element, over all the data and zoomed in (then with fewer elements
    // than columns, all of them and those beyond the edges that the pen reaches in from).
    void plotDrawsAFewPointsPerPixelColumn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("zoomed");
        const std::pair<const char *, fifoPattern::Kind> kinds[] = {
            {"random", fifoPattern::pseudoRandom},
            {"ramp", fifoPattern::ramp},
            {"walking ones", fifoPattern::walkingOnes},
            {"alternating", fifoPattern::alternating}};
        for (const bool zoomed : {false, true})
            for (const auto &[name, kind] : kinds)
                QTest::addRow("%s%s", name, zoomed ? ", zoomed" : "") << int(kind) << zoomed;
    }
    void plotDrawsAFewPointsPerPixelColumn()
    {
        QFETCH(int, kind);
        QFETCH(bool, zoomed);
        // At a window width of 640 this is more than twelve elements for each pixel column, enough
        // for the plot to leave points out.
        constexpr int count = 8192;
        ownBuffer own(16);
        fifoWorkbench workbench(&own.buffer, card);
        workbench.resize(640, 480);
        workbench.show();
        // The window must be laid out on screen first, since the size of the plot area decides how
        // many columns there are.
        QVERIFY(QTest::qWaitForWindowExposed(&workbench));
        workbench.findChild<QSpinBox *>(QStringLiteral("elementCount"))->setValue(count);
        fifoPattern pattern;
        pattern.kind = fifoPattern::Kind(kind);
        workbench.fill(pattern, count);
        fifoPlot *plot = workbench.plot();
        plot->refresh();
        const QRectF area = plot->chart()->plotArea();
        // Takes an eighth of the width from a third of the way in, at full height, so about 1024
        // of the 8192 elements stay in view.
        if (zoomed)
            plot->chart()->zoomIn(QRectF(area.topLeft() + QPointF(area.width() / 3, 0),
                                         QSizeF(area.width() / 8, area.height())));
        QCoreApplication::processEvents();
        const QList<QPointF> decimated = plot->series()->points();
        // Allows three points a column and three columns more for the edges. For an area 500
        // pixels wide that is 1509 points against 8192 elements.
        QVERIFY(decimated.size() <= 3 * (int(area.width()) + 3));
        const QImage drawn = plot->grab().toImage();

        // The expected line has a point for each element, valued as unsigned bits because the
        // workbench opens in hexadecimal. The points go straight into the series, and the axes
        // stay as they are.
        QList<QPointF> every;
        for (int i = 0; i < count; ++i)
            every.append(QPointF(i, qreal(elementBits(own.buffer.element(i), 16))));
        plot->series()->replace(every);
        // On noise, the wide pen's strokes of the points left out reach a few pixels into the next
        // column; the line is the same.
        const QImage full = plot->grab().toImage();
        // Checked before the pixels, as differingPixels trusts both images to have the same size.
        QCOMPARE(full.size(), drawn.size());
        // Up to one pixel in a hundred of the plot area may differ: 1500 for an area of 500 by
        // 300.
        QVERIFY2(differingPixels(full, drawn) <= area.width() * area.height() / 100,
                 qPrintable(QString::number(differingPixels(full, drawn))));
    }

    // The plot strokes its line with the same pixels as a line series of the chart would, up to
    // the plot's edges: over all the data and zoomed in on both axes, at sizes that put the plot
    // area's edges between pixels.
    void plotStrokesAsTheChartsLineSeries_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("zoomed");
        for (const QSize size : {QSize(640, 480), QSize(1024, 768)})
            for (const bool zoomed : {false, true})
                QTest::addRow("%dx%d%s", size.width(), size.height(), zoomed ? ", zoomed" : "")
                    << size << zoomed;
    }
    void plotStrokesAsTheChartsLineSeries()
    {
        QFETCH(QSize, size);
        QFETCH(bool, zoomed);
        constexpr int count = 4096;
        ownBuffer own(16);
        fifoWorkbench workbench(&own.buffer, card);
        workbench.resize(size);
        workbench.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workbench));
        workbench.findChild<QSpinBox *>(QStringLiteral("elementCount"))->setValue(count);
        fifoPattern random;
        random.kind = fifoPattern::pseudoRandom;
        workbench.fill(random, count);
        fifoPlot *plot = workbench.plot();
        plot->refresh();
        if (zoomed) {
            const QRectF area = plot->chart()->plotArea();
            // Cuts into both axes, keeping the middle half of the height, so strokes leave the
            // plot at the top and bottom as well as at the sides.
            plot->chart()->zoomIn(
                QRectF(area.topLeft() + QPointF(area.width() / 3, area.height() / 4),
                       QSizeF(area.width() / 8, area.height() / 2)));
        }
        QCoreApplication::processEvents();
        // Kept from before the second series is added, to show later that adding it and its axes
        // did not move the view; otherwise the images would not be comparable.
        const shownSpans spans = shownBy(plot);
        const QImage ours = plot->grab().toImage();

        auto *charts = new QLineSeries;
        // The chart takes ownership of the series, so it is not deleted here. The series must be
        // in the chart before it can be attached to the chart's axes.
        plot->chart()->addSeries(charts);
        charts->setPen(plot->series()->pen());
        for (QValueAxis *axis : {plot->indexAxis(), plot->valueAxis()})
            charts->attachAxis(axis);
        // Copies the points before the next line empties the plot's own series; the other way
        // round both lines would be gone. With its series empty, the plot leaves the drawing to
        // the chart.
        charts->replace(plot->series()->points());
        plot->series()->replace(QList<QPointF>());
        QCoreApplication::processEvents();
        QCOMPARE(shownBy(plot), spans);
        const QImage theirs = plot->grab().toImage();
        // Unlike the test of the thinned points, this allows no difference at all: both lines have
        // the same points and the same pen.
        QCOMPARE(differingPixels(ours, theirs), 0);
    }

    // Zooming out, by the chart, a right click or the wheel, and Reset Zoom stop at the data,
    // also when the data changed while zoomed in; the ticks stay at round numbers.
    void plotZoomStopsAtTheData_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("step");
        const qint64 lowest = std::numeric_limits<qint64>::min();
        QTest::newRow("16 bits, hexadecimal") << 16 << "Hexadecimal" << qint64(1000) << qint64(5);
        QTest::newRow("16 bits, decimal") << 16 << "Decimal" << qint64(1000) << qint64(5);
        // Values closer together than a double tells apart at their size.
        QTest::newRow("64 bits, hexadecimal, from the sign bit")
            << 64 << "Hexadecimal" << lowest << qint64(1);
        // Doubles just above -2^63 are 1024 apart, and from 2^63 on, as in the hexadecimal row,
        // 2048 apart. The 4096 values of step 1 thus fall on a handful of heights.
        QTest::newRow("64 bits, decimal, from the lowest")
            << 64 << "Decimal" << lowest << qint64(1);
    }

    void plotZoomStopsAtTheData()
    {
        QFETCH(int, width);
        QFETCH(QString, format);
        QFETCH(qint64, start);
        QFETCH(qint64, step);
        const bool bits = format != QLatin1String("Decimal");
        ownBuffer own(width);
        fifoWorkbench workbench(&own.buffer, card);
        workbench.show();
        choose(workbench.findChild<QComboBox *>(QStringLiteral("format")), format);
        workbench.findChild<QSpinBox *>(QStringLiteral("elementCount"))->setValue(4096);
        fifoPattern ramp;
        ramp.kind = fifoPattern::ramp;
        ramp.value = start;
        ramp.step = step;
        workbench.fill(ramp, 4096);
        fifoPlot *plot = workbench.plot();
        plot->refresh();
        // Reads the series at each call, so the same lambda gives the new span after the data
        // changed. The iterators point into the local list and are dereferenced before it goes.
        const auto plottedSpan = [plot] {
            const QList<QPointF> points = plot->series()->points();
            const auto [least, most] = std::minmax_element(
                points.begin(), points.end(),
                [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
            return std::pair{least->y(), most->y()};
        };
        const shownSpans all = shownBy(plot);
        QCOMPARE(all.firstIndex, 0);
        QCOMPARE(all.lastIndex, 4095);
        // The value axis may reach beyond the data but must not cut it. The index axis has to end
        // at the first and last element exactly.
        QVERIFY(all.lowest <= plottedSpan().first && all.highest >= plottedSpan().second);
        // Bits are plotted unsigned, so the axis must not go below zero.
        QVERIFY(!bits || all.lowest >= 0);
        checkTicks(plot, bits);

        // With all the data in view there is nothing to zoom out to, so the view must stay as it
        // is.
        plot->chart()->zoomOut();
        QCOMPARE(shownBy(plot), all);
        // A negative angle of 120 is one notch of the wheel towards the user, the direction that
        // zooms out.
        QWheelEvent away(QPointF(10, 10), plot->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot, &away);
        QCOMPARE(shownBy(plot), all);

        const QRectF area = plot->chart()->plotArea();
        // Zooms to a fifth of the area both ways. A failed check in here leaves the lambda and not
        // the test.
        const auto zoomIn = [&] {
            plot->chart()->zoomIn(
                QRectF(area.topLeft() + QPointF(area.width() / 3, 7), area.size() / 5));
            QVERIFY(shownBy(plot) != all);
            QVERIFY(shownBy(plot).within(all));
        };
        zoomIn();
        checkTicks(plot, bits);
        // Four clicks must end at exactly the starting view, so the clicks left over once it is
        // reached have no effect.
        for (int click = 0; click < 4; ++click)
            QTest::mouseClick(plot->viewport(), Qt::RightButton, {},
                              plot->mapFromScene(area.center()));
        QCOMPARE(shownBy(plot), all);

        zoomIn();
        workbench.findChild<QPushButton *>(QStringLiteral("resetZoom"))->click();
        QCOMPARE(shownBy(plot), all);

        // Changes the data while zoomed in. The larger step raises the top, for the 16-bit rows
        // from 1000 + 5 * 4095 = 21475 to 1000 + 7 * 4095 = 29665, which still fits in 16 signed
        // bits.
        zoomIn();
        ramp.step = step + 2;
        workbench.fill(ramp, 4096);
        plot->refresh();
        const shownSpans zoomed = shownBy(plot);
        workbench.findChild<QPushButton *>(QStringLiteral("resetZoom"))->click();
        const shownSpans wider = shownBy(plot);
        // The view kept across the refresh lies within the new data, and the reset goes to the new
        // limits: it must reach above the old ones, which a remembered first view would not.
        QVERIFY(zoomed.within(wider));
        QVERIFY(wider.highest >= plottedSpan().second && wider.highest > all.highest);
        checkTicks(plot, bits);
    }

    // Opened from a panel, the workbench lies beside it on the screen (here below it, lower to
    // fit); opened again, it stays where the user put it.
    void opensBesideItsPanel()
    {
        carrierUnderTest carrier(QStringLiteral("generic"));
        auto tab = tabOn(carrier);
        // At the top left corner the panel leaves the free room to its right and below.
        tab->move(0, 0);
        tab->show();
        fifoWorkbench *workbench = openedWorkbench(tab.get());
        const QRect available = tab->screen()->availableGeometry();
        // Builds the failure text from the geometry at the time of the call, so one lambda serves
        // both checks.
        const auto where = [&] {
            return QStringLiteral("panel %1,%2 %3x%4, workbench %5,%6 %7x%8")
                .arg(tab->frameGeometry().x())
                .arg(tab->frameGeometry().y())
                .arg(tab->frameGeometry().width())
                .arg(tab->frameGeometry().height())
                .arg(workbench->frameGeometry().x())
                .arg(workbench->frameGeometry().y())
                .arg(workbench->frameGeometry().width())
                .arg(workbench->frameGeometry().height());
        };
        // The frame geometry includes the window's title bar and borders, so these must not
        // overlap either.
        const QRect frame = workbench->frameGeometry();
        QVERIFY2(!frame.intersects(tab->frameGeometry()), qPrintable(where()));
        // The offscreen screen is narrower than the workbench's least width: it starts at the
        // left edge.
        QVERIFY2(frame.top() >= available.top() && frame.bottom() <= available.bottom()
                     && frame.left() == available.left(),
                 qPrintable(where()));
        // Moves the window off the place that opening computed, so a second opening that placed it
        // again would be noticed.
        workbench->move(workbench->pos() + QPoint(-5, -5));
        const QPoint moved = workbench->pos();
        workbench->close();
        QCOMPARE(openedWorkbench(tab.get())->pos(), moved);
    }

    // However long the compare's text grows, the window keeps its width.
    void keepsItsWidthWhenTheCompareGrows()
    {
        // 64-bit elements in binary give the longest values, 64 digits each.
        ownBuffer own(64);
        fifoWorkbench workbench(&own.buffer, card);
        workbench.show();
        choose(workbench.findChild<QComboBox *>(QStringLiteral("format")),
               QStringLiteral("Binary"));
        // The width is taken after the layouts have settled, so that a later change can only come
        // from the compare's text.
        settleLayouts(&workbench);
        const int width = workbench.width();
        // The block is remembered first and ten of its elements are inverted after that, so the
        // compare finds them. The buffer starts as zero, so each of them reads as 64 ones.
        own.buffer.rememberWrittenBlock(100);
        for (int i = 0; i < 100; i += 10)
            own.buffer.setElement(i, ~own.buffer.element(i));
        own.buffer.compareWithWrittenBlock(100);
        settleLayouts(&workbench);
        // Makes sure that the long values are really in the text, without which an unchanged width
        // would prove nothing.
        QVERIFY(workbench.comparisonText().contains(QString(64, u'1')));
        QCOMPARE(workbench.width(), width);
        // The least width must not have grown either, as the layout would then widen the window.
        QVERIFY(workbench.minimumSizeHint().width() <= width);
    }

    // A compare no longer describes the buffer once it changes: it says so and marks no row,
    // until the next Read Block compares again.
    void compareGoesStaleWhenTheBufferChanges_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"fill", "load", "table edit", "tab's value"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    void compareGoesStaleWhenTheBufferChanges()
    {
        QFETCH(QString, change);
        carrierUnderTest carrier(QStringLiteral("lxi live"));
        QVERIFY(carrier.record);
        auto tab = tabOn(carrier);
        tab->findChild<QSpinBox *>(QStringLiteral("wordCount"))->setValue(100);
        fifoWorkbench *workbench = openedWorkbench(tab.get());
        fifoPattern random;
        random.kind = fifoPattern::pseudoRandom;
        workbench->fill(random, 100);
        const auto transfer = [&](const char *button) {
            tab->findChild<QPushButton *>(QLatin1String(button))->click();
        };
        // Writes the block, changes one word in the simulator and reads back. The tab is at 16
        // bits here, so the word at position 50 is element 50.
        const auto roundTrip = [&](ViUInt16 changed) {
            transfer("writeBlockButton");
            QVERIFY(hxsim::setFifoWord(carrier.descriptor, card, port, 0, 50, changed));
            transfer("readBlockButton");
        };
        roundTrip(0xBAD0);
        fifoBufferModel *table = workbench->model();
        // Row 51 is the reference: it is in the same block and does not differ, so another
        // background can only mean a mismatch mark.
        const auto marked = [table](int row) {
            return table->data(table->index(row, 1), Qt::BackgroundRole)
                   != table->data(table->index(51, 1), Qt::BackgroundRole);
        };
        const QString result = workbench->comparisonText();
        QVERIFY(result.startsWith(QStringLiteral("1 of 100 elements read differ")));
        QVERIFY(marked(50));

        QTemporaryDir dir;
        // The seed is the same as before, so the fill stores the ten values that are already
        // there. The compare goes stale all the same: it is the writing that counts, not a
        // different value.
        if (change == QLatin1String("fill"))
            workbench->fill(random, 10);
        else if (change == QLatin1String("load"))
            QCOMPARE(workbench->loadFile(writeFile(dir, QStringLiteral("f.bin"), "\1\1")),
                     QString());
        else if (change == QLatin1String("table edit"))
            QVERIFY(table->setData(table->index(7, 1), QStringLiteral("1234"), Qt::EditRole));
        else
            type(tab->findChild<hx4400fp_digitCtrl *>(QStringLiteral("elementValue")),
                 QStringLiteral("1234"));
        // The old result stays readable below the warning, so the whole text must be the new first
        // line and then the former text unchanged.
        const QString stale =
            QStringLiteral("Stale: the buffer has changed since this compare.\n") + result;
        QCOMPARE(workbench->comparisonText(), stale);
        QCOMPARE(workbench->findChild<QLabel *>(QStringLiteral("comparison"))->text(), stale);
        QVERIFY(!marked(50));

        // The first read left BAD0 in element 50, and none of the four changes is made there. It
        // is therefore what the second write sends and expects, while the simulator now returns
        // BAD1.
        roundTrip(0xBAD1);
        QVERIFY(workbench->comparisonText().startsWith(
            QStringLiteral("1 of 100 elements read differ from the written block.\nIndex 50: "
                           "expected BAD0, read BAD1")));
        QVERIFY(marked(50));
    }

    // In demo mode the workbench works on the buffer alone.
    void demoWorkbench()
    {
        carrierUnderTest carrier(QStringLiteral("generic"));
        auto tab = tabOn(carrier);
        // Reset after the tab is built, so the count checked at the end covers the opening and the
        // fill and no earlier call.
        hxsim::resetCallCounts();
        fifoWorkbench *workbench = openedWorkbench(tab.get());
        QVERIFY(workbench && workbench->isVisible());
        // The kind is not set, since a new pattern is a constant one.
        fifoPattern constant;
        constant.value = 0x4242;
        workbench->fill(constant, elements);
        QCOMPARE(tab->buffer()->element(elements - 1), 0x4242);
        // The fill covers the whole buffer, so the Value field must show the constant whichever
        // index is selected.
        QCOMPARE(
            qint64(tab->findChild<hx4400fp_digitCtrl *>(QStringLiteral("elementValue"))->value()),
            0x4242);
        // The fill changed the buffer and no FIFO write reached the simulator: sending is left to
        // the tab's Write Block.
        QCOMPARE(hxsim::callCount("", "writeFifo16"), 0);
    }
};

// Creates a QApplication, which the widgets, dialogs and charts of these tests need; the guiless
// form would not do.
QTEST_MAIN(tst_fifoWorkbench)
#include "tst_fifoWorkbench.moc"
