#pragma once

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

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

    callWriter &decimal(qint64 value);

    // "0x" and at least `digits` upper-case hexadecimal digits.
    callWriter &hex(quint64 value, int digits = 1);

    // The text in quotes, "..." before the closing quote when it was cut.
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

    // The call written so far, closed.
    std::string_view text()
    {
        if (d_results == 0) {
            put(")");
            ++d_results;
        }
        return {d_buffer.data(), d_size};
    }

private:
    std::array<char, 320> d_buffer;
    std::size_t d_size = 0;
    int d_arguments = 0;
    int d_results = 0;
};
