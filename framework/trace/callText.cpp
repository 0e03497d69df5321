#include "framework/trace/callText.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/facts/groupNaming.h"
#include "platform/hx4400_64.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "platform/hx8800_64.h"
#include "framework/trace/visaAttributes.h"

namespace {

// Writes a call as "name(argument, argument) -> result, result" into a fixed buffer; what does
// not fit is cut off.
class callWriter
{
public:
    explicit callWriter(const char *name) { put(name).put("("); }

    callWriter &put(std::string_view text)
    {
        const std::size_t kept = std::min(text.size(), d_buffer.size() - d_size);
        std::memcpy(d_buffer.data() + d_size, text.data(), kept);
        d_size += kept;
        return *this;
    }

    callWriter &decimal(qint64 value) { return number(value, 10); }

    // "0x" and at least `digits` upper-case hexadecimal digits.
    callWriter &hex(quint64 value, int digits = 1)
    {
        char digitsText[16];
        const auto end = std::to_chars(digitsText, digitsText + sizeof digitsText, value, 16).ptr;
        const int count = int(end - digitsText);
        put("0x");
        for (int i = count; i < digits; ++i)
            put("0");
        for (char *c = digitsText; c != end; ++c)
            *c = char(std::toupper(static_cast<unsigned char>(*c)));
        return put(std::string_view(digitsText, std::size_t(count)));
    }

    callWriter &quoted(const char *text, bool truncated)
    {
        return put("\"").put(text).put(truncated ? "...\"" : "\"");
    }

    // The separator before every argument but the first.
    callWriter &argument()
    {
        if (d_arguments++ > 0)
            put(", ");
        return *this;
    }

    // Closes the arguments; the separator before every result.
    callWriter &result()
    {
        put(d_results++ > 0 ? ", " : ") -> ");
        return *this;
    }

    std::string_view text()
    {
        if (d_results == 0) {
            put(")");
            ++d_results;
        }
        return {d_buffer.data(), d_size};
    }

private:
    template <class Value>
    callWriter &number(Value value, int base)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
        return put(std::string_view(digits, std::size_t(end - digits)));
    }

    std::array<char, 320> d_buffer;
    std::size_t d_size = 0;
    int d_arguments = 0;
    int d_results = 0;
};

const char *entryName(tracedEntry entry)
{
    static const char *const names[] = {
        "viOpenDefaultRM", "viFindRsrc", "viFindNext", "viOpen", "viClose", "viGetAttribute",
        "hx4400_library_revision", "hx4400_attach", "hx4400_detach", "hx4400_error_message",
        "hx4400_init", "hx4400_revision_query", "hx4400_close", "identify", "hx8800_init",
        "hx8800_close", "hx8800_revision_query", "hx8800_error_message", "hx8800_getAttribute",
        "hx8800_getStringAttribute", "hx8800_loadDeviceConfig", "hx8800_acquireCurrentIPConfig",
        "hx8800_load1588Config", "hx8800_acquire1588Status", "hx8800_identify", "resetCarrier",
        "resetCards", "readReg16", "readReg32", "readReg64", "writeReg16", "writeReg32",
        "writeReg64", "broadcastReg16", "readFifo16", "writeFifo16", "readFifo32", "writeFifo32",
        "readFifo64", "writeFifo64", "setReference", "setVxiIrqLine", "installInterruptHandler",
        "removeInterruptHandler", "routeTrigger", "driveTrigger", "readTriggerStates",
        "interrupt handler"};
    static_assert(std::size(names) == std::size_t(tracedEntry::interruptHandler) + 1);
    return names[std::size_t(entry)];
}

bool answersStatus(tracedEntry entry)
{
    return entry != tracedEntry::identify && entry != tracedEntry::interruptHandler;
}

struct attributeName
{
    ViAttr id;
    const char *name;
};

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

void writeAttribute(callWriter &w, quint64 attribute)
{
    for (const attributeName &known : attributeNames)
        if (known.id == attribute) {
            w.argument().put(known.name);
            return;
        }
    w.argument().put("attribute ").hex(attribute);
}

const char *interfaceName(quint64 type)
{
    static const char *const names[] = {"GPIB", "VXI", "GPIB-VXI", "ASRL", "PXI", "TCPIP", "USB"};
    return type >= VI_INTF_GPIB && type <= VI_INTF_USB ? names[type - VI_INTF_GPIB] : nullptr;
}

