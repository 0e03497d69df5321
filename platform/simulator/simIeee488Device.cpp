/*
 * Runs a text message exchange: receive cuts the incoming bytes into messages, execute splits
 * those at semicolons, and executeUnit looks the header up in a command table and runs its
 * function. The answers of one message become one entry in the output queue, which response shows
 * and consume uses up. Errors go through reportError, which feeds both the error queue and the
 * event status bits that statusByte summarizes. A new message that is not blank discards answers
 * still unread, so a caller has to read a response before sending the next message.
 */
#include "platform/simulator/simIeee488Device.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "platform/simulator/scpiHeaders.h"

namespace {

// Event status register bits.
constexpr ViUInt8 operationCompleteBit = 0x01;
constexpr ViUInt8 queryErrorBit = 0x04;
constexpr ViUInt8 deviceErrorBit = 0x08;
constexpr ViUInt8 executionErrorBit = 0x10;
constexpr ViUInt8 commandErrorBit = 0x20;

// Status byte bits.
constexpr ViUInt16 errorQueueBit = 0x04;
constexpr ViUInt16 messageAvailableBit = 0x10;
constexpr ViUInt16 eventStatusBit = 0x20;
constexpr ViUInt16 masterSummaryBit = 0x40;

constexpr std::string_view whitespace = " \t\r\n";

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(whitespace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(whitespace) - first + 1);
}

// The event status bit of an error's class: -1xx command, -2xx execution, -3xx device-specific,
// -4xx query.
ViUInt8 eventBitOf(int code)
{
    // Integer division picks the class: -113 gives 1, a command error, and -222 gives 2, an
    // execution error.
    switch (-code / 100) {
    case 1: return commandErrorBit;
    case 2: return executionErrorBit;
    case 3: return deviceErrorBit;
    default: return queryErrorBit;
    }
}

} // namespace

struct simIeee488Device::Command
{
    const char *header;
    bool takesByte; // one decimal parameter, 0 to 255
    std::string (*run)(simIeee488Device &device, ViUInt8 value);
};

// executeUnit runs the first row whose header matches. An empty string from a function means that
// the command has no answer.
const simIeee488Device::Command simIeee488Device::commands[] = {
    {"*IDN?", false, [](simIeee488Device &device, ViUInt8) { return device.identity(); }},
    {"*RST", false,
     [](simIeee488Device &device, ViUInt8) {
         device.d_carrier.reset();
         return std::string();
     }},
    {"*CLS", false,
     [](simIeee488Device &device, ViUInt8) {
         device.d_eventStatus = 0;
         device.d_errors.clear();
         return std::string();
     }},
    {"*OPC", false,
     [](simIeee488Device &device, ViUInt8) {
         device.d_eventStatus |= operationCompleteBit;
         return std::string();
     }},
    // Every operation completes before the next command runs.
    {"*OPC?", false, [](simIeee488Device &, ViUInt8) { return std::string("1"); }},
    {"*WAI", false, [](simIeee488Device &, ViUInt8) { return std::string(); }},
    {"*TST?", false, [](simIeee488Device &, ViUInt8) { return std::string("0"); }},
    {"*ESR?", false,
     [](simIeee488Device &device, ViUInt8) {
         const ViUInt8 events = device.d_eventStatus;
         device.d_eventStatus = 0;
         return std::to_string(events);
     }},
    {"*ESE", true,
     [](simIeee488Device &device, ViUInt8 value) {
         device.d_eventEnable = value;
         return std::string();
     }},
    {"*ESE?", false,
     [](simIeee488Device &device, ViUInt8) { return std::to_string(device.d_eventEnable); }},
    // The summary bit cannot ask for service.
    {"*SRE", true,
     [](simIeee488Device &device, ViUInt8 value) {
         // A value of 255 is stored as 191.
         device.d_serviceEnable = value & ~masterSummaryBit;
         return std::string();
     }},
    {"*SRE?", false,
     [](simIeee488Device &device, ViUInt8) { return std::to_string(device.d_serviceEnable); }},
    {"*STB?", false,
     [](simIeee488Device &device, ViUInt8) { return std::to_string(device.statusByte()); }},
    {"SYSTem:ERRor[:NEXT]?", false,
     [](simIeee488Device &device, ViUInt8) { return device.d_errors.pop(); }},
};

void simIeee488Device::receive(std::string_view bytes, bool end)
{
    d_input.append(bytes);
    // Bytes may arrive in pieces: "*ID" waits in d_input until "N?" and a newline complete it. The
    // message leaves the buffer before it runs.
    for (std::size_t newline; (newline = d_input.find('\n')) != std::string::npos;) {
        const std::string message = d_input.substr(0, newline);
        d_input.erase(0, newline + 1);
        execute(message);
    }
    // When a newline came together with END, the buffer is already empty here, so the message does
    // not run twice.
    if (end && !d_input.empty()) {
        const std::string message = std::move(d_input);
        // A moved-from string has no specified content, so it is emptied explicitly.
        d_input.clear();
        execute(message);
    }
}

