// What the call trace costs: one register read through the driver's own record against the same
// read through the traced copy (and the recording alone, around a call that does nothing), and
// one refresh of the Call Trace window holding 100 000 rows when a batch of new calls arrives,
// with the repaint of the rows in view beside the repaint of a plain 30-row table.
#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "framework/trace/hx4400fp_callRing.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/trace/tracedCall.h"
#include "framework/trace/tracedRecord.h"
#include "framework/traceWindow/hx4400fp_callTraceModel.h"
#include "framework/traceWindow/hx4400fp_callTraceWindow.h"
#include "platform/hx4400_64.h"
#include "platform/simulator/hxsim.h"

namespace {
// Averaging over this many calls spreads the cost of the two clock readings so thin that it does
// not show in the time per call.
constexpr int callsPerRun = 200000;
// Odd, as is refreshRuns, so that the median is a true middle: 31 / 2 = 15 leaves 15 sorted values
// on either side.
constexpr int runs = 31;
constexpr double addedTargetNs = 60;
constexpr int rows = 100000;
constexpr int refreshRuns = 51;
constexpr double refreshTargetMs = 5;

using clockType = std::chrono::steady_clock;

// Takes a copy, so sorting leaves the caller's runs in their order. The vector must not be empty;
// for an even count the upper of the two middle values is returned.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Both sides of a comparison go through the same std::function call and loop, so that overhead is
// in both figures and drops out of their difference.
double nanosecondsPerCall(const std::function<void()> &call)
{
    const auto start = clockType::now();
    for (int i = 0; i < callsPerRun; ++i)
        call();
    return std::chrono::duration<double, std::nano>(clockType::now() - start).count() / callsPerRun;
}

// One value per run on each side, in ns per call; the same index in both vectors is the same turn.
struct comparison
{
    std::vector<double> plain;
    std::vector<double> traced;
};

// Runs that take turns, so that both sides meet the same machine.
comparison compare(const std::function<void()> &plain, const std::function<void()> &traced)
{
    comparison times;
    for (int run = 0; run < runs; ++run) {
        times.plain.push_back(nanosecondsPerCall(plain));
        times.traced.push_back(nanosecondsPerCall(traced));
    }
    return times;
}

// The median decides; the fastest runs show the cost on a machine that nothing else disturbs.
void printComparison(const char *what, const comparison &times)
{
    const double plain = median(times.plain);
    const double traced = median(times.traced);
    // The difference of the two minima, which may come from different turns, not the smallest
    // difference within one turn.
    const double fastestAdded = *std::min_element(times.traced.begin(), times.traced.end())
                                - *std::min_element(times.plain.begin(), times.plain.end());
    // The verdict rests on the medians alone; the fastest runs are only printed beside it.
    std::printf("%-30s %9.1f %9.1f %9.1f %14.1f %7s\n", what, plain, traced, traced - plain,
                fastestAdded, traced - plain < addedTargetNs ? "met" : "MISSED");
}

// Returns false only when the carrier cannot be opened, and main then stops with exit code 1. A
// missed target is printed and still counts as measured.
bool measureCalls()
{
    hxsim::loadDefaultBench();
    char name[] = "VXI0::1::INSTR";
    ViSession vi = VI_NULL;
    hx_carrierRecord *live = nullptr;
    if (hx4400_init(name, VI_FALSE, VI_TRUE, &vi) != VI_SUCCESS
        || viGetAttribute(vi, VI_ATTR_USER_DATA, &live) != VI_SUCCESS || !live) {
        std::fprintf(stderr, "cannot open %s on the default bench\n", name);
        return false;
    }
    QObject owner;
    // The owner lives until the function returns, so it is there for as long as the traced record
    // is used.
    const hx_carrierRecord *traced = tracedRecord(live, &owner);
    ViUInt16 value = 0;
    std::printf("One call, median of %d runs of %d calls (ns per call; target: added < %.0f ns)\n",
                runs, callsPerRun, addedTargetNs);
    std::printf("%-30s %9s %9s %9s %14s %7s\n", "call", "untraced", "traced", "added",
                "fastest added", "target");
    printComparison(
        "readReg16 on the simulator",
        compare([&] { live->functionCard->readReg16(live->handle, 1, 0x10, &value); },
                [&] { traced->functionCard->readReg16(traced->handle, 1, 0x10, &value); }));
    // Volatile, so that the compiler must keep the store and cannot drop the otherwise empty call
    // from the loop.
    volatile ViStatus sink = VI_SUCCESS;
    printComparison("a call that does nothing",
                    compare([&] { sink = VI_SUCCESS; },
                            [&] {
                                sink = traceCall(
                                    tracedEntry::readReg16, [] { return VI_SUCCESS; },
                                    [](callRecord_t &call) { call.setArguments(1, 0x10, 0); });
                            }));
    // Closed only after both comparisons, as the register reads use this session's handle.
    hx4400_close(vi);
    return true;
}

void recordReads(hx4400fp_callRing &ring, int count)
{
    for (int i = 0; i < count; ++i) {
        callRecord_t call{};
        call.entry = tracedEntry::readReg16;
        // Calls 0, 50, 100 and so on fail: a batch of 1 is one failing call, a batch of 100 holds
        // two, and the first 100000 hold 2000 for the filter by errors to find.
        call.status = i % 50 == 0 ? hx_ERROR_NO_CARD : VI_SUCCESS;
        // The address is the running number and the value its low 16 bits: i = 65537 gives address
        // 0x10001 and value 1.
        call.setArguments(1, i, i & 0xFFFF);
        ring.record(call);
    }
}

double millisecondsOf(const std::function<void()> &step)
{
    const auto start = clockType::now();
    step();
    return std::chrono::duration<double, std::milli>(clockType::now() - start).count();
}

// The repaint of a table's rows in view.
double repaintMilliseconds(QTableView *view)
{
    // repaint() paints before it returns, so each time holds a whole paint; update() would only
    // schedule one.
    std::vector<double> times;
    for (int run = 0; run < refreshRuns; ++run)
        times.push_back(millisecondsOf([view] { view->viewport()->repaint(); }));
    return median(times);
}

// A table of the same size and texts whose model is Qt's own, holding only the rows in view.
double plainTableRepaint(const hx4400fp_callTraceModel &shown)
{
    // Reads the texts of rows 0 to 29, so the trace model must already hold at least 30 rows. The
    // model takes ownership of the items.
    QStandardItemModel model(30, shown.columnCount());
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            model.setItem(row, column, new QStandardItem(shown.rowTexts(row).at(column)));
    QTableView view;
    view.setModel(&model);
    view.resize(1000, 600);
    view.show();
    // Handles the showing and the first paint before the clock starts.
    QApplication::processEvents();
    return repaintMilliseconds(&view);
}

void measureRefresh()
{
    hx4400fp_callRing ring(rows);
    hx4400fp_callTraceWindow window(nullptr, &ring);
    window.resize(1000, 600);
    window.show();
    // The window is already shown but has not been refreshed since, so the next refresh takes all
    // 100000 calls at once.
    recordReads(ring, rows);
    const double fill = millisecondsOf([&] { window.refresh(); });
    QApplication::processEvents();
    std::printf("\nCall Trace window holding %d rows, median of %d refreshes (ms; target: < %.0f "
                "ms)\n",
                window.model()->rowCount(), refreshRuns, refreshTargetMs);
    std::printf("%-30s %9s %7s\n", "new calls per refresh", "refresh", "target");
    for (const int batch : {1, 100, 1000}) {
        std::vector<double> times;
        for (int run = 0; run < refreshRuns; ++run) {
            // New calls are recorded outside the timed step, so only the window's refresh is
            // measured.
            recordReads(ring, batch);
            times.push_back(millisecondsOf([&] { window.refresh(); }));
        }
        const double time = median(times);
        std::printf("%-30d %9.3f %7s\n", batch, time, time < refreshTargetMs ? "met" : "MISSED");
    }
    std::printf("repaint of the rows in view: %.3f ms; of a plain 30-row table of the same texts: "
                "%.3f ms\n",
                repaintMilliseconds(window.view()), plainTableRepaint(*window.model()));
    // The filters come last, so that the refreshes and repaints above are timed before this
    // function sets one.
    const double filter = millisecondsOf([&] { window.model()->setFilter("address 0x1", false); });
    const double problems = millisecondsOf([&] { window.model()->setFilter(QString(), true); });
    std::printf("taking the first %d calls at once: %.1f ms; filtering them by text: %.1f ms, by "
                "errors: %.1f ms\n",
                rows, fill, filter, problems);
}
} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed. A
    // platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!measureCalls())
        return 1;
    measureRefresh();
    return 0;
}
