/* A C client of the VISA library, as a lab's own programs are: it lists the default bench, opens
   every resource it lists and parses a name. Exits non-zero on the first unexpected answer. */
#include <stdio.h>
#include <string.h>

#include "platform/visa.h"
#include "tests/portable/clientChecks.h"

/* In the order the library must list them: main compares the names position by position. */
static const char *const benchResources[] = {
    "ASRL1::INSTR",
    "ASRL2::INSTR",
    "VXI0::1::INSTR",
    "VXI0::2::INSTR",
    "TCPIP0::localhost::inst0::INSTR",
};
/* Derived from the array, so a resource added above needs no second edit. An enumerator also makes
   it a constant expression in C. */
enum { benchResourceCount = sizeof benchResources / sizeof benchResources[0] };

/* Opens one listed resource, reads its name back and closes it again, so no session is left over
   for the next. The name doubles as the label of the viOpen check. */
static int openListed(ViSession rm, const char *name)
{
    ViSession session = VI_NULL;
    ViChar openedName[VI_FIND_BUFLEN] = {0};
    if (!expectStatus(viOpen(rm, name, VI_NO_LOCK, 0, &session), VI_SUCCESS, name)
        || !expectStatus(viGetAttribute(session, VI_ATTR_RSRC_NAME, openedName), VI_SUCCESS,
                         "viGetAttribute(VI_ATTR_RSRC_NAME)")
        || !expectStatus(viClose(session), VI_SUCCESS, "viClose(session)"))
        return 0;
    /* openedName is this function's own buffer, so it can still be compared after the session is
       closed. */
    if (strncmp(openedName, name, VI_FIND_BUFLEN) != 0) {
        fprintf(stderr, "FAIL: %s opened as %.*s\n", name, VI_FIND_BUFLEN, openedName);
        return 0;
    }
    printf("opened %s\n", name);
    return 1;
}

/* A name in another spelling parses to its interface and expands to the listed name. */
static int parseNames(ViSession rm)
{
    ViUInt16 interfaceType = 0;
    /* Starts at 9 because the expected board is 0: a parse that stored nothing would otherwise
       pass. */
    ViUInt16 interfaceNumber = 9;
    ViChar resourceClass[VI_FIND_BUFLEN] = {0};
    ViChar expanded[VI_FIND_BUFLEN] = {0};
    ViChar alias[VI_FIND_BUFLEN] = {0};
    /* The calls share their outputs, and the comparison follows the last one. The call without a
       resource manager must therefore also leave the results of the good parse as they were. The
       alias is only there because the call takes one; its content is not compared. */
    if (!expectStatus(viParseRsrc(rm, "vxi::1", &interfaceType, &interfaceNumber), VI_SUCCESS,
                      "viParseRsrc(vxi::1)")
        || !expectStatus(viParseRsrc(rm, "VXI0::x::INSTR", &interfaceType, &interfaceNumber),
                         VI_ERROR_INV_RSRC_NAME, "viParseRsrc(VXI0::x::INSTR)")
        || !expectStatus(viParseRsrcEx(rm, "vxi::1", &interfaceType, &interfaceNumber,
                                       resourceClass, expanded, alias),
                         VI_SUCCESS, "viParseRsrcEx(vxi::1)")
        || !expectStatus(viParseRsrcEx(VI_NULL, "vxi::1", &interfaceType, &interfaceNumber,
                                       resourceClass, expanded, alias),
                         VI_ERROR_INV_OBJECT, "viParseRsrcEx without a resource manager"))
        return 0;
    /* "vxi::1" leaves out the board and the class, so this proves the defaults: board 0 and INSTR,
       giving VXI0::1::INSTR. */
    if (interfaceType != VI_INTF_VXI || interfaceNumber != 0
        || strncmp(expanded, "VXI0::1::INSTR", VI_FIND_BUFLEN) != 0
        || strncmp(resourceClass, "INSTR", VI_FIND_BUFLEN) != 0) {
        fprintf(stderr, "FAIL: vxi::1 parsed as interface %u board %u, %.*s, class %.*s\n",
                interfaceType, interfaceNumber, VI_FIND_BUFLEN, expanded, VI_FIND_BUFLEN,
                resourceClass);
        return 0;
    }
    return 1;
}

