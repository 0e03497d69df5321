/*
 * Drives the trigger control panel through its child widgets, on demo records and on live records
 * opened in the simulator. A test first calls open(), which sets up the carrier and then the
 * dialog, then works the lists and buttons and checks list contents, LEDs, message boxes, or the
 * routes and call counts the simulator kept. Monitoring is stepped with tick() where the number of
 * polls matters. The simulator's bench and forced statuses are shared between tests, so cleanup()
 * puts them back after each one.
 */
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "framework/carrier/carrierDescriptors.h"
#include "framework/triggers/hx4400fp_trgControl.h"
#include "framework/triggers/triggerLists.h"
#include "framework/widgets/hx4400fp_led.h"
#include "platform/facts/groupNaming.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/boxAnswerer.h"
#include "tests/support/buttonLookup.h"
#include "tests/support/carrierUnderTest.h"
#include "tests/support/dialogTick.h"
#include "tests/support/driverTexts.h"
#include "tests/support/modalAnswer.h"
#include "tests/support/numberedNames.h"
#include "tests/support/widgetInput.h"

namespace {

// Gives 0 to count - 1, the item data expected where a line's number equals its position in the
// list; a count of 0 gives an empty list.
QList<int> upTo(int count)
{
    QList<int> result;
    for (int i = 0; i < count; ++i)
        result << i;
    return result;
}

QList<QMessageBox *> visibleMessageBoxes()
{
    // Closed boxes can linger among the application's widgets until they are deleted, hence the
    // test for visibility.
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            boxes << box;
    return boxes;
}

// A copy of the generic demo record without the interrupt group as a trigger destination, which
// is the only destination of "CB".
struct RecordWithoutIrqDestination
{
    hx_triggerGroup groups[hx_TRIGGER_GROUPS];
    hx_triggerBlock trigger;
    hx_carrierRecord record;

    // The record points to the trigger block and that to the groups, all inside this object. It
    // must therefore outlive any dialog using it, and a plain copy would still point into the
    // object it was copied from.
    RecordWithoutIrqDestination()
        : trigger(*genericCarrierDescriptor()->trigger), record(*genericCarrierDescriptor())
    {
        // At this point trigger.groups still points to the generic descriptor's table, which is
        // the source of the copy. Redirecting it has to come afterwards, and the flag is cleared
        // in the copy so that the shared descriptor keeps its own.
        std::copy_n(trigger.groups, hx_TRIGGER_GROUPS, groups);
        groups[hx_IRQ_GROUP].flags &= ~hx_TRIGGER_DESTINATION;
        trigger.groups = groups;
        record.trigger = &trigger;
    }
};

// The default bench's LXI carrier, gone shortly after it is opened.
const QByteArray vanishingLxiBench = R"({ "resources": [ {
    "descriptor": "TCPIP0::localhost::inst0::INSTR", "interface": "TCPIP", "hostname": "localhost",
    "deviceName": "inst0", "vanishAfterMs": 200, "carrier": { "model": 8800, "slots": 4 } } ] })";

// Rows for a demo record and for the live record of the same model.
QTestData &row(const char *name, const QString &carrier, bool live)
{
    const QString title =
        carrier + (live ? QStringLiteral(" live ") : QStringLiteral(" ")) + QLatin1String(name);
    // The carrier column is already filled here, so callers stream from the second column on. For
    // "PTP", "lxi" and live, the title is "lxi live PTP" and the carrier "lxi live", the name
    // open() hands on.
    return QTest::newRow(qPrintable(title)) << carrier + (live ? QStringLiteral(" live") : "");
}

} // namespace

// The lookup helpers search the current dialog by object name or button text, so open() must have
// run before them.
class tst_trgControl : public QObject
{
    Q_OBJECT

    std::unique_ptr<carrierUnderTest> opened;
    // Declared after the carrier so that it is destroyed before it: the session given to the
    // dialog uses the carrier's record and handle.
    std::unique_ptr<hx4400fp_trgControl> dialog;

