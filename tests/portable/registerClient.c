/* A C client of the VISA library's register access on the default bench's generic carrier
   (VXI0::1::INSTR, cards in slots 1, 3 and 6): every register function once with a valid and
   once with an invalid argument. Exits non-zero on the first unexpected answer. */
#include <stdio.h>

#include "platform/visa.h"
#include "tests/portable/clientChecks.h"

/* Offsets into A24 space: the FIFO port is 0x40000 + 0x1000 = 0x41000 and the empty slot is
   0x80000. Card 1 starts at area 4 and card 2 at area 8, four areas apart. */
enum {
    area = 0x10000,
    fifoPort = 4 * area + 0x1000, /* card 1, FIFO port 0x1000, plane 0 */
    emptySlot = 8 * area,         /* card 2's first register: no card there */
};

/* Takes 64-bit values so that one function serves the checks at every width. */
static int expectValue(ViUInt64 value, ViUInt64 expected, const char *what)
{
    if (value == expected)
        return 1;
    fprintf(stderr, "FAIL: %s read 0x%llX, not 0x%llX\n", what, (unsigned long long)value,
            (unsigned long long)expected);
    return 0;
}

/* The generic carrier offers 16-bit access only: every other width is refused at a valid
   offset, and every width at an empty slot or past the window. */
