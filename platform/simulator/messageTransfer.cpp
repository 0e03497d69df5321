/*
 * Handles the message side of an instrument session: handing out a pending response piece by
 * piece, and judging viFlush masks. A read picks its length from the count and the termination
 * character, copies that much and consumes it from the device.
 */
#include "platform/simulator/messageTransfer.h"

#include <algorithm>
#include <cstring>

ViStatus takeResponse(simIeee488Device &device, const simMessageSettings &settings, ViBuf buffer,
                      ViUInt32 count, ViUInt32 *returnCount)
{
    const std::string_view rest = device.response();
    std::size_t taken = std::min<std::size_t>(count, rest.size());
    bool atTermChar = false;
    if (settings.termCharEnabled) {
        // Searches just the bytes that fit the count. With "AB\nCD" and newline as the character,
        // a count of 10 takes 3 bytes and reports the character; a count of 2 takes "AB" and
        // reports the maximum count.
        const std::size_t termChar = rest.substr(0, taken).find(char(settings.termChar));
        atTermChar = termChar != std::string_view::npos;
        if (atTermChar)
            taken = termChar + 1;
    }
    if (taken > 0)
        std::memcpy(buffer, rest.data(), taken);
    // Decided before consume, because rest is a view of the device's response. The end takes
    // precedence below: if the termination character or the count falls on the last byte, the
    // answer is VI_SUCCESS.
    const bool end = taken == rest.size();
    device.consume(taken);
    if (returnCount)
        *returnCount = ViUInt32(taken);
    if (end)
        return VI_SUCCESS;
    return atTermChar ? VI_SUCCESS_TERM_CHAR : VI_SUCCESS_MAX_CNT;
}

bool isFlushMask(ViUInt16 mask)
{
    constexpr ViUInt16 known = 0xFF;
    const ViUInt16 pairs[][2] = {{VI_READ_BUF, VI_READ_BUF_DISCARD},
                                 {VI_WRITE_BUF, VI_WRITE_BUF_DISCARD},
                                 {VI_IO_IN_BUF, VI_IO_IN_BUF_DISCARD},
                                 {VI_IO_OUT_BUF, VI_IO_OUT_BUF_DISCARD}};
    // An empty mask asks for nothing and is refused, as is a bit above the low eight.
    if (mask == 0 || (mask & ~known) != 0)
        return false;
    // Flags of different buffers may be combined, such as VI_READ_BUF with VI_WRITE_BUF_DISCARD;
    // VI_READ_BUF with VI_READ_BUF_DISCARD is refused.
    return std::none_of(std::begin(pairs), std::end(pairs), [mask](const ViUInt16 *pair) {
        return (mask & pair[0]) && (mask & pair[1]);
    });
}

bool flushesReading(ViUInt16 mask)
{
    return (mask & (VI_READ_BUF | VI_READ_BUF_DISCARD | VI_IO_IN_BUF | VI_IO_IN_BUF_DISCARD)) != 0;
}
