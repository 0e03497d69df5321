// The VISA register access functions, answered by the carriers' memory map.
#include <cstdint>

#include "platform/simulator/simBench.h"
#include "platform/simulator/simMemoryMap.h"
#include "platform/visa.h"

namespace {

// A mapped window's address: far apart for every session and never a real object's, since
// clients reach it through viPeek and viPoke only.
constexpr int windowAddressShift = 24;
// Each session number has 2^24 addresses to itself. Sixteen cards must fit in them, so cardSize
// may be at most 2^20 bytes; beyond that, windows of neighbouring sessions could overlap.
static_assert(simMemoryMap::cardSize * 16 <= ViBusSize(1) << windowAddressShift);

// Widened before the shift, since from session 256 on the result needs more than 32 bits. Session
// 3 starts at 0x3000000.
ViUInt64 windowAddress(ViSession session)
{
    return ViUInt64(session) << windowAddressShift;
}

// Serves viIn and viMoveIn of every width: sizeof(T) is the access width in bytes, and the values
// land in the client's buffer as raw bytes.
template <typename T>
ViStatus moveIn(simEntry entry, ViSession session, ViUInt16 space, ViBusAddress offset,
                ViBusSize length, T *buffer, bool single)
{
    return simBench::instance().onInstrument(
        entry, session, [&](simCarrier &carrier, simSession &opened, ViSession) {
            // A null buffer is refused only when there is something to move.
            if (!buffer && length > 0)
                return VI_ERROR_INV_PARAMETER;
            // The increment attribute applies to block moves; a single access uses 1 whatever the
            // session has set.
            const int increment = single ? 1 : opened.registers.sourceIncrement;
            return simMemoryMap(carrier).read(space, offset, int(sizeof(T)), length, increment,
                                              reinterpret_cast<unsigned char *>(buffer));
        });
}

// The counterpart of moveIn(), governed by the session's destination increment, which is separate
// from the source one.
template <typename T>
ViStatus moveOut(simEntry entry, ViSession session, ViUInt16 space, ViBusAddress offset,
                 ViBusSize length, const T *buffer, bool single)
{
    return simBench::instance().onInstrument(
        entry, session, [&](simCarrier &carrier, simSession &opened, ViSession) {
            if (!buffer && length > 0)
                return VI_ERROR_INV_PARAMETER;
            const int increment = single ? 1 : opened.registers.destinationIncrement;
            return simMemoryMap(carrier).write(space, offset, int(sizeof(T)), length, increment,
                                               reinterpret_cast<const unsigned char *>(buffer));
        });
}

// Calls op(space, offset) with the bus offset a mapped address stands for.
template <typename Op>
ViStatus throughWindow(simEntry entry, ViSession session, ViAddr address, Op op)
{
    return simBench::instance().onInstrument(
        entry, session, [&](simCarrier &carrier, simSession &opened, ViSession) {
            const auto &window = opened.registers.window;
            // The window belongs to the session, so one mapped by another session does not help
            // here.
            if (!window)
                return VI_ERROR_WINDOW_NMAPPED;
            const ViUInt64 at = ViUInt64(reinterpret_cast<std::uintptr_t>(address));
            const ViUInt64 start = windowAddress(session);
            // The values are unsigned, so the first test must come before the subtraction, which
            // would wrap for an address below the start. With session 3 and a window of 0x40 bytes
            // at offset 0x100, address 0x3000010 becomes offset 0x110, and 0x3000040 is refused.
            if (at < start || at - start >= window->size)
                return VI_ERROR_INV_OFFSET;
            return op(simMemoryMap(carrier), window->space, window->offset + (at - start));
        });
}

// viPeek returns no status, so a failure shows only as all bits set, which a register really
// holding that value also gives. The outer cast is needed because ~ promotes the narrow types to
// int.
template <typename T>
void peek(simEntry entry, ViSession session, ViAddr address, T *value)
{
    T read = T(~T(0));
    const ViStatus status = throughWindow(
        entry, session, address, [&](simMemoryMap map, ViUInt16 space, ViBusAddress offset) {
            return map.read(space, offset, int(sizeof(T)), 1, 1,
                            reinterpret_cast<unsigned char *>(&read));
        });
    // The status is tested again so that a failed read gives all ones whatever it left in `read`.
    // With a null `value` the register is still read and the result dropped.
    if (value)
        *value = status == VI_SUCCESS ? read : T(~T(0));
}

template <typename T>
void poke(simEntry entry, ViSession session, ViAddr address, T value)
{
    // The status is dropped because viPoke returns nothing: a write without a window or outside it
    // goes unnoticed by the client.
    throughWindow(entry, session, address,
                  [&](simMemoryMap map, ViUInt16 space, ViBusAddress offset) {
                      return map.write(space, offset, int(sizeof(T)), 1, 1,
                                       reinterpret_cast<const unsigned char *>(&value));
                  });
}

} // namespace

