// The FIFO workbench on a full buffer of 65536 elements: saving and loading it as CSV and as raw
// binary, and the table's refresh after a Read Block (the model's change signal and the repaint
// of the visible rows), against the targets of 50 ms and 16 ms; and the refusal of a CSV file of
// 16 MiB of line breaks, which stops at its first line.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <vector>

#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoBufferFile.h"
#include "framework/carrier/workbench/fifoPattern.h"
#include "framework/carrier/workbench/fifoWorkbench.h"

namespace {

constexpr int elements = 65536;

struct filledBuffer
{
    std::vector<unsigned char> bytes = std::vector<unsigned char>(elements * 8);
    fifoBuffer buffer{bytes.data(), elements};

    explicit filledBuffer(int width)
    {
        buffer.setWidth(width);
        fifoPattern random;
        random.kind = fifoPattern::pseudoRandom;
        buffer.setElements(random.elements(elements, width));
    }
};

QString fileName(bool csv)
{
    return csv ? QStringLiteral("buffer.csv") : QStringLiteral("buffer.bin");
}

void save(benchmark::State &state)
{
    const bool csv = state.range(1) != 0;
    filledBuffer filled(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName(csv));
    for (auto _ : state)
        if (!fifoBufferFile::save(path, filled.buffer, elements, fifoElementFormat::hexadecimal)
                 .isEmpty())
            state.SkipWithError("save failed");
}

void load(benchmark::State &state)
{
    const bool csv = state.range(1) != 0;
    filledBuffer filled(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName(csv));
    fifoBufferFile::save(path, filled.buffer, elements, fifoElementFormat::binary);
    int count = 0;
    for (auto _ : state)
        if (!fifoBufferFile::load(path, filled.buffer, &count).isEmpty() || count != elements)
            state.SkipWithError("load failed");
}

void refuseLineBreaks(benchmark::State &state)
{
    filledBuffer filled(16);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lineBreaks.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(16 * 1024 * 1024, '\n')) < 0)
        state.SkipWithError("cannot write the file");
    file.close();
    int count = 0;
    for (auto _ : state)
        if (fifoBufferFile::load(path, filled.buffer, &count).isEmpty())
            state.SkipWithError("the file was taken");
}

void tableRefreshAfterReadBlock(benchmark::State &state)
{
    filledBuffer filled(int(state.range(0)));
    fifoBuffer &buffer = filled.buffer;
    buffer.setBlockCount(elements);
    fifoWorkbench workbench(&buffer, 1);
    workbench.show();
    QTableView *table = workbench.findChild<QTableView *>();
    QApplication::processEvents();
    for (auto _ : state) {
        buffer.announceChange(0, elements - 1);
        table->viewport()->repaint();
    }
}

} // namespace

BENCHMARK(save)
    ->ArgsProduct({{16, 32, 64}, {0, 1}})
    ->ArgNames({"bits", "csv"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(load)
    ->ArgsProduct({{16, 32, 64}, {0, 1}})
    ->ArgNames({"bits", "csv"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(refuseLineBreaks)->Unit(benchmark::kMillisecond);
BENCHMARK(tableRefreshAfterReadBlock)
    ->Arg(16)
    ->Arg(64)
    ->ArgName("bits")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
