/*
 * Tests the carrier panel by driving its widgets against a simulated bench and reading back what
 * reached the simulator. A panel asks for its connection while it is being built, so the helpers
 * arrange the answer to that box first and then construct it, in demo mode or on a loaded bench.
 * Tests find widgets by object name, force driver statuses where needed, and compare the
 * simulator's call counts, registers and reference level with what the panel shows. The default
 * bench is loaded again before each test. One scenario ends the event loop, so main can also run
 * it alone in a child process.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "framework/carrier/carrierDescriptors.h"
#include "framework/carrier/hx4400fp_AppMB.h"
#include "framework/shell/exitBeforeShown.h"
#include "framework/shell/hx4400fp_About.h"
#include "framework/shell/modelCaption.h"
#include "framework/triggers/hx4400fp_irqControl.h"
#include "framework/triggers/hx4400fp_trgControl.h"
#include "framework/widgets/hx4400fp_digitCtrl.h"
#include "framework/widgets/hx4400fp_led.h"
#include "generic/hx4400_mb.h"
#include "lxi/hx8800_mb.h"
#include "platform/facts/carrierCapabilities.h"
#include "platform/hx4400_64.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/driverTexts.h"
#include "tests/support/modalAnswer.h"
#include "tests/support/widgetInput.h"

namespace {

// These must equal the descriptors in the benches below, since the simulator's counts, registers
// and forced statuses are looked up by them.
const char vxiCarrier[] = "VXI0::6::INSTR";
const char lxiCarrier[] = "TCPIP0::localhost::inst0::INSTR";

// A bench with one generic carrier in VXI slot 6.
QByteArray vxiBench(int slotCount, const QByteArray &cards)
{
    // The cards text is pasted between the braces of a JSON object, so it holds pairs of slot and
    // model such as "1": 257, separated by commas. An empty text gives a carrier without cards.
    return QByteArray(R"({ "resources": [ { "descriptor": "VXI0::6::INSTR", "interface": "VXI",
        "slot": 6, "logicalAddress": 6, "carrier": { "model": 4400, "slots": )")
           + QByteArray::number(slotCount) + R"(, "cards": { )" + cards + "} } } ] }";
}

const QByteArray lxiBench = R"({ "resources": [ { "descriptor": "TCPIP0::localhost::inst0::INSTR",
    "interface": "TCPIP", "hostname": "localhost", "deviceName": "inst0",
    "carrier": { "model": 8800, "slots": 4, "cards": { "2": 2818 } } } ] })";

// Cards in slots 1 and 3 set bits 0 and 2 of the installed mask, which is the 0x0005 the broadcast
// test expects.
const QByteArray standardBench = vxiBench(8, R"("1": 257, "3": 2578)");

// The panel with its connection state in reach.
class testPanel : public hx4400fp_AppMB
{
public:
    using hx4400fp_AppMB::hx4400fp_AppMB;
    int demo() const { return d_demo; }
    const hx_carrierRecord *record() const { return d_record; }
};

// The click is arranged before the panel is built, because the constructor waits in the connection
// box. Callers declare the model ahead of the panel, so the model is destroyed last.
std::unique_ptr<testPanel> demoPanel(hx4400fp_genMB *model)
{
    clickInNextModal(QStringLiteral("Run In Demo Mode"));
    return std::make_unique<testPanel>(model);
}

// With one carrier on the bench, Auto Find opens it at once.
std::unique_ptr<testPanel> livePanel(hx4400fp_genMB *model, const QByteArray &bench)
{
    // The bench must be in place before Auto Find searches it. A bench that does not load gives a
    // null pointer, which the tests check before they use the panel.
    if (!hxsim::loadBench(bench.toStdString()))
        return nullptr;
    clickInNextModal(QStringLiteral("Auto Find"));
    return std::make_unique<testPanel>(model);
}

// Any number other than 8800 gives the generic 4400 model.
std::unique_ptr<hx4400fp_genMB> modelFor(int modelNumber)
{
    if (modelNumber == 8800)
        return std::make_unique<hx8800_mb>();
    return std::make_unique<hx4400_mb>();
}

// A demo descriptor whose slots, installed cards, capabilities and reference levels can be chosen.
struct EditedRecord
{
    // Copies of the parts the tests change, so the driver's shared descriptor stays as it is for
    // later tests. The record points at its sibling members, so an EditedRecord has to stay where
    // it was built: a copy's pointers would still lead into the source object.
    hx_carrierConfig config;
    hx_instrHandle handle;
    hx_functionCardBlock functionCard;
    hx_referenceBlock reference;
    ViInt32 levelCount;
    // More places than the 32 entries the selector takes, so the cut-off can be tested.
    ViReal64 levels[40];
    hx_carrierRecord record;

    explicit EditedRecord(const hx_carrierRecord *original)
        : config(*original->handle->config), handle(*original->handle),
          functionCard(*original->functionCard), reference(*original->reference),
          levelCount(*original->reference->levelCount), record(*original)
    {
        // Past the driver's own levels each value is its index, which makes a filler entry easy to
        // recognise: the one at index 31 is 31 V.
        for (int i = 0; i < 40; ++i)
            levels[i] = i < hx_REFERENCE_LEVEL_COUNT ? hx_referenceLevels[i] : i;
        // The copied pointers still lead to the original parts. Without these assignments a change
        // to config, levelCount or the capabilities would not be seen through the record.
        handle.config = &config;
        reference.levelCount = &levelCount;
        reference.levels = levels;
        record.handle = &handle;
        record.functionCard = &functionCard;
        record.reference = &reference;
    }
};

class editedModel : public hx4400_mb
{
public:
    // Tests change this before they build the panel, as the panel fills its controls during
    // construction.
    EditedRecord edited{genericCarrierDescriptor()};
    const hx_carrierRecord *capabilityDescriptor() const override { return &edited.record; }
};

// A driver that leaves no session record on the session it opens.
class recordlessModel : public hx4400_mb
{
public:
    // Opens the session in the normal way, then clears the user data, where the driver hangs its
    // record. The session stays open and the status still reports success, so the panel has to
    // notice the missing record for itself.
    ViStatus init(ViRsrc name, ViBoolean idQuery, ViBoolean reset, ViSession *session) override
    {
        const ViStatus status = hx4400_mb::init(name, idQuery, reset, session);
        if (status == VI_SUCCESS)
            viSetAttribute(*session, VI_ATTR_USER_DATA, 0);
        return status;
    }
};

// Matches both the type and the object name at any depth below the panel. The result is null when
// there is no such widget, which some tests use to show that a control was not built.
template <class Widget>
Widget *child(QWidget *panel, const char *name)
{
    return panel->findChild<Widget *>(QLatin1String(name));
}

// Acts as a user's choice. Qt emits activated for a user's selection but not for setCurrentIndex,
// so the signal is sent by hand after the index has changed.
void chooseLevel(QWidget *panel, int index)
{
    QComboBox *selector = child<QComboBox>(panel, "referenceSelector");
    selector->setCurrentIndex(index);
    emit selector->activated(index);
}

// Every entry of a carrier session record.
const QStringList recordEntries{"resetCarrier",
                                "resetCards",
                                "readReg16",
                                "readReg32",
                                "readReg64",
                                "writeReg16",
                                "writeReg32",
                                "writeReg64",
                                "broadcastReg16",
                                "readFifo16",
                                "writeFifo16",
                                "readFifo32",
                                "writeFifo32",
                                "readFifo64",
                                "writeFifo64",
                                "setReference",
                                "setVxiIrqLine",
                                "installInterruptHandler",
                                "removeInterruptHandler",
                                "routeTrigger",
                                "driveTrigger",
                                "readTriggerStates"};

// Adds up the calls of the given entries over all resources on the bench, so a result of 0 means
// that none of them was called on any resource.
int callsOnBench(const QStringList &entries)
{
    int calls = 0;
    for (const std::string &resource : hxsim::resources())
        for (const QString &entry : entries)
            calls += hxsim::callCount(resource, entry.toStdString());
    return calls;
}

// VISA statuses are negative for errors and positive for warnings. The panel's error box is
// answered with Yes or No, its warning box with OK.
constexpr ViStatus failure = hx_INSTR_ERROR_OFFSET + 0x21;
constexpr ViStatus warning = hx_INSTR_WARN_OFFSET + 0x03;

} // namespace

class tst_appMB : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so a bench loaded by one row
    // does not carry over to the next.
    void init() { hxsim::loadDefaultBench(); }

    void titleAndConnection_data()
    {
        QTest::addColumn<int>("modelNumber");
        QTest::addColumn<QByteArray>("bench"); // empty: demo mode
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("moduleHelp");
        QTest::addColumn<int>("led");
        const QString vxiHelp =
            QStringLiteral("Shows which VXI module is connected to the Soft Front Panel");
        const QString lxiHelp =
            QStringLiteral("Shows which LXI module is connected to the Soft Front Panel");
        // The demo descriptor says slot 5 and the benches say slot 6, so the label shows which of
        // the two the panel read.
        QTest::newRow("demo 4400") << 4400 << QByteArray() << "Tessaro 4400 Soft Front Panel"
                                   << "Slot 5" << vxiHelp << 0;
        QTest::newRow("demo 8800")
            << 8800 << QByteArray() << "Tessaro 8800 Soft Front Panel: 192.168.2.60"
            << "192.168.2.60" << lxiHelp << 0;
        QTest::newRow("live vxi") << 4400 << standardBench << "Tessaro 4400 Soft Front Panel"
                                  << "Slot 6" << vxiHelp << 1;
        // Only the "slot" entry is replaced; "slots" and "logicalAddress" do not match the text.
        // VISA gives -1 for an unknown slot, and the label shows that number unchanged.
        QTest::newRow("live vxi, slot unknown to VISA")
            << 4400 << QByteArray(standardBench).replace(R"("slot": 6)", R"("slot": -1)")
            << "Tessaro 4400 Soft Front Panel"
            << "Slot -1" << vxiHelp << 1;
        // The title and the help text follow the interface of the connected carrier, not the model
        // class: the 4400 program on a TCPIP carrier gets the LXI wording and the host name.
        QTest::newRow("live tcpip, generic program")
            << 4400 << lxiBench << "Tessaro 4400 Soft Front Panel: localhost"
            << "localhost" << lxiHelp << 1;
        QTest::newRow("live tcpip, lxi program")
            << 8800 << lxiBench << "Tessaro 8800 Soft Front Panel: localhost"
            << "localhost" << lxiHelp << 1;
    }

    void titleAndConnection()
    {
        QFETCH(int, modelNumber);
        QFETCH(QByteArray, bench);
        QFETCH(QString, title);
        QFETCH(QString, module);
        QFETCH(QString, moduleHelp);
        QFETCH(int, led);
        const auto model = modelFor(modelNumber);
        // The data rows use an empty bench to ask for demo mode, so livePanel does not get an
        // empty text here.
        const auto panel = bench.isEmpty() ? demoPanel(model.get()) : livePanel(model.get(), bench);
        QVERIFY(panel);
        QCOMPARE(modelCaption, QString::number(modelNumber));
        QCOMPARE(panel->demo(), bench.isEmpty() ? 1 : 0);
        QCOMPARE(panel->windowTitle(), title);
        QLabel *moduleLabel = child<QLabel>(panel.get(), "moduleLabel");
        QCOMPARE(moduleLabel->text(), module);
        QCOMPARE(moduleLabel->whatsThis(), moduleHelp);
        QCOMPARE(child<hx4400fp_led>(panel.get(), "activeLed")->value(), led);
        QCOMPARE(child<QLabel>(panel.get(), "headerLabel")->text(),
                 QStringLiteral("<html>Tessaro %1<br><font size='2'>%2</font></html>")
                     .arg(modelNumber)
                     .arg(model->description()));
    }

    // A driver that hangs no record on its session leaves the panel in demo mode with the model's
    // descriptor, and the session is then not the panel's to close.
    void noRecordMeansDemo()
    {
        // The bench has a carrier in slot 6 and opening it succeeds, so the slot 5 checked below
        // can only come from the demo descriptor.
        recordlessModel model;
        auto panel = livePanel(&model, standardBench);
        QVERIFY(panel);
        QCOMPARE(panel->demo(), 1);
        // Compares addresses: the panel must use the model's own descriptor, not a copy of it.
        QCOMPARE(panel->record(), genericCarrierDescriptor());
        QCOMPARE(child<hx4400fp_led>(panel.get(), "activeLed")->value(), 0);
        QCOMPARE(child<QLabel>(panel.get(), "moduleLabel")->text(), QStringLiteral("Slot 5"));
        // Destroyed by hand so that the count below takes in whatever the destructor does.
        panel.reset();
        QCOMPARE(hxsim::callCount(vxiCarrier, "hx4400_close"), 0);
    }

    void cardTabs_data()
    {
        QTest::addColumn<QByteArray>("bench"); // empty: demo mode
        QTest::addColumn<int>("modelNumber");
        QTest::addColumn<int>("count");
        // The index counts from 0 and the slots from 1. The tab of the highest installed card is
        // chosen: cards 1 and 3 give index 2. Without cards it is the first tab, and without slots
        // it is -1, the index of an empty QTabWidget.
        QTest::addColumn<int>("current");
        QTest::newRow("demo 4400") << QByteArray() << 4400 << 8 << 7;
        QTest::newRow("demo 8800") << QByteArray() << 8800 << 4 << 3;
        QTest::newRow("live, cards in 1 and 3") << standardBench << 4400 << 8 << 2;
        QTest::newRow("live, no card") << vxiBench(8, "") << 4400 << 8 << 0;
        QTest::newRow("live, lxi") << lxiBench << 8800 << 4 << 1;
        QTest::newRow("live, no slot") << vxiBench(0, "") << 4400 << 0 << -1;
    }

    void cardTabs()
    {
        QFETCH(QByteArray, bench);
        QFETCH(int, modelNumber);
        QFETCH(int, count);
        QFETCH(int, current);
        const auto model = modelFor(modelNumber);
        const auto panel = bench.isEmpty() ? demoPanel(model.get()) : livePanel(model.get(), bench);
        QVERIFY(panel);
        QTabWidget *tabs = child<QTabWidget>(panel.get(), "cardTabs");
        QCOMPARE(tabs->count(), count);
        QCOMPARE(tabs->currentIndex(), current);
        for (int i = 0; i < count; ++i)
            QCOMPARE(tabs->tabText(i), QStringLiteral("FC %1").arg(i + 1));
    }

    void referenceLevels_data()
    {
        QTest::addColumn<int>("levelCount");
        QTest::addColumn<bool>("withBlock");
        QTest::addColumn<int>("items");
        QTest::newRow("17 levels") << 17 << true << 17;
        QTest::newRow("no level") << 0 << true << 0;
        // The selector takes at most 32 levels, so the last 8 of these are left out.
        QTest::newRow("40 levels") << 40 << true << 32;
        QTest::newRow("no reference block") << 17 << false << 0;
    }

    void referenceLevels()
    {
        QFETCH(int, levelCount);
        QFETCH(bool, withBlock);
        QFETCH(int, items);
        editedModel model;
        model.edited.levelCount = levelCount;
        // A descriptor without a reference block must be handled like one with no levels: an
        // empty, disabled selector.
        if (!withBlock)
            model.edited.record.reference = nullptr;
        const auto panel = demoPanel(&model);
        QComboBox *selector = child<QComboBox>(panel.get(), "referenceSelector");
        QCOMPARE(selector->count(), items);
        QCOMPARE(selector->isEnabled(), items > 0);
        if (items == 0)
            return;
        const QStringList shown = itemTexts(selector);
        // The first 17 entries keep the order of the driver's table, which is not sorted by value,
        // and each is shown in volts with four decimals. The fillers of the 40-level row come
        // after them.
        QCOMPARE(
            shown.mid(0, 17),
            (QStringList{"0.0000 V", "9.0000 V", "4.5000 V", "0.9000 V", "0.4500 V", "0.0900 V",
                         "0.0450 V", "0.0090 V", "0.0045 V", "-0.0045 V", "-0.0090 V", "-0.0450 V",
                         "-0.0900 V", "-0.4500 V", "-0.9000 V", "-4.5000 V", "-9.0000 V"}));
        // Each entry also carries its level as a number, so the voltage need not be read back from
        // the rounded text.
        QCOMPARE(selector->itemData(2).toDouble(), 4.5);
        // The entry at index 31 is a filler whose value is its own index, which shows that the
        // list was cut at 32 and not earlier.
        if (items == 32)
            QCOMPARE(shown.last(), QStringLiteral("31.0000 V"));
    }

    void broadcastGroup_data()
    {
        QTest::addColumn<bool>("offered");
        QTest::newRow("offered") << true;
        QTest::newRow("not offered") << false;
    }

    void broadcastGroup()
    {
        QFETCH(bool, offered);
        editedModel model;
        // Bits 0 and 2 stand for cards 1 and 3, and the mask control must start with this value,
        // 5.
        model.edited.config.installedMask = 0x0005;
        // Clears just the broadcast bit and leaves the other capabilities, so a difference in the
        // panel comes from this one.
        if (!offered)
            model.edited.functionCard.header.capabilities &= ~ViUInt32(hx_FC_BROADCAST);
        const auto panel = demoPanel(&model);
        bool groupShown = false;
        for (const QGroupBox *group : panel->findChildren<QGroupBox *>())
            groupShown |= group->title() == QLatin1String("Function Card Broadcast");
        QCOMPARE(groupShown, offered);
        hx4400fp_digitCtrl *mask = child<hx4400fp_digitCtrl>(panel.get(), "broadcastMask");
        // Without the capability the control is not built at all, rather than built and hidden, so
        // code that looks it up must expect null.
        QCOMPARE(mask != nullptr, offered);
        if (mask)
            QCOMPARE(static_cast<qint64>(mask->value()), qint64(5));
        // Still shown without the group, and reachable.
        QVERIFY(child<QComboBox>(panel.get(), "referenceSelector"));
        QVERIFY(child<QPushButton>(panel.get(), "triggersButton"));
    }

    // Demo mode reaches no driver entry, whatever the user clicks; nor does it close a session.
    void demoCallsNothing_data()
    {
        QTest::addColumn<int>("modelNumber");
        QTest::newRow("4400") << 4400;
        QTest::newRow("8800") << 8800;
    }

    void demoCallsNothing()
    {
        QFETCH(int, modelNumber);
        const auto model = modelFor(modelNumber);
        auto panel = demoPanel(model.get());
        child<QPushButton>(panel.get(), "resetButton")->click();
        chooseLevel(panel.get(), 3);
        // The broadcast button exists only where the function cards offer broadcast, hence the
        // check for null.
        if (auto *write = child<QPushButton>(panel.get(), "broadcastButton"))
            write->click();
        // Takes the buttons at any depth in all card tabs, not just those of the current tab.
        for (QPushButton *button :
             child<QTabWidget>(panel.get(), "cardTabs")->findChildren<QPushButton *>())
            button->click();
        // The panel goes before the counting, so a close call from its destructor would be counted
        // too.
        panel.reset();
        QCOMPARE(callsOnBench(recordEntries
                              + QStringList{"viOpen", "hx4400_init", "hx8800_init", "hx4400_close",
                                            "hx8800_close"}),
                 0);
    }

    void closedOnDestructionInLiveMode_data()
    {
        QTest::addColumn<int>("modelNumber");
        QTest::addColumn<QByteArray>("bench");
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<QString>("closeEntry");
        QTest::newRow("4400") << 4400 << standardBench << vxiCarrier << "hx4400_close";
        QTest::newRow("8800") << 8800 << lxiBench << lxiCarrier << "hx8800_close";
    }

    void closedOnDestructionInLiveMode()
    {
        QFETCH(int, modelNumber);
        QFETCH(QByteArray, bench);
        QFETCH(QString, descriptor);
        QFETCH(QString, closeEntry);
        const auto model = modelFor(modelNumber);
        auto panel = livePanel(model.get(), bench);
        QVERIFY(panel);
        // Still 0 while the panel lives, which ties the one close counted below to its
        // destruction.
        QCOMPARE(hxsim::callCount(descriptor.toStdString(), closeEntry.toStdString()), 0);
        panel.reset();
        QCOMPARE(hxsim::callCount(descriptor.toStdString(), closeEntry.toStdString()), 1);
        // Closing the carrier's session is not enough: no VISA object that the panel or the driver
        // opened may remain.
        QCOMPARE(hxsim::openObjectCount(), 0);
    }

    void liveSlots()
    {
        hx4400_mb model;
        const auto panel = livePanel(&model, standardBench);
        QVERIFY(panel);
        // Index 2 is the 4.5 V entry, so the simulator must hold 4.5 after the choice.
        chooseLevel(panel.get(), 2);
        QCOMPARE(hxsim::reference(vxiCarrier), 4.5);
        child<QPushButton>(panel.get(), "resetButton")->click();
        QCOMPARE(hxsim::callCount(vxiCarrier, "resetCarrier"), 1);
    }

    // The driver cannot be asked for the reference level: the selector follows what the panel
    // set, so it shows 0 V after a reset and the old level after a refused change.
    void selectorShowsTheCarrierLevel_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<ViStatus>("status");
        // Names the button that answers the expected box. A plain success shows no box, so no
        // click is arranged for it.
        QTest::addColumn<QString>("answer"); // empty: no box
        QTest::addColumn<double>("volts");
        QTest::addColumn<QString>("shown");
        QTest::newRow("reset") << "resetCarrier" << VI_SUCCESS << "" << 0.0 << "0.0000 V";
        // A warning counts as done: the reset took effect, so the selector goes to 0 V just as
        // after a plain success.
        QTest::newRow("reset with a warning")
            << "resetCarrier" << warning << "OK" << 0.0 << "0.0000 V";
        // The level was 4.5 V before the reset. As the reset failed, both the carrier and the
        // selector must still be at 4.5 V.
        QTest::newRow("failed reset") << "resetCarrier" << failure << "No" << 4.5 << "4.5000 V";
        QTest::newRow("level with a warning")
            << "setReference" << warning << "OK" << 9.0 << "9.0000 V";
        QTest::newRow("refused level") << "setReference" << failure << "No" << 4.5 << "4.5000 V";
    }

    void selectorShowsTheCarrierLevel()
    {
        QFETCH(QString, entry);
        QFETCH(ViStatus, status);
        QFETCH(QString, answer);
        QFETCH(double, volts);
        QFETCH(QString, shown);
        hx4400_mb model;
        const auto panel = livePanel(&model, standardBench);
        QVERIFY(panel);
        // Sets the 4.5 V starting point before the status is forced; the other way round, a forced
        // setReference would hit this call instead of the one under test.
        chooseLevel(panel.get(), 2);
        hxsim::forceStatus(vxiCarrier, entry.toStdString(), status);
        if (!answer.isEmpty())
            clickInNextModal(answer);
        if (entry == QLatin1String("resetCarrier"))
            child<QPushButton>(panel.get(), "resetButton")->click();
        else
            chooseLevel(panel.get(), 1);
        // The simulator's level and the selector's text are checked separately, since each could
        // be wrong while the other is right.
        QCOMPARE(hxsim::reference(vxiCarrier), volts);
        QCOMPARE(child<QComboBox>(panel.get(), "referenceSelector")->currentText(), shown);
    }

    // The mask starts as the installed cards; what the controls show is what the carrier gets.
    void liveBroadcast()
    {
        hx4400_mb model;
        const auto panel = livePanel(&model, standardBench);
        QVERIFY(panel);
        auto *mask = child<hx4400fp_digitCtrl>(panel.get(), "broadcastMask");
        QCOMPARE(static_cast<qint64>(mask->value()), qint64(0x0005));
        // The controls read hexadecimal digits: typing 8020 addresses register 0x8020, and ABCD
        // writes 0xABCD.
        type(child<hx4400fp_digitCtrl>(panel.get(), "broadcastAddress"), QStringLiteral("8020"));
        type(child<hx4400fp_digitCtrl>(panel.get(), "broadcastValue"), QStringLiteral("ABCD"));
        child<QPushButton>(panel.get(), "broadcastButton")->click();
        for (int card : {1, 3})
            QCOMPARE(hxsim::registerWord(vxiCarrier, card, 0x8020), ViUInt16(0xABCD));
        // 4 is bit 2, which is card 3 alone. The address stays as typed above, so card 1 must keep
        // 0xABCD while card 3 changes to 1.
        type(mask, QStringLiteral("4"));
        type(child<hx4400fp_digitCtrl>(panel.get(), "broadcastValue"), QStringLiteral("1"));
        child<QPushButton>(panel.get(), "broadcastButton")->click();
        QCOMPARE(hxsim::registerWord(vxiCarrier, 1, 0x8020), ViUInt16(0xABCD));
        QCOMPARE(hxsim::registerWord(vxiCarrier, 3, 0x8020), ViUInt16(1));
    }

    // Card 16 is bit 15 of the mask, which a signed 16-bit control holds as a negative number.
    void broadcastToCard16()
    {
        hx4400_mb model;
        const auto panel = livePanel(&model, vxiBench(16, R"("16": 257)"));
        QVERIFY(panel);
        // Narrowing to 16 bits removes the sign: a control value of -32768 becomes 0x8000, the bit
        // of card 16.
        QCOMPARE(static_cast<quint16>(static_cast<qint64>(
                     child<hx4400fp_digitCtrl>(panel.get(), "broadcastMask")->value())),
                 quint16(0x8000));
        type(child<hx4400fp_digitCtrl>(panel.get(), "broadcastValue"), QStringLiteral("77"));
        child<QPushButton>(panel.get(), "broadcastButton")->click();
        // The address control was left alone, so the write lands at its starting value, register
        // 0. The typed 77 is hexadecimal as well.
        QCOMPARE(hxsim::registerWord(vxiCarrier, 16, 0), ViUInt16(0x77));
    }

    void slotStatuses_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<ViStatus>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        const QString error =
            QStringLiteral("Function Call failed due to [%1]\nDo you want to exit?")
                .arg(driverText(failure));
        const QString warned = QStringLiteral("Warning [%1]").arg(driverText(warning));
        // Three entries with an error and a warning each make six rows. An error asks whether to
        // exit and is answered No, so the panel goes on; a warning offers just OK.
        for (const char *entry : {"setReference", "resetCarrier", "broadcastReg16"}) {
            QTest::addRow("%s error", entry) << entry << failure << "No" << error;
            QTest::addRow("%s warning", entry) << entry << warning << "OK" << warned;
        }
    }

    void slotStatuses()
    {
        QFETCH(QString, entry);
        QFETCH(ViStatus, status);
        QFETCH(QString, answer);
        QFETCH(QString, text);
        hx4400_mb model;
        const auto panel = livePanel(&model, standardBench);
        QVERIFY(panel);
        // Forced after the panel is open, so the connection itself goes through without an extra
        // box.
        hxsim::forceStatus(vxiCarrier, entry.toStdString(), status);
        clickInNextModal(answer);
        if (entry == QLatin1String("setReference"))
            chooseLevel(panel.get(), 1);
        else if (entry == QLatin1String("resetCarrier"))
            child<QPushButton>(panel.get(), "resetButton")->click();
        else
            child<QPushButton>(panel.get(), "broadcastButton")->click();
        QCOMPARE(lastModalText(), text);
        // A count of exactly 1 shows that the panel neither repeats the call after an error nor
        // skips it.
        QCOMPARE(hxsim::callCount(vxiCarrier, entry.toStdString()), 1);
        // Answering No or OK must leave the panel usable.
        QVERIFY(panel->isEnabled());
    }

    void dialogsOpenFromTheirButtons()
    {
        hx4400_mb model;
        const auto panel = demoPanel(&model);
        // The dialogs are built together with the panel as its children and start hidden, so they
        // can be found by type before a button is clicked.
        auto *triggers = panel->findChild<hx4400fp_trgControl *>();
        auto *interrupts = panel->findChild<hx4400fp_irqControl *>();
        auto *about = panel->findChild<hx4400fp_About *>();
        QVERIFY(triggers && interrupts && about);
        QVERIFY(!triggers->isVisible() && !interrupts->isVisible() && !about->isVisible());
        // Visibility is checked straight after click() returns, so the dialogs must open without
        // waiting: one run by exec() would hold the test here.
        child<QPushButton>(panel.get(), "triggersButton")->click();
        QVERIFY(triggers->isVisible());
        child<QPushButton>(panel.get(), "interruptsButton")->click();
        QVERIFY(interrupts->isVisible());
        child<QPushButton>(panel.get(), "aboutButton")->click();
        QVERIFY(about->isVisible());
    }

    void bottomWidgetLandsInContentArea()
    {
        hx4400_mb model;
        const auto panel = demoPanel(&model);
        // Starts as a direct child of the panel, so the check below passes only if addBottomWidget
        // moves it under the content area. Its Qt parent deletes it.
        auto *added = new QPushButton(QStringLiteral("Model button"), panel.get());
        panel->addBottomWidget(added);
        QVERIFY(child<QWidget>(panel.get(), "contentArea")->isAncestorOf(added));
    }

    // Giving up the connection builds no panel; the entry function then ends the program.
    void givingUpTheConnectionBuildsNoPanel()
    {
        hx4400_mb model;
        clickInNextModal(QStringLiteral("Cancel"));
        // The constructor itself throws, so there is no finished panel and the destructor of
        // testPanel does not run.
        QVERIFY_THROWS_EXCEPTION(exitBeforeShown, testPanel panel(&model));
    }

    // In a child process, since the exit it requests holds for the rest of the process.
    void yesInAnErrorBoxEndsTheEventLoop()
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Makes main in the child run runChild instead of the test suite; without it the child
        // would start this same test again.
        environment.insert(QStringLiteral("HX_PANEL_CHILD"), QStringLiteral("yesInError"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationFilePath(), {});
        // Longer than the child's own 20 s limit, so a loop that does not end is reported by the
        // child's output and not by this wait running out.
        QVERIFY(process.waitForFinished(60000));
        const QByteArray output = process.readAllStandardOutput();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // The child returns 0 whatever its loop gave, so the text decides. Both lines must stand
        // together: the box returns first, then the loop ends with 0 rather than the 7 of the time
        // limit.
        QVERIFY2(output.contains("box returned\nevent loop ended with 0\n"), output.constData());
    }
};

// The child side of yesInAnErrorBoxEndsTheEventLoop: a refused reference level answered Yes.
static int runChild()
{
    hx4400_mb model;
    const auto panel = livePanel(&model, standardBench);
    hxsim::forceStatus(vxiCarrier, "setReference", failure);
    clickInNextModal(QStringLiteral("Yes"));
    // Runs once the event loop has started, since a request to exit made before exec() would have
    // no effect. The panel is the timer's context object, so the call is dropped if the panel is
    // gone.
    QTimer::singleShot(0, panel.get(), [&panel] {
        panel->setVref(1);
        std::printf("box returned\n");
    });
    // Ends the loop with 7 if the answer Yes did not, so the child cannot hang and its output
    // tells the two cases apart.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(7); });
    const int loopResult = QApplication::exec();
    std::printf("event loop ended with %d\n", loopResult);
    return 0;
}

// Written out instead of using QTEST_MAIN, because the child run has to branch off before the
// tests start. Both ways need the QApplication, so it is created first.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (qgetenv("HX_PANEL_CHILD") == "yesInError")
        return runChild();
    tst_appMB test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appMB.moc"
