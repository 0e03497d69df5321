#include "platform/simulator/resourceNames.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "platform/simulator/latin1Case.h"

namespace {

// What one address part may be; how it is written in the expanded name.
enum class Kind {
    Number,       // decimal, up to `largest`
    UsbId,        // a 16-bit number in decimal or "0x" hexadecimal, written "0x" and four digits
    Host,         // a host name, an IPv4 address or a bracketed IPv6 address
    Text,         // printable characters but blanks (a LAN device, a USB serial number)
    PxiBusDevice, // "bus-device" or "bus-device.function"
    Prefixed,     // `prefix` and a decimal number up to `largest` ("CHASSIS1")
};

struct Field
{
    Kind kind;
    std::uint32_t largest = 0;
    const char *prefix = nullptr;
    // Null: the part is required; "": it may be left out; otherwise what it is when left out.
    const char *fallback = nullptr;
    // A value that names the same resource as the part left out, and so is never written.
    const char *same = nullptr;
};

// The address parts of one form of name; a name without a class is an INSTR name.
struct Form
{
    const char *interfaceName;
    ViUInt16 interfaceType;
    const char *resourceClass;
    std::vector<Field> fields;
    // The legacy PXI form: the board is the bus; the name is written in the bus-device form.
    bool boardIsBus = false;
};

constexpr std::uint32_t largestBoard = 65535;

const std::vector<Form> &forms()
{
    static const std::vector<Form> known = {
        {"ASRL", VI_INTF_ASRL, "INSTR", {}},
        // Secondary address 0 is how PyVISA writes a device without one.
        {"GPIB",
         VI_INTF_GPIB,
         "INSTR",
         {{Kind::Number, 30}, {.kind = Kind::Number, .largest = 30, .fallback = "", .same = "0"}}},
        {"GPIB-VXI", VI_INTF_GPIB_VXI, "INSTR", {{Kind::Number, 65535}}},
        {"VXI", VI_INTF_VXI, "INSTR", {{Kind::Number, 65535}}},
        {"PXI",
         VI_INTF_PXI,
         "INSTR",
         {{Kind::Number, 31}, {.kind = Kind::Number, .largest = 7, .fallback = "0"}},
         true},
        {"PXI", VI_INTF_PXI, "INSTR", {{Kind::PxiBusDevice}}},
        {"PXI",
         VI_INTF_PXI,
         "INSTR",
         {{Kind::Prefixed, 65535, "CHASSIS"},
          {Kind::Prefixed, 65535, "SLOT"},
          {Kind::Prefixed, 7, "FUNC", "FUNC0"}}},
        {"TCPIP",
         VI_INTF_TCPIP,
         "INSTR",
         {{Kind::Host}, {.kind = Kind::Text, .fallback = "inst0"}}},
        {"TCPIP", VI_INTF_TCPIP, "SOCKET", {{Kind::Host}, {Kind::Number, 65535}}},
        {"USB",
         VI_INTF_USB,
         "INSTR",
         {{Kind::UsbId},
          {Kind::UsbId},
          {Kind::Text},
          {.kind = Kind::Number, .largest = 255, .fallback = "", .same = "0"}}},
    };
    return known;
}

// The blanks a name may have around it: ASCII white space, and Latin-1's NEL and NBSP.
bool isBlank(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte == ' ' || (byte >= '\t' && byte <= '\r') || byte == 0x85 || byte == 0xA0;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The parts between the "::" that stand outside brackets; nothing when a bracket is unmatched or
// a part is empty or ends in ':', which the expanded name would split at again ("inst0:" and
// "::INSTR" read as "inst0", ":INSTR").
std::optional<std::vector<std::string_view>> splitParts(std::string_view name)
{
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (--depth < 0)
                return std::nullopt;
        } else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            parts.push_back(name.substr(start, i - start));
            start = ++i + 1;
        }
    }
    parts.push_back(name.substr(start));
    const auto unusable = [](std::string_view part) { return part.empty() || part.ends_with(':'); };
    if (depth != 0 || std::ranges::any_of(parts, unusable))
        return std::nullopt;
    return parts;
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = latin1Lower(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::optional<std::uint32_t> number(std::string_view text, int base, std::uint32_t largest)
{
    if (text.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = digitValue(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * std::uint32_t(base) + std::uint32_t(digit);
        if (value > largest)
            return std::nullopt;
    }
    return value;
}

std::optional<std::string> decimalText(std::optional<std::uint32_t> value,
                                       std::string_view prefix = {})
{
    return value ? std::optional(std::string(prefix) + std::to_string(*value)) : std::nullopt;
}

std::optional<std::string> usbId(std::string_view text)
{
    const bool hexadecimal = startsWithIgnoringCase(text, "0x");
    const std::optional<std::uint32_t> value =
        hexadecimal ? number(text.substr(2), 16, 0xFFFF) : number(text, 10, 0xFFFF);
    if (!value)
        return std::nullopt;
    char written[8];
    std::snprintf(written, sizeof written, "0x%04X", unsigned(*value));
    return written;
}

bool isAsciiLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isHost(std::string_view text)
{
    if (!text.starts_with('['))
        return std::ranges::all_of(text, [](char c) {
            return isAsciiLetterOrDigit(c)
                   || std::string_view(".-_").find(c) != std::string_view::npos;
        });
    const std::string_view inside = text.substr(1, text.size() < 2 ? 0 : text.size() - 2);
    return text.size() >= 2 && text.ends_with(']') && inside.find(':') != std::string_view::npos
           && std::ranges::all_of(
               inside, [](char c) { return digitValue(c) >= 0 || c == ':' || c == '.'; });
}

// Printable Latin-1 characters but blanks: '!' to '~' and U+00A1 to U+00FF.
bool isText(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte > ' ' && byte < 0x7F) || byte > 0xA0;
    });
}

