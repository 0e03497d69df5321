/*
 * Drives the function card tab through its child widgets and checks the outcome in three places:
 * the values shown, the tab's FIFO buffer and the simulator's registers, FIFOs and call counts.
 * Demo tabs run on a record without a session, while live tabs share the session and record that
 * LiveCarrier opens on the simulated bench, which is loaded afresh before each test. EditedRecord
 * swaps the capabilities, so that a test can offer modes the carrier itself does not list. The
 * session and the edited record must outlive the tabs built on them, so tests declare them first.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/carrier/carrierDescriptors.h"
#include "framework/carrier/hx4400fp_fcAccess.h"
#include "framework/widgets/hx4400fp_digitCtrl.h"
#include "generic/hx4400_mb.h"
#include "platform/hx4400_64.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/driverTexts.h"
#include "tests/support/modalAnswer.h"
#include "tests/support/widgetInput.h"

namespace {

// Must equal the descriptor in the bench below: it opens the session and also names the carrier in
// the hxsim calls.
const char carrier[] = "VXI0::1::INSTR";
// Only slots 1, 3 and 8 of the eight hold a card, so the live tests keep to these numbers. JSON
// has no hex numbers, hence card IDs in decimal: 2578 is 0xA12.
const QByteArray bench = R"({ "resources": [
  { "descriptor": "VXI0::1::INSTR", "interface": "VXI", "slot": 5, "logicalAddress": 1,
    "carrier": { "model": 4400, "slots": 8, "cards": { "1": 257, "3": 2578, "8": 4660 } } } ] })";

// Every register mode, every FIFO mode and the reset button.
constexpr ViUInt32 allModes = 0x1F7D;

// A copy of a record whose function card capabilities can be chosen; the entries stay the
// original's, so a live copy still reaches the simulator.
struct EditedRecord
{
    // The record points at this member, so a copied EditedRecord would still refer to the function
    // card block of the one it was copied from. Keep the object in place for as long as a tab uses
    // it.
    hx_functionCardBlock functionCard;
    hx_carrierRecord record;

    EditedRecord(const hx_carrierRecord *original, ViUInt32 capabilities)
        : functionCard(*original->functionCard), record(*original)
    {
        // Changes the copy only; the original's block, which other tests read too, keeps its
        // capabilities.
        functionCard.header.capabilities = capabilities;
        record.functionCard = &functionCard;
    }
};

// A session to the bench's carrier, opened the way the panel opens it.
struct LiveCarrier
{
    hx4400_mb model;
    ViSession vi = VI_NULL;
    // Stays null if opening the session or fetching its user data fails. A constructor can't end a
    // test with QVERIFY, so each test checks this pointer before it goes on.
    const hx_carrierRecord *record = nullptr;

    LiveCarrier()
    {
        // A writable copy, because `carrier` is const and data() hands init() a mutable pointer.
        QByteArray name = carrier;
        hx_carrierRecord *opened = nullptr;
        if (model.init(name.data(), VI_FALSE, VI_TRUE, &vi) == VI_SUCCESS
            && viGetAttribute(vi, VI_ATTR_USER_DATA, &opened) == VI_SUCCESS)
            record = opened;
    }
    ~LiveCarrier()
    {
        // Tests the session rather than the record, so a session that opened is closed even if its
        // user data could not be fetched.
        if (vi != VI_NULL)
            model.close(vi);
    }
};

// `card` counts from 1 but cardId from 0: card 3 takes its ID from cardId[2]. The record is passed
// separately from the session so that an EditedRecord can stand in for the carrier's own; its
// copied handle still leads to the live configuration.
std::unique_ptr<hx4400fp_fcAccess> liveTab(LiveCarrier &live, const hx_carrierRecord *record,
                                           int card)
{
    const ViUInt16 cardId = record->handle->config->cardId[card - 1];
    const carrierSession session{live.vi, record, false};
    return std::make_unique<hx4400fp_fcAccess>(nullptr, session, card, cardId);
}

// Always card 1 with ID 0. The null session goes with the demo flag, the last field, which keeps
// the buttons from reaching the driver.
std::unique_ptr<hx4400fp_fcAccess> demoTab(const hx_carrierRecord *record)
{
    const carrierSession demo{VI_NULL, record, true};
    return std::make_unique<hx4400fp_fcAccess>(nullptr, demo, 1, 0);
}

template <class Widget>
Widget *child(QWidget *tab, const char *name)
{
    auto *widget = tab->findChild<Widget *>(QLatin1String(name));
    // Logs the name, so the output tells which lookup gave the null pointer.
    if (!widget)
        qWarning("no child %s", name);
    return widget;
}

hx4400fp_digitCtrl *control(QWidget *tab, const char *name)
{
    return child<hx4400fp_digitCtrl>(tab, name);
}

// QPushButton::click() runs the connected slots before it returns. Results can therefore be
// checked on the next line, but a modal dialog opened by a slot also blocks here, so its answer
// has to be arranged beforehand.
void click(QWidget *tab, const char *button)
{
    QPushButton *found = child<QPushButton>(tab, button);
    QVERIFY(found);
    found->click();
}

// Values come back signed at the width of the current mode: ABCD typed in a 16-bit mode is shown
// as -21555, not 43981. Expected values are therefore cast through qint16 or qint32 first.
qint64 shown(QWidget *tab, const char *name)
{
    return static_cast<qint64>(control(tab, name)->value());
}

// Returns a copy, so that a snapshot can be compared with the buffer after later steps.
std::vector<unsigned char> bytesOf(const hx4400fp_fcAccess &tab)
{
    return {tab.fifoBuffer(), tab.fifoBuffer() + hx4400fp_fcAccess::fifoBytes};
}

// The status forced on a read entry; driverText() supplies the matching text for the expected
// dialog.
constexpr ViStatus failure = hx_INSTR_ERROR_OFFSET + 0x10;

} // namespace

class tst_fcAccess : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function and each data row. Checks such as exactly one
    // resetCards call in both rows of resetMask rely on the counts starting from zero with each
    // load.
    void init() { QVERIFY(hxsim::loadBench(bench.toStdString())); }

    void textsAndLimits()
    {
        // The card number and ID come from the constructor arguments here, so they need not match
        // a card of the bench.
        auto tab = std::make_unique<hx4400fp_fcAccess>(
            nullptr, carrierSession{VI_NULL, genericCarrierDescriptor(), true}, 3, 0xA02);
        QCOMPARE(tab->whatsThis(),
                 QStringLiteral("This Tab allows to access the registers of Function Card 3"));
        QCOMPARE(tab->toolTip(), tab->whatsThis());
        // The label is searched for by its text, and one match among all the labels is enough.
        bool idShown = false;
        for (const QLabel *label : tab->findChildren<QLabel *>())
            idShown |= label->text() == QLatin1String("Function Card ID: 0xa02");
        QVERIFY(idShown);
        QCOMPARE(
            itemTexts(child<QComboBox>(tab.get(), "fifoPort")),
            (QStringList{"0x1000", "0x2000", "0x4000", "0x6000", "0x8000", "0xa000", "0xc000"}));
        QSpinBox *count = child<QSpinBox>(tab.get(), "wordCount");
        QCOMPARE(count->minimum(), 1);
        QCOMPARE(count->maximum(), 65536);
        QCOMPARE(count->value(), 4096);
        QSpinBox *index = child<QSpinBox>(tab.get(), "elementIndex");
        QCOMPARE(index->minimum(), 0);
        // One less than the word count of 4096 checked above; wordCountLimitsIndex follows the
        // same link at both ends of the range.
        QCOMPARE(index->maximum(), 4095);
        QCOMPARE(index->value(), 0);
        // A demo tab's tooltip adds that the button does nothing there.
        QCOMPARE(child<QPushButton>(tab.get(), "readBlockButton")->whatsThis(),
                 QStringLiteral("Starts the Block Read from the FIFO\nof Function Card 3"));
        QCOMPARE(child<QPushButton>(tab.get(), "readBlockButton")->toolTip(),
                 QStringLiteral("Starts the Block Read from the FIFO\nof Function Card 3\n"
                                "Does nothing in demo mode"));
    }

    // The lists hold mode numbers, which modesOffered() uses both as the expected item data and as
    // indexes into its names. The first two rows take the capabilities from the demo descriptors,
    // so a change there shows up here.
    void modesOffered_data()
    {
        QTest::addColumn<ViUInt32>("capabilities");
        QTest::addColumn<QList<int>>("registerModes");
        QTest::addColumn<QList<int>>("fifoModes");
        QTest::addColumn<bool>("resetButton");
        QTest::newRow("generic carrier")
            << genericCarrierDescriptor()->functionCard->header.capabilities << QList<int>{0}
            << QList<int>{0} << true;
        QTest::newRow("lxi carrier") << lxiCarrierDescriptor()->functionCard->header.capabilities
                                     << QList<int>{0, 1, 2} << QList<int>{0, 1, 4} << true;
        QTest::newRow("everything")
            << allModes << QList<int>{0, 1, 2, 3, 4} << QList<int>{0, 1, 2, 3, 4} << true;
        QTest::newRow("nothing") << ViUInt32(0) << QList<int>{} << QList<int>{} << false;
    }

    void modesOffered()
    {
        QFETCH(ViUInt32, capabilities);
        QFETCH(QList<int>, registerModes);
        QFETCH(QList<int>, fifoModes);
        QFETCH(bool, resetButton);
        const QStringList names{"Single Width", "Double Width", "Double Height", "Quadro Width",
                                "Quadro Height"};
        EditedRecord edited(genericCarrierDescriptor(), capabilities);
        auto tab = demoTab(&edited.record);
        // Turns mode numbers into the texts expected in a box. Text and item data are compared
        // separately because position and mode number can differ: for the LXI carrier Quadro
        // Height is the third FIFO entry, yet its data is 4.
        const auto namesOf = [&names](const QList<int> &modes) {
            QStringList result;
            for (int mode : modes)
                result << names[mode];
            return result;
        };
        QComboBox *registerBox = child<QComboBox>(tab.get(), "registerMode");
        QCOMPARE(itemData(registerBox), registerModes);
        QCOMPARE(itemTexts(registerBox), namesOf(registerModes));
        QComboBox *fifoBox = child<QComboBox>(tab.get(), "fifoMode");
        QCOMPARE(itemData(fifoBox), fifoModes);
        QCOMPARE(itemTexts(fifoBox), namesOf(fifoModes));
        // Looks the button up directly instead of through child(), which would log a warning in
        // the row where its absence is expected.
        QCOMPARE(tab->findChild<QPushButton *>(QStringLiteral("resetCardButton")) != nullptr,
                 resetButton);
    }

    // In demo mode no button reaches the driver, but the controls work on the tab's own state.
    void demoTransfersNothing()
    {
        EditedRecord edited(genericCarrierDescriptor(), allModes);
        auto tab = demoTab(&edited.record);
        choose(child<QComboBox>(tab.get(), "registerMode"), QStringLiteral("Double Width"));
        type(control(tab.get(), "registerValue"), QStringLiteral("12345678"));
        QCOMPARE(shown(tab.get(), "registerValue"), qint64(0x12345678));
        choose(child<QComboBox>(tab.get(), "fifoMode"), QStringLiteral("Single Width"));
        // Element 9 of a 16-bit view starts at byte 18, which is where the buffer is read below.
        child<QSpinBox>(tab.get(), "elementIndex")->setValue(9);
        type(control(tab.get(), "elementValue"), QStringLiteral("ABCD"));
        for (const char *button : {"readButton", "writeButton", "resetCardButton",
                                   "readBlockButton", "writeBlockButton"})
            click(tab.get(), button);
        // A live read replaces this value, with zero if it fails. An unchanged value shows that
        // the button left the display alone as well as the driver.
        QCOMPARE(shown(tab.get(), "registerValue"), qint64(0x12345678));
        QCOMPARE(shown(tab.get(), "elementValue"), qint64(qint16(0xABCD)));
        ViUInt16 element = 0;
        std::memcpy(&element, tab->fifoBuffer() + 2 * 9, sizeof element);
        QCOMPARE(element, ViUInt16(0xABCD));
        // The counts are kept per entry name, so the list has both register widths, the 16-bit
        // FIFO entries and the reset.
        for (const char *entry : {"resetCards", "readReg16", "readReg32", "writeReg16",
                                  "writeReg32", "readFifo16", "writeFifo16"})
            QCOMPARE(hxsim::callCount(carrier, entry), 0);
    }

    // The three lists run in parallel: word k is expected in planes[k] at address 0x40 +
    // offsets[k], lowest word first. Width modes use consecutive addresses in plane 0, height
    // modes the same address in consecutive planes. So 89ABCDEF in double width puts CDEF at 0x40
    // and 89AB at 0x41, while 12345678 in double height puts 5678 in plane 0 and 1234 in plane 1.
    void registerRoundTrip_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QList<int>>("planes");
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<QList<int>>("words");
        QTest::newRow("single width") << "Single Width"
                                      << "BEEF" << qint64(qint16(0xBEEF)) << QList<int>{0}
                                      << QList<int>{0} << QList<int>{0xBEEF};
        QTest::newRow("double width")
            << "Double Width"
            << "89ABCDEF" << qint64(qint32(0x89ABCDEF)) << QList<int>{0, 0} << QList<int>{0, 1}
            << QList<int>{0xCDEF, 0x89AB};
        QTest::newRow("double height") << "Double Height"
                                       << "12345678" << qint64(0x12345678) << QList<int>{0, 1}
                                       << QList<int>{0, 0} << QList<int>{0x5678, 0x1234};
        QTest::newRow("quadro width")
            << "Quadro Width"
            << "FEDCBA9876543210" << qint64(0xFEDCBA9876543210ull) << QList<int>{0, 0, 0, 0}
            << QList<int>{0, 1, 2, 3} << QList<int>{0x3210, 0x7654, 0xBA98, 0xFEDC};
        QTest::newRow("quadro height")
            << "Quadro Height"
            << "123456789ABCDEF0" << qint64(0x123456789ABCDEF0) << QList<int>{0, 1, 2, 3}
            << QList<int>{0, 0, 0, 0} << QList<int>{0xDEF0, 0x9ABC, 0x5678, 0x1234};
    }

    void registerRoundTrip()
    {
        QFETCH(QString, mode);
        QFETCH(QString, typed);
        QFETCH(qint64, value);
        QFETCH(QList<int>, planes);
        QFETCH(QList<int>, offsets);
        QFETCH(QList<int>, words);
        LiveCarrier live;
        QVERIFY(live.record);
        // Offers all five modes, whatever the opened carrier lists, while the calls still go to
        // the simulator.
        EditedRecord edited(live.record, allModes);
        auto tab = liveTab(live, &edited.record, 3);
        // The mode comes first because it sets the width of the value: the quadro rows type 16 hex
        // digits.
        choose(child<QComboBox>(tab.get(), "registerMode"), mode);
        type(control(tab.get(), "registerAddress"), QStringLiteral("40"));
        type(control(tab.get(), "registerValue"), typed);
        click(tab.get(), "writeButton");
        for (int k = 0; k < words.size(); ++k)
            QCOMPARE(hxsim::registerWord(carrier, 3, 0x40 + offsets[k], planes[k]),
                     ViUInt16(words[k]));
        // Without this the value typed before the write would still be on display, and a read that
        // did nothing would pass.
        type(control(tab.get(), "registerValue"), QStringLiteral("0"));
        click(tab.get(), "readButton");
        QCOMPARE(shown(tab.get(), "registerValue"), value);
    }

    // A signed 16-bit address control holds 8000 as -32768; the carrier must still get 0x8000.
    void addressAbove7FFF()
    {
        LiveCarrier live;
        QVERIFY(live.record);
        auto tab = liveTab(live, live.record, 1);
        type(control(tab.get(), "registerAddress"), QStringLiteral("8000"));
        type(control(tab.get(), "registerValue"), QStringLiteral("1234"));
        click(tab.get(), "writeButton");
        QCOMPARE(hxsim::registerWord(carrier, 1, 0x8000), ViUInt16(0x1234));
    }

    // A read shown in decimal gives the register's signed value, not one clamped to 0x7FFF.
    void readShownInDecimal()
    {
        LiveCarrier live;
        QVERIFY(live.record);
        auto tab = liveTab(live, live.record, 1);
        type(control(tab.get(), "registerValue"), QStringLiteral("FFFF"));
        click(tab.get(), "writeButton");
        hx4400fp_digitCtrl *value = control(tab.get(), "registerValue");
        // The display format is switched through the control's own action, found by its text, as a
        // user would do it.
        for (QAction *action : value->findChildren<QAction *>())
            if (action->text() == QLatin1String("decimal"))
                action->trigger();
        // Typed over the -1 that FFFF stands for, so that the -1 expected below can only come from
        // the read.
        type(value, QStringLiteral("5"));
        click(tab.get(), "readButton");
        QCOMPARE(shown(tab.get(), "registerValue"), qint64(-1));
    }

    // Each row pairs a mode with the entry that its read goes through. A wrong pairing would leave
    // the forced status unused, and the read would succeed.
    void failedReadShowsZero_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("entry");
        QTest::newRow("16 bits") << "Single Width"
                                 << "readReg16";
        QTest::newRow("32 bits") << "Double Height"
                                 << "readReg32";
        QTest::newRow("64 bits") << "Quadro Width"
                                 << "readReg64";
    }

    void failedReadShowsZero()
    {
        QFETCH(QString, mode);
        QFETCH(QString, entry);
        LiveCarrier live;
        QVERIFY(live.record);
        EditedRecord edited(live.record, allModes);
        auto tab = liveTab(live, &edited.record, 1);
        choose(child<QComboBox>(tab.get(), "registerMode"), mode);
        // A non-zero start value: the zero at the end then has to come from the failed read.
        type(control(tab.get(), "registerValue"), QStringLiteral("1234"));
        hxsim::forceStatus(carrier, entry.toStdString(), failure);
        // Has to be set up before the click, which does not return until the dialog is closed. No
        // declines the offer to exit, so the test can go on.
        clickInNextModal(QStringLiteral("No"));
        click(tab.get(), "readButton");
        QCOMPARE(lastModalText(),
                 QStringLiteral("Function Call failed due to [%1]\nDo you want to exit?")
                     .arg(driverText(failure)));
        QCOMPARE(shown(tab.get(), "registerValue"), qint64(0));
    }

    // Without any register mode the tab reads and writes 16 bits.
    void noModeMeansSingleWidth()
    {
        LiveCarrier live;
        QVERIFY(live.record);
        EditedRecord edited(live.record, 0);
        auto tab = liveTab(live, &edited.record, 1);
        type(control(tab.get(), "registerAddress"), QStringLiteral("2"));
        type(control(tab.get(), "registerValue"), QStringLiteral("4321"));
        click(tab.get(), "writeButton");
        click(tab.get(), "readButton");
        QCOMPARE(hxsim::callCount(carrier, "writeReg16"), 1);
        QCOMPARE(hxsim::callCount(carrier, "readReg16"), 1);
        QCOMPARE(hxsim::registerWord(carrier, 1, 2), ViUInt16(0x4321));
    }

    // The first and the last slot, each with the other as the card that must be left alone, so a
    // mask shifted by one or covering all cards would be noticed.
    void resetMask_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("other");
        QTest::newRow("card 1") << 1 << 8;
        QTest::newRow("card 8") << 8 << 1;
    }

    // The simulator clears the registers of exactly the cards in the mask.
    void resetMask()
    {
        QFETCH(int, card);
        QFETCH(int, other);
        LiveCarrier live;
        QVERIFY(live.record);
        const hx_functionCardBlock &fc = *live.record->functionCard;
        // Fills the same register on both cards through the driver entry itself, so the setup does
        // not depend on the tab. The non-zero value is needed to tell a cleared register from an
        // untouched one.
        for (int c : {card, other})
            QCOMPARE(fc.writeReg16(live.record->handle, ViUInt16(c), 0x10, 0x5A5A), VI_SUCCESS);
        auto tab = liveTab(live, live.record, card);
        click(tab.get(), "resetCardButton");
        QCOMPARE(hxsim::callCount(carrier, "resetCards"), 1);
        QCOMPARE(hxsim::registerWord(carrier, card, 0x10), ViUInt16(0));
        QCOMPARE(hxsim::registerWord(carrier, other, 0x10), ViUInt16(0x5A5A));
    }

    // In a new tab each 16-bit element i holds the value i, for i up to 65535, and the rest of the
    // buffer is zero. Several tests below derive their expected values from this pattern. The
    // buffer also has to start on a 256-byte boundary.
    void initialBuffer()
    {
        auto tab = demoTab(genericCarrierDescriptor());
        QCOMPARE(reinterpret_cast<quintptr>(tab->fifoBuffer()) % 256, quintptr(0));
        std::vector<unsigned char> expected(hx4400fp_fcAccess::fifoBytes, 0);
        for (int i = 0; i < 65536; ++i) {
            const ViUInt16 element = ViUInt16(i);
            std::memcpy(expected.data() + 2 * i, &element, sizeof element);
        }
        QVERIFY(bytesOf(*tab) == expected);
        QSpinBox *index = child<QSpinBox>(tab.get(), "elementIndex");
        index->setValue(5);
        QCOMPARE(shown(tab.get(), "elementValue"), qint64(5));
        // The count must go up first: with the default of 4096 the index box would clamp 65535 to
        // 4095.
        child<QSpinBox>(tab.get(), "wordCount")->setValue(65536);
        index->setValue(65535);
        // Element 65535 holds 0xFFFF, which is -1 as a signed 16-bit value.
        QCOMPARE(shown(tab.get(), "elementValue"), qint64(-1));
    }

    void wordCountLimitsIndex()
    {
        auto tab = demoTab(genericCarrierDescriptor());
        QSpinBox *count = child<QSpinBox>(tab.get(), "wordCount");
        QSpinBox *index = child<QSpinBox>(tab.get(), "elementIndex");
        count->setValue(1);
        QCOMPARE(index->maximum(), 0);
        count->setValue(65536);
        QCOMPARE(index->maximum(), 65535);
    }

    // Expected values follow from the initial pattern, where word i holds i, with the lowest word
    // first. A 32-bit element n covers words 2n and 2n + 1, a 64-bit one words 4n to 4n + 3.
    // Double height at index 1 thus joins words 2 and 3 to 0x00030002, and index 32767 joins
    // 0xFFFE and 0xFFFF to 0xFFFFFFFE, or -2. Width and height modes lay out the buffer alike.
    void widerViewOverSameBytes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("index");
        QTest::addColumn<qint64>("value");
        QTest::newRow("double width") << "Double Width" << 0 << qint64(0x00010000);
        QTest::newRow("double height") << "Double Height" << 1 << qint64(0x00030002);
        QTest::newRow("quadro width") << "Quadro Width" << 0 << qint64(0x0003000200010000);
        QTest::newRow("quadro height") << "Quadro Height" << 1 << qint64(0x0007000600050004);
        QTest::newRow("negative 32 bits") << "Double Width" << 32767 << qint64(qint32(0xFFFFFFFE));
    }

    void widerViewOverSameBytes()
    {
        QFETCH(QString, mode);
        QFETCH(int, index);
        QFETCH(qint64, value);
        EditedRecord edited(genericCarrierDescriptor(), allModes);
        auto tab = demoTab(&edited.record);
        child<QSpinBox>(tab.get(), "wordCount")->setValue(65536);
        // Set before the mode, so the test also covers that a mode change keeps the index and
        // shows the same element number at the new width.
        child<QSpinBox>(tab.get(), "elementIndex")->setValue(index);
        choose(child<QComboBox>(tab.get(), "fifoMode"), mode);
        QCOMPARE(shown(tab.get(), "elementValue"), value);
    }

    // 32-bit element 2 covers 16-bit elements 4 and 5, low half first. The loop reads elements 3
    // to 6, so it also checks that the neighbours on both sides still hold 3 and 6.
    void editSeenAsHalves()
    {
        EditedRecord edited(genericCarrierDescriptor(), allModes);
        auto tab = demoTab(&edited.record);
        QComboBox *modes = child<QComboBox>(tab.get(), "fifoMode");
        QSpinBox *index = child<QSpinBox>(tab.get(), "elementIndex");
        choose(modes, QStringLiteral("Double Width"));
        index->setValue(2);
        type(control(tab.get(), "elementValue"), QStringLiteral("DEADBEEF"));
        choose(modes, QStringLiteral("Single Width"));
        const QList<qint64> expected{3, qint16(0xBEEF), qint16(0xDEAD), 6};
        for (int i = 0; i < expected.size(); ++i) {
            index->setValue(3 + i);
            QCOMPARE(shown(tab.get(), "elementValue"), expected[i]);
        }
    }

    // Narrowing the element control clamps what it shows; that must not reach the buffer. Only an
    // edit by the user does.
    void modeAndIndexLeaveBufferAlone()
    {
        EditedRecord edited(genericCarrierDescriptor(), allModes);
        auto tab = demoTab(&edited.record);
        QComboBox *modes = child<QComboBox>(tab.get(), "fifoMode");
        QSpinBox *index = child<QSpinBox>(tab.get(), "elementIndex");
        QSpinBox *count = child<QSpinBox>(tab.get(), "wordCount");
        hx4400fp_digitCtrl *element = control(tab.get(), "elementValue");
        choose(modes, QStringLiteral("Quadro Width"));
        index->setValue(1);
        // Both 64-bit values lie outside the 16-bit and 32-bit ranges, so a clamped value written
        // back would change the buffer. Element 1 covers 16-bit words 4 to 7 and element 6 words
        // 24 to 27.
        type(element, QStringLiteral("8000000000000001"));
        index->setValue(6);
        type(element, QStringLiteral("FFFFFFFF00000000"));
        const std::vector<unsigned char> filled = bytesOf(*tab);

        for (const char *mode : {"Single Width", "Double Width", "Quadro Width", "Single Width",
                                 "Double Height", "Quadro Height", "Single Width"}) {
            choose(modes, QLatin1String(mode));
            // Visits the edited places at each width: index 1 and 6 as 64-bit elements, 24 as a
            // 16-bit one. Index 4095 is the highest that the default count allows.
            for (int i : {0, 1, 4095, 6, 24, 2})
                index->setValue(i);
        }
        index->setValue(24);
        // Lowering the count to 3 makes the index box clamp 24 to 2. This indirect index change
        // must leave the bytes alone too.
        count->setValue(3);
        QCOMPARE(index->value(), 2);
        QVERIFY(bytesOf(*tab) == filled);

        // The loop ended in Single Width and the index is now 2, so this edit may change bytes 4
        // and 5 and nothing else.
        type(element, QStringLiteral("7FFF"));
        std::vector<unsigned char> edited16 = filled;
        const ViUInt16 typed = 0x7FFF;
        std::memcpy(edited16.data() + 2 * 2, &typed, sizeof typed);
        QVERIFY(bytesOf(*tab) == edited16);
    }

    // `count` is in elements and `words` is the number of 16-bit words in each. The typed values
    // set the top and the bottom bit, so a lost half or a lost sign is noticed.
    void fifoRoundTrip_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("words");
        QTest::addColumn<QString>("typed");
        QTest::newRow("16 bits, 1") << "Single Width" << 1 << 1 << "8001";
        QTest::newRow("16 bits, 4096") << "Single Width" << 4096 << 1 << "8001";
        QTest::newRow("16 bits, 65536") << "Single Width" << 65536 << 1 << "8001";
        QTest::newRow("double width") << "Double Width" << 65536 << 2 << "80000001";
        QTest::newRow("double height") << "Double Height" << 1000 << 2 << "80000001";
        QTest::newRow("quadro width") << "Quadro Width" << 65536 << 4 << "8000000000000001";
        QTest::newRow("quadro height") << "Quadro Height" << 65536 << 4 << "8000000000000001";
    }

    // One tab writes its buffer to a FIFO port, a second one reads it back.
    void fifoRoundTrip()
    {
        QFETCH(QString, mode);
        QFETCH(int, count);
        QFETCH(int, words);
        QFETCH(QString, typed);
        LiveCarrier live;
        QVERIFY(live.record);
        EditedRecord edited(live.record, allModes);
        // Each tab has a buffer of its own, so data can get from one to the other only through the
        // simulated FIFO.
        auto writer = liveTab(live, &edited.record, 3);
        auto reader = liveTab(live, &edited.record, 3);
        // Index 3 where there are enough elements, otherwise the last one: a count of 1 gives
        // index 0.
        const int shownIndex = qMin(3, count - 1);
        for (hx4400fp_fcAccess *tab : {writer.get(), reader.get()}) {
            choose(child<QComboBox>(tab, "fifoMode"), mode);
            choose(child<QComboBox>(tab, "fifoPort"), QStringLiteral("0xa000"));
            // The count goes before the index because it sets the index limit.
            child<QSpinBox>(tab, "wordCount")->setValue(count);
            child<QSpinBox>(tab, "elementIndex")->setValue(shownIndex);
        }
        type(control(writer.get(), "elementValue"), typed);
        const qint64 written = shown(writer.get(), "elementValue");
        click(writer.get(), "writeBlockButton");
        const bool height = mode.endsWith(QLatin1String("Height"));
        // The level is in 16-bit words. Width modes put all words into one plane, so 65536 double
        // width elements give 131072. Height modes spread an element over the planes, so 1000
        // double height elements leave 1000 in plane 0.
        QCOMPARE(hxsim::fifoLevel(carrier, 3, 0xA000, 0), height ? count : count * words);
        // The reader still shows its initial pattern, which proves that the match after the read
        // comes from the transfer.
        QVERIFY(shown(reader.get(), "elementValue") != written);

        click(reader.get(), "readBlockButton");
        // Only the transferred part is compared, two bytes to a word: 65536 quadro elements make
        // 524288 bytes.
        const size_t bytes = size_t(count) * size_t(words) * 2;
        QVERIFY(std::memcmp(reader->fifoBuffer(), writer->fifoBuffer(), bytes) == 0);
        // The index was not touched after the read, so the tab has to refresh the shown element by
        // itself.
        QCOMPARE(shown(reader.get(), "elementValue"), written);
        QCOMPARE(hxsim::fifoLevel(carrier, 3, 0xA000, 0), 0);
    }

    // A short FIFO answers with a warning; the tab still shows what arrived.
    void shortReadWarnsAndShows()
    {
        LiveCarrier live;
        QVERIFY(live.record);
        auto writer = liveTab(live, live.record, 1);
        auto reader = liveTab(live, live.record, 1);
        // The writer sends 10 words, while the reader keeps its default count of 4096 and so runs
        // out of data.
        child<QSpinBox>(writer.get(), "wordCount")->setValue(10);
        child<QSpinBox>(writer.get(), "elementIndex")->setValue(2);
        // Both buffers start with the same pattern, so without this edit the arrived words would
        // look just like the reader's old ones.
        type(control(writer.get(), "elementValue"), QStringLiteral("1111"));
        click(writer.get(), "writeBlockButton");
        child<QSpinBox>(reader.get(), "elementIndex")->setValue(2);
        QCOMPARE(shown(reader.get(), "elementValue"), qint64(2));
        // Arranged before the click, since the warning blocks inside it until OK is pressed.
        clickInNextModal(QStringLiteral("OK"));
        click(reader.get(), "readBlockButton");
        QVERIFY2(lastModalText().startsWith(QLatin1String("Warning [")),
                 qPrintable(lastModalText()));
        QCOMPARE(shown(reader.get(), "elementValue"), qint64(0x1111));
    }
};

// Creates the application object that the widgets under test need.
QTEST_MAIN(tst_fcAccess)
#include "tst_fcAccess.moc"
