/*
 * Calls the simulated carrier drivers the way the panels do: through init and close, and through
 * the function entries of the live record that a session carries. An OpenCarrier opens a session,
 * hands out the record's blocks and closes the session at the end of the test. Results are checked
 * twice, by the status or value the driver returns and by looking into the bench through the hxsim
 * functions. Each test starts from the default bench, some replace it with their own, and after
 * each one no session may be left open.
 */
#include <QSignalSpy>
#include <QTest>
#include <cstring>

#include "framework/carrier/carrierDescriptors.h"
#include "platform/hx4400_64.h"
#include "platform/hx8800_64.h"
#include "platform/simulator/hxsim.h"
#include "platform/visa.h"
#include "tests/support/driverTexts.h"

namespace {

// On the default bench this carrier has eight slots with cards in 1, 3 and 6; the LXI one below
// has four slots with cards in 1 and 2. The card numbers in the tests rest on that.
const char generic[] = "VXI0::1::INSTR";
const char lxi[] = "TCPIP0::localhost::inst0::INSTR";

// A carrier opened through a driver's init, with its live record; closed at the end.
class OpenCarrier
{
public:
    // The flag chooses the driver, not the carrier: the generic driver opens the LXI carrier as
    // well, while the LXI driver refuses the generic one.
    explicit OpenCarrier(const char *descriptor, bool lxiDriver = false) : d_lxi(lxiDriver)
    {
        const auto init = lxiDriver ? hx8800_init : hx4400_init;
        status = init(const_cast<ViRsrc>(descriptor), 1, 1, &vi);
        if (status == VI_SUCCESS)
            viGetAttribute(vi, VI_ATTR_USER_DATA, &record);
    }
    // Closes with the driver that opened the session. After a failed init vi is still VI_NULL and
    // nothing is closed.
    ~OpenCarrier()
    {
        if (vi != VI_NULL)
            (d_lxi ? hx8800_close : hx4400_close)(vi);
    }
    // This and the two accessors below follow the record pointer without a check, so they need an
    // open that returned VI_SUCCESS.
    hx_instrHandle *handle() const { return record->handle; }
    const hx_functionCardBlock &cards() const { return *record->functionCard; }
    const hx_triggerBlock &triggers() const { return *record->trigger; }

    ViStatus status;
    ViSession vi = VI_NULL;
    // Belongs to the driver; it is not to be followed once the session is closed.
    const hx_carrierRecord *record = nullptr;

private:
    bool d_lxi;
};

// Compares the first word and the capabilities, the two members that must agree between a live
// block and its descriptor.
bool sameHeader(const hx_blockHeader &a, const hx_blockHeader &b)
{
    return a.firstWord == b.firstWord && a.capabilities == b.capabilities;
}

} // namespace

class tst_simulatorDriver : public QObject
{
    Q_OBJECT

private slots:
    // A fresh bench for each test function and each data row, so registers, routes and forced
    // statuses set by one do not reach the next.
    void init() { hxsim::loadDefaultBench(); }
    // Runs when the test's locals are gone, so a count above 0 means that a session or a driver
    // object was not released.
    void cleanup() { QCOMPARE(hxsim::openObjectCount(), 0); }

    void attachAndIdentify_data();
    void attachAndIdentify();
    void liveRecordOfEachModel_data();
    void liveRecordOfEachModel();
    void initRefusals_data();
    void initRefusals();
    void closeEndsTheRecord();
    void revisions();
    void errorMessages();
    void registersAtEveryWidthAndLayout_data();
    void registersAtEveryWidthAndLayout();
    void wideRegistersAtAnyAddress_data();
    void wideRegistersAtAnyAddress();
    void registerAccessFaults_data();
    void registerAccessFaults();
    void broadcastWritesTheCardsOfTheMask();
    void broadcastTakesTheLowSixteenBits();
    void fifoRoundTrip_data();
    void fifoRoundTrip();
    void fifoUnderflowWarns();
    void resets();
    void routeCarriesAssertedLine();
    void pulseIsSeenOnce();
    void triggerFaults_data();
    void triggerFaults();
    void referenceAndIrqLine();
    void forcedDriverStatuses_data();
    void forcedDriverStatuses();
    void vanishedCarrier();
    void lxiAttributes();
    void lxiTextsAreBounded();
    void ptpFiguresMove();
    void lxiCallsNeedAnLxiSession();
    void identifyLight();
};

// The serial port can be opened through VISA but is no carrier, so the refusal has to come from
// the attach call.
void tst_simulatorDriver::attachAndIdentify_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<ViStatus>("status");
    QTest::addColumn<int>("hardwareCode");
    QTest::newRow("generic") << QByteArray(generic) << VI_SUCCESS << 4400;
    QTest::newRow("code 2753") << QByteArray("VXI0::2::INSTR") << VI_SUCCESS << 2753;
    QTest::newRow("LXI") << QByteArray(lxi) << VI_SUCCESS << 8800;
    QTest::newRow("serial port") << QByteArray("ASRL1::INSTR") << hx_ERROR_NOT_A_CARRIER << 0;
}

// Does by hand what init does in the other tests: opens the resource manager and the resource,
// then attaches the driver to that session.
void tst_simulatorDriver::attachAndIdentify()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(ViStatus, status);
    QFETCH(int, hardwareCode);
    ViSession rm = VI_NULL;
    QCOMPARE(viOpenDefaultRM(&rm), VI_SUCCESS);
    ViSession vi = VI_NULL;
    QCOMPARE(viOpen(rm, descriptor.constData(), VI_NO_LOCK, 0, &vi), VI_SUCCESS);
    // Zeroed first, with the resource manager filled in by the caller before the attach.
    hx_attachRecord record{};
    record.resourceManager = rm;
    QCOMPARE(hx4400_attach(vi, &record), status);
    if (status == VI_SUCCESS) {
        QVERIFY(record.handle && record.handle->identify);
        record.identifyResult = record.handle->identify(0, 1);
        QVERIFY(record.identifyResult);
        QCOMPARE(int(record.handle->config->hardwareModel), hardwareCode);
        // Detaching sets the handle in the record to null, which is how the second detach is
        // recognised and answered with an error.
        QCOMPARE(hx4400_detach(&record), VI_SUCCESS);
        QCOMPARE(record.handle, nullptr);
        QCOMPARE(hx4400_detach(&record), hx_ERROR_INVALID_HANDLE);
    }
    // Both sessions were opened here, and attach and detach do not close them, so they are closed
    // here for the refused serial port as well.
    QCOMPARE(viClose(vi), VI_SUCCESS);
    QCOMPARE(viClose(rm), VI_SUCCESS);
}

// In the installed mask bit 0 stands for slot 1: 0x25 is binary 100101, slots 1, 3 and 6, and 0x3
// is slots 1 and 2.
void tst_simulatorDriver::liveRecordOfEachModel_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<bool>("lxiDriver");
    QTest::addColumn<bool>("lxiModel");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("installedMask");
    QTest::newRow("4400 by the generic driver")
        << QByteArray(generic) << false << false << 8 << 0x25;
    QTest::newRow("8800 by the generic driver") << QByteArray(lxi) << false << true << 4 << 0x3;
    QTest::newRow("8800 by the LXI driver") << QByteArray(lxi) << true << true << 4 << 0x3;
}

