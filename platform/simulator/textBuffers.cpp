#include "platform/simulator/textBuffers.h"

#include <algorithm>
#include <cstring>

void copyText(std::string_view text, ViChar *buffer, std::size_t size)
{
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}