#define CHECK_WIDTH(bits, status) \
    static int checkWidth##bits(ViSession vi) \
    { \
        ViUInt##bits value = 0; \
        ViUInt##bits block[2] = {1, 2}; \
        ViAddr address = VI_NULL; \
        int ok = expectStatus(viOut##bits(vi, VI_A24_SPACE, 8, 1), status, "viOut" #bits) \
                 && expectStatus(viIn##bits(vi, VI_A24_SPACE, 16, &value), status, "viIn" #bits) \
                 && expectStatus(viMoveOut##bits(vi, VI_A24_SPACE, 0, 2, block), status, \
                                 "viMoveOut" #bits) \
                 && expectStatus(viMoveIn##bits(vi, VI_A24_SPACE, 0, 2, block), status, \
                                 "viMoveIn" #bits) \
                 && expectStatus(viIn##bits(vi, 9, 0, &value), VI_ERROR_INV_SPACE, \
                                 "viIn" #bits " in no space") \
                 && expectStatus(viOut##bits(vi, VI_A24_SPACE, 0x400000, 0), VI_ERROR_INV_OFFSET, \
                                 "viOut" #bits " past the window") \
                 && expectStatus(viMoveIn##bits(vi, VI_A24_SPACE, 0, 1, VI_NULL), \
                                 VI_ERROR_INV_PARAMETER, "viMoveIn" #bits " into null") \
                 && expectStatus(viMoveOut##bits(vi, VI_A24_SPACE, 0x3FFFF8, 0x10, block), \
                                 VI_ERROR_INV_OFFSET, "viMoveOut" #bits " past the window"); \
        if (!ok \
            || !expectStatus( \
                viMapAddress(vi, VI_A24_SPACE, 0, 0x100, VI_FALSE, VI_NULL, &address), VI_SUCCESS, \
                "viMapAddress")) \
            return 0; \
        viPoke##bits(vi, address, 3); \
        viPeek##bits(vi, address, &value); \
        ok = status != VI_SUCCESS || expectValue(value, 3, "viPeek" #bits); \
        viPeek##bits(vi, (ViAddr)((char *)address + 0x100), &value); \
        ok = ok \
             && expectValue(value, (ViUInt##bits) ~(ViUInt##bits)0, \
                            "viPeek" #bits " past the end"); \
        viPoke##bits(VI_NULL, address, 4); /* no session: nothing happens */ \
        return expectStatus(viUnmapAddress(vi), VI_SUCCESS, "viUnmapAddress") && ok; \
    }
/* Each line makes one function, its second argument being the status expected of accesses at valid
   offsets. The refused move starts at 0x3FFFF8 with 0x10 elements, which passes 0x400000 even at
   one byte each. Poke and peek return no status, so they are judged by value: 3 comes back only at
   the supported width, and a peek just past the 0x100 mapped bytes gives all ones, 0xFFFF at 16
   bits. The unmapping stands before "&& ok" so that it runs even after a failed comparison. */
CHECK_WIDTH(8, VI_ERROR_NSUP_WIDTH)
CHECK_WIDTH(16, VI_SUCCESS)
CHECK_WIDTH(32, VI_ERROR_NSUP_WIDTH)
CHECK_WIDTH(64, VI_ERROR_NSUP_WIDTH)
#undef CHECK_WIDTH

int main(void)
{
    ViSession rm = VI_NULL;
    ViSession vi = VI_NULL;
    ViUInt16 value = 0;
    ViUInt16 block[3] = {10, 20, 30};
    /* Starts as zeros, so the 30 checked below can only have come out of the FIFO. */
    ViUInt16 drained[3] = {0};
    ViAddr address = VI_NULL;

    /* Each width check undoes its own mapping, which the next one and the later check for an
       unmapped window both rely on. */
    if (!expectStatus(viOpenDefaultRM(&rm), VI_SUCCESS, "viOpenDefaultRM")
        || !expectStatus(viOpen(rm, "VXI0::1::INSTR", VI_NO_LOCK, 0, &vi), VI_SUCCESS, "viOpen")
        || !checkWidth8(vi) || !checkWidth16(vi) || !checkWidth32(vi) || !checkWidth64(vi))
        return 1;
    /* The increments must be 0 before the block moves: all three words then go to and come from
       0x41000 instead of walking on to 0x41002 and 0x41004. The refused increment of 2 comes
       before the valid 0. Three words in and three out leave the FIFO empty, so one more read must
       end in a bus error. The device class is the top two bits of the ID register, hence the shift
       by 14. Mapping 0x41 bytes of A16 space is one more than the 0x40 bytes a VXI device has
       there. */
    if (!expectStatus(viIn16(vi, VI_A16_SPACE, 0, &value), VI_SUCCESS, "viIn16(ID register)")
        || !expectValue(value >> 14, VI_VXI_CLASS_REGISTER, "device class")
        || !expectStatus(viIn16(vi, VI_A24_SPACE, emptySlot, &value), VI_ERROR_BERR,
                         "viIn16(empty slot)")
        || !expectStatus(viSetAttribute(vi, VI_ATTR_DEST_INCREMENT, 0), VI_SUCCESS,
                         "viSetAttribute(VI_ATTR_DEST_INCREMENT)")
        || !expectStatus(viSetAttribute(vi, VI_ATTR_SRC_INCREMENT, 2), VI_ERROR_NSUP_ATTR_STATE,
                         "viSetAttribute(VI_ATTR_SRC_INCREMENT, 2)")
        || !expectStatus(viSetAttribute(vi, VI_ATTR_SRC_INCREMENT, 0), VI_SUCCESS,
                         "viSetAttribute(VI_ATTR_SRC_INCREMENT)")
        || !expectStatus(viMoveOut16(vi, VI_A24_SPACE, fifoPort, 3, block), VI_SUCCESS,
                         "viMoveOut16(FIFO)")
        || !expectStatus(viMoveIn16(vi, VI_A24_SPACE, fifoPort, 3, drained), VI_SUCCESS,
                         "viMoveIn16(FIFO)")
        || !expectValue(drained[2], 30, "the FIFO's third word")
        || !expectStatus(viMoveIn16(vi, VI_A24_SPACE, fifoPort, 1, drained), VI_ERROR_BERR,
                         "viMoveIn16(empty FIFO)")
        || !expectStatus(viUnmapAddress(vi), VI_ERROR_WINDOW_NMAPPED, "viUnmapAddress(unmapped)")
        || !expectStatus(viMapAddress(vi, VI_A16_SPACE, 0, 0x41, VI_FALSE, VI_NULL, &address),
                         VI_ERROR_INV_SIZE, "viMapAddress(too large)")
        || !expectStatus(viIn16(rm, VI_A16_SPACE, 0, &value), VI_ERROR_INV_SESSION,
                         "viIn16(resource manager)")
        || !expectStatus(viClose(rm), VI_SUCCESS, "viClose"))
        return 1;
    printf("register access checked at every width\n");
    return 0;
}