// The record a driver hands out has to agree with the program's own descriptor of that model,
// block by block, so that what is prepared from the descriptor fits the live carrier.
void tst_simulatorDriver::liveRecordOfEachModel()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(bool, lxiDriver);
    QFETCH(bool, lxiModel);
    QFETCH(int, slotCount);
    QFETCH(int, installedMask);
    OpenCarrier carrier(descriptor.constData(), lxiDriver);
    QCOMPARE(carrier.status, VI_SUCCESS);
    const hx_carrierRecord &live = *carrier.record;
    // Chosen by the carrier's model, not by the driver: the LXI carrier opened by the generic
    // driver still has the LXI description.
    const hx_carrierRecord &model =
        lxiModel ? *lxiCarrierDescriptor() : *genericCarrierDescriptor();

    QCOMPARE(live.modelCode, model.modelCode);
    QVERIFY(sameHeader(live.carrier->header, model.carrier->header));
    QVERIFY(sameHeader(live.functionCard->header, model.functionCard->header));
    QVERIFY(sameHeader(live.reference->header, model.reference->header));
    QVERIFY(sameHeader(live.interrupt->header, model.interrupt->header));
    QVERIFY(sameHeader(live.trigger->header, model.trigger->header));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(sameHeader(live.further[i]->header, model.further[i]->header));
        // The addresses themselves may differ, so only whether the first entry is filled is
        // compared.
        QCOMPARE(live.further[i]->data[0] != nullptr, model.further[i]->data[0] != nullptr);
    }
    // The counts are compared first, because the length taken from the model's count must fit both
    // level tables.
    QCOMPARE(*live.reference->levelCount, *model.reference->levelCount);
    QCOMPARE(std::memcmp(live.reference->levels, model.reference->levels,
                         sizeof(ViReal64) * size_t(*model.reference->levelCount)),
             0);
    QCOMPARE(*live.interrupt->currentVxiIrqLine, *model.interrupt->currentVxiIrqLine);
    QCOMPARE(std::memcmp(live.trigger->groups, model.trigger->groups,
                         sizeof(hx_triggerGroup) * hx_TRIGGER_GROUPS),
             0);

    // The entries differ in type, so they are gathered as plain pointers for one null check. The
    // other tests call them without asking.
    const void *entries[] = {(void *)live.carrier->resetCarrier,
                             (void *)live.functionCard->resetCards,
                             (void *)live.functionCard->readReg16,
                             (void *)live.functionCard->readReg32,
                             (void *)live.functionCard->readReg64,
                             (void *)live.functionCard->writeReg16,
                             (void *)live.functionCard->writeReg32,
                             (void *)live.functionCard->writeReg64,
                             (void *)live.functionCard->broadcastReg16,
                             (void *)live.functionCard->readFifo16,
                             (void *)live.functionCard->writeFifo16,
                             (void *)live.functionCard->readFifo32,
                             (void *)live.functionCard->writeFifo32,
                             (void *)live.functionCard->readFifo64,
                             (void *)live.functionCard->writeFifo64,
                             (void *)live.reference->setReference,
                             (void *)live.interrupt->setVxiIrqLine,
                             (void *)live.interrupt->installInterruptHandler,
                             (void *)live.interrupt->removeInterruptHandler,
                             (void *)live.trigger->routeTrigger,
                             (void *)live.trigger->driveTrigger,
                             (void *)live.trigger->readTriggerStates,
                             (void *)live.handle->identify};
    for (const void *entry : entries)
        QVERIFY(entry);

    const hx_carrierConfig &config = *live.handle->config;
    QCOMPARE(config.slotCount, slotCount);
    QCOMPARE(int(config.installedMask), installedMask);
    QCOMPARE(int(config.hardwareModel), lxiModel ? 8800 : 4400);
    // The card id is non-zero exactly where the mask has its bit. For slot 6 and mask 0x25, 1 << 5
    // is 0x20, which is set.
    for (int slot = 1; slot <= slotCount; ++slot)
        QCOMPARE(config.cardId[slot - 1] != 0, bool(installedMask & (1 << (slot - 1))));
    // Slot 3 is occupied on the generic carrier and empty on the LXI one, so the same index shows
    // both cases.
    QCOMPARE(int(config.cardId[2]), lxiModel ? 0 : 2578);
}

// Covers a carrier of the wrong model, a resource that is no carrier and a name the bench does not
// have. Each has a status of its own.
void tst_simulatorDriver::initRefusals_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<bool>("lxiDriver");
    QTest::addColumn<ViStatus>("status");
    QTest::newRow("LXI driver, generic carrier")
        << QByteArray(generic) << true << hx8800_ERROR_NOT_LXI_CARRIER;
    QTest::newRow("LXI driver, serial port")
        << QByteArray("ASRL2::INSTR") << true << hx_ERROR_NOT_A_CARRIER;
    QTest::newRow("generic driver, serial port")
        << QByteArray("ASRL2::INSTR") << false << hx_ERROR_NOT_A_CARRIER;
    QTest::newRow("unknown resource")
        << QByteArray("VXI0::44::INSTR") << false << VI_ERROR_RSRC_NFOUND;
}

void tst_simulatorDriver::initRefusals()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(bool, lxiDriver);
    QFETCH(ViStatus, status);
    OpenCarrier carrier(descriptor.constData(), lxiDriver);
    QCOMPARE(carrier.status, status);
    // A failed init leaves the session at VI_NULL, so the caller has nothing to close. The count
    // in cleanup() shows that the driver released what it had opened on the way.
    QCOMPARE(carrier.vi, ViSession(VI_NULL));
    QVERIFY(status < VI_SUCCESS);
    // The refusals reach the user as text, so the driver must know a message for each of them.
    QVERIFY(!driverText(status).startsWith(QLatin1String("Unknown")));
}

void tst_simulatorDriver::closeEndsTheRecord()
{
    ViSession vi = VI_NULL;
    QCOMPARE(hx4400_init(const_cast<ViRsrc>(generic), 1, 1, &vi), VI_SUCCESS);
    const hx_carrierRecord *record = nullptr;
    QCOMPARE(viGetAttribute(vi, VI_ATTR_USER_DATA, &record), VI_SUCCESS);
    // The handle and the entry are copied out before the close, since the record must not be read
    // afterwards. The handle serves below as one that has gone stale.
    hx_instrHandle *handle = record->handle;
    const auto readReg16 = record->functionCard->readReg16;
    ViUInt16 value = 0;
    QCOMPARE(readReg16(handle, 1, 0, &value), VI_SUCCESS);
    QCOMPARE(hx4400_close(vi), VI_SUCCESS);
    // A closed handle must be answered with an error, so the driver has to recognise it without
    // relying on what it pointed to.
    QCOMPARE(readReg16(handle, 1, 0, &value), hx_ERROR_INVALID_HANDLE);
    // Closing twice and closing VI_NULL give the same answer as any session that is not open.
    QCOMPARE(hx4400_close(vi), VI_ERROR_INV_SESSION);
    QCOMPARE(hx4400_close(VI_NULL), VI_ERROR_INV_SESSION);
}

