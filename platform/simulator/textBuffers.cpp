#include "platform/simulator/textBuffers.h"

#include <algorithm>
#include <cstring>

void copyText(const QByteArray &text, ViChar *buffer, qsizetype size)
{
    const qsizetype length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.constData(), size_t(length));
    buffer[length] = '\0';
}
