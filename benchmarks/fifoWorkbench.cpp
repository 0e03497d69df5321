// The FIFO workbench on a full buffer of 65536 elements: saving and loading it as CSV and as raw
// binary, CSV against a plain std::to_chars / std::from_chars loop writing or reading the same
// lines (target: at most twice its time), the Call Trace window's CSV of as many calls against such
// a loop too, the table's refresh after a Read Block (the model's change signal and the repaint
// of the visible rows), opening the workbench up to its first paint and the plot's redraw after
// a block, against the targets of 50 ms and 16 ms (which every repetition is to meet: the slowest
// is printed too) and against the same with one element plotted; and the refusal of a CSV file of
// 16 MiB of line breaks, which stops at its first line.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoBufferFile.h"
#include "framework/carrier/workbench/fifoPattern.h"
#include "framework/carrier/workbench/fifoPlot.h"
#include "framework/carrier/workbench/fifoWorkbench.h"
#include "framework/trace/callText.h"
#include "framework/trace/csvText.h"
#include "framework/trace/hx4400fp_callRing.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/trace/wholeFile.h"
#include "framework/traceWindow/hx4400fp_callTraceWindow.h"

namespace {

constexpr int elements = 65536;

// A buffer of 65536 pseudo-random elements over memory of its own. The bytes are declared first
// because members are initialised in that order and the buffer is given their address. Eight bytes
// per element leave room for the widest elements; at 16 bits only the first 131072 of the 524288
// bytes are needed.
struct filledBuffer
{
    std::vector<unsigned char> bytes = std::vector<unsigned char>(elements * 8);
    fifoBuffer buffer{bytes.data(), elements};

    explicit filledBuffer(int width)
    {
        // The width is set before the elements, which are generated for that same width.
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

// Argument 0 is the width in bits, argument 1 chooses CSV (1) or raw binary (0). An empty string
// from the file functions means success, so any text counts as a failure.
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
    // Written once, untimed. In CSV the values are in base 2, which is how plainLoad parses them
    // too, so both loaders read the same kind of lines.
    fifoBufferFile::save(path, filled.buffer, elements, fifoElementFormat::binary);
    int count = 0;
    for (auto _ : state)
        if (!fifoBufferFile::load(path, filled.buffer, &count).isEmpty() || count != elements)
            state.SkipWithError("load failed");
}

// The CSV lines of the buffer as a plain loop writes them: the index, a comma, all digits of the
// width in upper case, CRLF.
QByteArray plainCsv(const fifoBuffer &buffer, int base, int bitsPerDigit)
{
    // The base and the bits per digit must belong together: 16 goes with 4, which gives 4 digits
    // for 16-bit elements and 16 digits for 64-bit ones.
    const int digits = buffer.width() / bitsPerDigit;
    QByteArray text =
        fifoBufferFile::csvHeader(buffer.width(), fifoElementFormat::hexadecimal).toLatin1()
        + "\r\n";
    const qsizetype header = text.size();
    // Room for the longest line: five digits of index (65535), the comma, the value's digits and
    // CRLF make digits + 8. What is left over is cut off at the end.
    text.resize(header + qsizetype(elements) * (digits + 9));
    char *out = text.data() + header;
    for (int i = 0; i < elements; ++i) {
        out = std::to_chars(out, out + 8, i).ptr;
        *out++ = ',';
        // Keeps the low bits of the element's width, so that a negative 16-bit element such as -1
        // comes out as FFFF and not as sixteen Fs. At 64 bits the shift is 0 and the mask keeps
        // everything.
        const quint64 bits = quint64(buffer.element(i)) & (~quint64(0) >> (64 - buffer.width()));
        char *const end = out + digits;
        // std::to_chars writes no leading zeros, so the digits are moved to the right end of the
        // field and the gap is filled. 0x2A in four places goes from "2a" to "002a", and the loop
        // below makes it "002A" and leaves out at the field's end.
        char *const written = std::to_chars(out, end, bits, base).ptr;
        std::copy_backward(out, written, end);
        std::fill(out, end - (written - out), '0');
        for (; out < end; ++out)
            if (*out >= 'a')
                *out = char(*out - 'a' + 'A');
        *out++ = '\r';
        *out++ = '\n';
    }
    text.truncate(out - text.constData());
    return text;
}

void plainSave(benchmark::State &state)
{
    filledBuffer filled(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName(true));
    // Checked once before the timing: the ratio means something only if both sides write the same
    // bytes.
    if (plainCsv(filled.buffer, 16, 4)
        != fifoBufferFile::csvText(filled.buffer, elements, fifoElementFormat::hexadecimal))
        state.SkipWithError("the plain loop writes other lines");
    // The text is built anew in each iteration, so the time covers the formatting as well as the
    // writing.
    for (auto _ : state)
        if (!saveWholeFile(path, plainCsv(filled.buffer, 16, 4)).isEmpty())
            state.SkipWithError("save failed");
}

// Reads the whole file and every line's index and value, checking each index.
void plainLoad(benchmark::State &state)
{
    filledBuffer filled(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName(true));
    fifoBufferFile::save(path, filled.buffer, elements, fifoElementFormat::binary);
    std::vector<qint64> values(elements);
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the file");
        const QByteArray text = file.readAll();
        // Starts behind the header line.
        const char *at = text.constData() + text.indexOf('\n') + 1;
        const char *const end = text.constData() + text.size();
        int count = 0;
        while (at < end) {
            int index = 0;
            quint64 bits = 0;
            // The + 1 steps over the comma, the + 2 below over CRLF: "3,0000000000000101" gives
            // index 3 and value 5.
            at = std::from_chars(at, end, index).ptr + 1;
            at = std::from_chars(at, end, bits, 2).ptr + 2;
            if (index != count)
                state.SkipWithError("wrong index");
            values[std::size_t(count++)] = qint64(bits);
        }
        // Keeps the compiler from dropping the parsed values, which nothing else reads.
        benchmark::DoNotOptimize(values.data());
    }
}

// Successful 16-bit reads of every address, as the trace keeps them.
struct tracedReads
{
    hx4400fp_callRing ring{elements};
    std::vector<callRecord_t> calls;