void writeAttributeValue(callWriter &w, const callRecord_t &call)
{
    const quint64 attribute = call.arguments[1];
    const quint64 value = call.arguments[2];
    switch (visaAttributeKind(ViAttr(attribute))) {
    case visaValue::text: w.result().quoted(call.firstText(), call.truncated); return;
    case visaValue::signed16: w.result().decimal(qint16(value)); return;
    case visaValue::pointer: w.result().put(value ? "the carrier session record" : "null"); return;
    case visaValue::unsigned32: w.result().hex(value, 8); return;
    case visaValue::interfaceType:
        w.result().decimal(qint64(value));
        if (const char *name = interfaceName(value))
            w.put(" (").put(name).put(")");
        return;
    }
}

void writeSession(callWriter &w, const char *label, quint64 session)
{
    w.argument().put(label).hex(session);
}

// A group by its name; a line by its prefix and number, or the name a source line goes by.
void writeGroup(callWriter &w, quint64 group)
{
    if (group < hx_TRIGGER_GROUPS)
        w.argument().put(groupName(int(group)).name);
    else
        w.argument().put("group ").decimal(qint64(group));
}

void writeLine(callWriter &w, quint64 group, quint64 line)
{
    if (group >= hx_TRIGGER_GROUPS) {
        w.argument().put("line ").decimal(qint64(line));
        return;
    }
    const hx_groupName &naming = groupName(int(group));
    w.argument().put(naming.linePrefix).put(" ").decimal(qint64(line) + naming.firstLine);
}

void writeSourceLine(callWriter &w, quint64 group, quint64 line)
{
    if (group == hx_CLOCK_GROUP && line < hx_CLOCK_LINES)
        w.argument().put(hx_clockLineNames[line]);
    else if (group == hx_ALARM_GROUP)
        w.argument().put("Alarm ").decimal(qint64(line));
    else
        writeLine(w, group, line);
}

// The panel's name of an access mode of this width and layout.
void writeAccessMode(callWriter &w, int width, quint64 layout)
{
    const char *kind = width == 32 ? "Double " : "Quadro ";
    const qint32 value = qint32(layout);
    if (value == hx_LAYOUT_WIDTH)
        w.argument().put(kind).put("Width");
    else if (value == hx_LAYOUT_HEIGHT)
        w.argument().put(kind).put("Height");
    else
        w.argument().put("layout ").decimal(value);
}

int hexDigits(int width)
{
    return width / 4;
}

void writeElements(callWriter &w, const callRecord_t &call, quint64 count, int width)
{
    const int bytes = width / 8;
    const int shown = int(std::min<quint64>(count, callRecord_t::shownElements));
    w.put(" {");
    for (int i = 0; i < shown; ++i) {
        if (i > 0)
            w.put(", ");
        w.hex(call.element(i, bytes), hexDigits(width));
    }
    w.put(count > quint64(shown) ? ", ...}" : "}");
}

void writeRevisions(callWriter &w, const callRecord_t &call)
{
    const quint64 *a = call.arguments;
    w.argument().put(a[0] ? "" : "no session");
    if (a[0])
        w.hex(a[0]);
    w.argument().put(a[1] ? "driver buffer" : "no driver buffer");
    w.argument().put(a[2] ? "instrument buffer" : "no instrument buffer");
    if (!call.succeeded())
        return;
    if (a[1])
        w.result().put("driver ").quoted(call.firstText(), call.truncated & 1);
    if (a[2])
        w.result().put("instrument ").quoted(call.secondText(), call.truncated & 2);
}

void writeInit(callWriter &w, const callRecord_t &call)
{
    const quint64 *a = call.arguments;
    w.argument().quoted(call.firstText(), call.truncated);
    w.argument().put("ID query ").decimal(qint64(a[0]));
    w.argument().put("reset ").decimal(qint64(a[1]));
    if (call.succeeded())
        w.result().put("session ").hex(a[2]);
}

void writeRegisterRead(callWriter &w, const callRecord_t &call, int width)
{
    const quint64 *a = call.arguments;
    writeAccessMode(w, width, a[0]);
    w.argument().put("card ").decimal(qint64(a[1]));
    w.argument().put("address ").hex(a[2]);
    if (call.succeeded())
        w.result().hex(a[3], hexDigits(width));
}

