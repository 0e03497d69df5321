#pragma once

#include <optional>

#include "platform/simulator/simCarrier.h"
#include "platform/visa.h"

// A carrier as a register-based VXI device sees it (the README's memory map): its configuration
// registers in A16 space, and a window in A24 space (model 4400) or A32 space (model 8800) with
// one block per card slot. A block holds eight areas of 64 KiB: areas 0 to 3 are the register
// planes (register a at byte 2a), areas 4 to 7 the FIFO planes (port p at byte p). Wider values
// are the width layout, least significant word at the lower offset; the widths offered are the
// ones the carrier's record offers for register and FIFO access. Everything goes to the carrier's
// own registers and FIFOs, so the driver's entries and the map see the same state.
class simMemoryMap
{
public:
    static constexpr ViUInt16 makerId = 0xF4C; // the carriers' maker, as the ID register tells it
    static constexpr ViBusSize configSize = 0x40;
    static constexpr ViBusSize areaSize = 0x10000;
    static constexpr ViBusSize cardSize = 8 * areaSize;

    explicit simMemoryMap(simCarrier &carrier) : d_carrier(carrier) { }

    ViUInt16 windowSpace() const;
    ViBusAddress windowBase() const { return windowSize(); } // aligned to its size, above 0
    ViBusSize windowSize() const;
    // 0 for a space the carrier does not answer in.
    ViBusSize spaceSize(ViUInt16 space) const;
    ViUInt16 configRegister(ViBusAddress offset) const;

    // `count` values of `bytes` bytes each, at offset + i * increment * bytes, into or out of
    // `values`. A FIFO port read or written with increment 0 moves all values or none.
    ViStatus read(ViUInt16 space, ViBusAddress offset, int bytes, ViBusSize count, int increment,
                  unsigned char *values);
    ViStatus write(ViUInt16 space, ViBusAddress offset, int bytes, ViBusSize count, int increment,
                   const unsigned char *values);

private:
    // Where a window offset lies.
    struct Place
    {
        ViUInt16 card;
        int plane;
        bool fifo;
        ViUInt32 within; // the register address or the port
    };

    ViStatus checkSpan(ViUInt16 space, ViBusAddress offset, int bytes, ViBusSize count,
                       int increment) const;
    Place placeOf(ViBusAddress offset) const;
    ViStatus checkWidth(ViUInt16 space, ViBusAddress offset, int bytes) const;
    int requiredMemory() const;
    // A block with increment 0 at a FIFO port of the card window goes through the port whole:
    // the place of that port, or nothing for every other block; the status that refuses it.
    ViStatus fifoPortOf(ViUInt16 space, ViBusAddress offset, int bytes, ViBusSize count,
                        int increment, std::optional<Place> *port) const;
    template <typename Op>
    ViStatus transfer(ViUInt16 space, ViBusAddress offset, int bytes, ViBusSize count,
                      int increment, Op op);
    ViStatus readOne(ViUInt16 space, ViBusAddress offset, int bytes, unsigned char *value);
    ViStatus writeOne(ViUInt16 space, ViBusAddress offset, int bytes, const unsigned char *value);

    simCarrier &d_carrier;
};
