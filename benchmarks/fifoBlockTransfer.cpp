// FIFO block transfers of 65536 elements at 16, 32 and 64 bits, in width and (32h, 64h) height
// layout, through a function card tab on the
// simulator's default bench (card 1 of VXI0::1::INSTR), each timed from the button click to the
// slot's return, and through the record's entry alone (the simulator's share), against a plain
// memcpy of the same bytes: the ceiling of an in-process driver.
// Likewise a 16-bit register read, through the tab's "Read" button (hidden, and shown: up to the
// paint it schedules, and with that paint) and through the record's entry alone, against a plain
// call of a function that does nothing but answer a value.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/carrier/hx4400fp_fcAccess.h"
#include "platform/hx4400_64.h"
#include "platform/simulator/hxsim.h"

namespace {

const char carrier[] = "VXI0::1::INSTR";
constexpr int card = 1;
constexpr ViUInt32 port = 0x1000; // the tab's first
constexpr int elements = hx4400fp_fcAccess::fifoElements;
// The carrier offers 16-bit blocks only; the tab's copy of the record offers every FIFO mode and
// keeps the live entries, so the wider blocks reach the simulator as well.
constexpr ViUInt32 everyFifoMode = 0x1F00;

struct Width
{
    int bits;
    ViInt32 layout;
    const char *mode;
    const char *label;
};
constexpr Width widths[] = {{16, hx_LAYOUT_WIDTH, "Single Width", "16"},
                            {32, hx_LAYOUT_WIDTH, "Double Width", "32"},
                            {64, hx_LAYOUT_WIDTH, "Quadro Width", "64"},
                            {32, hx_LAYOUT_HEIGHT, "Double Height", "32h"},
                            {64, hx_LAYOUT_HEIGHT, "Quadro Height", "64h"}};

int bytesOf(int bits)
{
    return elements * bits / 8;
}

// Whom a block goes through.
enum class Path { tab, entry };

// A session on the default bench's carrier and one tab on it, set up the way a user does.
class LiveTab
{
public:
    LiveTab()
    {
        hxsim::loadDefaultBench();
        QByteArray name(carrier);
        hx_carrierRecord *live = nullptr;
        if (hx4400_init(name.data(), VI_FALSE, VI_TRUE, &d_vi) != VI_SUCCESS
            || viGetAttribute(d_vi, VI_ATTR_USER_DATA, &live) != VI_SUCCESS || !live) {
            std::fprintf(stderr, "cannot open %s on the default bench\n", carrier);
            return;
        }
        d_functionCard = *live->functionCard;
        d_functionCard.header.capabilities |= everyFifoMode;
        d_record = *live;
        d_record.functionCard = &d_functionCard;
        const carrierSession session{d_vi, &d_record, false};
        d_tab = std::make_unique<hx4400fp_fcAccess>(nullptr, session, card,
                                                    live->handle->config->cardId[card - 1]);
        d_tab->findChild<QSpinBox *>(QStringLiteral("wordCount"))->setValue(elements);
        d_writeBlock = button("writeBlockButton");
        d_readBlock = button("readBlockButton");
        d_readRegister = button("readButton");
        std::memcpy(d_block.data(), buffer(), d_block.size());
    }
    ~LiveTab()
    {
        d_tab.reset();
        if (d_vi != VI_NULL)
            hx4400_close(d_vi);
    }

    bool ready() const { return d_tab != nullptr; }
    const unsigned char *buffer() const { return d_tab->fifoBuffer(); }
    const unsigned char *buffer(Path path) const
    {
        return path == Path::tab ? buffer() : d_block.data();
    }

