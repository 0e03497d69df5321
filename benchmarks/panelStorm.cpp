// The generic carrier's panel on the simulator's default bench (VXI0::1::INSTR, chosen by Auto
// Find) during an interrupt storm: the trigger monitor on, the Interrupts Panel (a handler on its
// first line) and the Call Trace window shown, the simulator's driver thread delivering interrupts
// to that line without a pause. A 5 ms timer on the GUI thread reads the shown card tab's register
// 50 times a tick through its "Read" button; its longest gap between ticks and the 99th percentile
// are printed against 50 ms, with the ticks and reads it managed a second, first for a few quiet
// seconds and then for the storm.
//
//     panelStorm [--seconds N]   (the storm's length, 60 by default)
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "framework/triggers/hx4400fp_irqControl.h"
#include "framework/triggers/hx4400fp_irqLog.h"
#include "framework/triggers/hx4400fp_trgControl.h"
#include "generic/hx4400_mb.h"
#include "generic/hx4400fp_App.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/boxAnswerer.h"
#include "tests/support/buttonLookup.h"
#include "tests/support/moduleChoice.h"

namespace {

using clock_type = std::chrono::steady_clock;

const char carrier[] = "VXI0::1::INSTR";
constexpr int tickMs = 5;
constexpr int readsPerTick = 50;
constexpr double gapLimitMs = 50;
constexpr int quietSeconds = 5;

int stormSeconds(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    return 60;
}

// Interrupts on the first line of the first group, in bursts, each raised once the one before
// has been delivered: nothing piles up unbounded, and the driver's thread rests only while the
// next burst is raised.
class interruptStorm
{
public:
    interruptStorm()
        : d_thread([this] {
              while (d_raising.load(std::memory_order_relaxed)) {
                  hxsim::raiseInterrupts(carrier, 0, 0, burst);
                  hxsim::waitForInterrupts(60000);
              }
          })
    { }
    ~interruptStorm()
    {
        d_raising = false;
        d_thread.join();
    }

private:
    static constexpr int burst = 20000;
    std::atomic<bool> d_raising{true};
    std::thread d_thread;
};

struct tickFigures
{
    double seconds = 0;
    double longestGapMs = 0;
    double gap99Ms = 0;
    double ticksPerSecond = 0;
    double readsPerSecond = 0;
};

// Runs the event loop for `seconds` with the reading timer on, and measures its ticks.
tickFigures measureTicks(QPushButton *read, int seconds)
{
    std::vector<double> gapsMs;
    gapsMs.reserve(std::size_t(seconds) * 1000 / tickMs + 16);
    clock_type::time_point last;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const clock_type::time_point now = clock_type::now();
        if (last != clock_type::time_point())
            gapsMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        for (int i = 0; i < readsPerTick; ++i)
            read->click();
    });
    const clock_type::time_point start = clock_type::now();
    ticker.start(tickMs);
    // A loop of its own: the application's quit would close the panel, which asks first.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    ticker.stop();
    tickFigures figures;
    figures.seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    if (gapsMs.empty())
        return figures;
    const double ticks = double(gapsMs.size() + 1);
    figures.ticksPerSecond = ticks / figures.seconds;
    figures.readsPerSecond = ticks * readsPerTick / figures.seconds;
    std::sort(gapsMs.begin(), gapsMs.end());
    figures.longestGapMs = gapsMs.back();
    figures.gap99Ms = gapsMs[std::min(gapsMs.size() - 1, gapsMs.size() * 99 / 100)];
    return figures;
}

void print(const char *phase, const tickFigures &figures)
{
    std::printf("%-8s %8.1f %12.2f %10.2f %10.2f %8.1f %12.0f\n", phase, figures.seconds,
                figures.longestGapMs, figures.longestGapMs / gapLimitMs, figures.gap99Ms,
                figures.ticksPerSecond, figures.readsPerSecond);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int seconds = stormSeconds(argc, argv);

    hxsim::loadDefaultBench();
    hx4400_mb model;
    chooseInSelectionDialog(QString::fromLatin1(carrier));
    std::unique_ptr<hx4400fp_App> panel;
    {
        boxAnswerer answerer({QStringLiteral("Auto Find")});
        panel = std::make_unique<hx4400fp_App>(&model);
    }
    panel->show();
    panel->findChild<QPushButton *>(QStringLiteral("triggersButton"))->click();
    panel->findChild<hx4400fp_trgControl *>()
        ->findChild<QPushButton *>(QStringLiteral("monitorButton"))
        ->setChecked(true);
    panel->findChild<QPushButton *>(QStringLiteral("interruptsButton"))->click();
    auto *interrupts = panel->findChild<hx4400fp_irqControl *>();
    buttonWithText(interrupts, QStringLiteral("Install Handler"))->click();
    panel->findChild<QPushButton *>(QStringLiteral("callTraceButton"))->click();
    QPushButton *read = panel->findChild<QTabWidget *>(QStringLiteral("cardTabs"))
                            ->currentWidget()
                            ->findChild<QPushButton *>(QStringLiteral("readButton"));
    if (!read || !read->isVisible()) {
        std::fprintf(stderr, "the shown card tab has no Read button\n");
        return 1;
    }

    std::printf("A %d ms timer on the GUI thread making %d register reads a tick, against the "
                "longest gap of %.0f ms\n",
                tickMs, readsPerTick, gapLimitMs);
    std::printf("%-8s %8s %12s %10s %10s %8s %12s\n", "", "seconds", "longest ms", "/limit",
                "99% ms", "ticks/s", "reads/s");
    print("quiet", measureTicks(read, quietSeconds));
    const quint64 loggedBefore = hx4400fp_irqLog::instance().eventCount();
    const std::uint64_t deliveredBefore = hxsim::deliveredInterrupts();
    tickFigures storm;
    {
        interruptStorm raising;
        storm = measureTicks(read, seconds);
    }
    hxsim::waitForInterrupts(60000);
    QApplication::processEvents();
    print("storm", storm);
    const std::uint64_t delivered = hxsim::deliveredInterrupts() - deliveredBefore;
    const quint64 logged = hx4400fp_irqLog::instance().eventCount() - loggedBefore;
    std::printf("interrupts during the storm: %llu delivered (%.0f a second), %llu logged\n",
                static_cast<unsigned long long>(delivered), double(delivered) / storm.seconds,
                static_cast<unsigned long long>(logged));
    const auto *traceRows = panel->findChild<QWidget *>(QStringLiteral("callTraceWindow"))
                                ->findChild<QTableView *>()
                                ->model();
    std::printf("the Call Trace window shows %d rows, the Interrupts Panel %s events\n",
                traceRows->rowCount(),
                qPrintable(interrupts->findChild<QLabel *>(QStringLiteral("eventCount"))->text()));
    std::printf("longest gap during the storm: %.2f ms, %s the limit of %.0f ms\n",
                storm.longestGapMs, storm.longestGapMs <= gapLimitMs ? "within" : "beyond",
                gapLimitMs);
    return 0;
}
