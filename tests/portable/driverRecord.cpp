// The carrier drivers' session record as a program reads it, where `long` may be 32 bits: each
// driver opens its carrier of the default bench, and the configuration, the card ids and a
// register written and read back through the record's entries are what the bench holds; blocks of
// 32- and 64-bit elements in height layout come back whole, however the processor splits them
// into their planes.
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/carrierRecord.h"
#include "platform/hx4400_64.h"
#include "platform/hx8800_64.h"

namespace {

struct driverCase
{
    std::string_view descriptor;
    ViStatus (*init)(ViRsrc, ViBoolean, ViBoolean, ViSession *);
    ViStatus (*close)(ViSession);
    ViInt32 slotCount;
    ViUInt16 cardSlot; // a slot with a card
    ViUInt16 cardId;
    ViUInt16 installedMask;
};

const driverCase drivers[] = {
    {"VXI0::1::INSTR", hx4400_init, hx4400_close, 8, 6, 0x1001, 0x25},
    {"TCPIP0::localhost::inst0::INSTR", hx8800_init, hx8800_close, 4, 2, 0x0B02, 0x03},
};

int failures = 0;

bool expect(bool ok, std::string_view descriptor, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "FAIL: %.*s: %s\n", int(descriptor.size()), descriptor.data(), what);
        ++failures;
    }
    return ok;
}

template <class Element>
using writeFifoEntry = ViStatus (*)(hx_instrHandle *, ViInt32, ViUInt16, ViUInt32, ViUInt32,
                                    const Element *);
template <class Element>
using readFifoEntry = ViStatus (*)(hx_instrHandle *, ViInt32, ViUInt16, ViUInt32, ViUInt32,
                                   Element *);

// Long enough for many vector steps, with a rest that goes one element at a time.
template <class Element>
void checkHeightBlock(const driverCase &driver, const hx_carrierRecord &record,
                      writeFifoEntry<Element> write, readFifoEntry<Element> read, const char *what)
{
    constexpr ViUInt32 port = 0x2000;
    constexpr ViUInt32 count = 1003;
    std::vector<Element> sent(count), received(count);
    for (ViUInt32 i = 0; i < count; ++i)
        sent[i] = Element(0x9E3779B97F4A7C15ull * (i + 1));
    const ViStatus wrote =
        write(record.handle, hx_LAYOUT_HEIGHT, driver.cardSlot, port, count, sent.data());
    const ViStatus got =
        read(record.handle, hx_LAYOUT_HEIGHT, driver.cardSlot, port, count, received.data());
    expect(wrote == VI_SUCCESS && got == VI_SUCCESS && received == sent, driver.descriptor, what);
}

void checkRecord(const driverCase &driver, const hx_carrierRecord &record)
{
    const hx_carrierConfig &config = *record.handle->config;
    expect(config.slotCount == driver.slotCount, driver.descriptor, "slot count");
    expect(config.cardId[driver.cardSlot - 1] == driver.cardId, driver.descriptor, "card id");
    expect(config.installedMask == driver.installedMask, driver.descriptor, "installed mask");

    constexpr ViUInt32 address = 0x0010;
    ViUInt16 value = 0;
    const hx_functionCardBlock &cards = *record.functionCard;
    expect(cards.writeReg16(record.handle, driver.cardSlot, address, 0xA55A) == VI_SUCCESS,
           driver.descriptor, "writeReg16");
    expect(cards.readReg16(record.handle, driver.cardSlot, address, &value) == VI_SUCCESS
               && value == 0xA55A,
           driver.descriptor, "readReg16 reads back what was written");
    checkHeightBlock(driver, record, cards.writeFifo32, cards.readFifo32,
                     "a 32-bit height block comes back whole");
    checkHeightBlock(driver, record, cards.writeFifo64, cards.readFifo64,
                     "a 64-bit height block comes back whole");
    // The card answers as its register description, compiled into the library, says.
    constexpr ViUInt32 idRegister = 0x0200;
    expect(cards.writeReg16(record.handle, driver.cardSlot, idRegister, 0) == VI_SUCCESS
               && cards.readReg16(record.handle, driver.cardSlot, idRegister, &value) == VI_SUCCESS
               && value == driver.cardId,
           driver.descriptor, "the read-only ID register reads the card id");
}

void checkDriver(const driverCase &driver)
{
    char name[VI_FIND_BUFLEN] = {};
    driver.descriptor.copy(name, sizeof name - 1);
    ViSession session = VI_NULL;
    if (!expect(driver.init(name, VI_FALSE, VI_TRUE, &session) == VI_SUCCESS, driver.descriptor,
                "init"))
        return;
    hx_carrierRecord *record = nullptr;
    if (expect(viGetAttribute(session, VI_ATTR_USER_DATA, &record) == VI_SUCCESS && record,
               driver.descriptor, "the record (VI_ATTR_USER_DATA)"))
        checkRecord(driver, *record);
    expect(driver.close(session) == VI_SUCCESS, driver.descriptor, "close");
}

} // namespace

int main()
{
    std::printf("long is %d bits, pointers %d bits\n", int(sizeof(long) * 8),
                int(sizeof(void *) * 8));
    for (const driverCase &driver : drivers)
        checkDriver(driver);
    if (failures == 0)
        std::printf("both drivers' records as laid out\n");
    return failures == 0 ? 0 : 1;
}
