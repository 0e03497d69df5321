/*
 * Compares a status with the expected one and prints a mismatch as unsigned 32-bit hexadecimal, so
 * negative codes keep eight digits.
 */
#include "tests/portable/clientChecks.h"

#include <stdio.h>

int expectStatus(ViStatus status, ViStatus expected, const char *call)
{
    if (status == expected)
        return 1;
    fprintf(stderr, "FAIL: %s answered 0x%08lX, not 0x%08lX\n", call,
            (unsigned long)(ViUInt32)status, (unsigned long)(ViUInt32)expected);
    return 0;
}