void tst_simulatorDriver::revisions()
{
    // One byte longer than the driver may use. It keeps its 'x' when the driver stays within the
    // length, terminator included.
    ViChar library[hx4400_LIBRARY_REVISION_LEN + 1];
    memset(library, 'x', sizeof library);
    QCOMPARE(hx4400_library_revision(library), VI_SUCCESS);
    QVERIFY(qstrnlen(library, hx4400_LIBRARY_REVISION_LEN) < size_t(hx4400_LIBRARY_REVISION_LEN));
    QCOMPARE(library[hx4400_LIBRARY_REVISION_LEN], 'x');

    ViChar driver[hx4400_REVISION_LEN] = {};
    ViChar instrument[hx4400_REVISION_LEN] = {};
    // Without a session the generic driver can still tell its own revision, as long as no
    // instrument revision is asked for.
    QCOMPARE(hx4400_revision_query(VI_NULL, driver, nullptr), VI_SUCCESS);
    QVERIFY(qstrlen(driver) > 0);
    // Here the instrument's revision is wanted too, which needs a session: the call fails and the
    // buffer stays empty.
    QCOMPARE(hx8800_revision_query(VI_NULL, driver, instrument), VI_ERROR_INV_SESSION);
    QCOMPARE(instrument[0], '\0');

    OpenCarrier carrier(lxi, true);
    QCOMPARE(hx8800_revision_query(carrier.vi, nullptr, instrument), VI_SUCCESS);
    QCOMPARE(QByteArray(instrument), QByteArray("1.2.0"));
    // Either text may be left out by passing null, even both at once.
    QCOMPARE(hx4400_revision_query(carrier.vi, nullptr, nullptr), VI_SUCCESS);
}

void tst_simulatorDriver::errorMessages()
{
    const ViStatus statuses[] = {VI_SUCCESS,
                                 VI_WARN_NSUP_ID_QUERY,
                                 VI_WARN_NSUP_RESET,
                                 VI_WARN_UNKNOWN_STATUS,
                                 VI_SUCCESS_MAX_CNT,
                                 VI_ERROR_SYSTEM_ERROR,
                                 VI_ERROR_INV_OBJECT,
                                 VI_ERROR_RSRC_LOCKED,
                                 VI_ERROR_INV_EXPR,
                                 VI_ERROR_RSRC_NFOUND,
                                 VI_ERROR_INV_RSRC_NAME,
                                 VI_ERROR_INV_ACC_MODE,
                                 VI_ERROR_TMO,
                                 VI_ERROR_NSUP_ATTR,
                                 VI_ERROR_NSUP_ATTR_STATE,
                                 VI_ERROR_ATTR_READONLY,
                                 VI_ERROR_ALLOC,
                                 VI_ERROR_NSUP_OPER,
                                 VI_ERROR_RSRC_BUSY,
                                 VI_ERROR_INV_PARAMETER,
                                 VI_ERROR_CONN_LOST,
                                 hx_ERROR_NOT_A_CARRIER,
                                 hx_ERROR_INVALID_CARD,
                                 hx_ERROR_NO_CARD,
                                 hx_ERROR_INVALID_LAYOUT,
                                 hx_ERROR_INVALID_GROUP,
                                 hx_ERROR_INVALID_LINE,
                                 hx_ERROR_INVALID_ROUTE,
                                 hx_ERROR_INVALID_ACTION,
                                 hx_ERROR_INVALID_REFERENCE,
                                 hx_ERROR_INVALID_IRQ_LINE,
                                 hx_ERROR_INVALID_RESET_MODE,
                                 hx_ERROR_INVALID_HANDLE,
                                 hx_ERROR_NOT_INTERRUPT_LINE,
                                 hx_WARN_FIFO_UNDERFLOW,
                                 hx_WARN_FIFO_OVERFLOW,
                                 hx_WARN_NO_HANDLER,
                                 hx_WARN_ROUTE_NOT_CONNECTED,
                                 hx8800_ERROR_NOT_LXI_CARRIER};
    // Both drivers must have a non-empty text for each listed status, and the same one, so a
    // report reads alike whichever driver raised it.
    for (ViStatus status : statuses) {
        ViChar message[hx4400_ERROR_MESSAGE_LEN];
        // Filled with 'x' so that a missing terminator is noticed by the length check below.
        memset(message, 'x', sizeof message);
        QCOMPARE(hx4400_error_message(status, message), VI_SUCCESS);
        QVERIFY(qstrnlen(message, sizeof message) < sizeof message);
        QVERIFY(qstrlen(message) > 0);
        ViChar lxiMessage[hx8800_ERROR_MESSAGE_LEN] = {};
        // The LXI driver gives its messages without a session, which matters when init has failed
        // and there is none.
        QCOMPARE(hx8800_error_message(VI_NULL, status, lxiMessage), VI_SUCCESS);
        QCOMPARE(QByteArray(lxiMessage), QByteArray(message));
    }
    QVERIFY(driverText(VI_ERROR_RSRC_BUSY).startsWith(QLatin1String("VI_ERROR_RSRC_BUSY")));
    ViChar message[hx4400_ERROR_MESSAGE_LEN] = {};
    // An unknown status is itself answered with a warning, and the text shows the number with
    // eight hexadecimal digits.
    QCOMPARE(hx4400_error_message(0x12345, message), VI_WARN_UNKNOWN_STATUS);
    QCOMPARE(QByteArray(message), QByteArray("Unknown status 0x00012345."));
}

void tst_simulatorDriver::registersAtEveryWidthAndLayout_data()
{
    // The width of the access in 16-bit words: 1, 2 or 4. The layout has no meaning for a single
    // word.
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("layout");
    QTest::newRow("16") << 1 << 0;
    QTest::newRow("32 width") << 2 << int(hx_LAYOUT_WIDTH);
    QTest::newRow("32 height") << 2 << int(hx_LAYOUT_HEIGHT);
    QTest::newRow("64 width") << 4 << int(hx_LAYOUT_WIDTH);
    QTest::newRow("64 height") << 4 << int(hx_LAYOUT_HEIGHT);
}

