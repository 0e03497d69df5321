// Setups: what the user set on a panel, saved to a file and opened again on a fresh carrier, makes
// the calls the user's clicks made; a file that is no setup changes nothing; a setup for another
// carrier applies what fits and names the rest; --setup applies one at start.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSplashScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "framework/carrier/hx4400fp_AppMB.h"
#include "framework/carrier/hx4400fp_fcAccess.h"
#include "framework/carrier/panelSetup.h"
#include "framework/carrier/setup/setupFile.h"
#include "framework/carrier/workbench/fifoWorkbench.h"
#include "framework/shell/frontPanelMain.h"
#include "framework/triggers/hx4400fp_irqControl.h"
#include "framework/triggers/hx4400fp_trgControl.h"
#include "framework/widgets/hx4400fp_digitCtrl.h"
#include "generic/hx4400_mb.h"
#include "generic/hx4400fp_App.h"
#include "lxi/hx8800_mb.h"
#include "platform/hx4400_64.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/buttonLookup.h"
#include "tests/support/childRun.h"
#include "tests/support/modalAnswer.h"
#include "tests/support/modalButtons.h"
#include "tests/support/moduleChoice.h"
#include "tests/support/recordedCalls.h"
#include "tests/support/specialFiles.h"

namespace {

// Must match the descriptor in vxiBench, because the tests name the carrier by this string when
// they read its routes and force its statuses.
const char vxiCarrier[] = "VXI0::6::INSTR";
const char lxiCarrier[] = "TCPIP0::localhost::inst0::INSTR";
// The entry-function test uses this carrier: runChild picks it in the selection dialog and counts
// its calls, and the setup in setupOptionAppliesAtStart_data names it as its resource.
const char defaultCarrier[] = "VXI0::1::INSTR";

// Card ids are decimal here and hexadecimal in the panel's messages: 257 in slot 1 is reported as
// 0x101. Six of the eight slots stay empty. The expected lists in anotherCarrierGetsWhatFits
// depend on these slots and ids.
const QByteArray vxiBench =
    R"({ "resources": [ { "descriptor": "VXI0::6::INSTR", "interface": "VXI",
    "slot": 6, "logicalAddress": 6,
    "carrier": { "model": 4400, "slots": 8, "cards": { "1": 257, "3": 2578 } } } ] })";

// Differs from vxiBench in model, slot count and cards: slot 2 holds 2818, which is 0xb02, and
// slots 1, 3 and 4 are empty. Slot 4 is thus the one slot that is empty on both benches.
const QByteArray lxiBench = R"({ "resources": [ { "descriptor": "TCPIP0::localhost::inst0::INSTR",
    "interface": "TCPIP", "hostname": "localhost", "deviceName": "inst0",
    "carrier": { "model": 8800, "slots": 4, "cards": { "2": 2818 } } } ] })";

// With one carrier on the bench, Auto Find opens it at once.
std::unique_ptr<hx4400fp_AppMB> livePanel(hx4400fp_genMB *model, const QByteArray &bench)
{
    // A bench that does not load gives a null panel, so each caller checks the result with QVERIFY
    // before using it.
    if (!hxsim::loadBench(bench.toStdString()))
        return nullptr;
    // The answer is set up before the panel is constructed, because the constructor asks the
    // connection question in a modal dialog and does not return until it is answered.
    clickInNextModal(QStringLiteral("Auto Find"));
    return std::make_unique<hx4400fp_AppMB>(model);
}

template <class Widget>
Widget *child(const QObject *parent, const char *name)
{
    // Searches all descendants by type and object name and returns null when none matches, so the
    // names passed here must follow the object names set in the panel's code.
    return parent->findChild<Widget *>(QLatin1String(name));
}

panelSetup *setupOf(const QWidget *panel)
{
    return panel->findChild<panelSetup *>();
}

hx4400fp_fcAccess *cardTab(const QWidget *panel, int card)
{
    // Cards count from 1 as on the panel, tabs from 0, so card 1 is widget(0). The cast gives null
    // if the tab is of another type.
    return qobject_cast<hx4400fp_fcAccess *>(
        child<QTabWidget>(panel, "cardTabs")->widget(card - 1));
}