    // Expects that no earlier dialog is left, because the carrier is replaced first and an older
    // dialog would be left with the record of a closed one. cleanup() sees to this between tests.
    void open(const QString &name)
    {
        opened = std::make_unique<carrierUnderTest>(name);
        QVERIFY(opened->record);
        open(opened->record, opened->demo, opened->vi);
    }
    // Takes a record directly, which lets a test pass one it has built itself. The defaults make
    // it a demo session without a handle.
    void open(const hx_carrierRecord *record, int demo = 1, ViSession vi = 0)
    {
        const carrierSession session{vi, record, demo != 0};
        dialog = std::make_unique<hx4400fp_trgControl>(nullptr, session);
    }
    QComboBox *list(const char *name) const { return dialog->findChild<QComboBox *>(name); }
    hx4400fp_led *led(const QString &name) const { return dialog->findChild<hx4400fp_led *>(name); }
    QLabel *label(const QString &name) const { return dialog->findChild<QLabel *>(name); }
    QPushButton *button(const QString &text) const { return buttonWithText(dialog.get(), text); }
    // Returns the positions of the lit LEDs in rising order. The prefix "src" reads srcLed0 to
    // srcLed15, including LEDs hidden because the group has fewer lines.
    QList<int> litLeds(const QString &row) const
    {
        QList<int> lit;
        for (int n = 0; n < 16; ++n)
            if (led(row + QStringLiteral("Led%1").arg(n))->value())
                lit << n;
        return lit;
    }
    // Reads the group once through "Update", without starting the periodic polling of the
    // "Monitor" button.
    void monitor(const QString &group)
    {
        choose(list("monGroupList"), group);
        button(QStringLiteral("Update"))->click();
    }

private slots:
    // Needed for the first test; cleanup() loads the bench again for those that follow.
    void initTestCase() { hxsim::loadDefaultBench(); }

    void cleanup()
    {
        // The dialog goes before the carrier it uses, and the carrier before the bench is loaded
        // anew. Qt Test calls this after a failed test as well, so a forced status or a special
        // bench doesn't carry over to the next one.
        dialog.reset();
        opened.reset();
        hxsim::clearForcedStatuses();
        hxsim::loadDefaultBench();
    }