    tracedReads()
    {
        hx4400fp_callTrace &trace = hx4400fp_callTrace::instance();
        for (int i = 0; i < elements; ++i) {
            callRecord_t call{};
            call.entry = tracedEntry::readReg16;
            call.start = trace.now();
            // Spread from 0 to 2424795 ticks, so that the durations differ in length as text.
            call.duration = i * 37;
            // Card, address and value: i = 10000 gives the value 70000 - 65536 = 4464, or 0x1170.
            call.setArguments(1, i, (i * 7) & 0xFFFF);
            ring.record(call);
        }
        // The calls are copied back out of the ring because plainTraceCsv prints their sequence,
        // which the loop above does not set.
        ring.copyAfter(0, calls, elements);
    }
};

// Writes at least the given number of digits and returns the end of the text. A longer value keeps
// all its digits: 0x2A in four gives "002A", 0x1234F in one gives "1234F". The caller provides
// room for 16 characters.
char *upperHex(char *out, quint64 value, int digits)
{
    char *const end = std::to_chars(out, out + 16, value, 16).ptr;
    const int length = int(end - out);
    std::copy_backward(out, end, out + std::max(length, digits));
    std::fill(out, out + std::max(0, digits - length), '0');
    char *const stop = out + std::max(length, digits);
    for (; out < stop; ++out)
        if (*out >= 'a')
            *out = char(*out - 'a' + 'A');
    return stop;
}

// For 0 to 99 only: 7 gives "07", while 100 would give ':' as its first character.
char *twoDigits(char *out, qint64 value)
{
    *out++ = char('0' + value / 10);
    *out++ = char('0' + value % 10);
    return out;
}

// Builds the expected trace file line by line. The entry's name, the "GUI" column and the columns
// after the call text are fixed, so it fits only successful readReg16 calls like those of
// tracedReads.
QByteArray plainTraceCsv(const std::vector<callRecord_t> &calls)
{
    const hx4400fp_callTrace &trace = hx4400fp_callTrace::instance();
    const QByteArray header = csvLine(callColumnTitles()).toUtf8();
    // 128 bytes per call must cover the longest line, as the writes below rely on that room;
    // longer fixed text needs a larger figure. The memory may start uninitialised because the
    // unwritten rest is truncated.
    QByteArray text(header.size() + qsizetype(calls.size()) * 128, Qt::Uninitialized);
    char *out = std::copy(header.begin(), header.end(), text.data());
    const auto put = [&out](std::string_view part) {
        out = std::copy(part.begin(), part.end(), out);
    };
    for (const callRecord_t &call : calls) {
        out = std::to_chars(out, out + 20, call.sequence).ptr;
        *out++ = ',';
        // Microseconds since local midnight, split by division: 45296789012 becomes
        // 12:34:56.789012.
        const qint64 us = trace.localMicrosecondsOfDay(call.start);
        out = twoDigits(out, us / 3600000000LL);
        *out++ = ':';
        out = twoDigits(out, us / 60000000LL % 60);
        *out++ = ':';
        out = twoDigits(out, us / 1000000 % 60);
        *out++ = '.';
        qint64 micro = us % 1000000;
        // Fills the six places from the right, so that 42 microseconds appear as 000042; out moves
        // on only afterwards.
        for (int digit = 5; digit >= 0; --digit, micro /= 10)
            out[digit] = char('0' + micro % 10);
        out += 6;
        // The call's text is quoted because it contains commas itself.
        put(",GUI,\"readReg16(card ");
        out = std::to_chars(out, out + 20, call.arguments[0]).ptr;
        put(", address 0x");
        out = upperHex(out, call.arguments[1], 1);
        put(") -> 0x");
        out = upperHex(out, call.arguments[2], 4);
        put("\",0,,");
        // Nanoseconds become microseconds with three decimals: 1234567 ns is written as 1234.567.
        out = std::to_chars(out, out + 32, double(trace.nanoseconds(call.duration)) / 1000.0,
                            std::chars_format::fixed, 3)
                  .ptr;
        put("\r\n");
    }
    text.truncate(out - text.constData());
    return text;
}

// A file that cannot be opened gives an empty array, which never equals the expected text, as that
// holds at least the header.
QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void traceSave(benchmark::State &state)
{
    tracedReads reads;
    hx4400fp_callTraceWindow window(nullptr, &reads.ring);
    // Brings the ring's calls into the window before the timing, which then covers saving alone.
    window.refresh();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.csv"));
    QString error;
    for (auto _ : state)
        if (!window.saveCsv(path, &error))
            state.SkipWithError("save failed");
    // The window writes straight to a file, so the check reads back what the last iteration left
    // there.
    if (fileContents(path) != plainTraceCsv(reads.calls))
        state.SkipWithError("the plain loop writes other lines");
}

void plainTraceSave(benchmark::State &state)
{
    tracedReads reads;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.csv"));
    for (auto _ : state)
        if (!saveWholeFile(path, plainTraceCsv(reads.calls)).isEmpty())
            state.SkipWithError("save failed");
}

void refuseLineBreaks(benchmark::State &state)
{
    filledBuffer filled(16);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lineBreaks.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(16 * 1024 * 1024, '\n')) < 0)
        state.SkipWithError("cannot write the file");
    // Closing flushes what QFile still buffers, so that the load finds the whole file.
    file.close();
    int count = 0;
    // The test is the other way round here: an empty string would mean that the file was accepted.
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
    // Gets the first paint out of the way, so that the iterations hold refreshes only.
    QApplication::processEvents();
    for (auto _ : state) {
        // Both ends of the range belong to it, so this announces all 65536 elements. The repaint()
        // that follows paints at once, which puts the paint inside the iteration.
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
    // Sets how many elements count as the block, 1 or 65536; the buffer itself keeps its full
    // size.
    filled.buffer.setBlockCount(int(state.range(0)));
    for (auto _ : state) {
        // The workbench is built, shown, painted and destroyed within the iteration, so its
        // destruction is part of the time too.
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
        // Two bytes are one 16-bit element. With a count of 1 the rotation leaves the bytes as
        // they are, so that case redraws the same element.
        std::rotate(bytes.begin(), bytes.begin() + 2, bytes.begin() + 2 * count);
        state.ResumeTiming();
        // The bytes were changed behind the buffer's back, so the change is announced before the
        // plot is refreshed and painted.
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
        for (const Run &run : runs) {
            // The reported time is in the run's own unit: dividing by the unit's multiplier gives
            // seconds, and 1e3 turns them into milliseconds.
            const double ms =
                run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // Repetitions share a name, so the last one stays here, while an aggregate such as the
            // median has a name of its own.
            d_milliseconds[run.benchmark_name()] = ms;
            // Aggregates are left out, so that the slowest time comes from a real repetition.
            if (run.run_type == Run::RT_Iteration) {
                double &slowest = d_slowest[run.benchmark_name()];
                slowest = std::max(slowest, ms);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The slowest of the repetitions, or the one run.
    double slowest(const std::string &name) const
    {
        const auto found = d_slowest.find(name);
        // 0 stands for a benchmark that did not run, for instance because a filter left it out.
        return found != d_slowest.end() ? found->second : 0;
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
    std::map<std::string, double> d_slowest;
};

void printRatios(const RecordingReporter &reporter)
{
    std::printf("\nThe plot of 65536 elements, against one element plotted and the target:\n");
    std::printf("%-24s %10s %10s %12s %10s %16s\n", "", "ms", "slowest ms", "/1 element",
                "target ms", "slowest/target");
    for (const auto &[name, text, target] :
         {std::tuple{"openWorkbench", "opening the workbench", 50.0},
          std::tuple{"plotRedrawAfterBlock", "redraw after a block", 16.0}}) {
        // Must match the names the library builds from the registrations below, with the
        // argument's name and value: "openWorkbench/elements:65536".
        const std::string fullName = std::string(name) + "/elements:65536";
        const double full = reporter.milliseconds(fullName);
        const double one = reporter.milliseconds(std::string(name) + "/elements:1");
        if (full <= 0 || one <= 0)
            continue;
        const double slowest = reporter.slowest(fullName);
        // A last column of 1.00 or less means that even the slowest repetition met the target.
        std::printf("%-24s %10.2f %10.2f %12.2f %10.0f %16.2f\n", text, full, slowest, full / one,
                    target, slowest / target);
    }
    std::printf("\nCSV of %d elements against the plain loop (target: at most 2.0)\n", elements);
    std::printf("%-6s %8s %8s\n", "bits", "save", "load");
    // Gives 0 when the plain loop has no figure, so a printed 0.00 means not measured.
    const auto ratio = [&](const std::string &name, const std::string &plain) {
        const double base = reporter.milliseconds(plain);
        return base > 0 ? reporter.milliseconds(name) / base : 0.0;
    };
    // Only the CSV runs have a plain counterpart; the raw binary ones appear in the console table
    // alone.
    for (const int bits : {16, 32, 64}) {
        const std::string width = "/bits:" + std::to_string(bits);
        std::printf("%-6d %8.2f %8.2f\n", bits,
                    ratio("save" + width + "/csv:1", "plainSave" + width),
                    ratio("load" + width + "/csv:1", "plainLoad" + width));
    }
    std::printf("Call Trace window's CSV of %d calls, save: %.2f\n", elements,
                ratio("traceSave", "plainTraceSave"));
}

} // namespace

// Each CSV run right beside its plain loop, so that a change of the machine's load between them
// moves the ratio as little as it can.
const bool csvRegistered = [] {
    using Function = void (*)(benchmark::State &);
    struct Pair
    {
        const char *name;
        Function csv;
        const char *plainName;
        Function plain;
    };
    // Runs while the program's static objects are initialised, so everything is registered before
    // main starts the benchmarks.
    for (const int bits : {16, 32, 64})
        for (const Pair &pair : {Pair{"save", &save, "plainSave", &plainSave},
                                 Pair{"load", &load, "plainLoad", &plainLoad}}) {
            // The order of the arguments is what save and load read through range(0) and range(1);
            // with their names they yield "save/bits:16/csv:1", which printRatios looks up.
            benchmark::RegisterBenchmark(pair.name, pair.csv)
                ->Args({bits, 0})
                ->Args({bits, 1})
                ->ArgNames({"bits", "csv"})
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(pair.plainName, pair.plain)
                ->Arg(bits)
                ->ArgName("bits")
                ->Unit(benchmark::kMillisecond);
        }
    // The value only gives the constant something to be initialised with; the registration is the
    // lambda's side effect.
    return true;
}();
BENCHMARK(traceSave)->Unit(benchmark::kMillisecond);
BENCHMARK(plainTraceSave)->Unit(benchmark::kMillisecond);
BENCHMARK(refuseLineBreaks)->Unit(benchmark::kMillisecond);
BENCHMARK(tableRefreshAfterReadBlock)
    ->Arg(16)
    ->Arg(64)
    ->ArgName("bits")
    ->Unit(benchmark::kMillisecond);
// The run with one element is the baseline that printRatios divides the full plot's time by.
BENCHMARK(openWorkbench)->Arg(1)->Arg(elements)->ArgName("elements")->Unit(benchmark::kMillisecond);
BENCHMARK(plotRedrawAfterBlock)
    ->Arg(1)
    ->Arg(elements)
    ->ArgName("elements")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Replaces whatever platform the environment names, and comes before the QApplication, which
    // reads it when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
