// The carriers' memory map and the driver's record entries reach the same registers and FIFOs.
#include <QTest>

#include "platform/hx4400_64.h"
#include "platform/hx8800_64.h"
#include "platform/simulator/hxsim.h"
#include "platform/visa.h"

namespace {

// Both the resource the driver opens and the name hxsim knows the carrier by.
const char lxi[] = "TCPIP0::localhost::inst0::INSTR";
constexpr ViBusAddress area = 0x10000;
// A slot spans eight areas, 0x80000 bytes: four for the registers of planes 0 to 3, then four for
// the FIFOs of the same planes.
constexpr ViBusAddress card = 8 * area;

// Slots count from 1. Register addresses count 16-bit words, hence the doubling to a byte offset:
// slot 2, address 0x70, plane 3 gives 0x80000 + 0x30000 + 0xE0 = 0xB00E0.
ViBusAddress registerOffset(int slot, ViUInt32 address, int plane = 0)
{
    return ViBusAddress(slot - 1) * card + ViBusAddress(plane) * area + 2 * address;
}

// A port is already a byte offset and is not doubled: slot 1, port 0x1000, plane 2 lies at 6 *
// 0x10000 + 0x1000 = 0x61000.
ViBusAddress fifoOffset(int slot, ViUInt32 port, int plane = 0)
{
    return ViBusAddress(slot - 1) * card + ViBusAddress(4 + plane) * area + port;
}

// The LXI carrier opened by its driver: one session for the record's entries and VISA alike.
class LxiCarrier
{
public:
    LxiCarrier()
    {
        status = hx8800_init(const_cast<ViRsrc>(lxi), 1, 1, &vi);
        // The record pointer is kept in the session's user data. It stays null when the opening
        // fails, so tests check status before they use cards() or record.
        if (status == VI_SUCCESS)
            viGetAttribute(vi, VI_ATTR_USER_DATA, &record);
    }
    ~LxiCarrier()
    {
        if (vi != VI_NULL)
            hx8800_close(vi);
    }
    const hx_functionCardBlock &cards() const { return *record->functionCard; }

    ViStatus status;
    ViSession vi = VI_NULL;
    const hx_carrierRecord *record = nullptr;
};

} // namespace

class tst_simulatorRegisters : public QObject
{
    Q_OBJECT

private slots:
    void init() { hxsim::loadDefaultBench(); }
    // Each test's carrier is destroyed before this runs, so its session must be gone from the
    // count.
    void cleanup() { QCOMPARE(hxsim::openObjectCount(), 0); }

    void driverWritesWhatVisaReads();
    void visaWritesWhatTheDriverReads();
    void fifosAreShared();
    void controlRegisterResetsTheCarrier();
};

void tst_simulatorRegisters::driverWritesWhatVisaReads()
{
    LxiCarrier carrier;
    QCOMPARE(carrier.status, VI_SUCCESS);
    const hx_functionCardBlock &cards = carrier.cards();
    QCOMPARE(cards.writeReg16(carrier.record->handle, 2, 0x40, 0xA1B2), VI_SUCCESS);
    // Address 0x50 on two planes holds this one value: the low word 0x3344 on plane 0, the high
    // word 0x1122 on plane 1.
    QCOMPARE(cards.writeReg32(carrier.record->handle, hx_LAYOUT_HEIGHT, 1, 0x50, 0x11223344),
             VI_SUCCESS);
    ViUInt16 word = 0;
    QCOMPARE(viIn16(carrier.vi, VI_A32_SPACE, registerOffset(2, 0x40), &word), VI_SUCCESS);
    QCOMPARE(word, ViUInt16(0xA1B2));
    // Height layout: one word on each of the first two planes.
    QCOMPARE(viIn16(carrier.vi, VI_A32_SPACE, registerOffset(1, 0x50, 1), &word), VI_SUCCESS);
    QCOMPARE(word, ViUInt16(0x1122));
    QCOMPARE(viIn16(carrier.vi, VI_A32_SPACE, registerOffset(1, 0x50, 0), &word), VI_SUCCESS);
    QCOMPARE(word, ViUInt16(0x3344));
}

