/* A C client asking the VISA library for status texts, on each kind of object it opens. Exits
   non-zero on the first unexpected answer. */
#include <stdio.h>
#include <string.h>

#include "platform/visa.h"
#include "tests/portable/clientChecks.h"

/* Comparison and print both stop at VI_FIND_BUFLEN, so a text without a terminator is not read
   beyond the size a caller must provide. */
static int expectText(const ViChar *text, const char *expected)
{
    if (strncmp(text, expected, VI_FIND_BUFLEN) == 0)
        return 1;
    fprintf(stderr, "FAIL: the text read \"%.*s\", not \"%s\"\n", VI_FIND_BUFLEN, text, expected);
    return 0;
}

/* The known and an unknown status described on one object; the terminator within the buffer. */
static int describesOn(ViObject object, const char *what)
{
    /* One character more than the call may use; the last one is the guard tested at the end. */
    ViChar text[VI_FIND_BUFLEN + 1];
    /* Filling with 'x' instead of zeros exposes a missing terminator, as the leftover characters
       would then spoil the comparison. */
    memset(text, 'x', sizeof text);
    printf("describing on the %s\n", what);
    /* An unknown status is answered with a warning, not an error, and still fills the buffer, with
       the number as eight hexadecimal digits. */
    if (!expectStatus(viStatusDesc(object, VI_ERROR_TMO, text), VI_SUCCESS, "viStatusDesc(TMO)")
        || !expectText(text, "VI_ERROR_TMO: The operation did not complete before the timeout.")
        || !expectStatus(viStatusDesc(object, VI_WARN_QUEUE_OVERFLOW, text), VI_SUCCESS,
                         "viStatusDesc(QUEUE_OVERFLOW)")
        || !expectStatus(viStatusDesc(object, (ViStatus)0x00012345, text), VI_WARN_UNKNOWN_STATUS,
                         "viStatusDesc(0x00012345)")
        || !expectText(text, "Unknown status 0x00012345.")
        || !expectStatus(viStatusDesc(object, VI_SUCCESS, NULL), VI_ERROR_INV_PARAMETER,
                         "viStatusDesc without a buffer"))
        return 0;
    /* Tested after all the descriptions, so it covers each of them. */
    if (text[VI_FIND_BUFLEN] != 'x') {
        fprintf(stderr, "FAIL: viStatusDesc wrote past its buffer\n");
        return 0;
    }
    return 1;
}

int main(void)
{
    ViSession rm = VI_NULL;
    ViSession instrument = VI_NULL;
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar name[VI_FIND_BUFLEN] = {0};
    ViChar text[VI_FIND_BUFLEN] = {0};

    /* All three objects must be open before they are described. Closing the resource manager
       closes the instrument's session too, so the last call tests a handle that was valid until
       then. */
    if (!expectStatus(viOpenDefaultRM(&rm), VI_SUCCESS, "viOpenDefaultRM")
        || !expectStatus(viOpen(rm, "VXI0::1::INSTR", VI_NO_LOCK, 0, &instrument), VI_SUCCESS,
                         "viOpen(VXI0::1::INSTR)")
        || !expectStatus(viFindRsrc(rm, "?*INSTR", &list, &count, name), VI_SUCCESS, "viFindRsrc")
        || !describesOn(rm, "resource manager") || !describesOn(instrument, "instrument")
        || !describesOn(list, "find list")
        || !expectStatus(viStatusDesc(VI_NULL, VI_SUCCESS, text), VI_ERROR_INV_OBJECT,
                         "viStatusDesc(VI_NULL)")
        || !expectStatus(viClose(rm), VI_SUCCESS, "viClose(resource manager)")
        || !expectStatus(viStatusDesc(instrument, VI_SUCCESS, text), VI_ERROR_INV_OBJECT,
                         "viStatusDesc on a closed session"))
        return 1;
    printf("status texts described\n");
    return 0;
}
