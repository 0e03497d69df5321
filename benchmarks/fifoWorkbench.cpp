// The FIFO workbench on a full buffer of 65536 elements: saving and loading it as CSV and as raw
// binary, the table's refresh after a Read Block (the model's change signal and the repaint
// of the visible rows), opening the workbench up to its first paint and the plot's redraw after
// a block, against the targets of 50 ms and 16 ms and against the same with one element plotted;
// and the refusal of a CSV file of 16 MiB of line breaks, which stops at its first line.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoBufferFile.h"
#include "framework/carrier/workbench/fifoPattern.h"
#include "framework/carrier/workbench/fifoPlot.h"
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

// As big as a user opens it, so that the plot has its usual width in pixels.
void showAtUsualSize(fifoWorkbench &workbench)
{
    workbench.resize(1024, 768);
    workbench.show();
    QApplication::processEvents();
}

void openWorkbench(benchmark::State &state)
{
    filledBuffer filled(16);
    filled.buffer.setBlockCount(int(state.range(0)));
    for (auto _ : state) {
        fifoWorkbench workbench(&filled.buffer, 1);
        showAtUsualSize(workbench);
    }
}

void plotRedrawAfterBlock(benchmark::State &state)
{
    filledBuffer filled(16);
    fifoBuffer &buffer = filled.buffer;
    const int count = int(state.range(0));
    buffer.setBlockCount(count);
    fifoWorkbench workbench(&buffer, 1);
    showAtUsualSize(workbench);
    fifoPlot *plot = workbench.plot();
    // Each block is another: the elements move on by one, untimed.
    std::vector<unsigned char> &bytes = filled.bytes;
    for (auto _ : state) {
        state.PauseTiming();
        std::rotate(bytes.begin(), bytes.begin() + 2, bytes.begin() + 2 * count);
        state.ResumeTiming();
        buffer.announceChange(0, count - 1);
        plot->refresh();
        plot->viewport()->repaint();
    }
}

// Keeps every run's time per iteration, to print the ratios.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            d_milliseconds[run.benchmark_name()] =
                run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }

    // The median when the runs were repeated, else the one run.
    double milliseconds(const std::string &name) const
    {
        for (const std::string &key : {name + "_median", name}) {
            const auto found = d_milliseconds.find(key);
            if (found != d_milliseconds.end())
                return found->second;
        }
        return 0;
    }

private:
    std::map<std::string, double> d_milliseconds;
};

void printRatios(const RecordingReporter &reporter)
{
    std::printf("\nThe plot of 65536 elements, against one element plotted and the target:\n");
    std::printf("%-24s %10s %12s %10s %10s\n", "", "ms", "/1 element", "target ms", "/target");
    for (const auto &[name, text, target] :
         {std::tuple{"openWorkbench", "opening the workbench", 50.0},
          std::tuple{"plotRedrawAfterBlock", "redraw after a block", 16.0}}) {
        const double full = reporter.milliseconds(std::string(name) + "/elements:65536");
        const double one = reporter.milliseconds(std::string(name) + "/elements:1");
        if (full <= 0 || one <= 0)
            continue;
        std::printf("%-24s %10.2f %12.2f %10.0f %10.2f\n", text, full, full / one, target,
                    full / target);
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
BENCHMARK(openWorkbench)->Arg(1)->Arg(elements)->ArgName("elements")->Unit(benchmark::kMillisecond);
BENCHMARK(plotRedrawAfterBlock)
    ->Arg(1)
    ->Arg(elements)
    ->ArgName("elements")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
