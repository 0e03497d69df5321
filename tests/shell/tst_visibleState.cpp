/*
 * Drives whole panels against the simulator and checks what a user can see: the connection label,
 * the activity LED, and the lists in the trigger and interrupt dialogs. Each test builds its own
 * panelUnderTest, clicks the real buttons, and forces statuses in hxsim to make chosen calls fail.
 * Where a failure is expected to open a message box, a boxAnswerer has to be alive before the
 * click, because the click does not return until that box is closed.
 */
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "framework/triggers/hx4400fp_irqControl.h"
#include "framework/triggers/hx4400fp_trgControl.h"
#include "framework/widgets/hx4400fp_led.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/boxAnswerer.h"
#include "tests/support/buttonLookup.h"
#include "tests/support/panelUnderTest.h"
#include "tests/support/widgetInput.h"

namespace {

// Must name the carrier that the "generic live" panel opens; otherwise the forced statuses and the
// route queries would concern a different one.
const char genericCarrier[] = "VXI0::1::INSTR";

QString stateText(const QWidget *panel)
{
    return panel->findChild<QLabel *>(QStringLiteral("connectionState"))->text();
}

// Row order is kept, so the comparisons also check the order in which entries were added.
QStringList listed(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Searching below the first tab page rather than the whole panel picks card 1's button even when
// other pages have one of the same name.
void readOnCard1(QWidget *panel)
{
    auto *tabs = panel->findChild<QTabWidget *>(QStringLiteral("cardTabs"));
    tabs->widget(0)->findChild<QPushButton *>(QStringLiteral("readButton"))->click();
}

} // namespace

class tst_visibleState : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and data row, even one that a failed QCOMPARE
    // left early, so a forced status cannot leak into the next test.
    void cleanup() { hxsim::clearForcedStatuses(); }