// Writes and reads back through the driver, then looks at the single words in the bench, so a
// mistake made alike in both directions is still found.
void tst_simulatorDriver::registersAtEveryWidthAndLayout()
{
    QFETCH(int, words);
    QFETCH(int, layout);
    OpenCarrier carrier(lxi);
    const hx_functionCardBlock &cards = carrier.cards();
    const ViUInt32 address = 0x120;
    // Keeps the top words of the pattern: 0x8877 for one word, 0x88776655 for two, the whole value
    // for four. No two bytes are equal, so swapped words or bytes show.
    const ViUInt64 written = 0x8877665544332211ull >> (64 - 16 * words);
    ViUInt64 read = 0;
    if (words == 1) {
        QCOMPARE(cards.writeReg16(carrier.handle(), 2, address, ViUInt16(written)), VI_SUCCESS);
        ViUInt16 value = 0;
        QCOMPARE(cards.readReg16(carrier.handle(), 2, address, &value), VI_SUCCESS);
        read = value;
    } else if (words == 2) {
        QCOMPARE(cards.writeReg32(carrier.handle(), layout, 2, address, ViUInt32(written)),
                 VI_SUCCESS);
        ViUInt32 value = 0;
        QCOMPARE(cards.readReg32(carrier.handle(), layout, 2, address, &value), VI_SUCCESS);
        read = value;
    } else {
        QCOMPARE(cards.writeReg64(carrier.handle(), layout, 2, address, written), VI_SUCCESS);
        QCOMPARE(cards.readReg64(carrier.handle(), layout, 2, address, &read), VI_SUCCESS);
    }
    QCOMPARE(read, written);
    // Word k sits at address + k of plane 0 (width) or at address of plane k (height).
    for (int k = 0; k < words; ++k) {
        // For 0x88776655 word 0 is 0x6655 at 0x120 of plane 0. Word 1 is 0x8877, at 0x121 of plane
        // 0 in width layout and at 0x120 of plane 1 in height layout.
        const bool height = layout == hx_LAYOUT_HEIGHT;
        QCOMPARE(hxsim::registerWord(lxi, 2, address + (height ? 0 : k), height ? k : 0),
                 ViUInt16(written >> (16 * k)));
    }
    // In both layouts the lowest word sits at the plain address, so a 16-bit read finds it there.
    ViUInt16 low = 0;
    QCOMPARE(cards.readReg16(carrier.handle(), 2, address, &low), VI_SUCCESS);
    QCOMPARE(low, ViUInt16(written));
    // The write went to card 2; card 1 must not have changed.
    QCOMPARE(hxsim::registerWord(lxi, 1, address), ViUInt16(0));
}

void tst_simulatorDriver::wideRegistersAtAnyAddress_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<ViUInt32>("address");
    // An ordinary address, one that is odd, and one three below the end of the 32-bit range. From
    // 0xFFFFFFFD the four words of a width access go to ...FD, ...FE, ...FF and 0.
    for (const ViUInt32 address : {0x3Eu, 0x7FFFu, 0xFFFFFFFDu}) {
        QTest::addRow("width at 0x%X", address) << int(hx_LAYOUT_WIDTH) << address;
        QTest::addRow("height at 0x%X", address) << int(hx_LAYOUT_HEIGHT) << address;
    }
}

// A 64-bit value in width layout may run past the top address: it carries on at 0.
void tst_simulatorDriver::wideRegistersAtAnyAddress()
{
    QFETCH(int, layout);
    QFETCH(ViUInt32, address);
    OpenCarrier carrier(generic);
    const hx_functionCardBlock &cards = carrier.cards();
    const ViUInt64 written = 0x8877665544332211ull;
    QCOMPARE(cards.writeReg64(carrier.handle(), layout, 1, address, written), VI_SUCCESS);
    const bool height = layout == hx_LAYOUT_HEIGHT;
    for (ViUInt32 k = 0; k < 4; ++k) {
        // The sum is an unsigned 32-bit value, so it wraps to 0 in the test just as the simulator
        // is expected to do.
        QCOMPARE(hxsim::registerWord(generic, 1, height ? address : address + k, height ? k : 0),
                 ViUInt16(written >> (16 * k)));
    }
    // The words just before and just after the value must still be 0. In height layout the value
    // takes one address, in width layout four.
    QCOMPARE(hxsim::registerWord(generic, 1, address - 1), ViUInt16(0));
    QCOMPARE(hxsim::registerWord(generic, 1, address + (height ? 1 : 4)), ViUInt16(0));
    ViUInt64 read = 0;
    QCOMPARE(cards.readReg64(carrier.handle(), layout, 1, address, &read), VI_SUCCESS);
    QCOMPARE(read, written);
    // Reads half of the 64-bit value. Two addresses further on in width layout lies the upper
    // half, 0x88776655; in height layout a 32-bit read takes planes 0 and 1, the lower half
    // 0x44332211.
    ViUInt32 upper = 0;
    QCOMPARE(cards.readReg32(carrier.handle(), layout, 1, height ? address : address + 2, &upper),
             VI_SUCCESS);
    QCOMPARE(upper, height ? ViUInt32(written) : ViUInt32(written >> 32));
}

// The generic carrier has eight slots and nothing in slot 2, so card 9 does not exist while card 2
// is merely absent; the two have different statuses.
void tst_simulatorDriver::registerAccessFaults_data()
{
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("layout");
    QTest::addColumn<ViStatus>("status");
    QTest::newRow("card 0") << 0 << 0 << hx_ERROR_INVALID_CARD;
    QTest::newRow("card past the slots") << 9 << 0 << hx_ERROR_INVALID_CARD;
    QTest::newRow("empty slot") << 2 << 0 << hx_ERROR_NO_CARD;
    QTest::newRow("layout 2") << 1 << 2 << hx_ERROR_INVALID_LAYOUT;
}

void tst_simulatorDriver::registerAccessFaults()
{
    QFETCH(int, card);
    QFETCH(int, layout);
    QFETCH(ViStatus, status);
    OpenCarrier carrier(generic);
    // A value the bench does not hold there. It must still be 7 after the refused read, so a
    // caller's variable is not overwritten on failure.
    ViUInt32 value = 7;
    QCOMPARE(carrier.cards().readReg32(carrier.handle(), layout, ViUInt16(card), 0, &value),
             status);
    QCOMPARE(value, ViUInt32(7));
    // The write checks its arguments like the read and gives the same status.
    QCOMPARE(carrier.cards().writeReg32(carrier.handle(), layout, ViUInt16(card), 0, 1), status);
}

void tst_simulatorDriver::broadcastWritesTheCardsOfTheMask()
{
    OpenCarrier carrier(generic);
    // 0x07 names slots 1 to 3. Slot 2 is empty, which is no error for a broadcast: the other two
    // are written and slot 6, outside the mask, is not.
    QCOMPARE(carrier.cards().broadcastReg16(carrier.handle(), 0x07, 0x40, 0xBEEF), VI_SUCCESS);
    QCOMPARE(hxsim::registerWord(generic, 1, 0x40), ViUInt16(0xBEEF));
    QCOMPARE(hxsim::registerWord(generic, 3, 0x40), ViUInt16(0xBEEF));
    QCOMPARE(hxsim::registerWord(generic, 6, 0x40), ViUInt16(0));
    // 0x100 is slot 9, beyond the eight slots, and is refused as an invalid card rather than
    // ignored.
    QCOMPARE(carrier.cards().broadcastReg16(carrier.handle(), 0x100, 0x40, 1),
             hx_ERROR_INVALID_CARD);
}

