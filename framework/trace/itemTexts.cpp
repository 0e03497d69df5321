/*
 * Writes the recorded items of a traced call as readable text. writeItemValue fetches an item's
 * raw 64-bit value, and that of a related slot where the meaning depends on a second argument,
 * then picks a helper by the item's format; the helpers append to the callWriter they are given.
 * Where a name is looked up and not found, the number is written instead, so an unknown attribute
 * or group still shows. attributeNamed goes the other way, from a name to its id.
 */
#include "framework/trace/itemTexts.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>
#include <string_view>

#include "framework/trace/callWriter.h"
#include "framework/trace/registerNames.h"
#include "framework/trace/visaAttributes.h"
#include "platform/facts/groupNaming.h"
#include "platform/hx4400_64.h"
#include "platform/hx8800_64.h"

namespace {

// Pairs an attribute's id with the name the trace shows for it, which is also the spelling
// attributeNamed accepts.
struct attributeName
{
    ViAttr id;
    const char *name;
};

// Searched front to back by id and by name, so the first match wins and an attribute missing here
// is written as a number.
constexpr attributeName attributeNames[] = {
    {VI_ATTR_RSRC_NAME, "VI_ATTR_RSRC_NAME"},
    {VI_ATTR_USER_DATA, "VI_ATTR_USER_DATA"},
    {VI_ATTR_VXI_LA, "VI_ATTR_VXI_LA"},
    {VI_ATTR_SLOT, "VI_ATTR_SLOT"},
    {VI_ATTR_INTF_TYPE, "VI_ATTR_INTF_TYPE"},
    {VI_ATTR_INTF_NUM, "VI_ATTR_INTF_NUM"},
    {VI_ATTR_TCPIP_ADDR, "VI_ATTR_TCPIP_ADDR"},
    {VI_ATTR_TCPIP_HOSTNAME, "VI_ATTR_TCPIP_HOSTNAME"},
    {VI_ATTR_TCPIP_DEVICE_NAME, "VI_ATTR_TCPIP_DEVICE_NAME"},
    {hx4400_ATTR_SER_NUM, "hx4400_ATTR_SER_NUM"},
    {hx8800_ATTR_DESCRIPTION, "hx8800_ATTR_DESCRIPTION"},
    {hx8800_ATTR_ASSET_NO, "hx8800_ATTR_ASSET_NO"},
    {hx8800_ATTR_CURRENT_HOSTNAME, "hx8800_ATTR_CURRENT_HOSTNAME"},
    {hx8800_ATTR_CURRENT_IPADDR, "hx8800_ATTR_CURRENT_IPADDR"},
    {hx8800_ATTR_CURRENT_NETMASK, "hx8800_ATTR_CURRENT_NETMASK"},
    {hx8800_ATTR_CURRENT_GATEWAY, "hx8800_ATTR_CURRENT_GATEWAY"},
    {hx8800_ATTR_CURRENT_DNS1, "hx8800_ATTR_CURRENT_DNS1"},
    {hx8800_ATTR_CURRENT_DNS2, "hx8800_ATTR_CURRENT_DNS2"},
    {hx8800_ATTR_PTP_STATE, "hx8800_ATTR_PTP_STATE"},
    {hx8800_ATTR_PTP_SYNC_STATE, "hx8800_ATTR_PTP_SYNC_STATE"},
    {hx8800_ATTR_PTP_UTC_TRACE, "hx8800_ATTR_PTP_UTC_TRACE"},
    {hx8800_ATTR_PTP_CURRENT_TIME, "hx8800_ATTR_PTP_CURRENT_TIME"},
    {hx8800_ATTR_PTP_GRANDMASTER_UUID, "hx8800_ATTR_PTP_GRANDMASTER_UUID"},
    {hx8800_ATTR_PTP_PARENT_UUID, "hx8800_ATTR_PTP_PARENT_UUID"},
    {hx8800_ATTR_PTP_MEAN_PATH_DELAY, "hx8800_ATTR_PTP_MEAN_PATH_DELAY"},
    {hx8800_ATTR_PTP_OFFSET_FROM_MASTER, "hx8800_ATTR_PTP_OFFSET_FROM_MASTER"},
    {hx8800_ATTR_PTP_OBSERVED_DRIFT, "hx8800_ATTR_PTP_OBSERVED_DRIFT"},
    {hx8800_ATTR_PTP_SYNC_ELAPSED_TIME, "hx8800_ATTR_PTP_SYNC_ELAPSED_TIME"},
    {hx8800_ATTR_PTP_DOMAIN, "hx8800_ATTR_PTP_DOMAIN"},
    {hx8800_ATTR_PTP_MODE, "hx8800_ATTR_PTP_MODE"},
    {hx8800_ATTR_PTP_DELAY_ASYMMETRY, "hx8800_ATTR_PTP_DELAY_ASYMMETRY"},
    {hx8800_ATTR_LXI_CLASS, "hx8800_ATTR_LXI_CLASS"},
    {hx8800_ATTR_PRODUCT_REVISION, "hx8800_ATTR_PRODUCT_REVISION"},
    {hx8800_ATTR_SUB_TYPE, "hx8800_ATTR_SUB_TYPE"},
    {hx8800_ATTR_ETH_ADDR, "hx8800_ATTR_ETH_ADDR"},
};

quint64 valueOf(const callRecord_t &call, entrySlot slot)
{
    // A slot that is no argument gives 0, which keeps the array from being indexed with it.
    return isArgument(slot) ? call.arguments[argumentIndex(slot)] : 0;
}

// Any slot but t1 gives the first text. Each text has its own bit in truncated, 1 for the first
// and 2 for the second, so 3 marks both as cut.
void writeText(callWriter &w, const callRecord_t &call, entrySlot slot)
{
    if (slot == entrySlot::t1)
        w.quoted(call.secondText(), call.truncated & 2);
    else
        w.quoted(call.firstText(), call.truncated & 1);
}

void writeAttribute(callWriter &w, quint64 attribute)
{
    for (const attributeName &known : attributeNames)
        if (known.id == attribute) {
            w.put(known.name);
            return;
        }
    w.put("attribute ").hex(attribute);
}

const char *interfaceName(quint64 type)
{
    static const char *const names[] = {"GPIB", "VXI", "GPIB-VXI", "ASRL", "PXI", "TCPIP", "USB"};
    // The names follow the VISA numbering from VI_INTF_GPIB without gaps: type 6 takes names[5],
    // TCPIP. The range check comes before the index, and a type outside it gives null.
    return type >= VI_INTF_GPIB && type <= VI_INTF_USB ? names[type - VI_INTF_GPIB] : nullptr;
}

// The attribute decides how the value is read. For a text attribute the value is not used at all;
// what is written is the call's first text.
void writeAttributeValue(callWriter &w, const callRecord_t &call, quint64 attribute, quint64 value)
{
    switch (visaAttributeKind(ViAttr(attribute))) {
    case visaValue::text: writeText(w, call, entrySlot::t0); return;
    // Only the low 16 bits count, read with their sign: 0xFFFF is written as -1.
    case visaValue::signed16: w.decimal(qint16(value)); return;
    case visaValue::pointer: w.put(value ? "the carrier session record" : "null"); return;
    case visaValue::unsigned32: w.hex(value, 8); return;
    case visaValue::interfaceType:
        w.decimal(qint64(value));
        // A known type reads like "6 (TCPIP)"; an unknown one stays a bare number.
        if (const char *name = interfaceName(value))
            w.put(" (").put(name).put(")");
        return;
    }
}

// A group by its name; a line by its prefix and number, or the name a source line goes by.
void writeGroup(callWriter &w, quint64 group)
{
    if (group < hx_TRIGGER_GROUPS)
        w.put(groupName(int(group)).name);
    else
        w.put("group ").decimal(qint64(group));
}

void writeLine(callWriter &w, quint64 group, quint64 line)
{
    if (group >= hx_TRIGGER_GROUPS) {
        w.put("line ").decimal(qint64(line));
        return;
    }
    const hx_groupName &naming = groupName(int(group));
    w.put(naming.linePrefix).put(" ").decimal(qint64(line) + naming.firstLine);
}

void writeSourceLine(callWriter &w, quint64 group, quint64 line)
{
    // The bound on the line guards the name table; a clock line past it falls through to
    // writeLine.
    if (group == hx_CLOCK_GROUP && line < hx_CLOCK_LINES)
        w.put(hx_clockLineNames[line]);
    else if (group == hx_ALARM_GROUP)
        w.put("Alarm ").decimal(qint64(line));
    else
        writeLine(w, group, line);
}

// The panel's name of an access mode of this width and layout.
void writeLayout(callWriter &w, int width, quint64 layout)
{
    // Any width other than 32 reads as Quadro, so this suits only entries whose width is one of
    // the two.
    const char *kind = width == 32 ? "Double " : "Quadro ";
    const qint32 value = qint32(layout);
    if (value == hx_LAYOUT_WIDTH)
        w.put(kind).put("Width");
    else if (value == hx_LAYOUT_HEIGHT)
        w.put(kind).put("Height");
    else
        w.put("layout ").decimal(value);
}

int hexDigits(int width)
{
    // One hex digit holds four bits: a width of 16 gives 4 digits, 32 gives 8.
    return width / 4;
}

void writeElements(callWriter &w, const callRecord_t &call, quint64 count, int width)
{
    const int bytes = width / 8;
    // The record has room for shownElements at most, however many the call moved. The smaller
    // count is taken in 64 bits before narrowing, so a huge count cannot turn negative.
    const int shown = int(std::min<quint64>(count, callRecord_t::shownElements));
    w.put("{");
    for (int i = 0; i < shown; ++i) {
        if (i > 0)
            w.put(", ");
        w.hex(call.element(i, bytes), hexDigits(width));
    }
    // The dots tell that the call moved more elements than are shown; a count of 0 gives "{}".
    w.put(count > quint64(shown) ? ", ...}" : "}");
}

void writeRegisterAddress(callWriter &w, quint64 card, quint64 address)
{
    // The name depends on the card as well as the address; an empty answer means there is none,
    // and the address is written alone.
    const std::string name = registerName(int(card), quint32(address));
    if (name.empty())
        w.put("address ").hex(address);
    else
        w.hex(address, 4).put(" ").put(name);
}

void writeTriggerAction(callWriter &w, quint64 action)
{
    // Read as a signed 32-bit number, so that an unknown negative action is also written with its
    // sign.
    switch (qint32(action)) {
    case hx_TRIGGER_DEASSERT: w.put("deassert"); return;
    case hx_TRIGGER_ASSERT: w.put("assert"); return;
    case hx_TRIGGER_PULSE: w.put("pulse"); return;
    default: w.put("action ").decimal(qint32(action));
    }
}

void writeDouble(callWriter &w, quint64 bits, const char *format)
{
    // The argument holds the double's bit pattern, so it is reinterpreted; converting the integer
    // would give a different number.
    char text[40];
    const int length = std::snprintf(text, sizeof text, format, std::bit_cast<double>(bits));
    // snprintf returns the length the whole text would have had, or a negative number on failure.
    // The clamp keeps the view inside the buffer: 50 becomes 39, and -1 becomes 0.
    w.put(std::string_view(text, std::size_t(std::clamp(length, 0, int(sizeof text) - 1))));
}

} // namespace