    void demoModeIsNamed_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("state");
        QTest::newRow("generic demo") << "generic"
                                      << "Demo mode";
        QTest::newRow("lxi demo") << "lxi"
                                  << "Demo mode";
        QTest::newRow("generic live") << "generic live"
                                      << "";
        QTest::newRow("lxi live") << "lxi live"
                                  << "";
    }

    void demoModeIsNamed()
    {
        QFETCH(QString, panel);
        QFETCH(QString, state);
        panelUnderTest under(panel);
        QCOMPARE(stateText(under.panel()), state);
    }

    // A call that answers the connection is lost turns the LED red for good and says so.
    void lostConnectionIsShown()
    {
        panelUnderTest under(QStringLiteral("generic live"));
        auto *led = under.panel()->findChild<hx4400fp_led *>(QStringLiteral("activeLed"));
        // The LED is lit before the fault too, so its value alone cannot show the loss; the colour
        // check further down does.
        QCOMPARE(led->value(), 1);
        hxsim::forceStatus(genericCarrier, "readReg16", VI_ERROR_CONN_LOST);
        {
            // The inner block ends this answerer before the second one starts, so each collects
            // only the reports of its own read.
            boxAnswerer answerer({QStringLiteral("No")});
            readOnCard1(under.panel());
            QCOMPARE(answerer.reports.size(), 1);
        }
        QCOMPARE(stateText(under.panel()), QStringLiteral("Connection lost"));
        QCOMPARE(led->value(), 1);
        QCOMPARE(led->onColour(), QColor(Qt::red));
        // The simulator answers normally again from here, yet the panel has to keep its lost
        // state: the second read may raise no error box and must leave the label unchanged.
        hxsim::clearForcedStatuses();
        boxAnswerer answerer({QStringLiteral("No")});
        readOnCard1(under.panel());
        QCOMPARE(answerer.reports, QStringList());
        QCOMPARE(stateText(under.panel()), QStringLiteral("Connection lost"));
    }

    // The trigger dialog lists what this panel connected; Reset Device clears the list.
    void routeListFollowsConnectDisconnectAndReset()
    {
        panelUnderTest under(QStringLiteral("generic live"));
        auto *dialog = under.panel()->findChild<hx4400fp_trgControl *>();
        auto *routes = dialog->findChild<QListWidget *>(QStringLiteral("routeList"));
        // Changes only the source line, then presses the named button, so it serves Disconnect as
        // well. The groups and the destination line stay as first selected, which lets text()
        // build the expected entries from values read once.
        const auto connectRoute = [&](const QString &sourceLine, const QString &button) {
            choose(dialog->findChild<QComboBox *>(QStringLiteral("srcLineList")), sourceLine);
            buttonWithText(dialog, button)->click();
        };
        const QString source =
            dialog->findChild<QComboBox *>(QStringLiteral("srcGroupList"))->currentText();
        const QString destination =
            dialog->findChild<QComboBox *>(QStringLiteral("destGroupList"))->currentText();
        const QString destinationLine =
            dialog->findChild<QComboBox *>(QStringLiteral("destLineList"))->currentText();
        const auto text = [&](const QString &line) {
            return QStringLiteral("%1 %2 to %3 %4").arg(source, line, destination, destinationLine);
        };
        connectRoute(QStringLiteral("FC 1"), QStringLiteral("Connect"));
        connectRoute(QStringLiteral("FC 2"), QStringLiteral("Connect"));
        // Connecting the same route a second time must not add a row: three clicks leave two
        // entries in the list and two routes in the simulator.
        connectRoute(QStringLiteral("FC 2"), QStringLiteral("Connect"));
        QCOMPARE(listed(routes), (QStringList{text("FC 1"), text("FC 2")}));
        QCOMPARE(hxsim::routes(genericCarrier).size(), 2);
        connectRoute(QStringLiteral("FC 1"), QStringLiteral("Disconnect"));
        QCOMPARE(listed(routes), QStringList{text("FC 2")});

        // A disconnect that fails leaves the route in place, so its row has to stay.
        hxsim::forceStatus(genericCarrier, "routeTrigger", VI_ERROR_TMO);
        {
            boxAnswerer answerer({QStringLiteral("No")});
            connectRoute(QStringLiteral("FC 2"), QStringLiteral("Disconnect"));
        }
        QCOMPARE(listed(routes), QStringList{text("FC 2")});
        // The same rule for the reset: only one that succeeds may empty the list.
        hxsim::forceStatus(genericCarrier, "resetCarrier", VI_ERROR_TMO);
        {
            boxAnswerer answerer({QStringLiteral("No")});
            under.panel()->findChild<QPushButton *>(QStringLiteral("resetButton"))->click();
        }
        QCOMPARE(listed(routes), QStringList{text("FC 2")});
        hxsim::clearForcedStatuses();
        under.panel()->findChild<QPushButton *>(QStringLiteral("resetButton"))->click();
        QVERIFY(listed(routes).isEmpty());
        // Checks the simulator as well, so a list emptied without the routes being removed would
        // fail.
        QVERIFY(hxsim::routes(genericCarrier).empty());
    }

    // The interrupt dialog lists the handlers this panel installed.
    void handlerListFollowsInstallAndUninstall()
    {
        panelUnderTest under(QStringLiteral("generic live"));
        auto *dialog = under.panel()->findChild<hx4400fp_irqControl *>();
        auto *handlers = dialog->findChild<QListWidget *>(QStringLiteral("handlerList"));
        auto *lines = dialog->findChild<QComboBox *>(QStringLiteral("lineList"));
        const QString group =
            dialog->findChild<QComboBox *>(QStringLiteral("groupList"))->currentText();
        // Selects the line first, because the button acts on whatever line the combo box shows.
        const auto press = [&](const QString &line, const QString &button) {
            choose(lines, line);
            buttonWithText(dialog, button)->click();
        };
        press(QStringLiteral("FC 1"), QStringLiteral("Install Handler"));
        press(QStringLiteral("FC 3"), QStringLiteral("Install Handler"));
        QCOMPARE(listed(handlers), (QStringList{group + " FC 1", group + " FC 3"}));
        press(QStringLiteral("FC 1"), QStringLiteral("Uninstall Handler"));
        QCOMPARE(listed(handlers), QStringList{group + " FC 3"});
        // A removal that fails must leave the handler listed.
        hxsim::forceStatus(genericCarrier, "removeInterruptHandler", VI_ERROR_TMO);
        {
            boxAnswerer answerer({QStringLiteral("No")});
            press(QStringLiteral("FC 3"), QStringLiteral("Uninstall Handler"));
        }
        QCOMPARE(listed(handlers), QStringList{group + " FC 3"});
        hxsim::clearForcedStatuses();
        {
            // Removing a line without a handler warns; the line has none either way.
            boxAnswerer answerer({QStringLiteral("OK")});
            press(QStringLiteral("FC 1"), QStringLiteral("Uninstall Handler"));
            QCOMPARE(answerer.reports.size(), 1);
        }
        // The handler kept through the failed removal can still be uninstalled, which empties the
        // list.
        press(QStringLiteral("FC 3"), QStringLiteral("Uninstall Handler"));
        QVERIFY(listed(handlers).isEmpty());
    }
};

QTEST_MAIN(tst_visibleState)
#include "tst_visibleState.moc"