extern "C" {

// Defines the six access functions for one width. The pointer type picks T in the templates, and
// the text built from `bits` names the entry, as in "viIn16" for 16. The single accesses pass
// length 1 and true, the block moves their own length and false.
#define HX_REGISTER_ENTRIES(bits) \
    ViStatus viIn##bits(ViSession session, ViUInt16 space, ViBusAddress offset, \
                        ViUInt##bits *value) \
    { \
        return moveIn("viIn" #bits, session, space, offset, 1, value, true); \
    } \
    ViStatus viOut##bits(ViSession session, ViUInt16 space, ViBusAddress offset, \
                         ViUInt##bits value) \
    { \
        return moveOut("viOut" #bits, session, space, offset, 1, &value, true); \
    } \
    ViStatus viMoveIn##bits(ViSession session, ViUInt16 space, ViBusAddress offset, \
                            ViBusSize length, ViUInt##bits *buffer) \
    { \
        return moveIn("viMoveIn" #bits, session, space, offset, length, buffer, false); \
    } \
    ViStatus viMoveOut##bits(ViSession session, ViUInt16 space, ViBusAddress offset, \
                             ViBusSize length, const ViUInt##bits *buffer) \
    { \
        return moveOut("viMoveOut" #bits, session, space, offset, length, buffer, false); \
    } \
    void viPeek##bits(ViSession session, ViAddr address, ViUInt##bits *value) \
    { \
        peek("viPeek" #bits, session, address, value); \
    } \
    void viPoke##bits(ViSession session, ViAddr address, ViUInt##bits value) \
    { \
        poke("viPoke" #bits, session, address, value); \
    }

// Four widths give 24 functions, which need the C linkage of this block.
HX_REGISTER_ENTRIES(8)
HX_REGISTER_ENTRIES(16)
HX_REGISTER_ENTRIES(32)
HX_REGISTER_ENTRIES(64)
#undef HX_REGISTER_ENTRIES

ViStatus viMapAddress(ViSession session, ViUInt16 space, ViBusAddress offset, ViBusSize size,
                      ViBoolean access, ViAddr, ViAddr *address)
{
    return simBench::instance().onInstrument(
        "viMapAddress", session, [&](simCarrier &carrier, simSession &opened, ViSession) {
            if (!address)
                return VI_ERROR_INV_PARAMETER;
            // Only VI_FALSE is accepted for owner access. The address the client suggests is
            // ignored.
            if (access != VI_FALSE)
                return VI_ERROR_INV_ACC_MODE;
            auto &window = opened.registers.window;
            // One window per session: it must be unmapped before another is mapped, as both would
            // start at the same address.
            if (window)
                return VI_ERROR_WINDOW_MAPPED;
            const ViBusSize spaceSize = simMemoryMap(carrier).spaceSize(space);
            // A size of 0 marks a space this carrier does not have.
            if (spaceSize == 0)
                return VI_ERROR_INV_SPACE;
            if (offset >= spaceSize)
                return VI_ERROR_INV_OFFSET;
            // Written as a subtraction so that a huge size cannot overflow offset + size; the
            // check above keeps it from wrapping. In a space of 0x1000 bytes, offset 0xF00 leaves
            // room for 0x100.
            if (size == 0 || size > spaceSize - offset)
                return VI_ERROR_INV_SIZE;
            window = simRegisterSession::Window{space, offset, size};
            *address = reinterpret_cast<ViAddr>(std::uintptr_t(windowAddress(session)));
            return VI_SUCCESS;
        });
}

ViStatus viUnmapAddress(ViSession session)
{
    return simBench::instance().onInstrument("viUnmapAddress", session,
                                             [&](simCarrier &, simSession &opened, ViSession) {
                                                 if (!opened.registers.window)
                                                     return VI_ERROR_WINDOW_NMAPPED;
                                                 // From here on viPeek gives all ones and viPoke does
                                                 // nothing, until viMapAddress hands out the same
                                                 // address again.
                                                 opened.registers.window.reset();
                                                 return VI_SUCCESS;
                                             });
}

} // extern "C"