// Picks an item as the user does, so that the list's own slot runs.
void choose(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    // A failed check here leaves this helper but not the test that called it: the failure is
    // recorded and the caller goes on with its next step.
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
    // QComboBox emits activated for a user's pick and not for setCurrentIndex, so the signal is
    // sent by hand. Without it, slots connected to activated would not run and the choice would
    // have no effect beyond the list.
    emit list->activated(index);
}

void click(const QWidget *dialog, const QString &text)
{
    QPushButton *button = buttonWithText(dialog, text);
    QVERIFY2(button, qPrintable(text));
    button->click();
}

// The user's bench: fields of card 1's tab and its workbench, a reference level, two routes and
// two handlers, in that order.
void setUpByHand(QWidget *panel)
{
    hx4400fp_fcAccess *tab = cardTab(panel, 1);
    child<hx4400fp_digitCtrl>(tab, "registerAddress")->setValue(qint64(0x7FF0));
    auto *value = child<hx4400fp_digitCtrl>(tab, "registerValue");
    QVERIFY(value->showFormatNamed(QStringLiteral("decimal")));
    value->setValue(qint64(-2));
    choose(child<QComboBox>(tab, "fifoPort"), QStringLiteral("0x2000"));
    child<QSpinBox>(tab, "wordCount")->setValue(16);
    // Opened as the user would before its fields are changed. The workbench is then found as a
    // descendant of the tab, and hiding it later keeps the object and its field values.
    tab->openWorkbench();
    auto *workbench = tab->findChild<fifoWorkbench *>();
    choose(child<QComboBox>(workbench, "patternKind"), QStringLiteral("Ramp"));
    child<QLineEdit>(workbench, "patternStep")->setText(QStringLiteral("3"));
    workbench->hide();

    // The first step here that reaches the carrier. The reference, two routes and two handlers
    // make five calls, the number openedSetupRepeatsTheUsersCalls expects; the card and workbench
    // fields add none.
    choose(child<QComboBox>(panel, "referenceSelector"), QStringLiteral("4.5000 V"));

    auto *triggers = panel->findChild<hx4400fp_trgControl *>();
    // Each group is chosen before its line because the line names depend on the group: VXI_TTL has
    // "TTL 0" where FC_A has "FC 1". In the other order the line's text might not be in the list
    // yet.
    const auto route = [triggers](const char *source, const char *sourceLine,
                                  const char *destination, const char *destinationLine) {
        choose(child<QComboBox>(triggers, "srcGroupList"), QLatin1String(source));
        choose(child<QComboBox>(triggers, "srcLineList"), QLatin1String(sourceLine));
        choose(child<QComboBox>(triggers, "destGroupList"), QLatin1String(destination));
        choose(child<QComboBox>(triggers, "destLineList"), QLatin1String(destinationLine));
        click(triggers, QStringLiteral("Connect"));
    };
    // The two routes differ on purpose in where they fit: the LXI carrier does not offer the
    // first, from VXI_TTL, and accepts the second. anotherCarrierGetsWhatFits needs one of each.
    route("VXI_TTL", "TTL 0", "FC_A", "FC 2");
    route("FC_A", "FC 1", "FC_B", "FC 3");

    auto *interrupts = panel->findChild<hx4400fp_irqControl *>();
    for (const char *line : {"FC 1", "FC 2"}) {
        choose(child<QComboBox>(interrupts, "groupList"), QStringLiteral("FC_A"));
        choose(child<QComboBox>(interrupts, "lineList"), QLatin1String(line));
        click(interrupts, QStringLiteral("Install Handler"));
    }
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file. The round trip still
    // notices, since its final comparison is with the JSON of a whole setup.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    // Opening with WriteOnly drops earlier contents, so data rows can reuse one file name. A short
    // write counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A setup of the test bench's carrier with a route and a handler, changed by `edit`.
QByteArray editedSetup(const std::function<void(QJsonObject &)> &edit)
{
    benchSetup setup;
    setup.carrierModel = 4400;
    setup.resource = QLatin1String(vxiCarrier);
    setup.reference = 4.5;
    // Groups and lines are indexes from 0, while FC names count from 1: {0, 0} to {1, 2} is
    // reported as "FC_A FC 1 to FC_B FC 3". The handlers below are FC_A FC 1 and FC_B FC 2. No
    // cards are set, so applying this setup reports no register or FIFO fields.
    setup.routes = {{{0, 0}, {1, 2}}};
    setup.handlers = {{0, 0}, {1, 1}};
    // The edit works on the JSON and not on benchSetup, so that a test can write what the struct's
    // typed fields would not hold, such as a version given as text or a group named FC_Z.
    QJsonObject json = QJsonDocument::fromJson(setupJson(setup)).object();
    edit(json);
    return QJsonDocument(json).toJson();
}

// The calls' texts with the VISA session each panel opened written alike.
QStringList sessionFree(const QStringList &calls)
{
    // Matches a hexadecimal number directly after the opening parenthesis and before a comma, so
    // "(0x1a2b, " becomes "(session, ". Later hexadecimal arguments stay as they are and are still
    // compared. Without this, two panels with different session handles could never give equal
    // call lists.
    static const QRegularExpression session(QStringLiteral("\\(0x[0-9a-f]+, "));
    QStringList texts;
    for (const QString &call : calls)
        texts << QString(call).replace(session, QStringLiteral("(session, "));
    return texts;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test it is named after. Most tests load a bench, open a panel on it, note the last call's
// sequence number and compare the calls recorded after it. The temporary folder is shared by all
// tests and removed with the object, so each test uses its own file names. Modal answers are set
// up before the step that opens the box, since the box blocks that step.
class tst_panelSetup : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }

    // Starts this same program again with --entry, which main hands to runChild. The front panel's
    // entry function thus gets a process and a QApplication of its own.
    static childRun runEntry(const QStringList &options)
    {
        return runThisProgram(QStringList{QStringLiteral("--entry")} + options);
    }

private slots:
    // Runs before every test and every data row. Statuses forced by
    // failedCallsAreListedWithTheirStatus would otherwise stay in the simulator and change the
    // results of later calls.
    void init() { hxsim::clearForcedStatuses(); }

    // Saved, then opened on the same carrier fresh from its bench: the carrier gets the calls the
    // user's clicks made, in their order, and the panel shows what it showed when it was saved.
    void openedSetupRepeatsTheUsersCalls()
    {
        // Declared before both panels, so the model outlives them. The inner block destroys the
        // first panel before the bench is loaded again for the second.
        hx4400_mb model;
        QStringList clicked;
        QByteArray saved;
        {
            const auto panel = livePanel(&model, vxiBench);
            QVERIFY(panel);
            // Taken once the panel is connected, so that the calls made while connecting are left
            // out of the comparison.
            const quint64 before = lastSequence();
            setUpByHand(panel.get());
            clicked = sessionFree(callTexts(callsAfter(before)));
            QVERIFY(setupOf(panel.get())->saveFile(path("bench.json")));
            saved = readAll(path("bench.json"));
        }
        // Guards the comparison further down: if the clicks had made no calls, two empty lists
        // would compare equal and prove nothing.
        QCOMPARE(clicked.size(), 5);

        const auto panel = livePanel(&model, vxiBench);
        QVERIFY(panel);
        const quint64 before = lastSequence();
        clickInNextModal(QStringLiteral("OK"));
        panel->openSetup(path("bench.json"));
        QCOMPARE(sessionFree(callTexts(callsAfter(before))), clicked);
        QCOMPARE(hxsim::routes(vxiCarrier).size(), std::size_t(2));

        const QString summary = lastModalText();
        QVERIFY2(summary.contains(QLatin1String("Applied:\n")), qPrintable(summary));
        for (const char *item : {"FC 1: register and FIFO fields", "Voltage Ref 4.5000 V",
                                 "Route VXI_TTL TTL 0 to FC_A FC 2", "Handler FC_A FC 2"})
            QVERIFY2(summary.contains(QLatin1String(item)), qPrintable(summary));
        QVERIFY2(!summary.contains(QLatin1String("Failed")), qPrintable(summary));
        // Compares the whole setup byte for byte, which also covers the fields that make no call
        // and so cannot show up in the call list.
        QCOMPARE(setupJson(setupOf(panel.get())->current()), saved);
    }

    void refusedWithNothingChanged_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason");
        // The unedited setup is the base for the truncated row: half of it ends inside the outer
        // object, so it can no longer be parsed.
        const QByteArray valid = editedSetup([](QJsonObject &) {});
        QTest::newRow("a bench file")
            << QByteArray(hxsim::defaultBenchText().c_str()) << "it is not a front panel setup";
        QTest::newRow("no object") << QByteArray("[1, 2]") << "it is not a front panel setup";
        QTest::newRow("truncated") << valid.left(valid.size() / 2) << "it is not valid JSON";
        QTest::newRow("empty") << QByteArray() << "it is not valid JSON";
        // The literal is split because a hexadecimal escape takes every hexadecimal digit that
        // follows: unsplit, the E would become part of \x7F. The length 6 counts one byte, three
        // letters and two more bytes.
        QTest::newRow("binary") << QByteArray("\x7F"
                                              "ELF\x02\x01",
                                              6)
                                << "it is not valid JSON";
        QTest::newRow("future version")
            << editedSetup([](QJsonObject &json) { json[QStringLiteral("version")] = 2; })
            << "written by a newer program (setup version 2; this program reads up to version 1)";
        // The version is the text "1" and not the number 1. It is refused, not converted, even
        // though its value would be a supported version.
        QTest::newRow("version no number")
            << editedSetup([](QJsonObject &json) { json[QStringLiteral("version")] = "1"; })
            << "setup.version: must be a whole number";
        // The fault comes after a route that would fit: the whole file is read before any of it
        // is applied.
        QTest::newRow("a group no carrier has, last") << editedSetup([](QJsonObject &json) {
            // QJsonArray and QJsonObject are values, so this edits copies. The changed handler has
            // to go back into the array and the array back into the object, or the edit would be
            // lost.
            QJsonArray handlers = json[QStringLiteral("handlers")].toArray();
            QJsonObject last = handlers.last().toObject();
            last[QStringLiteral("group")] = QStringLiteral("FC_Z");
            handlers.replace(handlers.size() - 1, last);
            json[QStringLiteral("handlers")] = handlers;
        }) << "handlers[1].group: \"FC_Z\" is none of \"FC_A\"";
        // Replaces the whole list with one handler, so the fault is at index 0 in the message; the
        // row above changes the second of two and expects index 1. 16 is the first value past the
        // allowed range of 0 to 15.
        QTest::newRow("a line beyond 15") << editedSetup([](QJsonObject &json) {
            json[QStringLiteral("handlers")] =
                QJsonArray{QJsonObject{{"group", "FC_A"}, {"line", 16}}};
        }) << "handlers[0].line: must be a whole number from 0 to 15";
        QTest::newRow("a reference in words")
            << editedSetup([](QJsonObject &json) { json[QStringLiteral("reference")] = "high"; })
            << "reference: must be a number of volts";
    }

    void refusedWithNothingChanged()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        hx4400_mb model;
        const auto panel = livePanel(&model, vxiBench);
        QVERIFY(panel);
        QVERIFY(writeFile(path("refused.json"), contents));
        // Kept to compare with the panel afterwards. The call list shows that the carrier was left
        // alone, and this shows that the fields were too.
        const QByteArray shown = setupJson(setupOf(panel.get())->current());
        const quint64 before = lastSequence();
        clickInNextModal(QStringLiteral("OK"));
        panel->openSetup(path("refused.json"));

        QCOMPARE(callTexts(callsAfter(before)), QStringList());
        const QString box = lastModalText();
        QVERIFY2(box.startsWith(
                     QStringLiteral("The setup \"%1\" was not opened: ").arg(path("refused.json"))),
                 qPrintable(box));
        // Checks for the reason anywhere in the box, because some rows give just the start of a
        // longer message, such as the list of known groups after "FC_A".
        QVERIFY2(box.contains(reason), qPrintable(box));
        QVERIFY2(box.endsWith(QLatin1String(".\nNothing was changed.")), qPrintable(box));
        QCOMPARE(setupJson(setupOf(panel.get())->current()), shown);
    }

    void missingFileIsRefused()
    {
        hx4400_mb model;
        const auto panel = livePanel(&model, vxiBench);
        QVERIFY(panel);
        clickInNextModal(QStringLiteral("OK"));
        panel->openSetup(path("none.json"));
        QVERIFY2(lastModalText().contains(QLatin1String("was not opened: No such file")),
                 qPrintable(lastModalText()));
    }

    // A FIFO is refused before it is opened (the open would wait for a writer); a save onto a
    // folder says why and leaves it.
    void specialFilesAreRefused()
    {
        hx4400_mb model;
        const auto panel = livePanel(&model, vxiBench);
        QVERIFY(panel);
        const QString fifo = path("setup.fifo");
        // makeSpecialFile returns an empty text on success, so a failure to create the node shows
        // its reason in the test output.
        QCOMPARE(makeSpecialFile(fifo, specialFile::fifo), QString());
        clickInNextModal(QStringLiteral("OK"));
        panel->openSetup(fifo);
        QVERIFY2(lastModalText().contains(QLatin1String("not opened: it is not a regular file")),
                 qPrintable(lastModalText()));

        const QString folderPath = path("setups");
        QCOMPARE(makeSpecialFile(folderPath, specialFile::folder), QString());
        clickInNextModal(QStringLiteral("OK"));
        // The save must return false as well as open its box, so that a caller can tell that
        // nothing was saved.
        QVERIFY(!setupOf(panel.get())->saveFile(folderPath));
        QVERIFY2(lastModalText().startsWith(
                     QStringLiteral("The setup was not saved to \"%1\": ").arg(folderPath)),
                 qPrintable(lastModalText()));
        QCOMPARE(fileNodeAt(folderPath), QStringLiteral("folder"));
    }

    // Saved on the generic carrier, opened on the LXI carrier: its model, the cards in other
    // slots, the slots it lacks and a route from a group it lacks are named; the rest is applied.
    void anotherCarrierGetsWhatFits()
    {
        hx4400_mb generic;
        {
            const auto panel = livePanel(&generic, vxiBench);
            QVERIFY(panel);
            setUpByHand(panel.get());
            QVERIFY(setupOf(panel.get())->saveFile(path("generic.json")));
        }
        benchSetup setup;
        QString error;
        // Reads the file without a panel, so that apply() can be called directly. It returns the
        // report to check item by item, where openSetup would show it as text in a box.
        QVERIFY2(openSetupFile(path("generic.json"), &setup, &error), qPrintable(error));

        hx8800_mb lxi;
        const auto panel = livePanel(&lxi, lxiBench);
        QVERIFY(panel);
        const quint64 before = lastSequence();
        const setupReport report = setupOf(panel.get())->apply(setup);

        // FC 4 is the one card applied, since slot 4 is empty on both carriers and the card ids
        // agree. The reference, the second route and both handlers do not depend on the cards.
        QCOMPARE(report.appliedItems(),
                 QStringList({"FC 4: register and FIFO fields", "Voltage Ref 4.5000 V",
                              "Route FC_A FC 1 to FC_B FC 3", "Handler FC_A FC 1",
                              "Handler FC_A FC 2"}));
        QCOMPARE(report.failedItems(), QStringList());
        const QStringList notFitting = report.notFittingItems();
        for (const char *item :
             {"Carrier: the setup is for a Tessaro 4400, this is a Tessaro 8800",
              "FC 1: the setup is for card id 0x101, this slot holds 0x0",
              "FC 2: the setup is for card id 0x0, this slot holds 0xb02",
              "FC 5: this carrier has 4 slots", "FC 8: this carrier has 4 slots",
              "Route VXI_TTL TTL 0 to FC_A FC 2: this carrier does not offer the route"})
            QVERIFY2(notFitting.contains(QLatin1String(item)), qPrintable(notFitting.join('\n')));
        // One line for the model, three for FC 1 to FC 3 with other card ids, four for FC 5 to FC
        // 8, which this carrier lacks, and one for the route: 1 + 3 + 4 + 1 = 9. The exact count
        // rules out unexpected extra lines.
        QCOMPARE(notFitting.size(), 9);

        const std::vector<callRecord_t> calls = callsAfter(before);
        // One call for the reference, one for the route that fits and two for the handlers. The
        // route that does not fit is never tried, and the fields of FC 4 make no call.
        QCOMPARE(calls.size(), std::size_t(4));
        // Each entry is source group, source line, destination group, destination line, all from
        // 0: {0, 0, 1, 2} is FC_A FC 1 to FC_B FC 3.
        QCOMPARE(hxsim::routes(lxiCarrier), (std::vector<std::array<int, 4>>{{0, 0, 1, 2}}));
    }

    // A refused call fails its item with the status as the boxes name it; the items after it
    // are still applied, and no box opens but the summary.
    void failedCallsAreListedWithTheirStatus()
    {
        hx4400_mb model;
        const auto panel = livePanel(&model, vxiBench);
        QVERIFY(panel);
        benchSetup setup;
        QString error;
        QVERIFY(readSetup(editedSetup([](QJsonObject &) {}), &setup, &error));
        // One error and one warning, because they are reported differently: the error puts the
        // route among the failed items, while the warning leaves each handler among the applied
        // ones with the warning's text added.
        hxsim::forceStatus(vxiCarrier, "routeTrigger", hx_ERROR_INVALID_ROUTE);
        hxsim::forceStatus(vxiCarrier, "installInterruptHandler", hx_WARN_NO_HANDLER);
        const setupReport report = setupOf(panel.get())->apply(setup);

        QCOMPARE(report.failedItems(),
                 QStringList("Route FC_A FC 1 to FC_B FC 3: Function Call failed due to [The "
                             "destination group cannot be fed from the source group.]"));
        const QString warned = QStringLiteral(": Warning [No interrupt handler was installed "
                                              "for this line.]");
        QCOMPARE(report.appliedItems(),
                 QStringList({"Voltage Ref 4.5000 V", "Handler FC_A FC 1" + warned,
                              "Handler FC_B FC 2" + warned}));
        QVERIFY(hxsim::routes(vxiCarrier).empty());
    }

    // Demo mode sets the fields and calls nothing.
    void demoModeSetsTheFieldsOnly()
    {
        hx4400_mb model;
        // The panel is made directly and not through livePanel, which would answer the connection
        // question with Auto Find and connect to a carrier.
        clickInNextModal(QStringLiteral("Run In Demo Mode"));
        const auto panel = std::make_unique<hx4400fp_AppMB>(&model);
        benchSetup setup;
        QString error;
        QVERIFY(readSetup(editedSetup([](QJsonObject &) {}), &setup, &error));
        // The card is copied from the panel itself so that its card id fits the slot. Its address
        // is then changed, so the last check can tell an applied field from an untouched one.
        setup.cards = {setupOf(panel.get())->current().cards.first()};
        setup.cards.first().address = 0x20;
        const quint64 before = lastSequence();
        const setupReport report = setupOf(panel.get())->apply(setup);
        QCOMPARE(callsAfter(before).size(), std::size_t(0));
        QCOMPARE(report.appliedItems(), QStringList("FC 1: register and FIFO fields"));
        // The reference, the route and the two handlers share a single line here, unlike on a
        // connected carrier, where each item is listed by itself.
        QCOMPARE(report.notFittingItems(),
                 QStringList("The reference, routes and handlers: demo mode reaches no carrier"));
        QCOMPARE(setupOf(panel.get())->current().cards.first().address, quint16(0x20));
    }

    // --setup FILE, in the program's entry function: applied once connected, with its summary;
    // a file that is no setup is refused and makes no call.
    void setupOptionAppliesAtStart_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("routeCalls");
        // Has no reference, handlers or cards, so the route is the one thing applied and exactly
        // one routeTrigger call is expected.
        const QByteArray minimal = R"({ "format": "Tessaro soft front panel setup", "version": 1,
            "carrier": { "model": 4400, "resource": "VXI0::1::INSTR" },
            "routes": [ { "source": { "group": "FC_A", "line": 0 },
                          "destination": { "group": "FC_B", "line": 2 } } ] })";
        QTest::newRow("a setup") << minimal << "Applied:\n    Route FC_A FC 1 to FC_B FC 3" << 1;
        QTest::newRow("a future one")
            << QByteArray(minimal).replace("\"version\": 1", "\"version\": 7")
            << "was not opened: it was written by a newer program" << 0;
    }

    void setupOptionAppliesAtStart()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, box);
        QFETCH(int, routeCalls);
        QVERIFY(writeFile(path("start.json"), contents));
        const childRun run = runEntry({QStringLiteral("--setup"), path("start.json")});
        // Holds for both rows: a refused setup is told in a box and does not make the program exit
        // with an error.
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(box), qPrintable(run.output));
        // The line break is part of the text searched for, so that an expected 1 does not also
        // match 10 or more calls.
        QVERIFY2(run.output.contains(QStringLiteral("routeTrigger calls %1\n").arg(routeCalls)),
                 qPrintable(run.output));
    }
};

