/*
 * Turns a JSON description of a simulated bench into a simBenchSetup. benchFromEnvironment() picks
 * the source, a file or the built-in text; parseBench() parses it and walks the document with one
 * BenchReader, which checks keys, types and ranges while filling in the setup. The reader keeps
 * only its first fault, and later steps carry on with defaults until parseBench() asks ok(); a
 * bench with a fault is never returned in part. Texts change from UTF-8 to Latin-1 as they are
 * read, and descriptors change back for messages.
 */
#include "platform/simulator/benchFile.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "platform/facts/carrierCapabilities.h"
#include "platform/simulator/entryNames.h"
#include "platform/simulator/latin1Case.h"
#include "platform/simulator/lxiAttributes.h"
#include "platform/simulator/resourceNames.h"

namespace {

using json = nlohmann::json;

// One less than the buffer VISA callers hand over for a descriptor, leaving room for the closing
// NUL.
constexpr std::size_t longestDescriptor = VI_FIND_BUFLEN - 1;
constexpr std::size_t longestText = VI_FIND_BUFLEN - 1;
// Far beyond any bench a person writes, yet a bound for a file that never ends.
constexpr std::size_t largestBenchFile = 16 * 1024 * 1024;
// A bench nests five levels; the parser would build every level of a file of brackets.
constexpr int deepestNesting = 1024;

struct InterfaceName
{
    const char *name;
    ViUInt16 type;
};

// Compared as whole names without regard to case, so "GPIB" cannot match the entry for "GPIB-VXI"
// and the order does not matter.
const InterfaceName interfaceNames[] = {{"GPIB-VXI", VI_INTF_GPIB_VXI},
                                        {"GPIB", VI_INTF_GPIB},
                                        {"VXI", VI_INTF_VXI},
                                        {"ASRL", VI_INTF_ASRL},
                                        {"PXI", VI_INTF_PXI},
                                        {"TCPIP", VI_INTF_TCPIP},
                                        {"USB", VI_INTF_USB}};

// One character of a UTF-8 text: its code point and its length in bytes. A byte that starts no
// well-formed sequence is a character of its own, without a code point.
struct Utf8Character
{
    std::optional<char32_t> codePoint;
    std::size_t length;
};

// Expects `at` below text.size(). For the bytes C3 A9 the lead gives length 2 and, masked with
// 0x7F >> 2 = 0x1F, the value 3; the second byte adds its low six bits: (3 << 6) | 0x29 = 0xE9.
Utf8Character utf8CharacterAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // C0, C1 and F5 upwards start no valid sequence, and 80 to BF only continue one, so these get
    // length 0.
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    // A sequence cut off by the end of the text counts as single bytes; the length of 1 keeps the
    // callers' loops moving and lets them pick up again at the next byte.
    if (length == 0 || length > text.size() - at)
        return {std::nullopt, 1};
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[at + k]);
        if ((byte & 0xC0) != 0x80)
            return {std::nullopt, 1};
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    return {codePoint, length};
}

// The bench's texts are UTF-8; VISA's callers read Latin-1, so what Latin-1 lacks becomes '?'.
std::string latin1Of(std::string_view utf8)
{
    std::string latin1;
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Character c = utf8CharacterAt(utf8, at);
        // One byte comes out per character, so a length checked on the result counts characters:
        // U+00E9 becomes the byte 0xE9, U+20AC becomes '?'.
        latin1 += c.codePoint && *c.codePoint <= 0xFF ? char(*c.codePoint) : '?';
        at += c.length;
    }
    return latin1;
}