std::optional<quint64> attributeNamed(std::string_view name)
{
    // The match is exact, case included; the numeric form writeAttribute falls back to is not
    // understood here.
    for (const attributeName &known : attributeNames)
        if (name == known.name)
            return known.id;
    return std::nullopt;
}

bool isItemWritten(const callRecord_t &call, const entryItem &item)
{
    // Only an asked text can be left out, when its related argument is 0; items of other formats
    // are written even when their value is 0.
    return item.format != slotFormat::askedText || valueOf(call, item.related) != 0;
}

void writeItemValue(callWriter &w, const callRecord_t &call, const entryFact &entry,
                    const entryItem &item)
{
    const quint64 value = valueOf(call, item.slot);
    // What this means depends on the format: the attribute for an attribute's value, the count for
    // elements, the group for a line, the card for a register address. Formats that stand alone
    // ignore it.
    const quint64 related = valueOf(call, item.related);
    switch (item.format) {
    case slotFormat::hex: w.hex(value); return;
    case slotFormat::hex4: w.hex(value, 4); return;
    case slotFormat::hex8: w.hex(value, 8); return;
    case slotFormat::accessValue: w.hex(value, hexDigits(entry.width)); return;
    case slotFormat::decimal: w.decimal(qint64(value)); return;
    // Narrowing first brings back the sign of a 32-bit argument: 0xFFFFFFFF is written as -1,
    // where the plain decimal format gives 4294967295.
    case slotFormat::decimal32: w.decimal(qint32(value)); return;
    case slotFormat::milliseconds: w.decimal(qint64(value)).put(" ms"); return;
    case slotFormat::volts: writeDouble(w, value, "%.4f V"); return;
    case slotFormat::real: writeDouble(w, value, "%g"); return;
    case slotFormat::runs: w.decimal(qint64(value)).put(value == 1 ? " run" : " runs"); return;
    case slotFormat::session: w.hex(value); return;
    case slotFormat::optionalSession:
        if (value)
            w.hex(value);
        else
            w.put("no ").put(item.name);
        return;
    case slotFormat::status: w.hex(value, 8); return;
    case slotFormat::accessMode:
        if (value == VI_NO_LOCK)
            w.put("no lock");
        else
            w.put(item.name).put(" ").hex(value);
        return;
    case slotFormat::attribute: writeAttribute(w, value); return;
    case slotFormat::attributeValue: writeAttributeValue(w, call, related, value); return;
    case slotFormat::given:
        // Only presence is told, not the value: an item named "buffer" reads as "buffer" or "no
        // buffer".
        if (!value)
            w.put("no ");
        w.put(item.name);
        return;
    case slotFormat::onOff: w.put(value ? "on" : "off"); return;
    case slotFormat::pointer: w.put(value ? "a pointer" : "null"); return;
    case slotFormat::text:
    case slotFormat::askedText: writeText(w, call, item.slot); return;
    case slotFormat::elements: writeElements(w, call, related, entry.width); return;
    case slotFormat::layout: writeLayout(w, entry.width, value); return;
    case slotFormat::group: writeGroup(w, value); return;
    case slotFormat::line: writeLine(w, related, value); return;
    case slotFormat::sourceLine: writeSourceLine(w, related, value); return;
    case slotFormat::triggerAction: writeTriggerAction(w, value); return;
    case slotFormat::irqLine:
        if (value == 0)
            w.put("NONE");
        else
            w.put("IRQ ").decimal(qint32(value));
        return;
    case slotFormat::connection: w.put(value ? "connect" : "disconnect"); return;
    case slotFormat::registerAddress: writeRegisterAddress(w, related, value); return;
    }
}