void writeRegisterWrite(callWriter &w, const callRecord_t &call, int width)
{
    const quint64 *a = call.arguments;
    writeAccessMode(w, width, a[0]);
    w.argument().put("card ").decimal(qint64(a[1]));
    w.argument().put("address ").hex(a[2]);
    w.argument().hex(a[3], hexDigits(width));
}

// A FIFO transfer; `first` is the index of the card argument (after the layout, if any).
void writeFifo(callWriter &w, const callRecord_t &call, int width, bool read)
{
    const quint64 *a = call.arguments;
    const int first = width == 16 ? 0 : 1;
    if (width != 16)
        writeAccessMode(w, width, a[0]);
    const quint64 count = a[first + 2];
    w.argument().put("card ").decimal(qint64(a[first]));
    w.argument().put("port ").hex(a[first + 1]);
    w.argument().put("count ").decimal(qint64(count));
    if (!read) {
        w.argument().put("buffer");
        writeElements(w, call, count, width);
    } else if (call.succeeded()) {
        w.result().put("buffer");
        writeElements(w, call, count, width);
    }
}

void writeTriggerAction(callWriter &w, quint64 action)
{
    switch (qint32(action)) {
    case hx_TRIGGER_DEASSERT: w.argument().put("deassert"); return;
    case hx_TRIGGER_ASSERT: w.argument().put("assert"); return;
    case hx_TRIGGER_PULSE: w.argument().put("pulse"); return;
    default: w.argument().put("action ").decimal(qint32(action));
    }
}

void writeDouble(callWriter &w, quint64 bits, const char *format)
{
    char text[40];
    const int length = std::snprintf(text, sizeof text, format, std::bit_cast<double>(bits));
    w.argument().put(
        std::string_view(text, std::size_t(std::clamp(length, 0, int(sizeof text) - 1))));
}

void writeVisaCall(callWriter &w, const callRecord_t &call)
{
    const quint64 *a = call.arguments;
    const bool ok = call.succeeded();
    switch (call.entry) {
    case tracedEntry::viOpenDefaultRM:
        if (ok)
            w.result().put("rm ").hex(a[0]);
        return;
    case tracedEntry::viFindRsrc:
        writeSession(w, "rm ", a[0]);
        w.argument().quoted(call.firstText(), call.truncated & 1);
        if (ok) {
            w.result().put("list ").hex(a[1]);
            w.result().put("count ").decimal(qint64(a[2]));
            w.result().quoted(call.secondText(), call.truncated & 2);
        }
        return;
    case tracedEntry::viFindNext:
        writeSession(w, "list ", a[0]);
        if (ok)
            w.result().quoted(call.firstText(), call.truncated);
        return;
    case tracedEntry::viOpen:
        writeSession(w, "rm ", a[0]);
        w.argument().quoted(call.firstText(), call.truncated);
        if (a[1] == VI_NO_LOCK)
            w.argument().put("no lock");
        else
            w.argument().put("access mode ").hex(a[1]);
        w.argument().put("timeout ").decimal(qint64(a[2])).put(" ms");
        if (ok)
            w.result().put("session ").hex(a[3]);
        return;
    case tracedEntry::viClose: writeSession(w, "", a[0]); return;
    case tracedEntry::viGetAttribute:
        writeSession(w, "", a[0]);
        writeAttribute(w, a[1]);
        if (ok)
            writeAttributeValue(w, call);
        return;
    default: return;
    }
}

