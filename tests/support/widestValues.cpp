/*
 * Fills the candidates by arithmetic on the width: for 8 bits they are -128, then 0x00, 0x11 up to
 * 0xFF.
 */
#include "tests/support/widestValues.h"

QList<intXXL> widestValueCandidates(int bits)
{
    // Shifting by 64 is undefined, so the full width gets its mask directly.
    const quint64 mask = bits == 64 ? ~0ull : (1ull << bits) - 1;
    QList<intXXL> values{intXXL(qint64(~0ull << (bits - 1)))};
    for (quint64 digit = 0; digit < 16; ++digit)
        values << intXXL::fromUnsigned(digit * (0x1111111111111111ull & mask));
    return values;
}