/* The attribute state is 64-bit: a timeout above 32 bits is refused, not cut to 0. */
static int timeoutAbove32BitsRefused(ViSession rm)
{
    ViSession session = VI_NULL;
    ViUInt32 timeout = 0;
    /* The cast comes before the shift, since shifting a plain int by 32 is undefined in C. The low
       32 bits of 2^32 are all 0, so a library that cut the value would see a valid timeout of 0. */
    if (!expectStatus(viOpen(rm, "VXI0::1::INSTR", VI_NO_LOCK, 0, &session), VI_SUCCESS,
                      "viOpen(VXI0::1::INSTR)")
        || !expectStatus(viSetAttribute(session, VI_ATTR_TMO_VALUE, (ViAttrState)1 << 32),
                         VI_ERROR_NSUP_ATTR_STATE, "viSetAttribute(VI_ATTR_TMO_VALUE, 2^32)")
        || !expectStatus(viGetAttribute(session, VI_ATTR_TMO_VALUE, &timeout), VI_SUCCESS,
                         "viGetAttribute(VI_ATTR_TMO_VALUE)")
        || !expectStatus(viClose(session), VI_SUCCESS, "viClose(session)"))
        return 0;
    /* The 2000 ms the session started with must survive the refusal. The variable starts at 0, so
       the value must have been read. */
    if (timeout != 2000) {
        fprintf(stderr, "FAIL: the refused timeout left %lu ms, not 2000\n",
                (unsigned long)timeout);
        return 0;
    }
    return 1;
}

int main(void)
{
    ViSession rm = VI_NULL;
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    ViChar name[VI_FIND_BUFLEN] = {0};
    ViSession missing = VI_NULL;

    /* viFindRsrc delivers the first name together with the count; the other names come from
       viFindNext. */
    if (!expectStatus(viOpenDefaultRM(&rm), VI_SUCCESS, "viOpenDefaultRM")
        || !expectStatus(viFindRsrc(rm, "?*INSTR", &list, &count, name), VI_SUCCESS, "viFindRsrc"))
        return 1;
    /* This must come before the loop, which uses the count to index benchResources. */
    if (count != benchResourceCount) {
        fprintf(stderr, "FAIL: %lu resources listed, not %d\n", (unsigned long)count,
                benchResourceCount);
        return 1;
    }
    /* Round 0 uses the name viFindRsrc stored, and rounds 1 to 4 fetch the next one into the same
       buffer. */
    for (ViUInt32 i = 0; i < count; ++i) {
        if (i > 0 && !expectStatus(viFindNext(list, name), VI_SUCCESS, "viFindNext"))
            return 1;
        if (strncmp(name, benchResources[i], VI_FIND_BUFLEN) != 0) {
            fprintf(stderr, "FAIL: resource %lu listed as %.*s, not %s\n", (unsigned long)i,
                    VI_FIND_BUFLEN, name, benchResources[i]);
            return 1;
        }
        if (!openListed(rm, name))
            return 1;
    }
    /* The loop has used up the list, so one more viFindNext must find nothing; the list is closed
       only after that. VXI0::9::INSTR is well formed but absent, which gives "not found" where the
       malformed name in parseNames gives "invalid name". */
    if (!parseNames(rm) || !timeoutAbove32BitsRefused(rm)
        || !expectStatus(viFindNext(list, name), VI_ERROR_RSRC_NFOUND, "viFindNext past the end")
        || !expectStatus(viOpen(rm, "VXI0::9::INSTR", VI_NO_LOCK, 0, &missing),
                         VI_ERROR_RSRC_NFOUND, "viOpen(VXI0::9::INSTR)")
        || !expectStatus(viClose(list), VI_SUCCESS, "viClose(find list)")
        || !expectStatus(viClose(rm), VI_SUCCESS, "viClose(resource manager)"))
        return 1;
    printf("%d resources listed and opened\n", benchResourceCount);
    return 0;
}
