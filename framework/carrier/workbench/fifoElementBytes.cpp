/*
 * Converts between qint64 values and the raw bytes or low bits of an element. The copies go
 * through memcpy, so the bytes need no alignment.
 */
#include "framework/carrier/workbench/fifoElementBytes.h"

#include <cstring>
#include <type_traits>

namespace {

template <class Element>
qint64 load(const unsigned char *bytes)
{
    Element element;
    std::memcpy(&element, bytes, sizeof element);
    return static_cast<std::make_signed_t<Element>>(element);
}

template <class Element>
void store(unsigned char *bytes, qint64 value)
{
    const auto element = static_cast<Element>(value);
    std::memcpy(bytes, &element, sizeof element);
}

} // namespace

qint64 signExtended(quint64 bits, int width)
{
    // The width must be 1 to 64, as a shift by 64 is undefined. For width 16, 0x8000 moves up 48
    // bits into the sign position, and the signed shift back gives -32768.
    const int unused = 64 - width;
    return static_cast<qint64>(bits << unused) >> unused;
}

quint64 elementBits(qint64 value, int width)
{
    const int unused = 64 - width;
    return (static_cast<quint64>(value) << unused) >> unused;
}

qint64 loadElement(const unsigned char *bytes, int width)
{
    switch (width) {
    case 16: return load<quint16>(bytes);
    case 32: return load<quint32>(bytes);
    default: return load<quint64>(bytes);
    }
}

void storeElement(unsigned char *bytes, int width, qint64 value)
{
    switch (width) {
    case 16: store<quint16>(bytes, value); break;
    case 32: store<quint32>(bytes, value); break;
    default: store<quint64>(bytes, value); break;
    }
}