void tst_simulatorDriver::broadcastTakesTheLowSixteenBits()
{
    // Replaces the default bench by one with sixteen slots, the smallest that gives bit 15 of the
    // mask a card.
    QVERIFY(hxsim::loadBench(R"({"resources": [{"descriptor": "VXI0::1::INSTR",
        "carrier": {"slots": 16, "cards": {"16": 1, "1": 1}}}]})"));
    OpenCarrier carrier(generic);
    // What a signed 16-bit mask control holding bit 15 passes on.
    QCOMPARE(carrier.cards().broadcastReg16(carrier.handle(), 0xFFFF8000, 0x40, 0x77), VI_SUCCESS);
    // The low half of 0xFFFF8000 is 0x8000, which is card 16 alone. The upper half must neither be
    // refused nor reach another card.
    QCOMPARE(hxsim::registerWord(generic, 16, 0x40), ViUInt16(0x77));
    QCOMPARE(hxsim::registerWord(generic, 1, 0x40), ViUInt16(0));
}

void tst_simulatorDriver::fifoRoundTrip_data()
{
    // The same widths and layouts as for registers, so a new row there is tried on the FIFOs too.
    registersAtEveryWidthAndLayout_data();
}

// Sends 300 elements through one FIFO port of card 3 and expects them back in order, whatever the
// width, the layout and the size of the pieces.
void tst_simulatorDriver::fifoRoundTrip()
{
    QFETCH(int, words);
    QFETCH(int, layout);
    OpenCarrier carrier(generic);
    const hx_functionCardBlock &cards = carrier.cards();
    hx_instrHandle *handle = carrier.handle();
    const ViUInt32 port = 0x2000;
    // The products differ from element to element, and the shift keeps their top bits: for 16-bit
    // access the first element is 0x0123. Lost or swapped elements therefore show in the
    // comparison.
    std::vector<ViUInt64> written(300), read(300, 0);
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = (0x0123456789ABCDEFull * (i + 1)) >> (64 - 16 * words);
    // Moves count elements starting at index first, in either direction. The 16-bit and 32-bit
    // entries need arrays of their own type, so the data passes through w16 or w32; the 64-bit
    // entry works directly on the vector.
    const auto transfer = [&](bool write, ViUInt32 first, ViUInt32 count) -> ViStatus {
        std::vector<ViUInt16> w16(count);
        std::vector<ViUInt32> w32(count);
        std::vector<ViUInt64> &data = write ? written : read;
        for (ViUInt32 i = 0; i < count; ++i) {
            w16[i] = ViUInt16(data[first + i]);
            w32[i] = ViUInt32(data[first + i]);
        }
        ViStatus status;
        if (words == 1)
            status = write ? cards.writeFifo16(handle, 3, port, count, w16.data())
                           : cards.readFifo16(handle, 3, port, count, w16.data());
        else if (words == 2)
            status = write ? cards.writeFifo32(handle, layout, 3, port, count, w32.data())
                           : cards.readFifo32(handle, layout, 3, port, count, w32.data());
        else
            status = write ? cards.writeFifo64(handle, layout, 3, port, count, &data[first])
                           : cards.readFifo64(handle, layout, 3, port, count, &data[first]);
        // A narrow read filled the temporary array, so its elements are widened and put in their
        // place. Writes and 64-bit reads need no copy.
        if (!write && words < 4) {
            for (ViUInt32 i = 0; i < count; ++i)
                data[first + i] = words == 1 ? w16[i] : w32[i];
        }
        return status;
    };
    // Written as 100 and 200, read as 250 and 50: the cuts fall at different elements, so the FIFO
    // must keep its contents and its order across calls.
    QCOMPARE(transfer(true, 0, 100), VI_SUCCESS);
    QCOMPARE(transfer(true, 100, 200), VI_SUCCESS);
    // Levels count 16-bit words in one plane. In width layout 300 elements of 32 bits put 600
    // words into plane 0; in height layout each plane gets 300.
    const bool height = layout == hx_LAYOUT_HEIGHT && words > 1;
    QCOMPARE(hxsim::fifoLevel(generic, 3, port, 0), height ? 300 : 300 * words);
    QCOMPARE(transfer(false, 0, 250), VI_SUCCESS);
    QCOMPARE(transfer(false, 250, 50), VI_SUCCESS);
    QCOMPARE(read, written);
    QCOMPARE(hxsim::fifoLevel(generic, 3, port, 0), 0);
}

void tst_simulatorDriver::fifoUnderflowWarns()
{
    OpenCarrier carrier(generic);
    const ViUInt16 written[3] = {10, 20, 30};
    QCOMPARE(carrier.cards().writeFifo16(carrier.handle(), 1, 0x1000, 3, written), VI_SUCCESS);
    // Filled with a pattern, so that elements the driver did not deliver can be told from
    // delivered zeros.
    ViUInt32 read[4] = {0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA};
    // Three words hold one whole 32-bit element in width layout.
    QCOMPARE(carrier.cards().readFifo32(carrier.handle(), hx_LAYOUT_WIDTH, 1, 0x1000, 4, read),
             hx_WARN_FIFO_UNDERFLOW);
    // The first word taken from the FIFO becomes the low half: 10 below, 20 above.
    QCOMPARE(read[0], ViUInt32(20 << 16 | 10));
    // The remaining elements are left as they were, since no whole element was there for them.
    QCOMPARE(read[1], ViUInt32(0xAAAAAAAA));
    // The third word is not enough for another element and stays in the FIFO for a later read.
    QCOMPARE(hxsim::fifoLevel(generic, 1, 0x1000), 1);
    // Positive, so it is a warning: code that tests for negative statuses goes on with the data it
    // got.
    QVERIFY(hx_WARN_FIFO_UNDERFLOW > 0);
    QVERIFY(!driverText(hx_WARN_FIFO_UNDERFLOW).isEmpty());
}

// Gives two cards the same register and FIFO contents and connects a route, then resets one card
// and after that the carrier, to show how far each reset reaches.
void tst_simulatorDriver::resets()
{
    OpenCarrier carrier(generic);
    hx_instrHandle *handle = carrier.handle();
    const hx_functionCardBlock &cards = carrier.cards();
    const ViUInt16 word = 5;
    for (ViUInt16 card : {1, 3}) {
        QCOMPARE(cards.writeReg16(handle, card, 0x10, 0x1234), VI_SUCCESS);
        QCOMPARE(cards.writeFifo16(handle, card, 0x4000, 1, &word), VI_SUCCESS);
    }
    // A route belongs to the carrier and not to a card, so it must survive the card reset and go
    // with the carrier reset.
    QCOMPARE(carrier.triggers().routeTrigger(handle, 0, 0, 6, 1, 1), VI_SUCCESS);
    // Mode 1 is refused, whereas mode 2 is accepted with the same mask.
    QCOMPARE(cards.resetCards(handle, 0x0004, 1), hx_ERROR_INVALID_RESET_MODE);
    // 0x0004 is bit 2, card 3. Card 1 must keep its register.
    QCOMPARE(cards.resetCards(handle, 0x0004, 2), VI_SUCCESS);
    QCOMPARE(hxsim::registerWord(generic, 3, 0x10), ViUInt16(0));
    QCOMPARE(hxsim::fifoLevel(generic, 3, 0x4000), 0);
    QCOMPARE(hxsim::registerWord(generic, 1, 0x10), ViUInt16(0x1234));
    QCOMPARE(hxsim::routes(generic).size(), 1);
    // Clears the card that the first reset spared, its FIFO and the route.
    QCOMPARE(carrier.record->carrier->resetCarrier(handle), VI_SUCCESS);
    QCOMPARE(hxsim::registerWord(generic, 1, 0x10), ViUInt16(0));
    QCOMPARE(hxsim::fifoLevel(generic, 1, 0x4000), 0);
    QVERIFY(hxsim::routes(generic).empty());
}

