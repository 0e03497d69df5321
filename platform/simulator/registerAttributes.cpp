/*
 * Answers and sets the VISA attributes of a register session. Identity and memory values are
 * derived from the carrier through a simMemoryMap, window values from the session's mapped window,
 * and the increments from the session itself. Byte order and access privilege have one supported
 * value, which the getter reports and the setter accepts without storing. An attribute added to
 * the getter also needs a place in the setter or in isReadOnly.
 */
#include "platform/simulator/registerAttributes.h"

#include <cstring>

#include "platform/simulator/simMemoryMap.h"

namespace {

// The size of T decides how much of the caller's variable is written, so each case names the
// attribute's VISA type; the 32-bit and 64-bit variants differ in just that.
template <typename T>
ViStatus store(void *value, T attribute)
{
    std::memcpy(value, &attribute, sizeof attribute);
    return VI_SUCCESS;
}

// Lists the attributes the getter answers but the setter cannot change. One left out would be
// reported as unsupported on setting, although it can be read.
bool isReadOnly(ViAttr attribute)
{
    switch (attribute) {
    case VI_ATTR_MANF_ID:
    case VI_ATTR_MODEL_CODE:
    case VI_ATTR_VXI_DEV_CLASS:
    case VI_ATTR_MEM_SPACE:
    case VI_ATTR_MEM_BASE_32:
    case VI_ATTR_MEM_BASE_64:
    case VI_ATTR_MEM_SIZE_32:
    case VI_ATTR_MEM_SIZE_64:
    case VI_ATTR_WIN_ACCESS:
    case VI_ATTR_WIN_BASE_ADDR_32:
    case VI_ATTR_WIN_BASE_ADDR_64:
    case VI_ATTR_WIN_SIZE_32:
    case VI_ATTR_WIN_SIZE_64: return true;
    default: return false;
    }
}

} // namespace

ViStatus registerAttribute(const simRegisterSession &session, simCarrier &carrier, ViAttr attribute,
                           void *value)
{
    const simMemoryMap map(carrier);
    const auto &window = session.window;
    switch (attribute) {
    // Register 0 carries two values: the manufacturer in the low 12 bits and the device class in
    // the top two. A content of 0xCABC gives manufacturer 0xABC here and class 3 below.
    case VI_ATTR_MANF_ID: return store<ViUInt16>(value, map.configRegister(0) & 0x0FFF);
    // The upper four bits of the register at offset 2 are not part of the model code and are
    // masked off.
    case VI_ATTR_MODEL_CODE: return store<ViUInt16>(value, map.configRegister(2) & 0x0FFF);
    case VI_ATTR_VXI_DEV_CLASS: return store<ViInt16>(value, ViInt16(map.configRegister(0) >> 14));
    case VI_ATTR_MEM_SPACE: return store<ViUInt16>(value, map.windowSpace());
    case VI_ATTR_MEM_BASE_32: return store<ViUInt32>(value, ViUInt32(map.windowBase()));
    case VI_ATTR_MEM_BASE_64: return store<ViUInt64>(value, map.windowBase());
    case VI_ATTR_MEM_SIZE_32: return store<ViUInt32>(value, ViUInt32(map.windowSize()));
    case VI_ATTR_MEM_SIZE_64: return store<ViUInt64>(value, map.windowSize());
    // Without a mapped window the session reports VI_NMAPPED, and the window's base and size read
    // as 0 instead of failing.
    case VI_ATTR_WIN_ACCESS: return store<ViUInt16>(value, window ? VI_USE_OPERS : VI_NMAPPED);
    case VI_ATTR_WIN_BASE_ADDR_32:
        return store<ViUInt32>(value, window ? ViUInt32(window->offset) : 0);
    // The base reported is the window's offset as mapped, not an address in the program's memory.
    case VI_ATTR_WIN_BASE_ADDR_64: return store<ViUInt64>(value, window ? window->offset : 0);
    case VI_ATTR_WIN_SIZE_32: return store<ViUInt32>(value, window ? ViUInt32(window->size) : 0);
    case VI_ATTR_WIN_SIZE_64: return store<ViUInt64>(value, window ? window->size : 0);
    case VI_ATTR_SRC_INCREMENT: return store<ViInt32>(value, session.sourceIncrement);
    case VI_ATTR_DEST_INCREMENT: return store<ViInt32>(value, session.destinationIncrement);
    // Wider values keep the width layout: the least significant word at the lower offset.
    case VI_ATTR_SRC_BYTE_ORDER:
    case VI_ATTR_DEST_BYTE_ORDER:
    case VI_ATTR_WIN_BYTE_ORDER: return store<ViUInt16>(value, VI_LITTLE_ENDIAN);
    case VI_ATTR_SRC_ACCESS_PRIV:
    case VI_ATTR_DEST_ACCESS_PRIV:
    case VI_ATTR_WIN_ACCESS_PRIV: return store<ViUInt16>(value, VI_DATA_PRIV);
    default: return VI_ERROR_NSUP_ATTR;
    }
}

ViStatus setRegisterAttribute(simRegisterSession &session, ViAttr attribute, ViAttrState state)
{
    switch (attribute) {
    case VI_ATTR_SRC_INCREMENT:
    case VI_ATTR_DEST_INCREMENT:
        // The increment is either 0, which stays on one address, or 1, which moves on by an
        // element. A negative value arrives as a large unsigned state and is refused here too.
        if (state > 1)
            return VI_ERROR_NSUP_ATTR_STATE;
        (attribute == VI_ATTR_SRC_INCREMENT ? session.sourceIncrement
                                            : session.destinationIncrement) = ViInt32(state);
        return VI_SUCCESS;
    case VI_ATTR_SRC_BYTE_ORDER:
    case VI_ATTR_DEST_BYTE_ORDER:
    case VI_ATTR_WIN_BYTE_ORDER:
        // Setting the value already in force succeeds, so programs that set the byte order
        // explicitly keep working; other orders are refused.
        return state == VI_LITTLE_ENDIAN ? VI_SUCCESS : VI_ERROR_NSUP_ATTR_STATE;
    case VI_ATTR_SRC_ACCESS_PRIV:
    case VI_ATTR_DEST_ACCESS_PRIV:
    case VI_ATTR_WIN_ACCESS_PRIV:
        return state == VI_DATA_PRIV ? VI_SUCCESS : VI_ERROR_NSUP_ATTR_STATE;
    // Separates attributes that exist but cannot be set from those a register session does not
    // have at all.
    default: return isReadOnly(attribute) ? VI_ERROR_ATTR_READONLY : VI_ERROR_NSUP_ATTR;
    }
}