    void chooseMode(const char *text)
    {
        auto *mode = d_tab->findChild<QComboBox *>(QStringLiteral("fifoMode"));
        const int index = mode->findText(QString::fromLatin1(text));
        mode->setCurrentIndex(index);
        emit mode->activated(index);
    }
    // A block of the chosen mode's width and layout: the entry path works on a buffer of its own.
    void transfer(Path path, bool write, const Width &width)
    {
        if (path == Path::tab)
            (write ? d_writeBlock : d_readBlock)->click();
        else
            entryTransfer(write, width);
    }
    void readRegister() { d_readRegister->click(); }
    // On screen, with every pending event (its first paint too) handled.
    void setShown(bool shown)
    {
        d_tab->setVisible(shown);
        QApplication::processEvents();
    }
    const hx_carrierRecord &record() const { return d_record; }
    // Over every plane, as a height layout spreads an element's words over them.
    int queuedWords() const
    {
        int words = 0;
        for (int plane = 0; plane < 4; ++plane)
            words += hxsim::fifoLevel(carrier, card, port, plane);
        return words;
    }

private:
    void entryTransfer(bool write, const Width &width)
    {
        const ViInt32 layout = width.layout;
        const hx_functionCardBlock &fc = *d_record.functionCard;
        hx_instrHandle *handle = d_record.handle;
        unsigned char *bytes = d_block.data();
        switch (width.bits) {
        case 16:
            write
                ? fc.writeFifo16(handle, card, port, elements, reinterpret_cast<ViUInt16 *>(bytes))
                : fc.readFifo16(handle, card, port, elements, reinterpret_cast<ViUInt16 *>(bytes));
            break;
        case 32:
            write ? fc.writeFifo32(handle, layout, card, port, elements,
                                   reinterpret_cast<ViUInt32 *>(bytes))
                  : fc.readFifo32(handle, layout, card, port, elements,
                                  reinterpret_cast<ViUInt32 *>(bytes));
            break;
        default:
            write ? fc.writeFifo64(handle, layout, card, port, elements,
                                   reinterpret_cast<ViUInt64 *>(bytes))
                  : fc.readFifo64(handle, layout, card, port, elements,
                                  reinterpret_cast<ViUInt64 *>(bytes));
            break;
        }
    }

    // Found once, so that a timed click costs no search of the tab's children.
    QPushButton *button(const char *name) const
    {
        return d_tab->findChild<QPushButton *>(QLatin1String(name));
    }