void writeDriverCall(callWriter &w, const callRecord_t &call)
{
    const quint64 *a = call.arguments;
    const bool ok = call.succeeded();
    switch (call.entry) {
    case tracedEntry::hx4400_library_revision:
        if (ok)
            w.result().quoted(call.firstText(), call.truncated);
        return;
    case tracedEntry::hx4400_attach:
        writeSession(w, "", a[0]);
        writeSession(w, "record with rm ", a[1]);
        return;
    case tracedEntry::hx4400_detach: writeSession(w, "record with rm ", a[0]); return;
    case tracedEntry::hx4400_error_message:
        w.argument().hex(a[0], 8);
        if (ok)
            w.result().quoted(call.firstText(), call.truncated);
        return;
    case tracedEntry::hx4400_init:
    case tracedEntry::hx8800_init: writeInit(w, call); return;
    case tracedEntry::hx4400_revision_query:
    case tracedEntry::hx8800_revision_query: writeRevisions(w, call); return;
    case tracedEntry::identify:
        w.argument().decimal(qint32(a[0]));
        w.argument().decimal(qint32(a[1]));
        w.result().put(a[2] ? "a pointer" : "null");
        return;
    case tracedEntry::hx8800_error_message:
        writeSession(w, "", a[0]);
        w.argument().hex(a[1], 8);
        if (ok)
            w.result().quoted(call.firstText(), call.truncated);
        return;
    case tracedEntry::hx8800_getAttribute:
        writeSession(w, "", a[0]);
        writeAttribute(w, a[1]);
        if (ok)
            w.result().hex(a[2], 8);
        return;
    case tracedEntry::hx8800_getStringAttribute:
        writeSession(w, "", a[0]);
        writeAttribute(w, a[1]);
        if (ok)
            w.result().quoted(call.firstText(), call.truncated);
        return;
    case tracedEntry::hx8800_identify:
        writeSession(w, "", a[0]);
        w.argument().put(a[1] ? "on" : "off");
        return;
    default: writeSession(w, "", a[0]); return;
    }
}

void writeRecordCall(callWriter &w, const callRecord_t &call)
{
    const quint64 *a = call.arguments;
    const bool ok = call.succeeded();
    switch (call.entry) {
    case tracedEntry::resetCarrier: return;
    case tracedEntry::resetCards:
        w.argument().put("mask ").hex(a[0], 4);
        w.argument().put("mode ").decimal(qint32(a[1]));
        return;
    case tracedEntry::readReg16:
        w.argument().put("card ").decimal(qint64(a[0]));
        w.argument().put("address ").hex(a[1]);
        if (ok)
            w.result().hex(a[2], 4);
        return;
    case tracedEntry::readReg32: writeRegisterRead(w, call, 32); return;
    case tracedEntry::readReg64: writeRegisterRead(w, call, 64); return;
    case tracedEntry::writeReg16:
        w.argument().put("card ").decimal(qint64(a[0]));
        w.argument().put("address ").hex(a[1]);
        w.argument().hex(a[2], 4);
        return;
    case tracedEntry::writeReg32: writeRegisterWrite(w, call, 32); return;
    case tracedEntry::writeReg64: writeRegisterWrite(w, call, 64); return;
    case tracedEntry::broadcastReg16:
        w.argument().put("mask ").hex(a[0], 8);
        w.argument().put("address ").hex(a[1]);
        w.argument().hex(a[2], 4);
        return;
    case tracedEntry::readFifo16: writeFifo(w, call, 16, true); return;
    case tracedEntry::writeFifo16: writeFifo(w, call, 16, false); return;
    case tracedEntry::readFifo32: writeFifo(w, call, 32, true); return;
    case tracedEntry::writeFifo32: writeFifo(w, call, 32, false); return;
    case tracedEntry::readFifo64: writeFifo(w, call, 64, true); return;
    case tracedEntry::writeFifo64: writeFifo(w, call, 64, false); return;
    case tracedEntry::setReference: writeDouble(w, a[0], "%.4f V"); return;
    case tracedEntry::setVxiIrqLine:
        if (a[0] == 0)
            w.argument().put("NONE");
        else
            w.argument().put("IRQ ").decimal(qint32(a[0]));
        return;
    case tracedEntry::installInterruptHandler:
        writeSession(w, "", a[0]);
        writeGroup(w, a[1]);
        writeLine(w, a[1], a[2]);
        return;
    case tracedEntry::removeInterruptHandler:
        writeGroup(w, a[0]);
        writeLine(w, a[0], a[1]);
        return;
    case tracedEntry::routeTrigger:
        writeGroup(w, a[0]);
        writeSourceLine(w, a[0], a[1]);
        writeGroup(w, a[2]);
        writeLine(w, a[2], a[3]);
        w.argument().put(a[4] ? "connect" : "disconnect");
        return;
    case tracedEntry::driveTrigger:
        writeGroup(w, a[0]);
        writeLine(w, a[0], a[1]);
        writeTriggerAction(w, a[2]);
        writeDouble(w, a[3], "%g");
        writeDouble(w, a[4], "%g");
        return;
    case tracedEntry::readTriggerStates:
        writeGroup(w, a[0]);
        if (ok) {
            w.result().hex(a[1], 8);
            w.result().hex(a[2], 8);
        }
        return;
    case tracedEntry::interruptHandler:
        writeGroup(w, a[0]);
        writeLine(w, a[0], a[1]);
        w.result().decimal(qint64(a[2])).put(a[2] == 1 ? " run" : " runs");
        return;
    default: return;
    }
}

