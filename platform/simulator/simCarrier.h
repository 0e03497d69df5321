#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/carrierRecord.h"
#include "platform/facts/carrierCapabilities.h"
#include "platform/simulator/simCarrierSetup.h"
#include "platform/simulator/simFifoQueue.h"
#include "platform/simulator/simPtpStatus.h"
#include "platform/simulator/simRegisterFile.h"

class simCardRegisters;

// The state of one simulated carrier: card registers and FIFOs, trigger lines and routes,
// reference level, VXI interrupt line, identification light and PTP figures. Not locked itself:
// the bench calls it under its lock.
//
// Registers: every card has four planes of 16-bit registers at 32-bit addresses. A 16-bit access
// uses plane 0. A wider value of n 16-bit words (least significant first) occupies, in width
// layout, addresses a to a+n-1 of plane 0, and in height layout address a of planes 0 to n-1.
// A card whose id has a register description answers as it says (simCardRegisters).
// FIFOs: one queue of 16-bit words per card, port and plane, filled and drained the same way.
// Each access finds its card (and port) once and then works on the words in bulk.
class simCarrier
{
public:
    // Told, under the bench's lock, of every interrupt a line raises.
    using InterruptSink = std::function<void(int group, int line, std::uint64_t count)>;
    using Route = std::array<int, 4>; // source group, source line, destination group and line

    static constexpr ViUInt32 burstRegisterA = 0x7FF0;
    static constexpr ViUInt32 burstRegisterB = 0x7FF1;

    simCarrier(const simCarrierSetup &setup, const carrierCapabilities &model, InterruptSink sink);

    const simCarrierSetup &setup() const { return d_setup; }
    const carrierCapabilities &model() const { return d_model; }

    ViStatus readRegister(ViUInt16 card, ViInt32 layout, ViUInt32 address, int words,
                          ViUInt64 *value) const;
    ViStatus writeRegister(ViUInt16 card, ViInt32 layout, ViUInt32 address, int words,
                           ViUInt64 value);
    // Register words of one plane, least significant first, as the memory map shows them; plane
    // 0 is the width layout of readRegister and writeRegister.
    ViStatus readPlane(ViUInt16 card, int plane, ViUInt32 address, int words,
                       ViUInt64 *value) const;
    ViStatus writePlane(ViUInt16 card, int plane, ViUInt32 address, int words, ViUInt64 value);
    // Moves `count` words of one plane's queue of a port, all or none: VI_ERROR_BERR when the
    // queue holds too few words or has too little room.
    ViStatus takeFifoWords(ViUInt16 card, ViUInt32 port, int plane, size_t count,
                           unsigned char *words);
    ViStatus putFifoWords(ViUInt16 card, ViUInt32 port, int plane, size_t count,
                          const unsigned char *words);
    ViStatus broadcastRegister(ViUInt32 cardMask, ViUInt32 address, ViUInt16 value);
    // For 16-, 32- and 64-bit elements; 16-bit ones take no layout.
    template <typename Element>
    ViStatus readFifo(ViUInt16 card, ViInt32 layout, ViUInt32 port, ViUInt32 count,
                      Element *buffer);
    template <typename Element>
    ViStatus writeFifo(ViUInt16 card, ViInt32 layout, ViUInt32 port, ViUInt32 count,
                       const Element *buffer);
    ViStatus resetCards(ViUInt16 cardMask, ViInt32 mode);
    void reset();

    ViStatus routeTrigger(int sourceGroup, int sourceLine, int destinationGroup,
                          int destinationLine, ViUInt16 connect);
    ViStatus driveTrigger(int group, int line, ViInt32 action);
    ViStatus readTriggerStates(int group, ViUInt32 *firstMask, ViUInt32 *secondMask);
    ViStatus checkInterruptLine(int group, int line) const;
    void raiseInterrupts(int group, int line, std::uint64_t count);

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
    std::vector<Route> routes() const;
    ViUInt32 assertedLines(int group) const;

private:
    using FifoPort = std::array<simFifoQueue, simRegisterFile::planes>; // one queue per plane

    // What a card slot holds.
    struct Card
    {
        bool installed = false;
        const simCardRegisters *described = nullptr; // how its registers answer, if described
        simRegisterFile registers;
        std::unordered_map<ViUInt32, FifoPort> fifos; // by port, made at its first transfer
    };

    ViStatus checkCard(ViUInt16 card) const;
    Card &cardAt(int card) { return d_cards[size_t(card - 1)]; }
    const Card *slot(int card) const;
    bool lineExists(int group, int line) const;
    static ViStatus checkLayout(ViInt32 layout, int words);
    // Whole elements of `words` words that the port's queues hold (or have room for), given what
    // words16 counts per queue.
    static size_t wholeElements(const FifoPort &fifo, int words, bool height,
                                size_t (simFifoQueue::*words16)() const);
    void raiseBurstIfAsked(int card, ViUInt32 address, ViUInt16 value);
    static void store(Card &card, ViUInt32 address, int words, bool height, ViUInt64 value);
    static void clearCard(Card &card);

    simCarrierSetup d_setup;
    const carrierCapabilities &d_model;
    InterruptSink d_sink;
    std::vector<Card> d_cards; // per slot
    std::set<Route> d_routes;
    ViUInt32 d_asserted[hx_TRIGGER_GROUPS]{};
    ViUInt32 d_pulsedSources[hx_TRIGGER_GROUPS]{};
    ViUInt32 d_pulsedDestinations[hx_TRIGGER_GROUPS]{};
    ViReal64 d_reference = 0;
    ViInt16 d_vxiIrqLine;
    bool d_identifying = false;
    simPtpStatus d_ptp;
    std::uint64_t d_ptpAcquisitions = 0;
    std::chrono::steady_clock::time_point d_poweredOn = std::chrono::steady_clock::now();
};
