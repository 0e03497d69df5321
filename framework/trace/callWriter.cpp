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
    char digitsText[16];
    const auto end = std::to_chars(digitsText, digitsText + sizeof digitsText, value, 16).ptr;
    const int count = int(end - digitsText);
    put("0x");
    for (int i = count; i < digits; ++i)
        put("0");
    for (char *c = digitsText; c != end; ++c)
        if (*c >= 'a')
            *c = char(*c - 'a' + 'A');
    return put(std::string_view(digitsText, std::size_t(count)));
}