void tst_simulatorDriver::routeCarriesAssertedLine()
{
    OpenCarrier carrier(generic);
    const hx_triggerBlock &triggers = carrier.triggers();
    hx_instrHandle *handle = carrier.handle();
    // FC_A line 2 to LXI line 5.
    QCOMPARE(triggers.routeTrigger(handle, 0, 2, 6, 5, 1), VI_SUCCESS);
    // An entry holds source group, source line, destination group and destination line, in the
    // order of the call.
    QCOMPARE(hxsim::routes(generic), (std::vector<std::array<int, 4>>{{0, 2, 6, 5}}));
    // The route exists before the line is asserted here, and the state is read through both groups
    // afterwards.
    QCOMPARE(triggers.driveTrigger(handle, 0, 2, hx_TRIGGER_ASSERT, 0.0, 0.0), VI_SUCCESS);
    ViUInt32 sources = 0, destinations = 0;
    QCOMPARE(triggers.readTriggerStates(handle, 0, &sources, &destinations), VI_SUCCESS);
    QCOMPARE(sources, ViUInt32(1 << 2));
    QCOMPARE(destinations, ViUInt32(0));
    QCOMPARE(triggers.readTriggerStates(handle, 6, &sources, &destinations), VI_SUCCESS);
    QCOMPARE(sources, ViUInt32(0));
    QCOMPARE(destinations, ViUInt32(1 << 5));
    // Taking the route away drops the destination at once, although the source line is still
    // asserted.
    QCOMPARE(triggers.routeTrigger(handle, 0, 2, 6, 5, 0), VI_SUCCESS);
    QCOMPARE(triggers.readTriggerStates(handle, 6, &sources, &destinations), VI_SUCCESS);
    QCOMPARE(destinations, ViUInt32(0));
    // Deasserted separately, because disconnecting a route leaves the source as it was.
    QCOMPARE(triggers.driveTrigger(handle, 0, 2, hx_TRIGGER_DEASSERT, 0.0, 0.0), VI_SUCCESS);
    QCOMPARE(hxsim::assertedLines(generic, 0), ViUInt32(0));
}

void tst_simulatorDriver::pulseIsSeenOnce()
{
    OpenCarrier carrier(lxi);
    const hx_triggerBlock &triggers = carrier.triggers();
    hx_instrHandle *handle = carrier.handle();
    QCOMPARE(triggers.routeTrigger(handle, 6, 3, 0, 1, 1), VI_SUCCESS);
    QCOMPARE(triggers.driveTrigger(handle, 6, 3, hx_TRIGGER_PULSE, 0.0, 0.0), VI_SUCCESS);
    // The first poll must report the pulse and the second must not. Group 6 is read before group 0
    // in the same round, so reading the source must not use up the pulse at the destination.
    for (int poll = 0; poll < 2; ++poll) {
        ViUInt32 sources = 0, destinations = 0;
        QCOMPARE(triggers.readTriggerStates(handle, 6, &sources, &destinations), VI_SUCCESS);
        QCOMPARE(sources, poll == 0 ? ViUInt32(1 << 3) : 0u);
        QCOMPARE(triggers.readTriggerStates(handle, 0, &sources, &destinations), VI_SUCCESS);
        QCOMPARE(destinations, poll == 0 ? ViUInt32(1 << 1) : 0u);
    }
    // A pulse does not leave the line asserted, however often it was polled.
    QCOMPARE(hxsim::assertedLines(lxi, 6), ViUInt32(0));
}

void tst_simulatorDriver::triggerFaults_data()
{
    // The five numbers are source group, source line, destination group, destination line and the
    // connect flag, in the order routeTrigger takes them.
    QTest::addColumn<QList<int>>("route");
    QTest::addColumn<ViStatus>("status");
    QTest::newRow("source group cannot source")
        << QList<int>{2, 0, 0, 0, 1} << hx_ERROR_INVALID_GROUP;
    QTest::newRow("destination not fed by source")
        << QList<int>{0, 0, 2, 0, 1} << hx_ERROR_INVALID_ROUTE;
    QTest::newRow("line past the group") << QList<int>{0, 8, 6, 0, 1} << hx_ERROR_INVALID_LINE;
    QTest::newRow("connect flag 2") << QList<int>{0, 0, 6, 0, 2} << VI_ERROR_INV_PARAMETER;
    // Disconnecting what is not connected changes nothing and is therefore a warning, not an
    // error.
    QTest::newRow("disconnect unconnected")
        << QList<int>{0, 0, 6, 0, 0} << hx_WARN_ROUTE_NOT_CONNECTED;
}

void tst_simulatorDriver::triggerFaults()
{
    QFETCH(QList<int>, route);
    QFETCH(ViStatus, status);
    OpenCarrier carrier(generic);
    QCOMPARE(carrier.triggers().routeTrigger(carrier.handle(), ViUInt16(route[0]),
                                             ViUInt16(route[1]), ViUInt16(route[2]),
                                             ViUInt16(route[3]), ViUInt16(route[4])),
             status);
    // None of the calls, neither the refused ones nor the one with a warning, may leave a route
    // behind.
    QVERIFY(hxsim::routes(generic).empty());
    // Group 3 cannot be driven, and 3 is no known action for group 0, so each call has one wrong
    // argument and a status naming it.
    QCOMPARE(carrier.triggers().driveTrigger(carrier.handle(), 3, 0, 1, 0.0, 0.0),
             hx_ERROR_INVALID_GROUP);
    QCOMPARE(carrier.triggers().driveTrigger(carrier.handle(), 0, 0, 3, 0.0, 0.0),
             hx_ERROR_INVALID_ACTION);
    ViUInt32 mask = 0;
    // Both result pointers are needed; a null one is refused.
    QCOMPARE(carrier.triggers().readTriggerStates(carrier.handle(), 0, &mask, nullptr),
             VI_ERROR_INV_PARAMETER);
}

void tst_simulatorDriver::referenceAndIrqLine()
{
    OpenCarrier carrier(generic);
    const hx_carrierRecord &record = *carrier.record;
    // Takes the value from the record's own table, since only the listed levels are accepted.
    // Entry 15 is -4.5.
    QCOMPARE(record.reference->setReference(carrier.handle(), record.reference->levels[15]),
             VI_SUCCESS);
    QCOMPARE(hxsim::reference(generic), -4.5);
    // 1.25 is not in the table. The refusal must leave the reference at the level set before.
    QCOMPARE(record.reference->setReference(carrier.handle(), 1.25), hx_ERROR_INVALID_REFERENCE);
    QCOMPARE(hxsim::reference(generic), -4.5);
    QCOMPARE(record.interrupt->setVxiIrqLine(carrier.handle(), 6), VI_SUCCESS);
    // The record points at the current line, so a successful call shows there without the record
    // being fetched again.
    QCOMPARE(*record.interrupt->currentVxiIrqLine, ViInt16(6));
    QCOMPARE(hxsim::vxiIrqLine(generic), 6);
    QCOMPARE(record.interrupt->setVxiIrqLine(carrier.handle(), 8), hx_ERROR_INVALID_IRQ_LINE);
    QCOMPARE(hxsim::vxiIrqLine(generic), 6);
}