std::optional<std::string> pxiBusDevice(std::string_view text)
{
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = text.substr(dash + 1);
    const std::size_t dot = rest.find('.');
    const std::optional<std::uint32_t> bus = number(text.substr(0, dash), 10, 255);
    const std::optional<std::uint32_t> device = number(rest.substr(0, dot), 10, 31);
    const std::optional<std::uint32_t> function =
        dot == std::string_view::npos ? 0 : number(rest.substr(dot + 1), 10, 7);
    if (!bus || !device || !function)
        return std::nullopt;
    return std::to_string(*bus) + '-' + std::to_string(*device)
           + (*function ? '.' + std::to_string(*function) : std::string());
}

std::optional<std::string> written(const Field &field, std::string_view text)
{
    switch (field.kind) {
    case Kind::Number: return decimalText(number(text, 10, field.largest));
    case Kind::UsbId: return usbId(text);
    case Kind::Host: return isHost(text) ? std::optional(std::string(text)) : std::nullopt;
    case Kind::Text: return isText(text) ? std::optional(std::string(text)) : std::nullopt;
    case Kind::PxiBusDevice: return pxiBusDevice(text);
    case Kind::Prefixed: {
        const std::string_view prefix = field.prefix;
        if (!startsWithIgnoringCase(text, prefix))
            return std::nullopt;
        return decimalText(number(text.substr(prefix.size()), 10, field.largest), prefix);
    }
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> addressOf(const Form &form,
                                                  std::span<const std::string_view> parts)
{
    if (parts.size() > form.fields.size())
        return std::nullopt;
    std::vector<std::string> address;
    for (std::size_t i = 0; i < form.fields.size(); ++i) {
        const Field &field = form.fields[i];
        if (i < parts.size()) {
            std::optional<std::string> part = written(field, parts[i]);
            if (!part)
                return std::nullopt;
            if (!field.same || *part != field.same)
                address.push_back(std::move(*part));
        } else if (!field.fallback) {
            return std::nullopt;
        } else if (*field.fallback) {
            address.emplace_back(field.fallback);
        }
    }
    return address;
}

bool isClassName(std::string_view part)
{
    return std::ranges::any_of(
        forms(), [&](const Form &form) { return equalIgnoringCase(part, form.resourceClass); });
}

// "PXI14::3::2" is "PXI0::14-3.2".
std::optional<std::vector<std::string>> busDeviceAddress(std::uint32_t bus,
                                                         const std::vector<std::string> &address)
{
    const std::optional<std::string> busDevice =
        pxiBusDevice(std::to_string(bus) + '-' + address[0] + '.' + address[1]);
    return busDevice ? std::optional(std::vector{*busDevice}) : std::nullopt;
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

ViStatus parseResourceName(std::string_view name, simResourceName *parsed)
{
    const std::optional<std::vector<std::string_view>> split = splitParts(trimmed(name));
    if (!split)
        return VI_ERROR_INV_RSRC_NAME;
    const std::string_view head = split->front();
    std::span<const std::string_view> parts = std::span(*split).subspan(1);
    std::size_t boardAt = head.size();
    while (boardAt > 0 && isDecimalDigit(head[boardAt - 1]))
        --boardAt;
    const std::string interfaceName = latin1Upper(head.substr(0, boardAt));
    const std::optional<std::uint32_t> board =
        boardAt == head.size() ? 0 : number(head.substr(boardAt), 10, largestBoard);
    const bool classGiven = !parts.empty() && isClassName(parts.back());
    const std::string resourceClass = classGiven ? latin1Upper(parts.back()) : "INSTR";
    if (classGiven)
        parts = parts.first(parts.size() - 1);
    if (!board)
        return VI_ERROR_INV_RSRC_NAME;
    for (const Form &form : forms()) {
        if (interfaceName != form.interfaceName || resourceClass != form.resourceClass)
            continue;
        std::optional<std::vector<std::string>> address = addressOf(form, parts);
        if (address && form.boardIsBus)
            address = busDeviceAddress(*board, *address);
        if (address) {
            if (parsed)
                *parsed = {interfaceName, form.interfaceType,
                           ViUInt16(form.boardIsBus ? 0 : *board), std::move(*address),
                           resourceClass};
            return VI_SUCCESS;
        }
    }
    return VI_ERROR_INV_RSRC_NAME;
}

std::string canonicalResourceName(std::string_view name)
{
    simResourceName parsed;
    return parseResourceName(name, &parsed) == VI_SUCCESS ? parsed.canonical()
                                                          : std::string(trimmed(name));
}