std::string_view writeCall(callWriter &w, const callRecord_t &call)
{
    if (call.entry <= tracedEntry::viGetAttribute)
        writeVisaCall(w, call);
    else if (call.entry < tracedEntry::resetCarrier)
        writeDriverCall(w, call);
    else
        writeRecordCall(w, call);
    return w.text();
}

QString statusText(const callRecord_t &call)
{
    if (!answersStatus(call.entry))
        return {};
    if (call.status == VI_SUCCESS)
        return QStringLiteral("0");
    return QStringLiteral("0x")
           + QStringLiteral("%1").arg(quint32(call.status), 8, 16, QLatin1Char('0')).toUpper();
}

QString threadText(const callRecord_t &call)
{
    return call.thread == 0 ? QStringLiteral("GUI") : QStringLiteral("T%1").arg(call.thread);
}

QString startText(const callRecord_t &call)
{
    const qint64 us = hx4400fp_callTrace::instance().localMicrosecondsOfDay(call.start);
    return QString::asprintf("%02lld:%02lld:%02lld.%06lld", us / 3600000000LL, us / 60000000LL % 60,
                             us / 1000000 % 60, us % 1000000);
}

QString durationText(const callRecord_t &call)
{
    if (call.entry == tracedEntry::interruptHandler)
        return {};
    const qint64 ns = hx4400fp_callTrace::instance().nanoseconds(call.duration);
    return QString::number(double(ns) / 1000.0, 'f', 3);
}

// Messages are asked of the driver once per status and kept; the asking is not traced.
QString driverMessage(ViStatus status)
{
    static std::mutex mutex;
    static QHash<ViStatus, QString> known;
    const std::lock_guard lock(mutex);
    if (const auto found = known.constFind(status); found != known.constEnd())
        return *found;
    ViChar message[hx4400_ERROR_MESSAGE_LEN] = {};
    if (hx4400_error_message(status, message) < VI_SUCCESS)
        return {};
    const QString text = QString::fromLatin1(message, qstrnlen(message, sizeof message));
    known.insert(status, text);
    return text;
}

} // namespace

QStringList callColumnTitles()
{
    return {QStringLiteral("#"),
            QStringLiteral("Start"),
            QStringLiteral("Thread"),
            QStringLiteral("Call"),
            QStringLiteral("Status"),
            QStringLiteral("Message"),
            QStringLiteral("Duration (\u00B5s)")};
}

QString callColumnText(const callRecord_t &call, callColumn column)
{
    switch (column) {
    case callColumn::sequence: return QString::number(call.sequence);
    case callColumn::start: return startText(call);
    case callColumn::thread: return threadText(call);
    case callColumn::call: return callText(call);
    case callColumn::status: return statusText(call);
    case callColumn::message: return callMessage(call);
    case callColumn::duration: return durationText(call);
    }
    return {};
}

QStringList callColumnTexts(const callRecord_t &call)
{
    QStringList texts;
    texts.reserve(callColumnCount);
    for (int column = 0; column < callColumnCount; ++column)
        texts.append(callColumnText(call, callColumn(column)));
    return texts;
}

QString callText(const callRecord_t &call)
{
    callWriter w(entryName(call.entry));
    const std::string_view text = writeCall(w, call);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString callMessage(const callRecord_t &call)
{
    if (!answersStatus(call.entry) || call.status == VI_SUCCESS)
        return {};
    return driverMessage(call.status);
}

int callSeverity(const callRecord_t &call)
{
    if (!answersStatus(call.entry) || call.status == VI_SUCCESS)
        return 0;
    return call.status < 0 ? -1 : 1;
}

bool callContains(const callRecord_t &call, const QString &text)
{
    callWriter w(entryName(call.entry));
    const std::string_view written = writeCall(w, call);
    return QLatin1String(written.data(), qsizetype(written.size()))
               .contains(text, Qt::CaseInsensitive)
           || statusText(call).contains(text, Qt::CaseInsensitive)
           || callMessage(call).contains(text, Qt::CaseInsensitive)
           || threadText(call).contains(text, Qt::CaseInsensitive);
}