void tst_simulatorDriver::forcedDriverStatuses_data()
{
    // The sign decides: a negative status is returned without doing the call, a positive one is
    // returned after the call was done.
    QTest::addColumn<ViStatus>("forced");
    QTest::addColumn<bool>("performed");
    QTest::newRow("negative skips the call") << ViStatus(VI_ERROR_TMO) << false;
    QTest::newRow("positive does it and warns") << ViStatus(VI_WARN_NSUP_RESET) << true;
}

void tst_simulatorDriver::forcedDriverStatuses()
{
    QFETCH(ViStatus, forced);
    QFETCH(bool, performed);
    // The status for writeReg16 comes from the faults of the bench text and the others from
    // forceStatus, so both ways of setting one are tried with the same expectations.
    QVERIFY(hxsim::loadBench(R"({"resources": [{"descriptor": "TCPIP0::localhost::inst0::INSTR",
        "carrier": {"model": 8800, "cards": {"1": 1},
                    "faults": {"writeReg16": )"
                             + std::to_string(forced) + R"(}}}]})"));
    hxsim::forceStatus(lxi, "setReference", forced);
    hxsim::forceStatus(lxi, "hx8800_identify", forced);
    OpenCarrier carrier(lxi, true);
    // No status is forced on hx8800_init yet, so this session opens normally and can be used for
    // the calls below.
    QCOMPARE(carrier.status, VI_SUCCESS);
    QCOMPARE(carrier.cards().writeReg16(carrier.handle(), 1, 4, 0x55), forced);
    QCOMPARE(hxsim::registerWord(lxi, 1, 4), ViUInt16(performed ? 0x55 : 0));
    QCOMPARE(carrier.record->reference->setReference(carrier.handle(), 9.0), forced);
    // The skipped call leaves the reference at 0, where it started.
    QCOMPARE(hxsim::reference(lxi), performed ? 9.0 : 0.0);
    QCOMPARE(hx8800_identify(carrier.vi, VI_TRUE), forced);
    QCOMPARE(hxsim::identifyOn(lxi), performed);
    // The call is counted even when the forced status skipped it.
    QCOMPARE(hxsim::callCount(lxi, "writeReg16"), 1);

    // Forced only now, after the first session is open. With a negative status the second open
    // gives no session; with a positive one it gives a session together with the warning.
    hxsim::forceStatus(lxi, "hx8800_init", forced);
    OpenCarrier second(lxi, true);
    QCOMPARE(second.status, forced);
    // In the warning case the destructor still closes this session, because it looks at vi and not
    // at the status.
    QCOMPARE(second.vi != VI_NULL, performed);
}

void tst_simulatorDriver::vanishedCarrier()
{
    // The carrier goes away 200 ms into its life on the bench.
    QVERIFY(hxsim::loadBench(R"({"resources": [{"descriptor": "TCPIP0::localhost::inst0::INSTR",
        "vanishAfterMs": 200, "carrier": {"model": 8800, "cards": {"1": 1}}}]})"));
    OpenCarrier carrier(lxi, true);
    QCOMPARE(carrier.status, VI_SUCCESS);
    ViUInt16 value = 0;
    // Proves that the carrier answers at first, so the errors below come from its vanishing.
    QCOMPARE(carrier.cards().readReg16(carrier.handle(), 1, 0, &value), VI_SUCCESS);
    // Longer than the 200 ms of the bench text, so the carrier is gone before the next call.
    QTest::qWait(250);
    QCOMPARE(carrier.cards().readReg16(carrier.handle(), 1, 0, &value), VI_ERROR_CONN_LOST);
    QCOMPARE(carrier.triggers().driveTrigger(carrier.handle(), 0, 0, 1, 0.0, 0.0),
             VI_ERROR_CONN_LOST);
    // Register access, triggers, LXI calls and plain VISA calls must all report the lost
    // connection. The session can still be closed, or cleanup() would count it.
    QCOMPARE(hx8800_acquire1588Status(carrier.vi), VI_ERROR_CONN_LOST);
    ViUInt32 serial = 0;
    QCOMPARE(hx8800_getAttribute(carrier.vi, hx4400_ATTR_SER_NUM, &serial), VI_ERROR_CONN_LOST);
    QCOMPARE(viGetAttribute(carrier.vi, VI_ATTR_USER_DATA, &value), VI_ERROR_CONN_LOST);
}

void tst_simulatorDriver::lxiAttributes()
{
    OpenCarrier carrier(lxi, true);
    ViUInt32 serial = 0;
    QCOMPARE(hx8800_getAttribute(carrier.vi, hx4400_ATTR_SER_NUM, &serial), VI_SUCCESS);
    // The number whose hexadecimal digits are the serial shown to the user, 88001481.
    QCOMPARE(serial, ViUInt32(0x88001481));
    // 9 is no numeric attribute, so the call must refuse it instead of returning something.
    QCOMPARE(hx8800_getAttribute(carrier.vi, 9, &serial), VI_ERROR_NSUP_ATTR);
    // Attributes with a known text on the default bench. The asset number is empty there, which is
    // a success and not an error.
    const std::pair<ViAttr, QByteArray> fixed[] = {{hx8800_ATTR_SUB_TYPE, "BB"},
                                                   {hx8800_ATTR_LXI_CLASS, "A"},
                                                   {hx8800_ATTR_CURRENT_HOSTNAME, "localhost"},
                                                   {hx8800_ATTR_CURRENT_IPADDR, "127.0.0.1"},
                                                   {hx8800_ATTR_CURRENT_NETMASK, "255.0.0.0"},
                                                   {hx8800_ATTR_CURRENT_GATEWAY, "127.0.0.1"},
                                                   {hx8800_ATTR_CURRENT_DNS1, "127.0.0.1"},
                                                   {hx8800_ATTR_CURRENT_DNS2, "127.0.0.53"},
                                                   {hx8800_ATTR_PTP_STATE, "SLAVE"},
                                                   {hx8800_ATTR_PTP_MODE, "Automatic"},
                                                   {hx8800_ATTR_ASSET_NO, ""}};
    for (const auto &[attribute, text] : fixed) {
        ViChar value[hx8800_STRING_ATTR_LEN] = {};
        QCOMPARE(hx8800_getStringAttribute(carrier.vi, attribute, value), VI_SUCCESS);
        QCOMPARE(QByteArray(value), text);
    }
    // These only have to deliver some text, so their values can change without this test.
    const ViAttr others[] = {hx8800_ATTR_DESCRIPTION,
                             hx8800_ATTR_PRODUCT_REVISION,
                             hx8800_ATTR_ETH_ADDR,
                             hx8800_ATTR_PTP_SYNC_STATE,
                             hx8800_ATTR_PTP_UTC_TRACE,
                             hx8800_ATTR_PTP_CURRENT_TIME,
                             hx8800_ATTR_PTP_GRANDMASTER_UUID,
                             hx8800_ATTR_PTP_PARENT_UUID,
                             hx8800_ATTR_PTP_MEAN_PATH_DELAY,
                             hx8800_ATTR_PTP_OFFSET_FROM_MASTER,
                             hx8800_ATTR_PTP_OBSERVED_DRIFT,
                             hx8800_ATTR_PTP_SYNC_ELAPSED_TIME,
                             hx8800_ATTR_PTP_DOMAIN,
                             hx8800_ATTR_PTP_DELAY_ASYMMETRY};
    for (ViAttr attribute : others) {
        ViChar value[hx8800_STRING_ATTR_LEN] = {};
        QCOMPARE(hx8800_getStringAttribute(carrier.vi, attribute, value), VI_SUCCESS);
        QVERIFY(qstrlen(value) > 0);
    }
    ViChar value[hx8800_STRING_ATTR_LEN] = {};
    QCOMPARE(hx8800_getStringAttribute(carrier.vi, 999, value), VI_ERROR_NSUP_ATTR);
    // The four refresh calls have the same signature and need nothing but the session.
    for (const auto refresh : {hx8800_loadDeviceConfig, hx8800_acquireCurrentIPConfig,
                               hx8800_load1588Config, hx8800_acquire1588Status})
        QCOMPARE(refresh(carrier.vi), VI_SUCCESS);
}

