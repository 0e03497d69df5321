/*
 * Turns bus accesses, given as a space and an offset, into operations on the carrier's registers
 * and FIFOs. A read or write first asks whether it is a block with increment 0 at a FIFO port,
 * which goes to the carrier in one call. Other blocks are bounds-checked once and moved value by
 * value, with the width checked for the area each value falls in. The map stores no register
 * contents: the window's size and base and the configuration registers are worked out from the
 * carrier's setup at each call.
 */
#include "platform/simulator/simMemoryMap.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/hx4400_64.h"

// Values travel as the low bytes of a 64-bit word.
static_assert(std::endian::native == std::endian::little);

namespace {

enum ConfigRegister { IdRegister, DeviceTypeRegister, StatusRegister, OffsetRegister };

constexpr ViUInt16 registerBased = 0xC000;
constexpr ViUInt16 a32Addressing = 0x1000;
// A24/A32 active, MODID not asserted, ready, self test passed.
constexpr ViUInt16 statusWord = 0xC00C;
constexpr ViUInt16 controlReset = 0x0001;

// The access mode of the width layout that a width of `bytes` is; -1 for none.
int widthMode(int bytes)
{
    switch (bytes) {
    case 2: return 0;
    case 4: return 1;
    case 8: return 3;
    default: return -1;
    }
}

// A driver's "no card answers there" is a bus error on the bus.
ViStatus onBus(ViStatus status)
{
    return status == hx_ERROR_NO_CARD || status == hx_ERROR_INVALID_CARD ? VI_ERROR_BERR : status;
}

} // namespace

ViUInt16 simMemoryMap::windowSpace() const
{
    return d_carrier.setup().model == 8800 ? VI_A32_SPACE : VI_A24_SPACE;
}

ViBusSize simMemoryMap::windowSize() const
{
    // Rounded up to a power of two, which requiredMemory relies on: 3 slots need 0x180000 bytes
    // and get 0x200000. At least one slot is assumed, so the size is not 0.
    return std::bit_ceil(ViBusSize(std::max(d_carrier.setup().slotCount, 1)) * cardSize);
}

ViBusSize simMemoryMap::spaceSize(ViUInt16 space) const
{
    if (space == VI_A16_SPACE)
        return configSize;
    return space == windowSpace() ? windowSize() : 0;
}

// The VXI device type's memory field m: the window is 2^(23-m) bytes of A24, 2^(31-m) of A32.
int simMemoryMap::requiredMemory() const
{
    const int spaceBits = windowSpace() == VI_A32_SPACE ? 31 : 23;
    // The trailing zeros of a power of two are its logarithm: 0x200000 has 21, giving m = 2 in A24
    // and m = 10 in A32.
    return spaceBits - std::countr_zero(windowSize());
}

ViUInt16 simMemoryMap::configRegister(ViBusAddress offset) const
{
    const bool a32 = windowSpace() == VI_A32_SPACE;
    switch (offset / 2) {
    case IdRegister: return registerBased | (a32 ? a32Addressing : 0) | makerId;
    case DeviceTypeRegister:
        return ViUInt16(requiredMemory() << 12) | (d_carrier.setup().hardwareCode & 0x0FFF);
    case StatusRegister: return statusWord;
    // Only the upper bits of the base are told: 0x200000 reads as 0x2000 in A24 and as 0x20 in
    // A32.
    default: return ViUInt16(windowBase() >> (a32 ? 16 : 8));
    }
}

// Cards count from 1. Offset 0xD0006 lies 0x50006 into the second block, hence card 2, area 5:
// FIFO plane 1, port 6. Offset 0x10006 is card 1, register plane 1, address 3, as a register takes
// two bytes.
simMemoryMap::Place simMemoryMap::placeOf(ViBusAddress offset) const
{
    const int area = int(offset % cardSize / areaSize);
    const auto within = ViUInt32(offset % areaSize);
    const bool fifo = area >= 4;
    return {ViUInt16(offset / cardSize + 1), area % 4, fifo, fifo ? within : within / 2};
}

ViStatus simMemoryMap::checkSpan(ViUInt16 space, ViBusAddress offset, int bytes, ViBusSize count,
                                 int increment) const
{
    const ViBusSize size = spaceSize(space);
    if (size == 0)
        return VI_ERROR_INV_SPACE;
    // Needs a count of at least 1, or this would wrap; both callers return early on 0.
    const ViBusSize steps = count - 1;
    // The order matters: offset below size keeps size - offset from wrapping, and steps below size
    // bounds the product. In 0x40 bytes, one 2-byte value at 0x3E just fits; a second one after it
    // does not.
    if (offset >= size || steps >= size
        || steps * ViBusSize(increment * bytes) + bytes > size - offset)
        return VI_ERROR_INV_OFFSET;
    return offset % ViBusSize(bytes) == 0 ? VI_SUCCESS : VI_ERROR_NSUP_ALIGN_OFFSET;
}

ViStatus simMemoryMap::checkWidth(ViUInt16 space, ViBusAddress offset, int bytes) const
{
    if (space == VI_A16_SPACE)
        return bytes == 2 ? VI_SUCCESS : VI_ERROR_NSUP_WIDTH;
    const int mode = widthMode(bytes);
    const int firstBit = placeOf(offset).fifo ? hx_FC_FIFO_MODES : hx_FC_REG_MODES;
    const ViUInt32 offered = d_carrier.model().functionCard.capabilities;
    return mode >= 0 && (offered >> (firstBit + mode) & 1u) ? VI_SUCCESS : VI_ERROR_NSUP_WIDTH;
}

