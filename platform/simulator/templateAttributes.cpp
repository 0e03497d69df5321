/*
 * Answers attributes whose values are fixed, so that no session has to store them. One group
 * describes the library itself and is answered by a switch; the other comes from a table of
 * defaults that can be read and, where writable, set only to the value they already have. In both
 * groups nullopt means that the attribute is not handled here, which leaves the caller free to
 * look elsewhere, while a status is a final answer.
 */
#include "platform/simulator/templateAttributes.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/simulator/simLxiSetup.h"
#include "platform/simulator/simMemoryMap.h"
#include "platform/simulator/textBuffers.h"

namespace {

// Packs the major number from bit 20 up and the minor from bit 8, with the low 8 bits zero:
// version(5, 8) is 0x00500800.
constexpr ViVersion version(ViUInt32 major, ViUInt32 minor)
{
    return major << 20 | minor << 8;
}

// The functions and 64-bit types the library offers are those of VISA 5.8.
constexpr ViVersion specificationVersion = version(5, 8);

struct Default
{
    ViAttr attribute;
    // The width of the client's variable; a wrong number here would make defaultAttribute() write
    // too much or too little.
    int bytes; // 2 or 4
    ViUInt32 value;
    bool writable;
    bool vxiOnly;
};

const Default defaults[] = {
    {VI_ATTR_IO_PROT, 2, VI_PROT_NORMAL, true, false},
    {VI_ATTR_SUPPRESS_END_EN, 2, VI_FALSE, true, false},
    {VI_ATTR_FILE_APPEND_EN, 2, VI_FALSE, true, false},
    {VI_ATTR_RD_BUF_OPER_MODE, 2, VI_FLUSH_DISABLE, true, false},
    {VI_ATTR_RD_BUF_SIZE, 4, 4096, false, false},
    {VI_ATTR_WR_BUF_OPER_MODE, 2, VI_FLUSH_WHEN_FULL, true, false},
    {VI_ATTR_WR_BUF_SIZE, 4, 4096, false, false},
    {VI_ATTR_DMA_ALLOW_EN, 2, VI_FALSE, true, true},
    {VI_ATTR_FDC_CHNL, 2, 0, true, true},
    {VI_ATTR_FDC_MODE, 2, VI_FDC_NORMAL, true, true},
    {VI_ATTR_FDC_USE_PAIR, 2, VI_FALSE, true, true},
    {VI_ATTR_VXI_TRIG_DIR, 2, 0, true, true},
    {VI_ATTR_VXI_TRIG_LINES_EN, 2, 0, true, true},
    {VI_ATTR_CMDR_LA, 2, 0, false, true},
    {VI_ATTR_MAINFRAME_LA, 2, 0, false, true},
    {VI_ATTR_IMMEDIATE_SERV, 2, VI_TRUE, false, true},
};

// Null for an attribute not in the table, and also for a vxiOnly row on any interface but VXI and
// GPIB-VXI.
const Default *defaultOf(ViUInt16 interfaceType, ViAttr attribute)
{
    const bool vxi = interfaceType == VI_INTF_VXI || interfaceType == VI_INTF_GPIB_VXI;
    const auto found = std::ranges::find(defaults, attribute, &Default::attribute);
    return found != std::end(defaults) && (vxi || !found->vxiOnly) ? found : nullptr;
}

// T decides how many bytes are written, so callers name it explicitly. `value` must not be null;
// memcpy spares it any need for alignment.
template <typename T>
ViStatus store(void *value, T attribute)
{
    std::memcpy(value, &attribute, sizeof attribute);
    return VI_SUCCESS;
}

} // namespace

std::optional<ViStatus> templateAttribute(ViAttr attribute, void *value)
{
    switch (attribute) {
    case VI_ATTR_RSRC_IMPL_VERSION:
        return store<ViVersion>(value, version(HX_VERSION_MAJOR, HX_VERSION_MINOR));
    case VI_ATTR_RSRC_SPEC_VERSION: return store<ViVersion>(value, specificationVersion);
    case VI_ATTR_RSRC_MANF_NAME:
        // The client's buffer is taken to hold VI_FIND_BUFLEN bytes.
        copyText(simLxiSetup().manufacturer, static_cast<ViChar *>(value), VI_FIND_BUFLEN);
        return VI_SUCCESS;
    case VI_ATTR_RSRC_MANF_ID: return store<ViUInt16>(value, simMemoryMap::makerId);
    default: return std::nullopt;
    }
}

// Has to list the same attributes as the switch in templateAttribute().
bool isTemplateAttribute(ViAttr attribute)
{
    return attribute == VI_ATTR_RSRC_IMPL_VERSION || attribute == VI_ATTR_RSRC_SPEC_VERSION
           || attribute == VI_ATTR_RSRC_MANF_NAME || attribute == VI_ATTR_RSRC_MANF_ID;
}

std::optional<ViStatus> defaultAttribute(ViUInt16 interfaceType, ViAttr attribute, void *value)
{
    const Default *known = defaultOf(interfaceType, attribute);
    if (!known)
        return std::nullopt;
    return known->bytes == 2 ? store<ViUInt16>(value, ViUInt16(known->value))
                             : store<ViUInt32>(value, known->value);
}

std::optional<ViStatus> setDefaultAttribute(ViUInt16 interfaceType, ViAttr attribute,
                                            ViAttrState state)
{
    const Default *known = defaultOf(interfaceType, attribute);
    if (!known)
        return std::nullopt;
    // Comes before the comparison, so a read-only attribute refuses even its own default.
    if (!known->writable)
        return VI_ERROR_ATTR_READONLY;
    // The state is compared uncut: 0x10000 for a 2-byte attribute with default 0 is refused, not
    // taken as 0.
    return state == known->value ? VI_SUCCESS : VI_ERROR_NSUP_ATTR_STATE;
}