void tst_simulatorRegisters::visaWritesWhatTheDriverReads()
{
    LxiCarrier carrier;
    QCOMPARE(carrier.status, VI_SUCCESS);
    // A 32-bit access covers two neighbouring word addresses, the low word first: 0xF00D at 0x60
    // and 0xCAFE at 0x61. Width layout in the driver reads the same pair, all on plane 0.
    QCOMPARE(viOut32(carrier.vi, VI_A32_SPACE, registerOffset(1, 0x60), 0xCAFEF00D), VI_SUCCESS);
    ViUInt32 value = 0;
    QCOMPARE(carrier.cards().readReg32(carrier.record->handle, hx_LAYOUT_WIDTH, 1, 0x60, &value),
             VI_SUCCESS);
    QCOMPARE(value, ViUInt32(0xCAFEF00D));
    QCOMPARE(hxsim::registerWord(lxi, 1, 0x60), ViUInt16(0xF00D));
    QCOMPARE(hxsim::registerWord(lxi, 1, 0x61), ViUInt16(0xCAFE));
    QCOMPARE(viOut16(carrier.vi, VI_A32_SPACE, registerOffset(2, 0x70, 3), 0x0123), VI_SUCCESS);
    QCOMPARE(hxsim::registerWord(lxi, 2, 0x70, 3), ViUInt16(0x0123));
}

void tst_simulatorRegisters::fifosAreShared()
{
    LxiCarrier carrier;
    QCOMPARE(carrier.status, VI_SUCCESS);
    // With an increment of 0 a block move stays on the port's address for all its elements;
    // otherwise it would walk on to the addresses behind it. The source increment governs
    // viMoveIn, the destination increment viMoveOut.
    QCOMPARE(viSetAttribute(carrier.vi, VI_ATTR_SRC_INCREMENT, 0), VI_SUCCESS);
    QCOMPARE(viSetAttribute(carrier.vi, VI_ATTR_DEST_INCREMENT, 0), VI_SUCCESS);
    const ViUInt16 written[4] = {1, 2, 3, 4};
    QCOMPARE(carrier.cards().writeFifo16(carrier.record->handle, 1, 0x2000, 4, written),
             VI_SUCCESS);
    QCOMPARE(hxsim::fifoLevel(lxi, 1, 0x2000), 4);
    ViUInt32 pairs[2] = {};
    // Element widths may differ between writer and reader: four 16-bit words leave as two 32-bit
    // elements, the earlier word in the low half, so 1 and 2 become 0x00020001.
    QCOMPARE(viMoveIn32(carrier.vi, VI_A32_SPACE, fifoOffset(1, 0x2000), 2, pairs), VI_SUCCESS);
    QCOMPARE(pairs[0], ViUInt32(0x00020001));
    QCOMPARE(pairs[1], ViUInt32(0x00040003));
    QCOMPARE(hxsim::fifoLevel(lxi, 1, 0x2000), 0);

    const ViUInt16 block[3] = {7, 8, 9};
    // The opposite direction, on another slot and port: VISA fills the queue and the driver
    // empties it.
    QCOMPARE(viMoveOut16(carrier.vi, VI_A32_SPACE, fifoOffset(2, 0x4000), 3, block), VI_SUCCESS);
    ViUInt16 read[3] = {};
    QCOMPARE(carrier.cards().readFifo16(carrier.record->handle, 2, 0x4000, 3, read), VI_SUCCESS);
    QCOMPARE(read[2], ViUInt16(9));
    // Plane 2's queue is what the driver's 64-bit height layout fills third.
    const ViUInt64 element = 0x4444333322221111;
    // The element's words go to planes 0 to 3 from the lowest up: 0x1111, 0x2222, 0x3333, 0x4444.
    // Plane 2 therefore holds 0x3333.
    QCOMPARE(carrier.cards().writeFifo64(carrier.record->handle, hx_LAYOUT_HEIGHT, 1, 0x1000, 1,
                                         &element),
             VI_SUCCESS);
    QCOMPARE(viMoveIn16(carrier.vi, VI_A32_SPACE, fifoOffset(1, 0x1000, 2), 1, read), VI_SUCCESS);
    QCOMPARE(read[0], ViUInt16(0x3333));
}

void tst_simulatorRegisters::controlRegisterResetsTheCarrier()
{
    LxiCarrier carrier;
    QCOMPARE(carrier.status, VI_SUCCESS);
    // A non-zero value first, so that the zero after the reset proves something.
    QCOMPARE(viOut16(carrier.vi, VI_A32_SPACE, registerOffset(1, 0x10), 0x5555), VI_SUCCESS);
    // The control register is in A16 space, apart from the card registers in A32; writing 1 to
    // offset 0x04 resets the carrier and clears its cards' registers.
    QCOMPARE(viOut16(carrier.vi, VI_A16_SPACE, 0x04, 0x0001), VI_SUCCESS);
    QCOMPARE(hxsim::registerWord(lxi, 1, 0x10), ViUInt16(0));
}

QTEST_GUILESS_MAIN(tst_simulatorRegisters)
#include "tst_simulatorRegisters.moc"
