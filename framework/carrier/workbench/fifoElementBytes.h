#pragma once

#include <QtGlobal>

// Elements of 16, 32 or 64 bits in a transfer buffer, in the host's byte order.

// The value's low `width` bits, sign-extended.
qint64 signExtended(quint64 bits, int width);
// The value's low `width` bits, unsigned.
quint64 elementBits(qint64 value, int width);
// The element at `bytes`, sign-extended from its width.
qint64 loadElement(const unsigned char *bytes, int width);
// Stores the value cut to the width.
void storeElement(unsigned char *bytes, int width, qint64 value);
