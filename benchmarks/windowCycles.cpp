// What opening and closing a window leaves behind: 200 cycles of the FIFO workbench and of the
// Call Trace window holding 100 000 calls, each as the program does it (one window, shown and
// closed again) and as a new window each time (made, shown, closed and deleted). After the first 10
// cycles, which fill Qt's caches, the resident set may grow by at most 2 MiB; beside it the heap in
// use and the heap the allocator holds (mallinfo2), and the resident set once malloc_trim has
// handed the free heap back, which tells memory still in use from freed memory the allocator keeps.
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <vector>

#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoWorkbench.h"
#include "framework/trace/hx4400fp_callRing.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/traceWindow/hx4400fp_callTraceWindow.h"

namespace {
constexpr int cycles = 200;
constexpr int warmUpCycles = 10;
constexpr int tracedCalls = 100000;
constexpr double boundMiB = 2;
constexpr double mebibyte = 1024.0 * 1024.0;

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = status.readAll().split(' ');
    return pages.value(1).toDouble() * 4096 / mebibyte;
}

struct memory
{
    double resident = residentMiB();
    struct mallinfo2 heap = mallinfo2();

    double inUseMiB() const { return double(heap.uordblks + heap.hblkhd) / mebibyte; }
    double heldMiB() const { return double(heap.arena + heap.hblkhd) / mebibyte; }
};

// One cycle: the window up to its first paint, then closed with the events that follow.
void cycle(QWidget &window)
{
    window.resize(1024, 768);
    window.show();
    QApplication::processEvents();
    window.close();
    QApplication::processEvents();
}

void measure(const char *what, const std::function<void()> &oneCycle)
{
    for (int i = 0; i < warmUpCycles; ++i)
        oneCycle();
    const memory before;
    for (int i = warmUpCycles; i < cycles; ++i)
        oneCycle();
    const memory after;
    malloc_trim(0);
    const double trimmed = residentMiB() - before.resident;
    const double grown = after.resident - before.resident;
    std::printf("%-34s %9.2f %7s %11.2f %11.2f %13.2f\n", what, grown,
                grown <= boundMiB ? "met" : "MISSED", after.inUseMiB() - before.inUseMiB(),
                after.heldMiB() - before.heldMiB(), trimmed);
}

template <typename Window>
void measureBoth(const char *name, const std::function<Window *()> &make)
{
    const std::unique_ptr<Window> kept(make());
    measure((QByteArray(name) + ", shown and closed").constData(), [&] { cycle(*kept); });
    measure((QByteArray(name) + ", new each time").constData(), [&] {
        const std::unique_ptr<Window> window(make());
        cycle(*window);
    });
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::vector<unsigned char> bytes(65536 * 8);
    fifoBuffer buffer(bytes.data(), 65536);
    buffer.setBlockCount(65536);
    std::printf("%d open/close cycles, change after the first %d (MiB; target: resident set "
                "<= %.0f MiB)\n",
                cycles, warmUpCycles, boundMiB);
    std::printf("%-34s %9s %7s %11s %11s %13s\n", "window", "resident", "target", "heap in use",
                "heap held", "after trim");
    measureBoth<fifoWorkbench>("FIFO workbench", [&] { return new fifoWorkbench(&buffer, 1); });
    hx4400fp_callRing ring(tracedCalls);
    for (int i = 0; i < tracedCalls; ++i) {
        callRecord_t call{};
        call.entry = tracedEntry::readReg16;
        call.setArguments(1, i, i & 0xFFFF);
        ring.record(call);
    }
    measureBoth<hx4400fp_callTraceWindow>(
        "Call Trace window", [&] { return new hx4400fp_callTraceWindow(nullptr, &ring); });
    return 0;
}