template <typename Op>
ViStatus simMemoryMap::transfer(ViUInt16 space, ViBusAddress offset, int bytes, ViBusSize count,
                                int increment, Op op)
{
    if (count == 0)
        return VI_SUCCESS;
    if (ViStatus status = checkSpan(space, offset, bytes, count, increment); status != VI_SUCCESS)
        return status;
    for (ViBusSize i = 0; i < count; ++i) {
        const ViBusAddress at = offset + i * ViBusSize(increment * bytes);
        // Checked per value because a block can run from the register planes into the FIFO areas,
        // where other widths may be offered. A refusal here or in op ends the block with the
        // earlier values already moved.
        if (ViStatus status = checkWidth(space, at, bytes); status != VI_SUCCESS)
            return status;
        if (ViStatus status = op(at, i); status != VI_SUCCESS)
            return status;
    }
    return VI_SUCCESS;
}

ViStatus simMemoryMap::fifoPortOf(ViUInt16 space, ViBusAddress offset, int bytes, ViBusSize count,
                                  int increment, std::optional<Place> *port) const
{
    if (increment != 0 || space != windowSpace() || count == 0)
        return VI_SUCCESS;
    // Checked as a single value whatever count is, so the length of a FIFO block is not limited by
    // the window's size.
    if (ViStatus status = checkSpan(space, offset, bytes, 1, 0); status != VI_SUCCESS)
        return status;
    if (ViStatus status = checkWidth(space, offset, bytes); status != VI_SUCCESS)
        return status;
    if (const Place place = placeOf(offset); place.fifo)
        *port = place;
    return VI_SUCCESS;
}

ViStatus simMemoryMap::read(ViUInt16 space, ViBusAddress offset, int bytes, ViBusSize count,
                            int increment, unsigned char *values)
{
    std::optional<Place> port;
    if (ViStatus status = fifoPortOf(space, offset, bytes, count, increment, &port);
        status != VI_SUCCESS)
        return status;
    // The carrier counts 16-bit words: 100 values of 4 bytes are 200 words.
    if (port)
        return onBus(d_carrier.takeFifoWords(port->card, port->within, port->plane,
                                             count * ViBusSize(bytes / 2), values));
    return transfer(space, offset, bytes, count, increment, [&](ViBusAddress at, ViBusSize i) {
        return readOne(space, at, bytes, values + i * ViBusSize(bytes));
    });
}

ViStatus simMemoryMap::write(ViUInt16 space, ViBusAddress offset, int bytes, ViBusSize count,
                             int increment, const unsigned char *values)
{
    std::optional<Place> port;
    if (ViStatus status = fifoPortOf(space, offset, bytes, count, increment, &port);
        status != VI_SUCCESS)
        return status;
    if (port)
        return onBus(d_carrier.putFifoWords(port->card, port->within, port->plane,
                                            count * ViBusSize(bytes / 2), values));
    return transfer(space, offset, bytes, count, increment, [&](ViBusAddress at, ViBusSize i) {
        return writeOne(space, at, bytes, values + i * ViBusSize(bytes));
    });
}

ViStatus simMemoryMap::readOne(ViUInt16 space, ViBusAddress offset, int bytes, unsigned char *value)
{
    ViUInt64 word = 0;
    if (space == VI_A16_SPACE) {
        // Registers take up bytes 0 to 7; the rest of the 0x40 bytes pass the span check, but
        // nothing answers there.
        if (offset / 2 > OffsetRegister)
            return VI_ERROR_BERR;
        word = configRegister(offset);
    } else {
        const Place place = placeOf(offset);
        if (place.fifo)
            return onBus(d_carrier.takeFifoWords(place.card, place.within, place.plane,
                                                 size_t(bytes / 2), value));
        if (ViStatus status =
                d_carrier.readPlane(place.card, place.plane, place.within, bytes / 2, &word);
            status != VI_SUCCESS)
            return onBus(status);
    }
    // checkWidth let through only 2, 4 or 8 bytes, so the copy stays inside the word.
    std::memcpy(value, &word, size_t(bytes));
    return VI_SUCCESS;
}

ViStatus simMemoryMap::writeOne(ViUInt16 space, ViBusAddress offset, int bytes,
                                const unsigned char *value)
{
    ViUInt64 word = 0;
    std::memcpy(&word, value, size_t(bytes));
    if (space == VI_A16_SPACE) {
        if (offset / 2 > OffsetRegister)
            return VI_ERROR_BERR;
        // Only the control register's reset bit does something; the others hold what the bench
        // fixed.
        if (offset / 2 == StatusRegister && (word & controlReset))
            d_carrier.reset();
        return VI_SUCCESS;
    }
    const Place place = placeOf(offset);
    if (place.fifo)
        return onBus(d_carrier.putFifoWords(place.card, place.within, place.plane,
                                            size_t(bytes / 2), value));
    return onBus(d_carrier.writePlane(place.card, place.plane, place.within, bytes / 2, word));
}
