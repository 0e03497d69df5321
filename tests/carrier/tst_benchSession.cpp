/*
 * Runs an instrument panel against the simulated carrier and checks its session: the status line,
 * the call trace, attaching with or without reset, and losing and regaining the connection.
 * Helpers find widgets by object name or button text and act through clicks and typed input, as a
 * user would. Results are read back from the panel, from the simulator's own state and call
 * counts, and from the traced driver calls. A loss is played by forcing a driver status. Answers
 * to modal boxes must be arranged before the click or constructor that opens the box, because that
 * call does not return until the box is closed.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsEffect>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "framework/carrier/hx4400fp_fcAccess.h"
#include "framework/connection/connectModule.h"
#include "framework/connection/descriptorHistoryFile.h"
#include "framework/connection/hx4400fp_mbSelect.h"
#include "framework/shell/connectReset.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/traceWindow/hx4400fp_callTraceModel.h"
#include "framework/traceWindow/hx4400fp_callTraceWindow.h"
#include "framework/triggers/hx4400fp_irqControl.h"
#include "framework/triggers/hx4400fp_trgControl.h"
#include "framework/widgets/hx4400fp_digitCtrl.h"
#include "framework/widgets/hx4400fp_led.h"
#include "generic/hx4400_mb.h"
#include "generic/hx4400fp_App.h"
#include "lxi/hx8800fp_devConfig.h"
#include "platform/hx4400_64.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/boxAnswerer.h"
#include "tests/support/buttonLookup.h"
#include "tests/support/driverTexts.h"
#include "tests/support/modalButtons.h"
#include "tests/support/modalScript.h"
#include "tests/support/panelUnderTest.h"
#include "tests/support/recordedCalls.h"
#include "tests/support/widgetInput.h"

namespace {

const char carrier[] = "VXI0::1::INSTR";

template <class Widget>
Widget *child(const QObject *parent, const char *name)
{
    // The search covers nested children too. When nothing matches, the warning puts the missing
    // object name into the test log before null goes back to the caller.
    auto *found = parent->findChild<Widget *>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

// Cards count from 1 and tabs from 0, so card 3 is the page at index 2. The cast gives null if
// that page is of another type.
hx4400fp_fcAccess *cardTab(const QWidget *panel, int card)
{
    return qobject_cast<hx4400fp_fcAccess *>(
        child<QTabWidget>(panel, "cardTabs")->widget(card - 1));
}

QString statusLineText(const QWidget *panel)
{
    return child<QPushButton>(panel, "statusLine")->text();
}

// The status line's words after its time.
QString operationShown(const QWidget *panel)
{
    // Expects a time, exactly two spaces and then the words: "12:34:56  Read FC 1" yields "Read FC
    // 1". A line without a time comes back marked "no time: ", so a comparison fails and still
    // shows the whole text.
    static const QRegularExpression timed(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  (.*)$"));
    const QRegularExpressionMatch match = timed.match(statusLineText(panel));
    return match.hasMatch() ? match.captured(1)
                            : QStringLiteral("no time: ") + statusLineText(panel);
}

// The address is typed as hexadecimal digits, so "10" means 0x0010. Callers look at the panel
// right after the click, without waiting.
void readRegister(QWidget *panel, int card, const QString &address)
{
    hx4400fp_fcAccess *tab = cardTab(panel, card);
    type(child<hx4400fp_digitCtrl>(tab, "registerAddress"), address);
    child<QPushButton>(tab, "readButton")->click();
}

// Both fields must be filled before the click, since the button takes its address and value from
// them.
void writeRegister(QWidget *panel, int card, const QString &address, const QString &value)
{
    hx4400fp_fcAccess *tab = cardTab(panel, card);
    type(child<hx4400fp_digitCtrl>(tab, "registerAddress"), address);
    type(child<hx4400fp_digitCtrl>(tab, "registerValue"), value);
    child<QPushButton>(tab, "writeButton")->click();
}

// Keeps the row order, so comparing two of these lists also compares the order of their entries.
QStringList listed(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Connects the first source group's lines FC 1 and FC 2 to the first destination.
void connectTwoRoutes(QWidget *panel)
{
    auto *dialog = panel->findChild<hx4400fp_trgControl *>();
    // Makes one route per pass. The reconnect tests count on exactly two of them when they compare
    // routeTrigger calls.
    for (const char *line : {"FC 1", "FC 2"}) {
        choose(child<QComboBox>(dialog, "srcLineList"), QLatin1String(line));
        buttonWithText(dialog, QStringLiteral("Connect"))->click();
    }
}

void installTwoHandlers(QWidget *panel)
{
    auto *dialog = panel->findChild<hx4400fp_irqControl *>();
    // FC 3 is not a source in connectTwoRoutes, which leaves it free for a test to raise
    // interrupts on a line that no route uses.
    for (const char *line : {"FC 1", "FC 3"}) {
        choose(child<QComboBox>(dialog, "lineList"), QLatin1String(line));
        buttonWithText(dialog, QStringLiteral("Install Handler"))->click();
    }
}

// A read that answers the connection is lost, its error box answered No.
void loseConnection(QWidget *panel, const char *descriptor = carrier)
{
    hxsim::forceStatus(descriptor, "readReg16", VI_ERROR_CONN_LOST);
    // Has to exist before the read, which opens the error box from inside the button click.
    boxAnswerer answerer({QStringLiteral("No")});
    readRegister(panel, 1, QStringLiteral("10"));
    // Puts the entry back to success, so that reads after a reconnect do not report a loss again.
    // The panel is expected to stay lost meanwhile, because it learned of the loss from the one
    // failed read.
    hxsim::forceStatus(descriptor, "readReg16", VI_SUCCESS);
}

// The controls a loss must disable, as the user finds them.
QList<QWidget *> carrierControls(const QWidget *panel)
{
    auto *triggers = panel->findChild<hx4400fp_trgControl *>();
    auto *interrupts = panel->findChild<hx4400fp_irqControl *>();
    // Card 1's tab stands for the card tabs here; the others are not looked at. The remaining
    // controls come from the panel itself and from the trigger and interrupt dialogs.
    hx4400fp_fcAccess *tab = cardTab(panel, 1);
    return {child<QPushButton>(tab, "readButton"),
            child<QPushButton>(tab, "writeButton"),
            child<QPushButton>(tab, "writeBlockButton"),
            child<QPushButton>(panel, "resetButton"),
            child<QComboBox>(panel, "referenceSelector"),
            child<QPushButton>(panel, "broadcastButton"),
            child<QPushButton>(panel, "openSetupButton"),
            buttonWithText(triggers, QStringLiteral("Connect")),
            buttonWithText(triggers, QStringLiteral("Pulse")),
            child<QPushButton>(triggers, "monitorButton"),
            buttonWithText(interrupts, QStringLiteral("Install Handler"))};
}

// Values that stay on show after a loss although the carrier can no longer confirm them. checkLost
// expects each to carry a graphics effect and a "Stale: " tooltip while lost, and neither
// afterwards.
QList<QWidget *> carrierValues(const QWidget *panel)
{
    hx4400fp_fcAccess *tab = cardTab(panel, 1);
    auto *triggers = panel->findChild<hx4400fp_trgControl *>();
    return {child<hx4400fp_digitCtrl>(tab, "registerValue"),
            child<hx4400fp_digitCtrl>(tab, "elementValue"),
            child<QListWidget>(triggers, "routeList"),
            child<QListWidget>(panel->findChild<hx4400fp_irqControl *>(), "handlerList")};
}

// Checks both directions with the same lines: with lost true the controls must be disabled and the
// values marked stale, with lost false the opposite. A failed check marks the test as failed but
// returns only from this function, so the calling test goes on.
void checkLost(const QWidget *panel, bool lost)
{
    for (QWidget *control : carrierControls(panel))
        QVERIFY2(control->isEnabled() != lost,
                 qPrintable(control->objectName() + control->toolTip()));
    for (QWidget *value : carrierValues(panel)) {
        QCOMPARE(value->graphicsEffect() != nullptr, lost);
        QCOMPARE(value->toolTip().startsWith(QLatin1String("Stale: ")), lost);
    }
    // isVisibleTo asks whether the button would show if the panel did, so the answer does not
    // depend on the panel's window being on screen.
    QCOMPARE(child<QPushButton>(panel, "reconnectButton")->isVisibleTo(panel), lost);
    const QString state = child<QLabel>(panel, "connectionState")->text();
    QCOMPARE(state == QLatin1String("Connection lost"), lost);
}

// Sets the check box on every call, so a choice made for an earlier reconnect does not carry over.
void reconnect(QWidget *panel, bool reset = false)
{
    child<QCheckBox>(panel, "reconnectReset")->setChecked(reset);
    child<QPushButton>(panel, "reconnectButton")->click();
}

// The newest traced init: its reset argument.
int lastInitReset()
{
    // Later matches overwrite earlier ones, which leaves the newest. With no init in the trace the
    // result is -1, which equals neither of the expected values 0 and 1.
    int reset = -1;
    for (const callRecord_t &call : callsAfter(0))
        if (call.entry == tracedEntry::hx4400_init)
            reset = int(call.arguments[1]);
    return reset;
}

} // namespace

// Each test builds its own panel or dialog, but the simulator, the trace, the no-reset request and
// the settings folder are shared by the whole run. Tests therefore compare call counts as
// differences, and cleanup takes back what they forced.
class tst_benchSession : public QObject
{
    Q_OBJECT

    QTemporaryDir settings;

private slots:
    void initTestCase()
    {
        QVERIFY(settings.isValid());
        // Must happen before the first panel is built, so that anything stored below this variable
        // goes to the temporary folder and not to the machine's real profile.
        qputenv("ALLUSERSPROFILE", QFile::encodeName(settings.path()));
    }

    // Runs after a failed test as well, so a forced status or a no-reset request cannot leak into
    // the next one.
    void cleanup()
    {
        hxsim::clearForcedStatuses();
        requestNoReset(false);
    }

    void statusLineNamesTheLastOperation_data()
    {
        // An empty entry means no status is forced. A %1 in the expected text is replaced by the
        // driver's text for the forced status. The port and the 4096 words of the block row are
        // the tab's starting values, since the test types neither.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<ViStatus>("forced");
        QTest::addColumn<QString>("shown");
        QTest::newRow("read") << "read"
                              << "" << VI_SUCCESS << "Read FC 1 0x0010: 0x1234";
        QTest::newRow("write") << "write"
                               << "" << VI_SUCCESS << "Write FC 3 0x0020: 0xBEEF";
        QTest::newRow("block write warned")
            << "block"
            << "writeFifo16" << ViStatus(hx_WARN_FIFO_OVERFLOW)
            << "Write Block FC 3 port 0x1000: 4096 words, warning: %1";
        QTest::newRow("read failed")
            << "read"
            << "readReg16" << ViStatus(VI_ERROR_TMO) << "Read FC 1 0x0010: error: %1";
        QTest::newRow("reset failed")
            << "reset"
            << "resetCarrier" << ViStatus(VI_ERROR_TMO) << "Reset Device: error: %1";
    }

    // Errors keep their boxes, and the line names them too.
    void statusLineNamesTheLastOperation()
    {
        QFETCH(QString, operation);
        QFETCH(QString, entry);
        QFETCH(ViStatus, forced);
        QFETCH(QString, shown);
        panelUnderTest under(QStringLiteral("generic live"));
        QWidget *panel = under.panel();
        // Puts 0x1234 at 0x10 for the read rows to find. It comes before the forced status, so
        // this preparation cannot fail because of it.
        writeRegister(panel, 1, QStringLiteral("10"), QStringLiteral("1234"));
        if (!entry.isEmpty())
            hxsim::forceStatus(carrier, entry.toStdString(), forced);
        boxAnswerer answerer({QStringLiteral("No"), QStringLiteral("OK")});
        if (operation == QLatin1String("read")) {
            // Clears the value left by the preparing write; a 0x1234 in the status line must then
            // come from the read itself.
            type(child<hx4400fp_digitCtrl>(cardTab(panel, 1), "registerValue"),
                 QStringLiteral("0"));
            readRegister(panel, 1, QStringLiteral("10"));
        } else if (operation == QLatin1String("write")) {
            writeRegister(panel, 3, QStringLiteral("20"), QStringLiteral("BEEF"));
        } else if (operation == QLatin1String("block")) {
            child<QPushButton>(cardTab(panel, 3), "writeBlockButton")->click();
        } else {
            child<QPushButton>(panel, "resetButton")->click();
        }
        // A warning gets a box just as an error does: any forced status other than VI_SUCCESS must
        // give exactly one report.
        QCOMPARE(answerer.reports.size(), forced == VI_SUCCESS ? 0 : 1);
        QCOMPARE(operationShown(panel), shown.arg(driverText(forced)));
    }

    // The trigger monitor's reads, every 100 ms, leave the line to the user's operations.
    void monitoringIsNoOperation()
    {
        panelUnderTest under(QStringLiteral("generic live"));
        QWidget *panel = under.panel();
        readRegister(panel, 1, QStringLiteral("10"));
        const QString shown = statusLineText(panel);
        // Clicks Update instead of waiting for the timer. The whole line is compared with its
        // time, so writing the same operation again at a later second would show as well.
        buttonWithText(panel->findChild<hx4400fp_trgControl *>(), QStringLiteral("Update"))
            ->click();
        QCOMPARE(statusLineText(panel), shown);
    }

    void clickingTheLineShowsItsCallInTheTrace_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("unfiltered") << "";
        QTest::newRow("hidden by a filter") << "no call holds this";
    }

    void clickingTheLineShowsItsCallInTheTrace()
    {
        QFETCH(QString, filter);
        panelUnderTest under(QStringLiteral("generic live"));
        QWidget *panel = under.panel();
        auto *window = child<hx4400fp_callTraceWindow>(panel, "callTraceWindow");
        // The filter is in force before the read is made, so in the second row the wanted call is
        // hidden from the start and the click must still bring it up.
        window->findChild<QLineEdit *>()->setText(filter);
        window->applyFilter();
        readRegister(panel, 1, QStringLiteral("10"));
        // Taken directly after the read, before other calls follow, so it is the sequence number
        // of that read.
        const quint64 read = lastSequence();
        // Puts many later monitor calls behind the read. Simply selecting the newest row of the
        // trace would then pick the wrong call.
        for (int i = 0; i < 50; ++i)
            buttonWithText(panel->findChild<hx4400fp_trgControl *>(), QStringLiteral("Update"))
                ->click();
        child<QPushButton>(panel, "statusLine")->click();
        QVERIFY(window->isVisible());
        const QModelIndexList selected = window->view()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        const callRecord_t &call = window->model()->call(selected.first().row());
        QCOMPARE(call.sequence, read);
        QCOMPARE(call.entry, tracedEntry::readReg16);
    }

    // Set up on the carrier before the panel attaches: a reference, a route carrying an asserted
    // line. Without reset the carrier keeps them and the panel shows what it reports.
    void attachWithoutResetReadsTheCarrier_data()
    {
        QTest::addColumn<bool>("noReset");
        QTest::newRow("reset") << false;
        QTest::newRow("--no-reset") << true;
    }

    void attachWithoutResetReadsTheCarrier()
    {
        QFETCH(bool, noReset);
        // Card id 257 is 0x101, the number the "Function Card ID" label is checked for further
        // down.
        QVERIFY(hxsim::loadBench(R"({ "resources": [ { "descriptor": "VXI0::1::INSTR",
            "carrier": { "model": 4400, "cards": { "1": 257 } } } ] })"));
        {
            ViSession vi = VI_NULL;
            QCOMPARE(hx4400_init(ViRsrc("VXI0::1::INSTR"), VI_FALSE, VI_TRUE, &vi), VI_SUCCESS);
            // The record hanging on the session gives access to the driver's reference and trigger
            // functions, so the state is set without any panel. The level 4.5 differs from the 0.0
            // that a reset leaves, which lets the two rows be told apart.
            hx_carrierRecord *record = nullptr;
            QCOMPARE(viGetAttribute(vi, VI_ATTR_USER_DATA, &record), VI_SUCCESS);
            QCOMPARE(record->reference->setReference(record->handle, 4.5), VI_SUCCESS);
            // FC 1 carried to the second group's first line, and driven.
            QCOMPARE(record->trigger->routeTrigger(record->handle, 0, 0, 1, 0, 1), VI_SUCCESS);
            QCOMPARE(record->trigger->driveTrigger(record->handle, 0, 0, hx_TRIGGER_ASSERT, 0, 0),
                     VI_SUCCESS);
            // Closed before the panel opens its own session. What the panel finds afterwards is
            // therefore kept by the carrier and not by this session.
            QCOMPARE(hx4400_close(vi), VI_SUCCESS);
        }
        // Has to be set before the panel is constructed, because the constructor asks how to
        // connect and the reset box starts from this request.
        requestNoReset(noReset);
        hx4400_mb model;
        std::unique_ptr<hx4400fp_App> panel;
        {
            // The script must be in place before the constructor runs, since the question is
            // modal. The allAnswered check then proves that the question really came up.
            modalScript script;
            script.then(modalScript::isMessageBox(QStringLiteral("How to connect to Tessaro 4400 "
                                                                 "Module?")),
                        [noReset](QWidget *box) {
                            // The box stands for resetting, so it is the reverse of the request:
                            // clear with --no-reset, checked without it.
                            QCOMPARE(static_cast<QMessageBox *>(box)->checkBox()->isChecked(),
                                     !noReset);
                            clickExpectedButton(box, QStringLiteral("Auto Find"));
                        });
            panel = std::make_unique<hx4400fp_App>(&model);
            QVERIFY(script.allAnswered());
        }
        QCOMPARE(lastInitReset(), noReset ? 0 : 1);
        QCOMPARE(hxsim::reference(carrier), noReset ? 4.5 : 0.0);
        QCOMPARE(hxsim::routes(carrier).size(), noReset ? 1u : 0u);
        // The driver cannot tell the level: unknown is shown as no level, not as the reset's 0 V.
        QCOMPARE(child<QComboBox>(panel.get(), "referenceSelector")->currentIndex(),
                 noReset ? -1 : 0);
        const QList<QLabel *> labels = cardTab(panel.get(), 1)->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
            return label->text() == QLatin1String("Function Card ID: 0x101");
        }));
        auto *triggers = panel->findChild<hx4400fp_trgControl *>();
        // The source light shows that the panel read the line still asserted on the carrier; after
        // a reset it is dark.
        QCOMPARE(child<hx4400fp_led>(triggers, "srcLed0")->value(), noReset ? 1 : 0);
    }

    void resetChoiceIsRemembered()
    {
        hx4400_mb model;
        // Builds a new hx4400fp_mbSelect for each question, so a choice cannot survive in that
        // object. The question is answered with Cancel, which shows that the choice is kept even
        // when no connection follows.
        const auto ask = [&model](const std::function<void(QCheckBox *)> &answer) {
            hx4400fp_mbSelect select(&model);
            modalScript script;
            script.then(
                modalScript::isMessageBox(QStringLiteral("How to connect to Tessaro 4400 Module?")),
                [&answer](QWidget *box) {
                    answer(static_cast<QMessageBox *>(box)->checkBox());
                    clickExpectedButton(box, QStringLiteral("Cancel"));
                });
            connectModule(&select);
            return select.resetOnConnect;
        };
        // Expects the box checked at first, so an earlier test must not leave it cleared. Clicking
        // it here clears it, and the next question must open that way before it is checked again.
        QVERIFY(!ask([](QCheckBox *box) {
            QVERIFY(box->isChecked());
            QCOMPARE(box->text(), resetOnConnectCaption());
            box->click();
        }));
        ask([](QCheckBox *box) {
            QVERIFY(!box->isChecked());
            box->click();
        });
        // The request clears the box for this question only. Once it is withdrawn the box is
        // checked again, so the request did not overwrite the remembered choice.
        requestNoReset(true);
        ask([](QCheckBox *box) { QVERIFY(!box->isChecked()); });
        requestNoReset(false);
        ask([](QCheckBox *box) { QVERIFY(box->isChecked()); });
    }

    // Each save rewrites its own keys only: the history and the reset choice keep each other.
    void resetChoiceAndHistoryShareTheFile()
    {
        const QString path = settings.filePath(QStringLiteral("shared.ini"));
        const descriptorHistoryFile history(path, QStringLiteral("4400"));
        // Same path and model, but with its own key list, so the two objects write different keys
        // of one file.
        const descriptorHistoryFile reset(path, QStringLiteral("4400"), {"ResetOnConnect"});
        QCOMPARE(history.write({QStringLiteral("VXI0::1::INSTR")}), QString());
        QCOMPARE(reset.write({QStringLiteral("false")}), QString());
        // Writing the history a second time, after the reset choice, is the step that would drop
        // ResetOnConnect if a save replaced the whole file.
        QCOMPARE(
            history.write({QStringLiteral("VXI0::2::INSTR"), QStringLiteral("VXI0::1::INSTR")}),
            QString());
        QCOMPARE(reset.read(), QStringList{QStringLiteral("false")});
        // Only the first two entries are compared, in the order they were written; further entries
        // would not matter here.
        QCOMPARE(history.read().mid(0, 2),
                 (QStringList{QStringLiteral("VXI0::2::INSTR"), QStringLiteral("VXI0::1::INSTR")}));
    }

    // The LXI program's own windows take the new session too.
    void lxiPanelReconnects()
    {
        // The LXI panel runs on its own resource, so the loss has to be forced on this descriptor
        // and not on the VXI one.
        const char lxiCarrier[] = "TCPIP0::localhost::inst0::INSTR";
        panelUnderTest under(QStringLiteral("lxi live"));
        QWidget *panel = under.panel();
        auto *identify = child<QPushButton>(panel, "identifyToggle");
        auto *hostname = child<QLineEdit>(panel, "hostname");
        loseConnection(panel, lxiCarrier);
        QVERIFY(!identify->isEnabled());
        QVERIFY(hostname->toolTip().startsWith(QLatin1String("Stale: ")));
        reconnect(panel);
        QVERIFY(identify->isEnabled());
        QVERIFY(!hostname->toolTip().startsWith(QLatin1String("Stale: ")));
        // Any error box from the two actions below would be answered and recorded, so the empty
        // report list shows that both worked on the new session.
        boxAnswerer answerer({QStringLiteral("No"), QStringLiteral("OK")});
        identify->click();
        QVERIFY(hxsim::identifyOn(lxiCarrier));
        panel->findChild<hx8800fp_devConfig *>()->loadDevInfo();
        QCOMPARE(answerer.reports, QStringList());
        QCOMPARE(hostname->text(), QStringLiteral("localhost"));
    }

    void reconnectSetsUpRoutesAndHandlersAgain_data()
    {
        // Names the driver entry that times out during the reconnect; an empty name refuses
        // nothing.
        QTest::addColumn<QString>("refused");
        QTest::newRow("all set up") << QString();
        QTest::newRow("routes refused") << "routeTrigger";
        QTest::newRow("handlers refused") << "installInterruptHandler";
    }

    void reconnectSetsUpRoutesAndHandlersAgain()
    {
        QFETCH(QString, refused);
        panelUnderTest under(QStringLiteral("generic live"));
        QWidget *panel = under.panel();
        connectTwoRoutes(panel);
        installTwoHandlers(panel);
        auto *routes = child<QListWidget>(panel->findChild<hx4400fp_trgControl *>(), "routeList");
        auto *handlers =
            child<QListWidget>(panel->findChild<hx4400fp_irqControl *>(), "handlerList");
        // Taken before the loss: these texts are what the lists must show again, and what the box
        // must name for refused entries.
        const QStringList routesBefore = listed(routes);
        const QStringList handlersBefore = listed(handlers);
        QCOMPARE(routesBefore.size(), 2);

        loseConnection(panel);
        checkLost(panel, true);

        // Forced only after the first setup and the loss, so it hits nothing but the attempts made
        // by the reconnect.
        if (!refused.isEmpty())
            hxsim::forceStatus(carrier, refused.toStdString(), VI_ERROR_TMO);
        // The counts run on from the first setup, so the reconnect is judged by how much they
        // grow.
        const int routed = hxsim::callCount(carrier, "routeTrigger");
        const int installed = hxsim::callCount(carrier, "installInterruptHandler");
        const quint64 before = lastSequence();
        boxAnswerer answerer({QStringLiteral("OK")});
        reconnect(panel);
        checkLost(panel, false);
        // Two further calls are expected even when they are refused: a refusal of the first route
        // must not stop the attempt at the second. The same goes for the handlers.
        QCOMPARE(hxsim::callCount(carrier, "routeTrigger"), routed + 2);
        QCOMPARE(hxsim::callCount(carrier, "installInterruptHandler"), installed + 2);
        QCOMPARE(lastInitReset(), 0);
        // Looks only at calls made since the reconnect began, so the close found here is the one
        // that ended the old session.
        const std::vector<callRecord_t> calls = callsAfter(before);
        QVERIFY(std::any_of(calls.begin(), calls.end(), [](const callRecord_t &call) {
            return call.entry == tracedEntry::hx4400_close;
        }));
        QStringList failedLines;
        // Builds the expected box text, one line per refused entry, from its list text before the
        // loss followed by the status name, its number and the driver's text.
        const QString status =
            QStringLiteral("VI_ERROR_TMO (0xBFFF0015): ") + driverText(VI_ERROR_TMO);
        if (refused == QLatin1String("routeTrigger"))
            for (const QString &route : routesBefore)
                failedLines << QStringLiteral("Route %1: %2").arg(route, status);
        if (refused == QLatin1String("installInterruptHandler"))
            for (const QString &handler : handlersBefore)
                failedLines << QStringLiteral("Handler %1: %2").arg(handler, status);
        if (failedLines.isEmpty()) {
            QCOMPARE(answerer.reports, QStringList());
        } else {
            // Two refusals are gathered in a single box, not shown in one box each.
            QCOMPARE(answerer.reports.size(), 1);
            QCOMPARE(answerer.reports.first(),
                     QStringLiteral("Reconnected to VXI0::1::INSTR, but these were not set up "
                                    "again:\n")
                         + failedLines.join(QLatin1Char('\n')));
        }
        // Refused entries leave the list, so it shows only what is set up on the carrier; the
        // other list is unchanged.
        QCOMPARE(listed(routes), refused == "routeTrigger" ? QStringList() : routesBefore);
        QCOMPARE(listed(handlers),
                 refused == "installInterruptHandler" ? QStringList() : handlersBefore);

        // The reinstalled handlers log what the carrier raises, on the new session.
        hxsim::clearForcedStatuses();
        const std::uint64_t delivered = hxsim::deliveredInterrupts();
        // Index 2 is FC 3, raised three times. Only one of the two handlers listens to that line,
        // so three deliveries are expected, or none if the handlers were refused. The wait must
        // come before the count is read.
        hxsim::raiseInterrupts(carrier, 0, 2, 3); // FC 3, which no route leaves
        QVERIFY(hxsim::waitForInterrupts());
        QCOMPARE(hxsim::deliveredInterrupts() - delivered,
                 refused == "installInterruptHandler" ? 0u : 3u);
        // The controls reach the new session.
        writeRegister(panel, 1, QStringLiteral("30"), QStringLiteral("77"));
        // Reads the simulator directly, so the value does not depend on the panel's own view of
        // the write.
        QCOMPARE(hxsim::registerWord(carrier, 1, 0x30), ViUInt16(0x77));
    }

    void secondLossWorksTheSame()
    {
        panelUnderTest under(QStringLiteral("generic live"));
        QWidget *panel = under.panel();
        // Routes are made once, before the loop. The second round therefore sets up again what the
        // first reconnect restored.
        connectTwoRoutes(panel);
        for (int loss = 0; loss < 2; ++loss) {
            loseConnection(panel);
            checkLost(panel, true);
            const int routed = hxsim::callCount(carrier, "routeTrigger");
            // The first round reconnects without reset and the second with it, so the traced reset
            // argument equals the loop counter. In both cases the carrier must end with two
            // routes: none doubled when it kept them, none missing after a reset.
            reconnect(panel, loss == 1);
            checkLost(panel, false);
            QCOMPARE(lastInitReset(), loss);
            QCOMPARE(hxsim::callCount(carrier, "routeTrigger"), routed + 2);
            QCOMPARE(hxsim::routes(carrier).size(), 2u);
        }
    }

    // The carrier still gone: the panel stays lost, Reconnect offered again.
    void failedReconnectStaysLost()
    {
        panelUnderTest under(QStringLiteral("generic live"));
        QWidget *panel = under.panel();
        loseConnection(panel);
        // Forced after the loss, so it is opening the new session that fails and not the first
        // connection.
        hxsim::forceStatus(carrier, "viOpen", VI_ERROR_RSRC_NFOUND);
        {
            boxAnswerer answerer({QStringLiteral("No")});
            reconnect(panel);
            QCOMPARE(answerer.reports.size(), 1);
        }
        checkLost(panel, true);
        // Lets viOpen succeed again. The second attempt uses the same panel, which shows that a
        // failed one leaves Reconnect usable.
        hxsim::clearForcedStatuses();
        reconnect(panel);
        checkLost(panel, false);
    }
};

// Because the Q_OBJECT class is defined in a source file, its generated code has to be included
// here, after the class.
QTEST_MAIN(tst_benchSession)
#include "tst_benchSession.moc"
