/*
 * Formats numbers in small local buffers and hands the digits to put, which cuts what does not
 * fit.
 */
#include "framework/trace/callWriter.h"

#include <charconv>

callWriter &callWriter::decimal(qint64 value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 10).ptr;
    return put(std::string_view(digits, std::size_t(end - digits)));
}

callWriter &callWriter::hex(quint64 value, int digits)
{
    // Upper-case digits straight from the nibbles, lowest first into the end of the text.
    static constexpr char digitChars[] = "0123456789ABCDEF";
    char text[16];
    int count = 0;
    // Runs at least once, so 0 gives one digit. 0x1A with `digits` 4 yields "1A", then two zeros
    // in front: "0x001A".
    do {
        text[sizeof text - 1 - count++] = digitChars[value & 0xF];
        value >>= 4;
    } while (value != 0);
    put("0x");
    for (int i = count; i < digits; ++i)
        put("0");
    return put(std::string_view(text + sizeof text - count, std::size_t(count)));
}
