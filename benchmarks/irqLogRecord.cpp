// The interrupt log: what recording one interrupt costs with an empty and with a full log (the
// same, since the log is a ring), what showing a full log costs, and a driver thread delivering
// interrupts as fast as it can while the interrupt dialog's timer shows them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "carrierDescriptors.h"
#include "hx4400fp_irqControl.h"
#include "hx4400fp_irqLog.h"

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

// One display tick with a full log that received one more interrupt since the last tick.
void showFullLog(benchmark::State &state)
{
    Log::instance().clear();
    hx4400fp_irqControl dialog(nullptr, 0, 1, nullptr, genericCarrierDescriptor());
    if (state.range(0))
        dialog.show();
    for (int i = 0; i < Log::capacity; ++i)
        Log::logCallback(nullptr, contextOf(i % 2, i % 8));
    void *context = contextOf(4, 3);
    for (auto _ : state) {
        Log::logCallback(nullptr, context);
        QMetaObject::invokeMethod(&dialog, "timerCallback", Qt::DirectConnection);
    }
    Log::instance().clear();
}
BENCHMARK(showFullLog)->Name("timerCallback/full/hidden")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(showFullLog)->Name("timerCallback/full/shown")->Arg(1)->Unit(benchmark::kMillisecond);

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

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * values.size()))];
}

// A driver thread delivers interrupts as fast as it can for a few seconds while the dialog's own
// 100 ms timer runs; a second 100 ms timer times one timerCallback per tick.
void driverFlood(int seconds)
{
    Log::instance().clear();
    hx4400fp_irqControl dialog(nullptr, 0, 1, nullptr, lxiCarrierDescriptor());
    dialog.show();
    std::atomic<bool> running{true};
    std::atomic<quint64> delivered{0};
    std::thread driver([&] {
        void *context = contextOf(6, 2);
        quint64 count = 0;
        while (running.load(std::memory_order_relaxed)) {
            Log::logCallback(nullptr, context);
            ++count;
        }
        delivered = count;
    });

    std::vector<double> tickMs;
    QTimer measure;
    QObject::connect(&measure, &QTimer::timeout, [&] {
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(&dialog, "timerCallback", Qt::DirectConnection);
        tickMs.push_back(clock.nsecsElapsed() / 1e6);
    });
    QTimer::singleShot(50, [&] { measure.start(100); });
    QTimer::singleShot(seconds * 1000, [] { QApplication::quit(); });
    QElapsedTimer elapsed;
    elapsed.start();
    QApplication::exec();
    running = false;
    driver.join();
    const double wall = elapsed.nsecsElapsed() / 1e9;

    // The event count wraps at 32 bits; within a few seconds the difference says what was lost.
    const quint32 lost = quint32(delivered.load()) - Log::instance().eventCount();
    std::printf("\ndriver flood for %.1f s with the dialog shown:\n", wall);
    std::printf("  interrupts recorded per second: %.0f\n", delivered.load() / wall);
    std::printf("  interrupts lost: %u\n", lost);
    std::printf("  timerCallback with a full log over %zu ticks: median %.2f ms, worst %.2f ms "
                "(target: median under 5 ms)\n",
                tickMs.size(), percentile(tickMs, 0.5), percentile(tickMs, 1.0));
    Log::instance().clear();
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
    driverFlood(3);
    return 0;
}