namespace {

// Answers the connection question with Auto Find; tells the first box once the window shows and
// answers it, then closes the window and answers the exit question.
void scriptUser()
{
    // Polls every 20 ms instead of waiting for particular dialogs. Modal dialogs run an event loop
    // of their own, so the timer goes on firing and can answer them while the entry function is
    // blocked.
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [told = false]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool shown = std::any_of(windows.cbegin(), windows.cend(), [](QWidget *window) {
            return window->inherits("hx4400fp_AppMB") && window->isVisible();
        });
        auto *box = qobject_cast<QMessageBox *>(modal);
        // Until the main window is visible, a modal dialog is taken for the connection question.
        // Once it is visible, nothing happens until a message box opens.
        if (!shown || !box) {
            if (modal)
                clickButton(modal, QStringLiteral("Auto Find"));
            return;
        }
        // The second box comes from closing the window and is the exit question. The flag lives in
        // the lambda, hence mutable, and keeps its value from one timeout to the next.
        if (told) {
            clickButton(box, QStringLiteral("Yes"));
            return;
        }
        told = true;
        std::printf("box %s\n", qPrintable(box->text()));
        // Flushed at once so that the box's text reaches the parent process even if the program
        // ends abnormally later.
        std::fflush(stdout);
        clickButton(box, QStringLiteral("OK"));
        // The window is closed in a later turn of the event loop, after this slot has returned.
        // Closing it here would open the exit question inside the timer's own slot, and the timer
        // could not be relied on to fire again and answer it.
        QTimer::singleShot(0, [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->inherits("hx4400fp_AppMB"))
                    window->close();
        });
    });
    timer->start(20);
}

