/*
 * Fills the fixed text area of a call record and compares records. One text, two half-size texts
 * or a few buffer elements share the same 56 bytes, so a call uses one of these forms, and its
 * reader must know which.
 */
#include "framework/trace/callRecord_t.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
// Copies at most room - 1 characters and a NUL; true when the text did not fit.
bool copyText(char *target, std::size_t room, const char *value, std::size_t bound)
{
    // The bound counts as well as the NUL, so a source without a NUL is read no further than the
    // bound.
    const std::size_t length = value ? qstrnlen(value, bound) : 0;
    const std::size_t kept = std::min(length, room - 1);
    if (kept > 0)
        std::memcpy(target, value, kept);
    target[kept] = '\0';
    return kept < length;
}
} // namespace

bool callRecord_t::repeats(const callRecord_t &other) const
{
    // The whole text area is compared, also behind a NUL, so it has to be zeroed before it is
    // filled or equal calls would differ.
    return entry == other.entry && thread == other.thread && status == other.status
           && truncated == other.truncated
           && std::equal(std::begin(arguments), std::end(arguments), std::begin(other.arguments))
           && std::memcmp(text, other.text, textSize) == 0;
}

void callRecord_t::setText(const char *value, std::size_t bound)
{
    truncated = copyText(text, textSize, value, bound) ? 1 : 0;
}

void callRecord_t::setTexts(const char *first, std::size_t firstBound, const char *second,
                            std::size_t secondBound)
{
    // Each half holds 27 characters and a NUL: a first text of 30 loses three and sets bit 0, the
    // second sets bit 1.
    truncated = (copyText(text, halfText, first, firstBound) ? 1 : 0)
                | (copyText(text + halfText, halfText, second, secondBound) ? 2 : 0);
}

void callRecord_t::setElements(const void *buffer, quint64 count, int bytes)
{
    if (!buffer)
        return;
    const std::size_t kept = std::size_t(std::min<quint64>(count, shownElements)) * bytes;
    if (kept > 0)
        std::memcpy(text, buffer, kept);
}

quint64 callRecord_t::element(int index, int bytes) const
{
    // Starts at 0 because only the element's own bytes are copied in; a 16-bit element leaves the
    // other six clear.
    quint64 value = 0;
    std::memcpy(&value, text + std::size_t(index) * bytes, std::size_t(bytes));
    return value;
}