// The way back for messages, as descriptors are kept in Latin-1. A byte from 0x80 up becomes two:
// 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
std::string utf8Of(std::string_view latin1)
{
    std::string utf8;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += char(0xC0 | (byte >> 6));
            utf8 += char(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

std::string escape(const char *format, unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The text on one line: control characters, line separators and bytes that are no UTF-8 written
// as escapes (\n, \t, \x00, \u2028), so that a fault reads as one line whatever the file holds.
std::string oneLine(std::string_view text)
{
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character c = utf8CharacterAt(text, at);
        const char32_t point = c.codePoint.value_or(0);
        if (!c.codePoint)
            line += escape("\\x%02x", static_cast<unsigned char>(text[at]));
        else if (point == '\n')
            line += "\\n";
        else if (point == '\r')
            line += "\\r";
        else if (point == '\t')
            line += "\\t";
        else if (point < 0x20 || (point >= 0x7F && point <= 0x9F))
            line += escape("\\x%02x", unsigned(point));
        else if (point == 0x2028 || point == 0x2029)
            line += escape("\\u%04x", unsigned(point));
        else
            line += text.substr(at, c.length);
        at += c.length;
    }
    return line;
}

// The decimal number that C's strtoll reads from the whole text: blanks around it and a sign
// allowed.
std::optional<std::int64_t> cDecimal(const std::string &text)
{
    const char *begin = text.c_str();
    char *end = nullptr;
    // strtoll sets errno only on failure, so an old ERANGE must be cleared to be told from a new
    // one.
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE)
        return std::nullopt;
    // strtoll skips blanks in front only; those behind are skipped here, so " 12 " gives 12 while
    // "12a" stops at the 'a' and gives nothing.
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    return *end ? std::nullopt : std::optional<std::int64_t>(value);
}

// Hexadecimal digits alone, the whole text: no blank, sign, second "0x" or NUL.
std::optional<std::int64_t> hexadecimal(std::string_view digits)
{
    std::uint64_t value = 0;
    const char *end = digits.data() + digits.size();
    // from_chars takes neither blanks nor a prefix, and no sign for an unsigned type; empty text
    // is a fault. Reading unsigned first also lets values above the int64 maximum be turned away
    // below.
    const auto [stop, fault] = std::from_chars(digits.data(), end, value, 16);
    if (fault != std::errc() || stop != end
        || value > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return std::int64_t(value);
}

std::string inQuotes(std::string_view key)
{
    return '"' + std::string(key) + '"';
}

const json &emptyObject()
{
    // Static, so that references to it outlive the call: object() and parseBench() hand it on in
    // place of an absent object.
    static const json empty = json::object();
    return empty;
}

// The member of an object, or null when it has none of that name.
const json *member(const json &object, std::string_view key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Reads one JSON object of the bench, remembering the first fault with where it was found.
class BenchReader
{
public:
    std::string fault;

    bool ok() const { return fault.empty(); }

    void fail(std::string_view where, std::string_view what)
    {
        if (ok())
            fault = std::string(where) + ": " + std::string(what);
    }

    // Keys are compared exactly, so a misspelt key is a fault rather than a setting silently left
    // at its default.
    void checkKeys(std::string_view where, const json &object,
                   const std::vector<std::string_view> &known)
    {
        for (const auto &[key, value] : object.items()) {
            if (std::ranges::find(known, key) == known.end())
                fail(where, "unknown key " + inQuotes(key));
        }
    }

    // An integer in [low, high], given as a JSON number or as "0x..." text.
    template <typename T>
    void integer(std::string_view where, const json &object, std::string_view key, T *target,
                 std::int64_t low, std::int64_t high)
    {
        // An absent key is no fault and leaves *target at its default. The range given must fit T,
        // since the value is narrowed by a plain cast once it lies in [low, high].
        const json *value = member(object, key);
        if (!value)
            return;
        const std::optional<std::int64_t> number = integerOf(*value, low, high);
        if (!number) {
            fail(where, inQuotes(key) + " must be an integer from " + std::to_string(low) + " to "
                            + std::to_string(high));
            return;
        }
        *target = T(*number);
    }

    template <typename T>
    void optionalInteger(std::string_view where, const json &object, std::string_view key,
                         std::optional<T> *target, std::int64_t low, std::int64_t high)
    {
        // Tested here first so that an absent key keeps what the optional held, a default from the
        // descriptor for instance. After a fault it holds 0, which parseBench() throws away with
        // the bench.
        if (!member(object, key))
            return;
        T value{};
        integer(where, object, key, &value, low, high);
        *target = value;
    }

    void text(std::string_view where, const json &object, std::string_view key, std::string *target,
              std::size_t longest)
    {
        const json *value = member(object, key);
        if (!value)
            return;
        if (!value->is_string()) {
            fail(where, inQuotes(key) + " must be text");
            return;
        }
        // The limit applies after conversion, so it counts Latin-1 characters and not the bytes of
        // the JSON text.
        std::string latin1 = latin1Of(value->get_ref<const std::string &>());
        if (latin1.size() > longest) {
            fail(where,
                 inQuotes(key) + " is longer than " + std::to_string(longest) + " characters");
            return;
        }
        *target = std::move(latin1);
    }

    void boolean(std::string_view where, const json &object, std::string_view key, bool *target)
    {
        const json *value = member(object, key);
        if (!value)
            return;
        if (!value->is_boolean())
            fail(where, inQuotes(key) + " must be true or false");
        *target = value->is_boolean() && value->get<bool>();
    }

    // The member object; an empty one when there is none, or (a fault) when it is no object.
    const json &object(std::string_view where, const json &parent, std::string_view key)
    {
        const json *value = member(parent, key);
        if (value && value->is_object())
            return *value;
        if (value)
            fail(where, inQuotes(key) + " must be an object");
        return emptyObject();
    }

    void faults(std::string_view where, const json &parent, std::map<std::string, ViStatus> *target)
    {
        const json &faults = object(where, parent, "faults");
        const std::string inside = std::string(where) + ".faults";
        for (const auto &[entry, value] : faults.items()) {
            if (!isSimEntryName(entry)) {
                fail(inside, "unknown entry " + inQuotes(entry));
                continue;
            }
            ViStatus status = 0;
            // The range is that of ViStatus, whose negative lower end lets integerOf() take an
            // error code in its unsigned hexadecimal form.
            integer(inside, faults, entry, &status, std::numeric_limits<ViStatus>::min(),
                    std::numeric_limits<ViStatus>::max());
            (*target)[entry] = status;
        }
    }

    simLxiSetup lxi(std::string_view where, const json &object)
    {
        simLxiSetup lxi;
        // The list starts with the number keys; the text keys are added while they are read, so
        // checkKeys() has to come after the loop.
        std::vector<std::string_view> known = {"serial", "offsetNs", "meanPathDelayNs", "driftNs",
                                               "jitterNs"};
        // Each field brings its own key, target member and attribute for the length limit, so the
        // loop needs no change when a field is added to the list.
        for (const simLxiTextField &field : lxiTextFields()) {
            known.push_back(field.key);
            text(where, object, field.key, &(lxi.*field.member),
                 std::size_t(lxiAttributeTextLimit(field.attribute)));
        }
        checkKeys(where, object, known);
        integer(where, object, "serial", &lxi.serial, 0, 0xFFFFFFFFll);
        const std::int64_t second = 1000000000;
        integer(where, object, "offsetNs", &lxi.offsetNs, -second, second);
        integer(where, object, "meanPathDelayNs", &lxi.meanPathDelayNs, -second, second);
        integer(where, object, "driftNs", &lxi.driftNs, -second, second);
        integer(where, object, "jitterNs", &lxi.jitterNs, 0, second);
        return lxi;
    }

    simCarrierSetup carrier(const std::string &where, const json &object, simResource *resource)
    {
        simCarrierSetup carrier;
        checkKeys(where, object,
                  {"model", "hardwareCode", "slots", "cards", "revision", "faults", "lxi"});
        // The model comes first because it supplies the defaults for the slot count and the
        // hardware code; explicit "slots" and "hardwareCode" then replace them. In the built-in
        // bench one carrier of model 4400 gives its hardware code as 2753.
        integer(where, object, "model", &carrier.model, 0, 65535);
        if (const carrierCapabilities *model = carrierCapabilitiesOf(carrier.model))
            carrier.slotCount = model->slotCount;
        else
            fail(where, "\"model\" must be 4400 or 8800");
        carrier.hardwareCode = ViUInt16(carrier.model);
        integer(where, object, "hardwareCode", &carrier.hardwareCode, 0, 65535);
        integer(where, object, "slots", &carrier.slotCount, 0, 16);
        text(where, object, "revision", &carrier.revision, longestText);
        const json &cards = this->object(where, object, "cards");
        const std::string cardsWhere = where + ".cards";
        for (const auto &[slotText, value] : cards.items()) {
            const std::optional<std::int64_t> slot = cDecimal(slotText);
            // slotCount has its final value by now, so with "slots": 8 the key "6" is accepted and
            // "9" is a fault.
            if (!slot || *slot < 1 || *slot > carrier.slotCount) {
                fail(cardsWhere, inQuotes(slotText) + " is not a slot from 1 to "
                                     + std::to_string(carrier.slotCount));
                continue;
            }
            ViUInt16 id = 0;
            integer(cardsWhere, cards, slotText, &id, 0, 65535);
            carrier.cards[int(*slot)] = id;
        }
        // A carrier's faults go into the map of its resource, read after the resource's own, so
        // the same entry named in both takes the carrier's status.
        faults(where, object, &resource->faults);
        // Read for either model and also without an "lxi" key, which then gives the defaults.
        carrier.lxi = lxi(where + ".lxi", this->object(where, object, "lxi"));
        return carrier;
    }

    void interface(std::string_view where, const json &object, const simResourceName &name,
                   simResource *resource)
    {
        resource->interfaceNumber = name.board;
        // The type named in the descriptor is the default, which an "interface" key replaces; the
        // interface number comes from the descriptor alone.
        std::string given = name.interfaceName;
        text(where, object, "interface", &given, longestText);
        for (const InterfaceName &known : interfaceNames) {
            if (equalIgnoringCase(given, known.name)) {
                resource->interfaceType = known.type;
                return;
            }
        }
        fail(where, "\"interface\" must be one of VXI, GPIB-VXI, GPIB, PXI, ASRL, TCPIP, USB");
    }

    // Needs interfaceType, so interface() has to run before it. Defaults drawn from the descriptor
    // and the type are set first, and the explicit keys read at the end replace them.
    void addresses(std::string_view where, const json &object, const simResourceName &name,
                   simResource *resource)
    {
        const auto address = [&](std::size_t i) {
            return i < name.address.size() ? name.address[i] : std::string();
        };
        const ViUInt16 type = resource->interfaceType;
        if (type == VI_INTF_VXI || type == VI_INTF_GPIB_VXI || type == VI_INTF_PXI)
            resource->slot = ViInt16(-1);
        // A PXI module has no logical address: VI_ATTR_VXI_LA is not supported there.
        if (type == VI_INTF_VXI || type == VI_INTF_GPIB_VXI) {
            const std::optional<std::int64_t> logicalAddress = cDecimal(address(0));
            // An address part that is no decimal number gives -1, as a missing one does.
            resource->logicalAddress = ViInt16(logicalAddress ? *logicalAddress : -1);
        }
        if (type == VI_INTF_TCPIP) {
            resource->hostname = address(0);
            resource->deviceName = address(1);
            resource->tcpipAddress = "127.0.0.1";
        }
        optionalInteger(where, object, "slot", &resource->slot, -1, 32767);
        optionalInteger(where, object, "logicalAddress", &resource->logicalAddress, -1, 32767);
        text(where, object, "hostname", &resource->hostname, longestText);
        text(where, object, "deviceName", &resource->deviceName, longestText);
        text(where, object, "tcpipAddress", &resource->tcpipAddress, longestText);
    }

    simResource resource(const std::string &where, const json &object)
    {
        simResource resource;
        checkKeys(where, object,
                  {"descriptor", "interface", "slot", "logicalAddress", "hostname", "deviceName",
                   "tcpipAddress", "openDelayMs", "busy", "vanishAfterMs", "serialAttribute",
                   "faults", "carrier"});
        const json *descriptor = member(object, "descriptor");
        if (descriptor && descriptor->is_string())
            resource.descriptor = latin1Of(descriptor->get_ref<const std::string &>());
        // A descriptor that is not text, or is empty, is reported as missing too. It ends the
        // reading here because interface() and addresses() draw on the parsed name.
        if (resource.descriptor.empty()) {
            fail(where, "\"descriptor\" is missing");
            return resource;
        }
        if (resource.descriptor.size() > longestDescriptor)
            fail(where, "\"descriptor\" is longer than " + std::to_string(longestDescriptor)
                            + " characters");
        simResourceName name;
        // VISA statuses below VI_SUCCESS are errors; positive ones are completions and let the
        // descriptor pass.
        if (parseResourceName(resource.descriptor, &name) < VI_SUCCESS)
            fail(where, "\"descriptor\" is not a VISA resource name");
        interface(where, object, name, &resource);
        addresses(where, object, name, &resource);
        integer(where, object, "openDelayMs", &resource.openDelayMs, 0, 600000);
        boolean(where, object, "busy", &resource.busy);
        integer(where, object, "vanishAfterMs", &resource.vanishAfterMs, 0, 86400000);
        optionalInteger(where, object, "serialAttribute", &resource.serialAttribute, 0,
                        0xFFFFFFFFll);
        faults(where, object, &resource.faults);
        // Tested first so that a resource without the key stays without a carrier; object() alone
        // would answer with an empty object, and a carrier would be read from that.
        if (member(object, "carrier"))
            resource.carrier =
                carrier(where + ".carrier", this->object(where, object, "carrier"), &resource);
        return resource;
    }

private:
    static std::optional<std::int64_t> integerOf(const json &value, std::int64_t low,
                                                 std::int64_t high)
    {
        std::optional<std::int64_t> number;
        // Must come before is_number_integer(), which is true for unsigned numbers too; one above
        // the int64 maximum is left without a value and so refused.
        if (value.is_number_unsigned()) {
            const auto whole = value.get<std::uint64_t>();
            if (whole <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                number = std::int64_t(whole);
        } else if (value.is_number_integer()) {
            number = value.get<std::int64_t>();
        } else if (value.is_number_float()) {
            const double d = value.get<double>();
            // Only a value in range may be converted: beyond int64 the conversion is undefined.
            if (std::floor(d) == d && d >= double(low) && d <= double(high))
                number = std::int64_t(d);
        } else if (value.is_string() && value.get_ref<const std::string &>().starts_with("0x")) {
            number = hexadecimal(std::string_view(value.get_ref<const std::string &>()).substr(2));
            // A range with a negative low end takes a 32-bit pattern above `high` as its signed
            // value: for a status, "0xBFFF0011" is 3221159953 and becomes -1073807343. With a low
            // end of 0 the number stays as it is and fails the range test.
            if (number && *number > high && low < 0 && *number <= 0xFFFFFFFFll)
                number = std::int32_t(std::uint32_t(*number)); // a status in its hexadecimal form
        }
        if (number && (*number < low || *number > high))
            return std::nullopt;
        return number;
    }
};

// Whether brackets outside strings nest deeper than `levels`.
bool nestsDeeperThan(std::string_view text, int levels)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string early.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if ((c == '[' || c == '{') && ++depth > levels) {
            return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// The JSON document of the text; null, and the fault with where it was found, when the text is
// none.
json jsonDocument(std::string_view text, BenchReader &reader)
{
    if (nestsDeeperThan(text, deepestNesting)) {
        reader.fail("bench", "nested more than " + std::to_string(deepestNesting) + " levels deep");
        return nullptr;
    }
    try {
        return json::parse(text);
    } catch (const json::exception &e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 3: syntax error ..."
        std::string_view what = e.what();
        if (const std::size_t id = what.find("] "); id != std::string_view::npos)
            what.remove_prefix(id + 2);
        std::string where = "not valid JSON";
        constexpr std::string_view parseError = "parse error";
        if (what.starts_with(parseError)) {
            what.remove_prefix(parseError.size());
            // find() gives npos when there is no ": "; the two min() calls then put the whole rest
            // into `where` and leave `what` empty.
            const std::size_t colon = std::min(what.find(": "), what.size());
            where += what.substr(0, colon);
            what.remove_prefix(std::min(colon + 2, what.size()));
        }
        reader.fail(where, what);
        return nullptr;
    }
}

// The error text of the last failed call that set errno.
std::string systemError()
{
    return std::generic_category().message(errno);
}

// The bytes of a bench file; nothing, and the fault, for anything but a regular file of at most
// largestBenchFile bytes (a device or a FIFO may never end, or block the first open).
std::optional<std::string> benchFileText(const std::string &path, std::string *fault)
{
    std::error_code unknown; // a status that cannot be had is left to opening to report
    const std::filesystem::file_status status = std::filesystem::status(path, unknown);
    // A path that does not exist passes this test, so that opening it yields the system's own
    // error text.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        *fault = "not a regular file";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *fault = systemError();
        return std::nullopt;
    }
    std::string text;
    std::vector<char> chunk(64 * 1024);
    // The last, short read sets eof and fail but still delivers bytes, so they are appended before
    // the stream is tested.
    do {
        file.read(chunk.data(), std::streamsize(chunk.size()));
        text.append(chunk.data(), std::size_t(file.gcount()));
        // Checked per chunk, so an endless source is given up after the limit and at most one more
        // chunk.
        if (text.size() > largestBenchFile) {
            *fault = "larger than " + std::to_string(largestBenchFile / (1024 * 1024)) + " MiB";
            return std::nullopt;
        }
    } while (file);
    // Reaching the end sets failbit as well; badbit alone tells a read error.
    if (file.bad()) {
        *fault = systemError();
        return std::nullopt;
    }
    return text;
}

} // namespace

std::optional<simBenchSetup> parseBench(std::string_view text, std::string *error)
{
    BenchReader reader;
    // Has to live until the end: `top`, `resources` and `listed` refer into it.
    const json document = jsonDocument(text, reader);
    if (reader.ok() && !document.is_object())
        reader.fail("bench", "the top level must be an object");
    simBenchSetup bench;
    const json &top = document.is_object() ? document : emptyObject();
    reader.checkKeys("bench", top, {"resources", "faults"});
    const json *resources = member(top, "resources");
    if (resources && !resources->is_array())
        reader.fail("bench", "\"resources\" must be an array");
    reader.faults("bench", top, &bench.faults);
    const std::size_t count = resources && resources->is_array() ? resources->size() : 0;
    std::unordered_set<std::string> seen;
    // Stops at the first resource with a fault, and does not start if a top-level one was found.
    for (std::size_t i = 0; i < count && reader.ok(); ++i) {
        const std::string where = "resources[" + std::to_string(i) + ']';
        const json &listed = (*resources)[i];
        if (!listed.is_object()) {
            reader.fail(where, "must be an object");
            break;
        }
        simResource resource = reader.resource(where, listed);
        // The canonical name is compared, so two spellings that canonicalResourceName() brings to
        // one form count as the same resource.
        if (!seen.insert(canonicalResourceName(resource.descriptor)).second)
            reader.fail(where, inQuotes(utf8Of(resource.descriptor)) + " is listed twice");
        bench.resources.push_back(std::move(resource));
    }
    if (!reader.ok()) {
        if (error)
            *error = oneLine(reader.fault);
        return std::nullopt;
    }
    return bench;
}

// Has to pass the checks of parseBench(), as benchFromEnvironment() dereferences the result
// untested; a key or range changed in the reader must be matched here.
std::string_view defaultBenchJson()
{
    return R"({ "resources": [
  { "descriptor": "ASRL1::INSTR", "interface": "ASRL" },
  { "descriptor": "ASRL2::INSTR", "interface": "ASRL" },
  { "descriptor": "VXI0::1::INSTR", "interface": "VXI", "slot": 5, "logicalAddress": 1,
    "serialAttribute": 1140852757,
    "carrier": { "model": 4400, "slots": 8, "revision": "2.1.0",
                 "cards": { "1": 257, "3": 2578, "6": 4097 } } },
  { "descriptor": "VXI0::2::INSTR", "interface": "VXI", "slot": 6, "logicalAddress": 2,
    "carrier": { "model": 4400, "hardwareCode": 2753, "slots": 8, "revision": "1.4.2",
                 "cards": { "1": 257, "2": 2578 } } },
  { "descriptor": "TCPIP0::localhost::inst0::INSTR", "interface": "TCPIP",
    "hostname": "localhost", "deviceName": "inst0", "serialAttribute": 2281706625,
    "carrier": { "model": 8800, "slots": 4, "revision": "1.2.0",
                 "cards": { "1": 2817, "2": 2818 } } }
] })";
}

simBenchSetup benchFromFile(const std::string &path, std::string *error)
{
    std::string fault;
    std::optional<simBenchSetup> bench;
    if (const std::optional<std::string> text = benchFileText(path, &fault))
        bench = parseBench(*text, &fault);
    if (bench)
        return std::move(*bench);
    // *error is left untouched on success. A parse fault has been through oneLine() already; a
    // second pass changes nothing, since it does not escape backslashes.
    if (error)
        *error = "bench file \"" + oneLine(path) + "\": " + oneLine(fault);
    return {};
}

simBenchSetup benchFromEnvironment()
{
    const char *path = std::getenv("HX_SIM_BENCH");
    // An empty HX_SIM_BENCH counts as unset.
    if (!path || !*path)
        return *parseBench(defaultBenchJson(), nullptr);
    std::string error;
    simBenchSetup bench = benchFromFile(path, &error);
    // The message, not the bench, tells failure: an empty bench may also be what the file
    // describes. A failed file gives an empty bench, not the built-in one.
    if (!error.empty())
        std::fprintf(stderr, "hx simulator: %s; the bench is empty\n", error.c_str());
    return bench;
}
