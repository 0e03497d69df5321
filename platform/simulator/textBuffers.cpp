#include "platform/simulator/textBuffers.h"

#include <algorithm>

void copyText(std::string_view text, ViChar *buffer, std::size_t size)
{
    // An empty view may have no data at all, which memcpy must not be given even for no bytes.
    const std::size_t length = std::min(text.size(), size - 1);
    std::copy_n(text.begin(), length, buffer);
    buffer[length] = '\0';
}
