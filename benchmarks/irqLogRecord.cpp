// The interrupt log: what recording one interrupt costs with an empty and with a full log (the
// same, since the log is a ring), what one display refresh costs with a full log and one new
// entry, and interrupt storms through the simulator's driver thread: a handler that only counts
// against the log's handler with the interrupt dialog shown, medians of several runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <thread>
#include <vector>

#include "framework/carrier/carrierDescriptors.h"
#include "framework/triggers/hx4400fp_irqControl.h"
#include "framework/triggers/hx4400fp_irqLog.h"
#include "platform/hx4400_64.h"
#include "platform/simulator/hxsim.h"

namespace {

using Log = hx4400fp_irqLog;
constexpr int batch = Log::capacity;

void *contextOf(int group, int line)
{
    return const_cast<hx_irqContext *>(Log::context(group, line));
}

void fill(Log &log, int count)
{
    for (int i = 0; i < count; ++i)
        log.record(i, 0, i % 8);
}

// One iteration records a batch of 1024 interrupts into a log holding `state.range(0)` entries
// before: from empty the batch fills it, from full every entry drops the oldest.
void recordInterrupt(benchmark::State &state)
{
    Log log;
    for (auto _ : state) {
        state.PauseTiming();
        log.clear();
        fill(log, int(state.range(0)));
        state.ResumeTiming();
        for (int i = 0; i < batch; ++i)
            log.record(i, 1, i % 8);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(recordInterrupt)->Name("record/empty")->Arg(0);
BENCHMARK(recordInterrupt)->Name("record/full")->Arg(Log::capacity);

// The driver's whole path into a full process-wide log, with taking the time.
void logCallback(benchmark::State &state)
{
    Log::instance().clear();
    fill(Log::instance(), Log::capacity);
    void *context = contextOf(4, 3);
    for (auto _ : state)
        Log::logCallback(nullptr, context);
    state.SetItemsProcessed(state.iterations());
    Log::instance().clear();
}
BENCHMARK(logCallback)->Name("logCallback/full");

// One display refresh with a full log that received one more interrupt since the last one;
// `paint` also lets the shown dialog lay out and paint what changed.
void refreshFullLog(benchmark::State &state)
{
    const bool paint = state.range(0);
    Log::instance().clear();
    hx4400fp_irqControl dialog(nullptr, carrierSession{VI_NULL, genericCarrierDescriptor(), true});
    dialog.show();
    for (int i = 0; i < Log::capacity; ++i)
        Log::logCallback(nullptr, contextOf(i % 2, i % 8));
    QMetaObject::invokeMethod(&dialog, "timerCallback", Qt::DirectConnection);
    QCoreApplication::processEvents();
    void *context = contextOf(4, 3);
    for (auto _ : state) {
        Log::logCallback(nullptr, context);
        QMetaObject::invokeMethod(&dialog, "timerCallback", Qt::DirectConnection);
        if (paint)
            QCoreApplication::processEvents();
    }
    Log::instance().clear();
}
BENCHMARK(refreshFullLog)->Name("refresh/full+1")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(refreshFullLog)->Name("refresh/full+1/paint")->Arg(1)->Unit(benchmark::kMillisecond);

// Keeps every run's real time per iteration, to print ratios.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> nanoseconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            nanoseconds[run.benchmark_name()] =
                run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond)
                / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// The LXI carrier of the default bench, opened as the programs open it; interrupts of one of its
// lines reach the handler installed for it on the simulator's driver thread.
class StormCarrier
{
public:
    static constexpr ViUInt16 group = 6;
    static constexpr ViUInt16 line = 2;

    StormCarrier()
    {
        hxsim::loadDefaultBench();
        QByteArray name(descriptor);
        void *userData = nullptr;
        if (hx4400_init(name.data(), VI_FALSE, VI_FALSE, &d_vi) == VI_SUCCESS
            && viGetAttribute(d_vi, VI_ATTR_USER_DATA, &userData) == VI_SUCCESS)
            d_record = static_cast<const hx_carrierRecord *>(userData);
    }
    ~StormCarrier()
    {
        if (d_vi != VI_NULL)
            hx4400_close(d_vi);
    }

    bool ready() const { return d_record != nullptr; }

    bool install(hx_interruptHandler handler, void *context)
    {
        d_record->interrupt->removeInterruptHandler(d_record->handle, group, line);
        return d_record->interrupt->installInterruptHandler(d_record->handle, d_vi, group, line,
                                                            handler, context)
               == VI_SUCCESS;
    }

    // Raises `count` interrupts and returns the seconds until a thread of its own, waiting for
    // their delivery as a test does, saw them delivered. With `quitLoop` that thread then ends
    // the event loop, which the calling thread runs meanwhile.
    double storm(int count, bool quitLoop = false)
    {
        QElapsedTimer clock;
        clock.start();
        hxsim::raiseInterrupts(descriptor, group, line, count);
        double seconds = 0;
        std::thread waiter([&] {
            hxsim::waitForInterrupts(600000);
            seconds = clock.nsecsElapsed() / 1e9;
            if (quitLoop)
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        });
        if (quitLoop)
            QApplication::exec();
        waiter.join();
        return seconds;
    }

private:
    static constexpr char descriptor[] = "TCPIP0::localhost::inst0::INSTR";
    ViSession d_vi = VI_NULL;
    const hx_carrierRecord *d_record = nullptr;
};

std::atomic<quint64> counted{0};

void countOnly(void *, void *)
{
    counted.fetch_add(1, std::memory_order_relaxed);
}

struct LoggedStorm
{
    double seconds;
    double lost;
    double refreshMs;      // median of the display refreshes during the storm
    double guiThreadShare; // the GUI thread's CPU time over the storm's wall time
};

// The dialog is shown and its event loop runs while the storm is delivered; its display timer is
// replaced by one of the same interval that times each refresh.
LoggedStorm loggedStorm(StormCarrier &carrier, int count)
{
    Log::instance().clear();
    hx4400fp_irqControl dialog(nullptr, carrierSession{VI_NULL, lxiCarrierDescriptor(), true});
    dialog.show();
    QCoreApplication::processEvents();
    dialog.findChild<QTimer *>(QStringLiteral("displayTimer"))->stop();
    carrier.install(&Log::logCallback, contextOf(StormCarrier::group, StormCarrier::line));

    std::vector<double> refreshMs;
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, [&] {
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(&dialog, "timerCallback", Qt::DirectConnection);
        refreshMs.push_back(clock.nsecsElapsed() / 1e6);
    });
    refresh.start(100);
    const double cpuBefore = threadCpuSeconds();
    const double seconds = carrier.storm(count, true);
    const double cpu = threadCpuSeconds() - cpuBefore;
    const double lost = double(count) - double(Log::instance().eventCount());
    Log::instance().clear();
    return {seconds, lost, refreshMs.empty() ? 0 : median(refreshMs), cpu / seconds};
}

void interruptStorms(int runs)
{
    StormCarrier carrier;
    if (!carrier.ready()) {
        std::fprintf(stderr, "cannot open the default bench's LXI carrier\n");
        return;
    }
    // Sized so that one counting storm lasts about a second and a half.
    carrier.install(&countOnly, nullptr);
    const int probe = 200000;
    const double probeSeconds = carrier.storm(probe);
    const int count = int(std::clamp(probe / probeSeconds * 1.5, 1e5, 2e9));

    std::vector<double> countingRate, loggedRate, lost, refreshMs, share;
    for (int run = 0; run < runs; ++run) {
        carrier.install(&countOnly, nullptr);
        counted = 0;
        countingRate.push_back(count / carrier.storm(count));
        const LoggedStorm logged = loggedStorm(carrier, count);
        loggedRate.push_back(count / logged.seconds);
        lost.push_back(logged.lost);
        refreshMs.push_back(logged.refreshMs);
        share.push_back(logged.guiThreadShare);
    }
    std::printf("\ninterrupt storms of %d interrupts through the simulator's driver thread, a test "
                "thread waiting for their delivery; medians of %d runs:\n",
                count, runs);
    std::printf("  handler that only counts: %.0f delivered per second\n", median(countingRate));
    std::printf("  log's handler, dialog shown: %.0f delivered and logged per second\n",
                median(loggedRate));
    std::printf("  logged / counting: %.2f (target: at least 0.6)\n",
                median(loggedRate) / median(countingRate));
    std::printf("  interrupts lost, worst run: %.0f (must be 0)\n",
                *std::max_element(lost.begin(), lost.end()));
    std::printf("  display refresh during the storm (a whole log of new entries each): "
                "median %.2f ms\n",
                median(refreshMs));
    std::printf("  GUI thread's share during the storm: %.1f %%\n", 100 * median(share));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto empty = reporter.nanoseconds.find("record/empty/0");
    const auto full = reporter.nanoseconds.find("record/full/1024");
    if (empty != reporter.nanoseconds.end() && full != reporter.nanoseconds.end())
        std::printf("\nrecording one interrupt, full log / empty log: %.2f\n",
                    full->second / empty->second);
    const auto refresh = reporter.nanoseconds.find("refresh/full+1/0");
    if (refresh != reporter.nanoseconds.end())
        std::printf("one display refresh, full log and one new entry: %.3f ms "
                    "(target: under 1 ms)\n",
                    refresh->second / 1e6);
    interruptStorms(5);
    return 0;
}
