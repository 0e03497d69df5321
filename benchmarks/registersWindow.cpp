// The Registers window: filling its tree from a description of 4096 registers of 16 fields each
// (made in code: reading the file is measured apart), up to the first picture of the window,
// against the target of 100 ms; and Read All of 256 registers against the 256 calls of the
// traced record entries alone that it makes (target: at most twice their time). Each figure is
// the median of several runs.
#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "framework/carrier/hx4400fp_fcAccess.h"
#include "framework/registersWindow/registersWindow.h"
#include "framework/trace/tracedRecord.h"
#include "generic/hx4400_mb.h"
#include "platform/simulator/hxsim.h"

namespace {

// One carrier with a card in slot 1 only, the slot that readAll reads and writes.
const char bench[] = R"({ "resources": [
  { "descriptor": "VXI0::1::INSTR", "interface": "VXI", "slot": 5, "logicalAddress": 1,
    "carrier": { "model": 4400, "slots": 8, "cards": { "1": 32343 } } } ] })";

// `size` is in bits and offsets are in bytes: with 16-bit registers, register 3 lies at offset 6.
// `fields` must be above zero and should divide `size`, or the top bits stay without a field.
registerMap_t madeMap(int registers, int fields, unsigned size)
{
    registerMap_t map;
    map.name = QStringLiteral("Benchmark card");
    map.registers.reserve(registers);
    for (int r = 0; r < registers; ++r) {
        cardRegister_t reg;
        reg.name = QStringLiteral("REG%1").arg(r);
        reg.description = QStringLiteral("Register %1 of the benchmark card").arg(r);
        reg.offset = quint32(r) * (size / 8);
        reg.size = size;
        reg.reset = quint64(r);
        for (int f = 0; f < fields; ++f) {
            registerField_t field;
            field.name = QStringLiteral("F%1").arg(f);
            field.description = QStringLiteral("Field %1").arg(f);
            // With 64 bits and 16 fields each field is 4 bits wide, and field 15 starts at bit 60.
            field.bitOffset = unsigned(f) * (size / unsigned(fields));
            field.bitWidth = size / unsigned(fields);
            field.values = {{QStringLiteral("OFF"), {}, 0}, {QStringLiteral("ON"), {}, 1}};
            reg.fields.append(field);
        }
        map.registers.append(reg);
    }
    return map;
}

// Sorts its own copy. The list must not be empty, and with an odd count the middle element is the
// true median.
double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void fillTree()
{
    // Made once, outside the timing, and shared by the nine windows.
    const auto map = std::make_shared<const registerMap_t>(madeMap(4096, 16, 64));
    std::vector<double> runs;
    for (int run = 0; run < 9; ++run)
        runs.push_back(milliseconds([&] {
            // The window is destroyed at the end of the lambda, so taking it down is part of the
            // measured time.
            registersWindow window(map, {}, 1, false);
            window.show();
            window.grab();
        }));
    const double ms = median(runs);
    std::printf(
        "fill the tree of 4096 registers x 16 fields: %.1f ms (target 100 ms, %.2f of it)\n", ms,
        ms / 100.0);
}

// Times the window's Read All and the bare record calls in alternate turns within each run, so
// that a change in the machine's speed touches both sides of the ratio.
void readAll()
{
    hxsim::loadBench(bench);
    hx4400_mb model;
    // A byte array rather than a literal, because init takes a pointer to writable characters.
    QByteArray name = "VXI0::1::INSTR";
    ViSession vi = VI_NULL;
    hx_carrierRecord *opened = nullptr;
    // The attribute is asked for only once init has succeeded. Any other status than VI_SUCCESS, a
    // warning included, ends the benchmark.
    if (model.init(name.data(), VI_FALSE, VI_TRUE, &vi) != VI_SUCCESS
        || viGetAttribute(vi, VI_ATTR_USER_DATA, &opened) != VI_SUCCESS) {
        std::printf("the bench's carrier did not open\n");
        return;
    }
    // Declared before `tab`, so it is destroyed after the tab that was given the record made with
    // it.
    QObject owner;
    const hx_carrierRecord *record = tracedRecord(opened, &owner);
    const registerMap_t map = madeMap(256, 4, 16);
    // 0x7E57 is 32343, the id the bench gives to card 1.
    hx4400fp_fcAccess tab(nullptr, carrierSession{vi, record, false}, 1, 0x7E57);
    tab.setRegisterMap({map, std::nullopt});
    tab.openRegisters();
    registersWindow *window = tab.registers();

    // Every register changed since the read before, or none did (as a watch mostly finds them);
    // with the tree as it opens, then with every register's fields shown.
    const auto measure = [&](const char *tree) {
        for (const bool changing : {false, true}) {
            std::vector<double> windowRuns;
            std::vector<double> callRuns;
            std::vector<double> paintRuns;
            for (int run = 0; run < 21; ++run) {
                // Written through `opened`, not the traced record, and outside the timings. Run 3
                // writes 21 plus the offset where run 2 wrote 14 plus the offset, so each register
                // differs from the read before.
                if (changing)
                    for (const cardRegister_t &reg : map.registers)
                        opened->functionCard->writeReg16(opened->handle, 1, reg.offset,
                                                         ViUInt16(run * 7 + reg.offset));
                windowRuns.push_back(milliseconds([&] { window->readAll(); }));
                // Works off the repaint that the read queued, so that it falls neither into the
                // record calls timed next nor into the next run's read.
                paintRuns.push_back(milliseconds([&] { QApplication::processEvents(); }));
                // The same 256 reads through the traced record, without the window: the base of
                // the ratio.
                callRuns.push_back(milliseconds([&] {
                    for (const cardRegister_t &reg : map.registers) {
                        ViUInt16 value = 0;
                        record->functionCard->readReg16(record->handle, 1, reg.offset, &value);
                    }
                }));
            }
            const double windowMs = median(windowRuns);
            const double callsMs = median(callRuns);
            std::printf("Read All of 256 registers, %s, %s: %.3f ms; the 256 record calls alone: "
                        "%.3f ms; ratio %.2f (limit 2); the repaint after it, once for all: "
                        "%.3f ms\n",
                        tree, changing ? "all changed" : "none changed", windowMs, callsMs,
                        windowMs / callsMs, median(paintRuns));
        }
    };
    measure("tree collapsed");
    window->view()->expandAll();
    // Lays out and paints the expanded tree now, so that the first measured run does not pay for
    // it.
    QApplication::processEvents();
    measure("tree expanded");
    model.close(vi);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fillTree();
    readAll();
    return 0;
}