std::string_view simIeee488Device::response() const
{
    // The view points into the queue's front string and holds only until that is consumed or
    // dropped.
    return d_output.empty() ? std::string_view() : std::string_view(d_output.front());
}

void simIeee488Device::consume(std::size_t count)
{
    if (d_output.empty())
        return;
    d_output.front().erase(0, count);
    d_partlyRead = !d_output.front().empty();
    if (!d_partlyRead)
        d_output.pop_front();
}

void simIeee488Device::discardPartlyReadResponse()
{
    // d_partlyRead is set only while a front response remains, so there is one to pop.
    if (d_partlyRead)
        d_output.pop_front();
    d_partlyRead = false;
}

void simIeee488Device::reportUnterminatedQuery()
{
    reportError(-420, "Query UNTERMINATED");
}

ViUInt16 simIeee488Device::statusByte() const
{
    ViUInt16 status = 0;
    if (!d_errors.empty())
        status |= errorQueueBit;
    if (!d_output.empty())
        status |= messageAvailableBit;
    if (d_eventStatus & d_eventEnable)
        status |= eventStatusBit;
    // Comes last because it sums up the bits above: an unread response alone (16) with a service
    // enable of 16 gives 80.
    if (status & d_serviceEnable)
        status |= masterSummaryBit;
    return status;
}

void simIeee488Device::execute(std::string_view message)
{
    // A blank message returns before the check below, so a stray newline does not cost an unread
    // response.
    if (trimmed(message).empty())
        return;
    // A new message ends the exchange before it: responses not read by then are lost, and said
    // to be.
    if (!d_output.empty()) {
        d_output.clear();
        d_partlyRead = false;
        reportError(-410, "Query INTERRUPTED");
    }
    std::string answers;
    // "*ESE 32;*ESE?" runs as two units, and the second answers 32. What follows the last
    // semicolon runs after the loop.
    for (std::size_t semicolon; (semicolon = message.find(';')) != std::string_view::npos;) {
        executeUnit(message.substr(0, semicolon), &answers);
        message.remove_prefix(semicolon + 1);
    }
    executeUnit(message, &answers);
    if (!answers.empty())
        d_output.push_back(answers + '\n');
}

void simIeee488Device::executeUnit(std::string_view unit, std::string *answers)
{
    unit = trimmed(unit);
    if (unit.empty())
        return;
    // Without whitespace the search gives npos, and the header is the whole unit.
    const std::size_t headerEnd = std::min(unit.find_first_of(whitespace), unit.size());
    const std::string_view header = unit.substr(0, headerEnd);
    for (const Command &command : commands) {
        if (!matchesScpiHeader(header, command.header))
            continue;
        ViUInt8 value = 0;
        // parameterFits has reported the error by now; the message's later units still run.
        if (!parameterFits(command, trimmed(unit.substr(headerEnd)), &value))
            return;
        const std::string answer = command.run(*this, value);
        if (!answer.empty())
            *answers += (answers->empty() ? "" : ";") + answer;
        return;
    }
    reportError(-113, "Undefined header");
}

bool simIeee488Device::parameterFits(const Command &command, std::string_view parameter,
                                     ViUInt8 *value)
{
    if (!command.takesByte) {
        if (!parameter.empty())
            reportError(-108, "Parameter not allowed");
        return parameter.empty();
    }
    if (parameter.empty()) {
        reportError(-109, "Missing parameter");
        return false;
    }
    double number = 0;
    const char *end = parameter.data() + parameter.size();
    const auto [stop, fault] = std::from_chars(parameter.data(), end, number);
    // The number must fill the whole parameter, so "12abc" is an error.
    if (fault != std::errc() || stop != end) {
        reportError(-104, "Data type error");
        return false;
    }
    // Rounding comes before the range check: 255.4 passes as 255, while 255.5 becomes 256 and is
    // refused.
    number = std::round(number);
    // Written as a negation so that NaN, for which both comparisons are false, is refused too.
    if (!(number >= 0 && number <= 255)) {
        reportError(-222, "Data out of range");
        return false;
    }
    *value = ViUInt8(number);
    return true;
}

void simIeee488Device::reportError(int code, const char *description)
{
    d_errors.push(code, description);
    d_eventStatus |= eventBitOf(code);
}

std::string simIeee488Device::identity() const
{
    const simCarrierSetup &setup = d_carrier.setup();
    char serial[16];
    // Eight hex digits padded with zeros, so a serial of 0x1a2b reads 00001a2b; with the
    // terminator they take 9 of the 16 bytes.
    std::snprintf(serial, sizeof serial, "%08" PRIx32, std::uint32_t(setup.lxi.serial));
    return setup.lxi.manufacturer + "," + std::to_string(setup.model) + "-" + setup.lxi.subType
           + "," + serial + "," + setup.revision;
}
