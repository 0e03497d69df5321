/* A C client of the VISA library's message functions, as a lab's own programs are: it asks the
   LXI carrier of the default bench *IDN? and its status, each function once with a valid and once
   with an invalid argument. Exits non-zero on the first unexpected answer. */
#include <stdio.h>
#include <string.h>

#include "platform/visa.h"
#include "tests/portable/clientChecks.h"

/* The newline belongs to the answer and is counted: 46 bytes in all, which is the count
   askIdentity expects from a complete read. */
static const char identity[] = "Halvorn Production Ltd,8800-BB,88001481,1.2.0\n";

/* Returns 1 on a match, like the other checks, so that calls can be chained and the first failure
   ends the chain. */
static int expectCount(ViUInt32 count, ViUInt32 expected, const char *call)
{
    if (count == expected)
        return 1;
    fprintf(stderr, "FAIL: %s counted %lu bytes, not %lu\n", call, (unsigned long)count,
            (unsigned long)expected);
    return 0;
}

/* The text serves as its own label in failure messages. The count is checked only when viWrite
   succeeded. */
static int writeText(ViSession session, const char *text)
{
    ViUInt32 written = 0;
    return expectStatus(viWrite(session, (ViConstBuf)text, (ViUInt32)strlen(text), &written),
                        VI_SUCCESS, text)
           && expectCount(written, (ViUInt32)strlen(text), text);
}

static int askIdentity(ViSession lxi)
{
    ViUInt8 answer[128];
    ViUInt32 count = 0;
    /* Starts with every bit set, so a viReadSTB that succeeds without storing anything fails the
       comparison with 0x10. */
    ViUInt16 status = 0xFFFF;
    /* The order matters, as each step relies on the state left by the one before. Reading 4 of the
       46 bytes leaves 42, which the flush must drop for the next read to time out. The 20 ms
       timeout keeps that wait short and stays in force for the final read, which must return the
       whole answer. */
    if (!writeText(lxi, "*IDN?\n")
        || !expectStatus(viReadSTB(lxi, &status), VI_SUCCESS, "viReadSTB")
        || !expectCount(status, 0x10, "viReadSTB (message available)")
        /* Four bytes, the rest flushed: the next read finds nothing before its timeout. */
        || !expectStatus(viRead(lxi, answer, 4, &count), VI_SUCCESS_MAX_CNT, "viRead(4)")
        || !expectCount(count, 4, "viRead(4)")
        || !expectStatus(viFlush(lxi, VI_READ_BUF), VI_SUCCESS, "viFlush(VI_READ_BUF)")
        || !expectStatus(viSetAttribute(lxi, VI_ATTR_TMO_VALUE, 20), VI_SUCCESS,
                         "viSetAttribute(VI_ATTR_TMO_VALUE)")
        || !expectStatus(viRead(lxi, answer, sizeof answer, &count), VI_ERROR_TMO,
                         "viRead with nothing pending")
        || !writeText(lxi, "*IDN?\n")
        || !expectStatus(viRead(lxi, answer, sizeof answer, &count), VI_SUCCESS, "viRead")
        || !expectCount(count, (ViUInt32)strlen(identity), "viRead"))
        return 0;
    /* The count is known to equal the identity's length by now, so the comparison covers all of
       it. The answer has no terminator, hence the length given to the print. */
    if (memcmp(answer, identity, count) != 0) {
        fprintf(stderr, "FAIL: *IDN? answered %.*s\n", (int)count, (const char *)answer);
        return 0;
    }
    printf("*IDN? %s", identity);
    return 1;
}

static int refuseInvalid(ViSession lxi, ViSession vxi)
{
    ViUInt8 answer[16];
    /* Starts at 7 so that the 0 expected after the null write must have been stored by viWrite
       itself. */
    ViUInt32 count = 7;
    ViUInt16 status = 0;
    /* The register-based VXI carrier has no message functions, so they are refused on it as
       unsupported operations even with valid arguments. */
    return expectStatus(viWrite(lxi, VI_NULL, 5, &count), VI_ERROR_USER_BUF, "viWrite(null)")
           && expectCount(count, 0, "viWrite(null)")
           && expectStatus(viWrite(vxi, (ViConstBuf) "*IDN?\n", 6, VI_NULL), VI_ERROR_NSUP_OPER,
                           "viWrite on VXI0::1::INSTR")
           && expectStatus(viRead(VI_NULL, answer, sizeof answer, &count), VI_ERROR_INV_SESSION,
                           "viRead(no session)")
           && expectStatus(viRead(lxi, VI_NULL, 5, &count), VI_ERROR_USER_BUF, "viRead(null)")
           && expectStatus(viReadSTB(lxi, VI_NULL), VI_ERROR_INV_PARAMETER, "viReadSTB(null)")
           && expectStatus(viReadSTB(vxi, &status), VI_ERROR_NSUP_OPER,
                           "viReadSTB on VXI0::1::INSTR")
           && expectStatus(viFlush(lxi, 0), VI_ERROR_INV_MASK, "viFlush(0)")
           && expectStatus(viFlush(lxi, VI_READ_BUF | VI_READ_BUF_DISCARD), VI_ERROR_INV_MASK,
                           "viFlush(VI_READ_BUF | VI_READ_BUF_DISCARD)");
}

int main(void)
{
    ViSession rm = VI_NULL;
    ViSession lxi = VI_NULL;
    ViSession vxi = VI_NULL;

    /* Closing the resource manager also closes the sessions opened through it, so lxi and vxi need
       no viClose of their own. */
    if (!expectStatus(viOpenDefaultRM(&rm), VI_SUCCESS, "viOpenDefaultRM")
        || !expectStatus(viOpen(rm, "TCPIP0::localhost::inst0::INSTR", VI_NO_LOCK, 0, &lxi),
                         VI_SUCCESS, "viOpen(TCPIP0::localhost::inst0::INSTR)")
        || !expectStatus(viOpen(rm, "VXI0::1::INSTR", VI_NO_LOCK, 0, &vxi), VI_SUCCESS,
                         "viOpen(VXI0::1::INSTR)")
        || !askIdentity(lxi) || !refuseInvalid(lxi, vxi)
        || !expectStatus(viClose(rm), VI_SUCCESS, "viClose(resource manager)"))
        return 1;
    return 0;
}