    ViSession d_vi = VI_NULL;
    hx_functionCardBlock d_functionCard{};
    hx_carrierRecord d_record{};
    std::unique_ptr<hx4400fp_fcAccess> d_tab;
    QPushButton *d_writeBlock = nullptr;
    QPushButton *d_readBlock = nullptr;
    QPushButton *d_readRegister = nullptr;
    alignas(8) std::array<unsigned char, hx4400fp_fcAccess::fifoBytes> d_block{};
};

LiveTab *tab = nullptr;

template <class Step>
double secondsOf(Step step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One iteration is one block transfer; the opposite one, untimed (a read after each write, a
// write before each read), keeps the FIFO from filling or running dry, so that no warning box
// interrupts the run.
void blockTransfer(benchmark::State &state, Width width, Path path, bool write)
{
    tab->chooseMode(width.mode);
    const auto timed = [&] {
        state.SetIterationTime(secondsOf([&] { tab->transfer(path, write, width); }));
    };
    const auto opposite = [&] { tab->transfer(path, !write, width); };
    for (auto _ : state) {
        if (write) {
            timed();
            opposite();
        } else {
            opposite();
            timed();
        }
    }
    state.SetBytesProcessed(state.iterations() * bytesOf(width.bits));
}

void plainCopy(benchmark::State &state, Width width)
{
    std::vector<unsigned char> target(size_t(bytesOf(width.bits)));
    for (auto _ : state) {
        state.SetIterationTime(secondsOf([&] {
            std::memcpy(target.data(), tab->buffer(), target.size());
            benchmark::ClobberMemory();
        }));
    }
    benchmark::DoNotOptimize(target.data());
    state.SetBytesProcessed(state.iterations() * bytesOf(width.bits));
}

// What the cheapest in-process register read costs: a call through a pointer that cannot be
// inlined away.
ViStatus plainReadReg16(hx_instrHandle *, ViUInt16, ViUInt32 address, ViUInt16 *value)
{
    *value = ViUInt16(address);
    return VI_SUCCESS;
}

void callRegisterRead(benchmark::State &state, decltype(&plainReadReg16) readReg16)
{
    hx_instrHandle *handle = tab->record().handle;
    ViUInt16 value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(readReg16);
        benchmark::DoNotOptimize(readReg16(handle, card, 0x10, &value));
    }
    benchmark::DoNotOptimize(value);
}

void registerReadThroughTab(benchmark::State &state)
{
    for (auto _ : state)
        tab->readRegister();
}

// A paint runs only when the event loop turns; without one, the updates a click schedules
// coalesce into one pending paint.
void registerReadThroughShownTab(benchmark::State &state, bool painted)
{
    tab->setShown(true);
    for (auto _ : state) {
        tab->readRegister();
        if (painted)
            QApplication::processEvents();
    }
    tab->setShown(false);
}

const char *pathName(Path path)
{
    return path == Path::tab ? "tab" : "entry";
}

std::string nameOf(const std::string &kind, Width width)
{
    return kind + "/" + width.label;
}

std::string nameOf(Path path, bool write, Width width)
{
    return nameOf(std::string(pathName(path)) + (write ? "/write" : "/read"), width);
}

void registerBenchmarks()
{
    for (const Width width : widths) {
        for (const Path path : {Path::tab, Path::entry}) {
            for (const bool write : {true, false})
                benchmark::RegisterBenchmark(nameOf(path, write, width).c_str(), blockTransfer,
                                             width, path, write)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
        }
        benchmark::RegisterBenchmark(nameOf("memcpy", width).c_str(), plainCopy, width)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("register/tab", registerReadThroughTab)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("register/shown", registerReadThroughShownTab, false)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("register/shown+paint", registerReadThroughShownTab, true)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("register/entry", callRegisterRead,
                                 tab->record().functionCard->readReg16)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("register/plain", callRegisterRead, &plainReadReg16)
        ->Unit(benchmark::kNanosecond);
}

// A block written and read back must arrive whole at every width before its speed means anything.
bool roundTripsWhole()
{
    for (const Width width : widths) {
        tab->chooseMode(width.mode);
        for (const Path path : {Path::tab, Path::entry}) {
            const unsigned char *buffer = tab->buffer(path);
            const std::vector<unsigned char> sent(buffer, buffer + bytesOf(width.bits));
            tab->transfer(path, true, width);
            if (tab->queuedWords() != elements * width.bits / 16)
                return false;
            tab->transfer(path, false, width);
            if (tab->queuedWords() != 0 || std::memcmp(sent.data(), buffer, sent.size()) != 0)
                return false;
        }
    }
    return true;
}

// Keeps every run's bytes per second and time per iteration, to print the ratios.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end())
                d_bytesPerSecond[run.benchmark_name()] = rate->second;
            d_nanoseconds[run.benchmark_name()] =
                run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double megabytesPerSecond(const std::string &name) const
    {
        return figure(d_bytesPerSecond, name + "/manual_time") / 1e6;
    }
    double nanosecondsPerCall(const std::string &name) const { return figure(d_nanoseconds, name); }

private:
    // The median when the runs were repeated, else the one run.
    static double figure(const std::map<std::string, double> &figures, const std::string &name)
    {
        for (const std::string &key : {name + "_median", name}) {
            const auto found = figures.find(key);
            if (found != figures.end())
                return found->second;
        }
        return 0;
    }

    std::map<std::string, double> d_bytesPerSecond;
    std::map<std::string, double> d_nanoseconds;
};

void printRatios(const RecordingReporter &reporter)
{
    std::printf(
        "\n65536-element FIFO blocks, each against memcpy of its bytes (MB = 10^6 bytes):\n");
    std::printf("%5s %8s %12s %12s %12s %12s %12s\n", "width", "bytes", "memcpy MB/s", "tab write",
                "tab read", "entry write", "entry read");
    for (const Width width : widths) {
        const double copy = reporter.megabytesPerSecond(nameOf("memcpy", width));
        if (copy <= 0)
            continue;
        std::printf("%5s %8d %12.1f", width.label, bytesOf(width.bits), copy);
        for (const Path path : {Path::tab, Path::entry}) {
            for (const bool write : {true, false})
                std::printf(" %12.4f",
                            reporter.megabytesPerSecond(nameOf(path, write, width)) / copy);
        }
        std::printf("\n");
    }
    const double plain = reporter.nanosecondsPerCall("register/plain");
    if (plain <= 0)
        return;
    std::printf("\n16-bit register read, per call:\n");
    std::printf("%-28s %10s %12s\n", "", "ns", "/plain call");
    for (const auto &[name, text] : {std::pair{"register/tab", "hidden tab's Read button"},
                                     std::pair{"register/shown", "shown tab's Read button"},
                                     std::pair{"register/shown+paint", "the same, with its paint"},
                                     std::pair{"register/entry", "record's readReg16 entry"},
                                     std::pair{"register/plain", "plain function call"}}) {
        const double ns = reporter.nanosecondsPerCall(name);
        std::printf("%-28s %10.1f %12.1f\n", text, ns, ns / plain);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    LiveTab live;
    if (!live.ready())
        return 1;
    tab = &live;
    if (!roundTripsWhole()) {
        std::fprintf(stderr, "a block did not come back whole; no figures\n");
        return 1;
    }
    registerBenchmarks();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    tab = nullptr;
    return 0;
}