    void groupLists_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QStringList>("monitors");
        // Demo and live records of a model must give the same lists. CCLK and CB appear as sources
        // but can be neither driven nor monitored here, and the lxi model has no VXI groups.
        for (bool live : {false, true}) {
            row("", "generic", live)
                << QStringList{"FC_A", "FC_B", "CCLK", "VXI_TTL", "VXI_ECL", "LXI", "PTP", "CB"}
                << QStringList{"FC_A", "FC_B", "VXI_TTL", "LXI", "PTP"}
                << QStringList{"FC_A", "FC_B", "VXI_TTL", "VXI_ECL", "LXI", "PTP"};
            row("", "lxi", live) << QStringList{"FC_A", "FC_B", "CCLK",   "LXI",
                                                "PTP",  "CB",   "SOFTIRQ"}
                                 << QStringList{"FC_A", "FC_B", "LXI", "PTP"}
                                 << QStringList{"FC_A", "FC_B", "LXI", "PTP"};
        }
    }

    void groupLists()
    {
        QFETCH(QString, carrier);
        QFETCH(QStringList, sources);
        QFETCH(QStringList, controls);
        QFETCH(QStringList, monitors);
        open(carrier);
        QCOMPARE(itemTexts(list("srcGroupList")), sources);
        QCOMPARE(itemTexts(list("trgGroupList")), controls);
        QCOMPARE(itemTexts(list("monGroupList")), monitors);
        // The item data holds the group number. Checking it against the text matters because the
        // lists leave groups out, so a position in the list doesn't tell the group.
        for (const char *name : {"srcGroupList", "trgGroupList", "monGroupList"})
            for (int i = 0; i < list(name)->count(); ++i)
                QCOMPARE(QLatin1String(groupName(list(name)->itemData(i).toInt()).name),
                         list(name)->itemText(i));
    }

    void sourceChoice_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("sourceLines");
        QTest::addColumn<QList<int>>("sourceLineData");
        QTest::addColumn<QStringList>("destinations");
        QTest::addColumn<QStringList>("destinationLines");
        for (bool live : {false, true}) {
            row("FC_A", "generic", live)
                << "FC_A" << numberedNames("FC", 1, 8) << upTo(8)
                << QStringList{"FC_A", "FC_B", "LXI", "IRQ"} << numberedNames("FC", 1, 8);
            // A source without lines leaves its own line list empty, but the destination lists are
            // filled all the same.
            row("CCLK has no lines", "generic", live)
                << "CCLK" << QStringList() << QList<int>() << QStringList{"FC_CLK", "LXI"}
                << numberedNames("FC", 1, 8);
            row("VXI_TTL", "generic", live)
                << "VXI_TTL" << numberedNames("TTL", 0, 8) << upTo(8) << QStringList{"FC_A", "FC_B"}
                << numberedNames("FC", 1, 8);
            row("PTP", "generic", live)
                << "PTP" << QStringList{"Alarm 0"} << QList<int>{0}
                << QStringList{"FC_A", "FC_B", "LXI"} << numberedNames("FC", 1, 8);
            row("CB", "generic", live) << "CB" << numberedNames("CB", 1, 8) << upTo(8)
                                       << QStringList{"IRQ"} << QStringList{"IRQ 0"};
            row("CCLK names the clocks it has", "lxi", live)
                << "CCLK" << QStringList{"10 MHz", "5 MHz", "2 Mhz", "PTP"}
                << QList<int>{0, 1, 2, 5} << QStringList{"FC_A", "FC_B", "FC_CLK", "LXI"}
                << numberedNames("FC", 1, 4);
            row("PTP", "lxi", live)
                << "PTP" << QStringList{"Alarm 0"} << QList<int>{0}
                << QStringList{"FC_A", "FC_B", "LXI"} << numberedNames("FC", 1, 4);
            row("LXI", "lxi", live)
                << "LXI" << numberedNames("LXI", 0, 8) << upTo(8)
                << QStringList{"FC_A", "FC_B", "FC_CLK", "IRQ"} << numberedNames("FC", 1, 4);
            row("SOFTIRQ", "lxi", live) << "SOFTIRQ" << numberedNames("IRQ", 1, 4) << upTo(4)
                                        << QStringList{"IRQ"} << QStringList{"IRQ 0"};
        }
    }

    void sourceChoice()
    {
        QFETCH(QString, carrier);
        QFETCH(QString, source);
        QFETCH(QStringList, sourceLines);
        QFETCH(QList<int>, sourceLineData);
        QFETCH(QStringList, destinations);
        QFETCH(QStringList, destinationLines);
        open(carrier);
        choose(list("srcGroupList"), source);
        QCOMPARE(itemTexts(list("srcLineList")), sourceLines);
        QCOMPARE(itemData(list("srcLineList")), sourceLineData);
        QCOMPARE(itemTexts(list("destGroupList")), destinations);
        QCOMPARE(itemTexts(list("destLineList")), destinationLines);
        QCOMPARE(itemData(list("destLineList")), upTo(destinationLines.size()));
    }

    void sourceWithoutDestinationShowsGroup0Lines()
    {
        // Static because the dialog keeps using the record until cleanup(), which runs after this
        // function has returned.
        static RecordWithoutIrqDestination record;
        open(&record.record);
        choose(list("srcGroupList"), QStringLiteral("CB"));
        QCOMPARE(itemTexts(list("destGroupList")), QStringList());
        // With no destination group to choose, the line list falls back to the lines of group 0,
        // "FC 1" to "FC 8".
        QCOMPARE(itemTexts(list("destLineList")), numberedNames("FC", 1, 8));
    }

    void lineLists_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QByteArray>("groupList");
        QTest::addColumn<QByteArray>("lineList");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("expected");
        // The object names of the two lists are part of the data, so one test covers both the
        // destination pair and the trigger control pair.
        for (bool live : {false, true}) {
            row("destination IRQ", "generic", live)
                << QByteArray("destGroupList") << QByteArray("destLineList") << "IRQ"
                << QStringList{"IRQ 0"};
            row("destination LXI", "lxi", live)
                << QByteArray("destGroupList") << QByteArray("destLineList") << "LXI"
                << numberedNames("LXI", 0, 8);
            row("control VXI_TTL", "generic", live)
                << QByteArray("trgGroupList") << QByteArray("trgLineList") << "VXI_TTL"
                << numberedNames("TTL", 0, 8);
            // The trigger control list writes "ALARM 0" where the source line list writes "Alarm
            // 0"; the tests hold each list to its own spelling.
            row("control PTP", "lxi", live)
                << QByteArray("trgGroupList") << QByteArray("trgLineList") << "PTP"
                << QStringList{"ALARM 0"};
        }
    }

    void lineLists()
    {
        QFETCH(QString, carrier);
        QFETCH(QByteArray, groupList);
        QFETCH(QByteArray, lineList);
        QFETCH(QString, group);
        QFETCH(QStringList, expected);
        open(carrier);
        choose(list(groupList), group);
        QCOMPARE(itemTexts(list(lineList)), expected);
        QCOMPARE(itemData(list(lineList)), upTo(expected.size()));
    }

    void monitorRowsFollowTheLineCount_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("names");
        // An empty group means that nothing is chosen, so the row checks what the constructor set
        // up for the first monitor group.
        QTest::newRow("first group at construction")
            << "lxi" << QString() << numberedNames("FC", 1, 4);
        QTest::newRow("one line") << "generic"
                                  << "PTP" << QStringList{"ALARM 0"};
        QTest::newRow("two lines") << "generic"
                                   << "VXI_ECL" << numberedNames("ECL", 0, 2);
        QTest::newRow("eight lines") << "generic"
                                     << "LXI" << numberedNames("LXI", 0, 8);
    }

    void monitorRowsFollowTheLineCount()
    {
        QFETCH(QString, carrier);
        QFETCH(QString, group);
        QFETCH(QStringList, names);
        open(carrier);
        // Going through PTP first reduces the rows to one line. The group chosen next must then
        // bring hidden LEDs and labels back: for LXI those at 1 to 7, with 8 to 15 staying hidden.
        if (!group.isEmpty()) {
            choose(list("monGroupList"), QStringLiteral("PTP"));
            choose(list("monGroupList"), group);
        }
        for (const QString &row : {QStringLiteral("src"), QStringLiteral("dest")})
            for (int i = 0; i < 16; ++i) {
                const bool used = i < names.size();
                // isHidden() tells whether the widget itself was hidden. isVisible() would be
                // false for all of them, as the dialog isn't shown in this test.
                QCOMPARE(!led(row + QStringLiteral("Led%1").arg(i))->isHidden(), used);
                QLabel *lineLabel = label(row + QStringLiteral("Label%1").arg(i));
                QCOMPARE(!lineLabel->isHidden(), used);
                if (used)
                    QCOMPARE(lineLabel->text(), names.at(i));
            }
    }

    void monitorBlinksAtEveryTickAndGoesOutWhenStopped()
    {
        open(QStringLiteral("generic"));
        auto *timer = dialog->findChild<QTimer *>();
        // The timer runs from construction on, whether or not monitoring is switched on; the first
        // tick below shows that it leaves the LED dark until then.
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 100);
        hx4400fp_led *monitorLed = led(QStringLiteral("monitorLed"));
        tick(dialog.get());
        QCOMPARE(monitorLed->value(), 0);
        button(QStringLiteral("Monitor"))->click();
        QList<int> values;
        for (int i = 0; i < 4; ++i) {
            tick(dialog.get());
            values << monitorLed->value();
        }
        QCOMPARE(values, (QList<int>{1, 0, 1, 0}));
        // After 1, 0, 1, 0 this fifth tick lights the LED again, so monitoring stops with it lit.
        // The next tick has to put it out, and the one after that must not light it.
        tick(dialog.get());
        button(QStringLiteral("Monitor"))->click();
        tick(dialog.get());
        QCOMPARE(monitorLed->value(), 0);
        tick(dialog.get());
        QCOMPARE(monitorLed->value(), 0);
    }

    // The demo record's entries are null: any call would crash.
    void demoModeCallsNothing()
    {
        open(QStringLiteral("lxi"));
        for (const char *text : {"Connect", "Disconnect", "Assert", "Deassert", "Pulse", "Update"})
            button(QLatin1String(text))->click();
        button(QStringLiteral("Monitor"))->click();
        tick(dialog.get());
        // Nothing was read, so no line may show as active.
        QCOMPARE(litLeds(QStringLiteral("src")), QList<int>());
        QCOMPARE(litLeds(QStringLiteral("dest")), QList<int>());
    }

    void closeOnlyHides()
    {
        open(QStringLiteral("generic"));
        dialog->show();
        // A choice other than the first one shows that closing keeps the dialog's state instead of
        // building it anew.
        choose(list("srcGroupList"), QStringLiteral("CB"));
        button(QStringLiteral("Close"))->click();
        QVERIFY(dialog->isHidden());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        dialog->show();
        QCOMPARE(list("srcGroupList")->currentText(), QStringLiteral("CB"));
        QVERIFY(dialog->findChild<QTimer *>()->isActive());
    }

    void routedAssertShowsOnTheMonitor_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("sourceLine");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<int>("destinationLine");
        // The numbers are line numbers counted from 0. Source and destination lines differ in both
        // rows, so mixing them up would show.
        QTest::newRow("generic FC_A to LXI") << "generic live"
                                             << "FC_A" << 0 << "LXI" << 2;
        QTest::newRow("lxi FC_B to FC_A") << "lxi live"
                                          << "FC_B" << 2 << "FC_A" << 1;
    }

    void routedAssertShowsOnTheMonitor()
    {
        QFETCH(QString, carrier);
        QFETCH(QString, source);
        QFETCH(int, sourceLine);
        QFETCH(QString, destination);
        QFETCH(int, destinationLine);
        open(carrier);
        // The group number comes from the item data; it is needed both for the name of the source
        // line and for the route expected in the simulator.
        const int sourceGroup =
            list("srcGroupList")->itemData(list("srcGroupList")->findText(source)).toInt();
        choose(list("srcGroupList"), source);
        choose(list("srcLineList"), shownLineName(sourceGroup, sourceLine));
        choose(list("destGroupList"), destination);
        list("destLineList")->setCurrentIndex(destinationLine);
        button(QStringLiteral("Connect"))->click();
        const int destinationGroup = list("destGroupList")->currentData().toInt();
        // A route reads as source group, source line, destination group, destination line.
        // Comparing the whole list also makes sure that "Connect" made just one.
        QCOMPARE(hxsim::routes(opened->descriptor),
                 (std::vector<std::array<int, 4>>{
                     {sourceGroup, sourceLine, destinationGroup, destinationLine}}));

        // The trigger control lists are separate from those of the route, so they are set to the
        // route's source line before it is asserted.
        choose(list("trgGroupList"), source);
        list("trgLineList")->setCurrentIndex(sourceLine);
        button(QStringLiteral("Assert"))->click();
        monitor(destination);
        // The asserted line shows in the destination row when the destination group is monitored,
        // and in the source row when its own group is.
        QCOMPARE(litLeds(QStringLiteral("dest")), QList<int>{destinationLine});
        QCOMPARE(litLeds(QStringLiteral("src")), QList<int>());
        monitor(source);
        QCOMPARE(litLeds(QStringLiteral("src")), QList<int>{sourceLine});

        // The route is still connected here, so the destination going dark comes from "Deassert"
        // alone. "Disconnect" then works because monitoring and driving left the four route lists
        // as they were.
        button(QStringLiteral("Deassert"))->click();
        monitor(destination);
        QCOMPARE(litLeds(QStringLiteral("dest")), QList<int>());
        button(QStringLiteral("Disconnect"))->click();
        QCOMPARE(hxsim::routes(opened->descriptor), (std::vector<std::array<int, 4>>()));
    }

    void pulseIsSeenByOnePoll()
    {
        open(QStringLiteral("generic live"));
        choose(list("destGroupList"), QStringLiteral("LXI"));
        button(QStringLiteral("Connect"))->click();
        // The pulse is sent before monitoring starts and still shows at the first poll, then is
        // gone at the second. An "Update" in between would be a read of its own and could use it
        // up.
        button(QStringLiteral("Pulse"))->click();
        choose(list("monGroupList"), QStringLiteral("LXI"));
        button(QStringLiteral("Monitor"))->click();
        tick(dialog.get());
        QCOMPARE(litLeds(QStringLiteral("dest")), QList<int>{0});
        tick(dialog.get());
        QCOMPARE(litLeds(QStringLiteral("dest")), QList<int>());
    }

    // A poll that fails would fail again at every tick, so its one box ends the monitoring: the
    // user gets out with No and the carrier is not polled again.
    void failedPollEndsMonitoring_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");
        QTest::newRow("carrier gone") << "vanished" << int(VI_ERROR_CONN_LOST);
        QTest::newRow("failure") << "readTriggerStates" << int(VI_ERROR_TMO);
    }

    void failedPollEndsMonitoring()
    {
        QFETCH(QString, fault);
        QFETCH(int, status);
        // The bench has to be loaded before the carrier is opened from it.
        if (fault == QLatin1String("vanished"))
            QVERIFY(hxsim::loadBench(vanishingLxiBench.toStdString()));
        open(QStringLiteral("lxi live"));
        if (fault == QLatin1String("vanished")) {
            ViUInt32 sources = 0;
            ViUInt32 destinations = 0;
            // The carrier goes 200 ms after it is opened. Reading the record directly until the
            // loss shows makes sure that the dialog's first poll already fails; the dialog doesn't
            // poll meanwhile, as monitoring is off.
            QTRY_COMPARE(opened->record->trigger->readTriggerStates(opened->record->handle, 0,
                                                                    &sources, &destinations),
                         ViStatus(VI_ERROR_CONN_LOST));
        } else {
            hxsim::forceStatus(opened->descriptor, fault.toStdString(), status);
        }
        // Counted after the waiting reads above, so that the difference at the end is the dialog's
        // polls alone.
        const int readsBefore = hxsim::callCount(opened->descriptor, "readTriggerStates");
        boxAnswerer answerer({QStringLiteral("No"), QStringLiteral("OK")});
        QPushButton *monitorButton = button(QStringLiteral("Monitor"));
        monitorButton->click();
        tick(dialog.get());
        QCOMPARE(answerer.reports.size(), 1);
        QVERIFY(!monitorButton->isChecked());
        // These ticks would poll again if monitoring were still on. One read and one box in total
        // show that the first failure ended it.
        for (int i = 0; i < 3; ++i)
            tick(dialog.get());
        QCOMPARE(answerer.reports.size(), 1);
        QCOMPARE(hxsim::callCount(opened->descriptor, "readTriggerStates"), readsBefore + 1);
        QCOMPARE(led(QStringLiteral("monitorLed"))->value(), 0);
        QVERIFY(visibleMessageBoxes().isEmpty());
    }

    // A warning leaves the lines readable: one box for the monitoring, which goes on polling and
    // showing the lines; monitoring anew may show it once more.
    void pollWarningIsShownOnceAndMonitoringGoesOn()
    {
        open(QStringLiteral("generic live"));
        choose(list("destGroupList"), QStringLiteral("LXI"));
        button(QStringLiteral("Connect"))->click();
        button(QStringLiteral("Assert"))->click();
        choose(list("monGroupList"), QStringLiteral("LXI"));
        // The status is forced after the route is connected and asserted, and it concerns the
        // reads alone, so there is a lit line to show.
        hxsim::forceStatus(opened->descriptor, "readTriggerStates", VI_WARN_UNKNOWN_STATUS);
        const int readsBefore = hxsim::callCount(opened->descriptor, "readTriggerStates");
        boxAnswerer answerer({QStringLiteral("OK")});
        QPushButton *monitorButton = button(QStringLiteral("Monitor"));
        monitorButton->click();
        for (int i = 0; i < 4; ++i)
            tick(dialog.get());
        QCOMPARE(
            answerer.reports,
            QStringList{QStringLiteral("Warning [%1]").arg(driverText(VI_WARN_UNKNOWN_STATUS))});
        QVERIFY(monitorButton->isChecked());
        // Four ticks make four reads but one box, and the lit LED below shows that the states read
        // with a warning are still used.
        QCOMPARE(hxsim::callCount(opened->descriptor, "readTriggerStates"), readsBefore + 4);
        QCOMPARE(litLeds(QStringLiteral("dest")), QList<int>{0});

        // The first click stops monitoring and the second starts it again, which allows the
        // warning one more box: two ticks later the total is 2, not 3.
        monitorButton->click();
        monitorButton->click();
        tick(dialog.get());
        tick(dialog.get());
        QCOMPARE(answerer.reports.size(), 2);
        QVERIFY(monitorButton->isChecked());
        // An error after the warning still ends the monitoring.
        hxsim::forceStatus(opened->descriptor, "readTriggerStates", VI_ERROR_TMO);
        // The answerer above was given just "OK", while an error asks a question that is answered
        // with "No".
        boxAnswerer noToErrors({QStringLiteral("No")});
        tick(dialog.get());
        QVERIFY(!monitorButton->isChecked());
    }

    // At its least size the panel shows everything; what it grows by goes to the route list.
    void growsWithItsRouteList()
    {
        open(QStringLiteral("generic"));
        QCOMPARE(dialog->layout()->sizeConstraint(), QLayout::SetMinimumSize);
        dialog->show();
        // Sizes are taken once the window is exposed, when the layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto *routes = dialog->findChild<QListWidget *>(QStringLiteral("routeList"));
        const QSize first = dialog->size();
        const QSize routesFirst = routes->size();
        // Even at the least size the list leaves room for about five lines of text.
        QVERIFY(routesFirst.height() >= 5 * routes->fontMetrics().height());
        dialog->resize(first + QSize(100, 150));
        // The list must gain exactly what the dialog gained, so no other widget may take a share.
        // The comparison is retried because the resize may take effect only in the event loop.
        QTRY_COMPARE(routes->size(), routesFirst + QSize(100, 150));
    }

    // Selecting a connected route sets the four lists to it, so Disconnect takes it away.
    void selectingARouteSetsTheListsForDisconnect()
    {
        open(QStringLiteral("lxi live"));
        auto *routes = dialog->findChild<QListWidget *>(QStringLiteral("routeList"));
        // The order matters: choosing the source group refills the source lines and the
        // destination groups, and choosing the destination group refills its lines. A line chosen
        // before its group would be lost.
        const auto connectRoute = [&](const QString &source, const QString &sourceLine,
                                      const QString &destination, const QString &destinationLine) {
            choose(list("srcGroupList"), source);
            choose(list("srcLineList"), sourceLine);
            choose(list("destGroupList"), destination);
            choose(list("destLineList"), destinationLine);
            button(QStringLiteral("Connect"))->click();
        };
        connectRoute(QStringLiteral("FC_A"), QStringLiteral("FC 2"), QStringLiteral("LXI"),
                     QStringLiteral("LXI 3"));
        connectRoute(QStringLiteral("CCLK"), QStringLiteral("10 MHz"), QStringLiteral("FC_CLK"),
                     QStringLiteral("FC 1"));
        QCOMPARE(routes->count(), 2);
        QCOMPARE(hxsim::routes(opened->descriptor).size(), 2);

        // The lists still hold the CCLK route, so selecting the first one must change all four.
        // FC_CLK, which CCLK offers, isn't a destination of FC_A, so the destination groups have
        // to be refilled before one is chosen.
        routes->setCurrentRow(0);
        QCOMPARE(list("srcGroupList")->currentText(), QStringLiteral("FC_A"));
        QCOMPARE(list("srcLineList")->currentText(), QStringLiteral("FC 2"));
        QCOMPARE(list("destGroupList")->currentText(), QStringLiteral("LXI"));
        QCOMPARE(list("destLineList")->currentText(), QStringLiteral("LXI 3"));
        // The destination groups are those of the route's source, as choosing it fills them.
        QCOMPARE(itemTexts(list("destGroupList")), (QStringList{"FC_A", "FC_B", "LXI", "IRQ"}));
        button(QStringLiteral("Disconnect"))->click();
        QCOMPARE(routes->count(), 1);
        QCOMPARE(routes->item(0)->text(), QStringLiteral("CCLK 10 MHz to FC_CLK FC 1"));
        QCOMPARE(hxsim::routes(opened->descriptor),
                 (std::vector<std::array<int, 4>>{{3, 0, 2, 0}}));
        routes->setCurrentRow(0);
        QCOMPARE(list("srcGroupList")->currentText(), QStringLiteral("CCLK"));
        QCOMPARE(list("srcLineList")->currentText(), QStringLiteral("10 MHz"));
        QCOMPARE(list("destGroupList")->currentText(), QStringLiteral("FC_CLK"));
        button(QStringLiteral("Disconnect"))->click();
        QCOMPARE(routes->count(), 0);
        QVERIFY(hxsim::routes(opened->descriptor).empty());
    }

    // "Update" while monitoring reports its own failure; the poll after it ends the monitoring
    // with its box, and no two boxes are ever open at once.
    void failingUpdateWhileMonitoringRaisesOneBoxAtATime()
    {
        open(QStringLiteral("generic live"));
        hxsim::forceStatus(opened->descriptor, "readTriggerStates", VI_ERROR_TMO);
        int boxesSeen = 0;
        qsizetype mostAtOnce = 0;
        QString text;
        // A QPointer turns null when its box is deleted, so a later box at the same address still
        // counts as new.
        QPointer<QMessageBox> current;
        QElapsedTimer openFor;
        QTimer watcher;
        // This also runs inside the event loop of an open box, where it can count what is visible
        // and press the button while the click that raised the box is still waiting.
        connect(&watcher, &QTimer::timeout, this, [&] {
            const QList<QMessageBox *> boxes = visibleMessageBoxes();
            mostAtOnce = std::max(mostAtOnce, boxes.size());
            if (boxes.isEmpty())
                return;
            if (boxes.first() != current) {
                current = boxes.first();
                ++boxesSeen;
                text = current->text();
                openFor.start();
            }
            // Open for several poll periods, so that a poll would stack a box if it could.
            if (openFor.elapsed() >= 350)
                current->button(QMessageBox::No)->click();
        });
        watcher.start(10);
        button(QStringLiteral("Monitor"))->click();
        // This click returns only when its box has been answered, so exactly one box has been seen
        // by then, although monitoring was on and several poll periods went by.
        button(QStringLiteral("Update"))->click();
        QCOMPARE(boxesSeen, 1);
        // The next poll fails too and raises the second box, and answering it ends the monitoring.
        // The wait runs the event loop that both the poll timer and the watcher need.
        QTRY_VERIFY_WITH_TIMEOUT(!button(QStringLiteral("Monitor"))->isChecked(), 10000);
        QTRY_VERIFY(visibleMessageBoxes().isEmpty());
        QCOMPARE(boxesSeen, 2);
        QCOMPARE(mostAtOnce, 1);
        QCOMPARE(text, QStringLiteral("Function Call failed due to [%1]\nDo you want to exit?")
                           .arg(driverText(VI_ERROR_TMO)));
    }

    void failuresAndWarningsAreReported_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        const ViStatus warning = VI_WARN_UNKNOWN_STATUS;
        // The entry is the simulator call that is given the status, the action the button that
        // makes that call. The %1 takes the driver's text for the status. An error asks whether to
        // exit, and "No" keeps the program running; a warning is merely confirmed.
        QTest::newRow("route failure") << "routeTrigger"
                                       << "Connect" << int(VI_ERROR_TMO) << "No"
                                       << "Function Call failed due to [%1]\nDo you want to exit?";
        QTest::newRow("drive warning") << "driveTrigger"
                                       << "Pulse" << int(warning) << "OK"
                                       << "Warning [%1]";
        QTest::newRow("read failure") << "readTriggerStates"
                                      << "Update" << int(VI_ERROR_TMO) << "No"
                                      << "Function Call failed due to [%1]\nDo you want to exit?";
    }

    void failuresAndWarningsAreReported()
    {
        QFETCH(QString, entry);
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        open(QStringLiteral("lxi live"));
        // PTP isn't the first source, so a panel that reset its lists after a failure would be
        // noticed below.
        choose(list("srcGroupList"), QStringLiteral("PTP"));
        const QStringList destinations = itemTexts(list("destGroupList"));
        hxsim::forceStatus(opened->descriptor, entry.toStdString(), status);
        // Has to be arranged before the click, which doesn't return while the box is open.
        clickInNextModal(answer);
        button(action)->click();
        QCOMPARE(lastModalText(), expected.arg(driverText(status)));
        QCOMPARE(list("srcGroupList")->currentText(), QStringLiteral("PTP"));
        QCOMPARE(itemTexts(list("destGroupList")), destinations);
    }
};

// Widgets need a full QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(tst_trgControl)
#include "tst_trgControl.moc"