// The program's entry function with the options, on the generic carrier of the default bench.
int runChild(int argc, char **argv)
{
    // main creates no QApplication on this path, and scriptUser needs qApp. The zero timer puts it
    // off until the entry function's event loop runs, when the application exists.
    QTimer::singleShot(0, [] { scriptUser(); });
    chooseInSelectionDialog(QLatin1String(defaultCarrier));
    const int exitCode =
        runFrontPanel<hx4400_mb, hx4400fp_App>(argc, argv, WindowPlacement::CentreAfterContents);
    // Printed after the panel has closed, so it counts every routeTrigger call of the run.
    // setupOptionAppliesAtStart looks for exactly this text.
    std::printf("routeTrigger calls %d\n", hxsim::callCount(defaultCarrier, "routeTrigger"));
    return exitCode;
}

} // namespace

int main(int argc, char **argv)
{
    // --entry [the program's options...]
    if (argc >= 2 && qstrcmp(argv[1], "--entry") == 0) {
        // Moves the program name over --entry and drops the first element: "program --entry
        // --setup file" becomes "program --setup file", with argc going from 4 to 3. The entry
        // function then sees an ordinary command line.
        argv[1] = argv[0];
        return runChild(argc - 1, argv + 1);
    }
    // Created after the --entry branch because that path leaves it to the entry function, and a
    // process can have just one QApplication.
    QApplication application(argc, argv);
    tst_panelSetup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_panelSetup.moc"