void tst_simulatorDriver::lxiTextsAreBounded()
{
    // The longest texts the bench accepts: 255 characters for the description and 63 for a PTP
    // text. With the terminator they take 256 and 64 bytes.
    const QByteArray longest(255, 'd');
    const QByteArray longestPtp(63, 'p');
    const std::string longestBench = R"({"resources": [{"descriptor":
        "TCPIP0::localhost::inst0::INSTR", "carrier": {"model": 8800, "lxi": {"description": ")"
                                     + longest.toStdString() + R"(", "ptpState": ")"
                                     + longestPtp.toStdString() + R"("}}}]})";
    QVERIFY(hxsim::loadBench(longestBench));
    std::string error;
    // One character more than the limit must be refused at loading, with a message naming the key,
    // so an overlong text never reaches a caller's buffer.
    QVERIFY(!hxsim::loadBench(R"({"resources": [{"descriptor": "TCPIP0::x::INSTR",
        "carrier": {"model": 8800, "lxi": {"ptpMode": ")"
                                  + std::string(64, 'm') + R"("}}}]})",
                              &error));
    QVERIFY2(error.find("\"ptpMode\" is longer than 63") != std::string::npos, error.c_str());
    // Loaded again, so that the rest does not depend on what a refused load leaves behind.
    QVERIFY(hxsim::loadBench(longestBench));
    OpenCarrier carrier(lxi, true);
    // One byte longer than the length callers are told to provide. The last 'z' must survive even
    // the longest text.
    ViChar value[hx8800_STRING_ATTR_LEN + 1];
    memset(value, 'z', sizeof value);
    QCOMPARE(hx8800_getStringAttribute(carrier.vi, hx8800_ATTR_DESCRIPTION, value), VI_SUCCESS);
    QCOMPARE(QByteArray(value), longest);
    QCOMPARE(value[hx8800_STRING_ATTR_LEN], 'z');
    // PTP texts have a shorter buffer of their own, checked in the same way.
    ViChar ptp[hx8800_PTP_STRING_ATTR_LEN + 1];
    memset(ptp, 'z', sizeof ptp);
    QCOMPARE(hx8800_getStringAttribute(carrier.vi, hx8800_ATTR_PTP_STATE, ptp), VI_SUCCESS);
    QCOMPARE(QByteArray(ptp), longestPtp);
    QCOMPARE(ptp[hx8800_PTP_STRING_ATTR_LEN], 'z');
}

void tst_simulatorDriver::ptpFiguresMove()
{
    OpenCarrier carrier(lxi, true);
    const ViAttr moving[] = {hx8800_ATTR_PTP_OFFSET_FROM_MASTER, hx8800_ATTR_PTP_OBSERVED_DRIFT,
                             hx8800_ATTR_PTP_MEAN_PATH_DELAY, hx8800_ATTR_PTP_CURRENT_TIME};
    // Reads the four texts in the order of the list above; the indexes further down rely on that
    // order.
    const auto read = [&] {
        QList<QByteArray> figures;
        for (ViAttr attribute : moving) {
            ViChar value[hx8800_PTP_STRING_ATTR_LEN] = {};
            hx8800_getStringAttribute(carrier.vi, attribute, value);
            figures << QByteArray(value);
        }
        return figures;
    };
    const QList<QByteArray> before = read();
    // Reading alone must not move the figures: two reads without a refresh between them give the
    // same texts.
    QCOMPARE(read(), before);
    // Lets a little time pass, so that the current time can differ after the refresh.
    QTest::qWait(2);
    // Fetches new figures; from here on all four texts must have changed.
    QCOMPARE(hx8800_acquire1588Status(carrier.vi), VI_SUCCESS);
    const QList<QByteArray> after = read();
    for (int i = 0; i < before.size(); ++i)
        QVERIFY2(after[i] != before[i], before[i].constData());
    // Index 0 is the offset from the master and index 3 the current time, each shown with its
    // unit.
    QVERIFY(after[0].endsWith(" ns"));
    QVERIFY(after[3].endsWith(" s"));
}

void tst_simulatorDriver::lxiCallsNeedAnLxiSession()
{
    OpenCarrier carrier(generic);
    ViUInt32 serial = 0;
    // The session is valid but belongs to a generic carrier, which has a status of its own, unlike
    // the missing session below.
    QCOMPARE(hx8800_getAttribute(carrier.vi, hx4400_ATTR_SER_NUM, &serial),
             hx8800_ERROR_NOT_LXI_CARRIER);
    QCOMPARE(hx8800_identify(VI_NULL, VI_TRUE), VI_ERROR_INV_SESSION);
    // The refused close leaves the session open, and the destructor then closes it with the
    // generic driver. Otherwise cleanup() would find it.
    QCOMPARE(hx8800_close(carrier.vi), hx8800_ERROR_NOT_LXI_CARRIER);
}

void tst_simulatorDriver::identifyLight()
{
    OpenCarrier carrier(lxi, true);
    // The light is off on a fresh bench, so the next check shows the effect of the call.
    QVERIFY(!hxsim::identifyOn(lxi));
    QCOMPARE(hx8800_identify(carrier.vi, VI_TRUE), VI_SUCCESS);
    QVERIFY(hxsim::identifyOn(lxi));
    QCOMPARE(hx8800_identify(carrier.vi, VI_FALSE), VI_SUCCESS);
    QVERIFY(!hxsim::identifyOn(lxi));
}

// No window is built, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_simulatorDriver)

#include "tst_simulatorDriver.moc"
