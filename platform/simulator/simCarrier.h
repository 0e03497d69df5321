#pragma once

#include <QList>
#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "carrierRecord.h"
#include "simCarrierSetup.h"
#include "simModel.h"
#include "simPtpStatus.h"

// The state of one simulated carrier: card registers and FIFOs, trigger lines and routes,
// reference level, VXI interrupt line, identification light and PTP figures. Not locked itself:
// the bench calls it under its lock.
//
// Registers: every card has four planes of 16-bit registers at 32-bit addresses. A 16-bit access
// uses plane 0. A wider value of n 16-bit words (least significant first) occupies, in width
// layout, addresses a to a+n-1 of plane 0, and in height layout address a of planes 0 to n-1.
// FIFOs: one queue of 16-bit words per card, port and plane, filled and drained the same way.
class simCarrier
{
public:
    // Told, under the bench's lock, of every interrupt a line raises.
    using InterruptSink = std::function<void(int group, int line, quint64 count)>;
    using Route = std::array<int, 4>; // source group, source line, destination group and line

    static constexpr ViUInt32 burstRegisterA = 0x7FF0;
    static constexpr ViUInt32 burstRegisterB = 0x7FF1;
    static constexpr size_t fifoCapacityWords = size_t(1) << 20;

    simCarrier(const simCarrierSetup &setup, const simModel &model, InterruptSink sink);

    const simCarrierSetup &setup() const { return d_setup; }
    const simModel &model() const { return d_model; }

    ViStatus readRegister(ViUInt16 card, ViInt32 layout, ViUInt32 address, int words,
                          ViUInt64 *value) const;
    ViStatus writeRegister(ViUInt16 card, ViInt32 layout, ViUInt32 address, int words,
                           ViUInt64 value);
    ViStatus broadcastRegister(ViUInt32 cardMask, ViUInt32 address, ViUInt16 value);
    ViStatus readFifo(ViUInt16 card, ViInt32 layout, ViUInt32 port, int words, ViUInt32 count,
                      const std::function<void(ViUInt32, ViUInt64)> &store);
    ViStatus writeFifo(ViUInt16 card, ViInt32 layout, ViUInt32 port, int words, ViUInt32 count,
                       const std::function<ViUInt64(ViUInt32)> &load);
    ViStatus resetCards(ViUInt16 cardMask, ViInt32 mode);
    void reset();

    ViStatus routeTrigger(int sourceGroup, int sourceLine, int destinationGroup,
                          int destinationLine, ViUInt16 connect);
    ViStatus driveTrigger(int group, int line, ViInt32 action);
    ViStatus readTriggerStates(int group, ViUInt32 *firstMask, ViUInt32 *secondMask);
    ViStatus checkInterruptLine(int group, int line) const;
    void raiseInterrupts(int group, int line, quint64 count);

    ViStatus setReference(ViReal64 volts);
    ViReal64 reference() const { return d_reference; }
    ViStatus setVxiIrqLine(ViInt32 line);
    const ViInt16 *vxiIrqLine() const { return &d_vxiIrqLine; }

    void setIdentifying(bool on) { d_identifying = on; }
    bool identifying() const { return d_identifying; }
    void acquirePtpStatus();
    const simPtpStatus &ptpStatus() const { return d_ptp; }

    ViUInt16 registerWord(int card, int plane, ViUInt32 address) const;
    int fifoLevel(int card, ViUInt32 port, int plane) const;
    bool setFifoWord(int card, ViUInt32 port, int plane, int position, ViUInt16 word);
    QList<Route> routes() const;
    ViUInt32 assertedLines(int group) const;

private:
    ViStatus checkCard(ViUInt16 card) const;
    bool lineExists(int group, int line) const;
    static ViStatus checkLayout(ViInt32 layout, int words);
    static quint64 registerKey(int plane, ViUInt32 address);
    std::deque<ViUInt16> &fifo(int card, ViUInt32 port, int plane);
    // Whole elements of `words` words that the port's queues hold (or have room for), given what
    // words16 counts per queue.
    size_t wholeElements(int card, ViUInt32 port, int words, bool height,
                         const std::function<size_t(const std::deque<ViUInt16> &)> &words16);
    void storeWord(int card, int plane, ViUInt32 address, ViUInt16 value);
    void raiseBurstIfAsked(int card, ViUInt32 address, ViUInt16 value);
    void clearCard(int card);

    simCarrierSetup d_setup;
    const simModel &d_model;
    InterruptSink d_sink;
    std::vector<std::unordered_map<quint64, ViUInt16>> d_registers; // per card
    std::map<std::array<quint64, 3>, std::deque<ViUInt16>> d_fifos;  // card, port, plane
    std::set<Route> d_routes;
    ViUInt32 d_asserted[hx_TRIGGER_GROUPS]{};
    ViUInt32 d_pulsedSources[hx_TRIGGER_GROUPS]{};
    ViUInt32 d_pulsedDestinations[hx_TRIGGER_GROUPS]{};
    ViReal64 d_reference = 0;
    ViInt16 d_vxiIrqLine = 1;
    bool d_identifying = false;
    simPtpStatus d_ptp;
    quint64 d_ptpAcquisitions = 0;
    std::chrono::steady_clock::time_point d_poweredOn = std::chrono::steady_clock::now();
};
