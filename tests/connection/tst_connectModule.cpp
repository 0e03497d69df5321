// ctest-labels: threads
#include <QTest>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <atomic>
#include <memory>
#include <optional>

#include "framework/connection/connectModule.h"
#include "framework/connection/hx4400fp_mbEnterAddress.h"
#include "framework/connection/hx4400fp_mbSelect.h"
#include "generic/hx4400_mb.h"
#include "lxi/hx8800_mb.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/concurrentMapSuppressions.h"
#include "tests/support/driverTexts.h"
#include "tests/support/modalButtons.h"
#include "tests/support/modalScript.h"

namespace {
// A model that records how the workflow opens the carrier, and can make the open fail.
template <typename Model>
class observedModel : public Model
{
public:
    // Wraps the real init: the arguments and the stored model code are noted first, then the call
    // goes on to Model::init. With forcedStatus set, Model::init is not run at all, so nothing is
    // opened and the forced value is returned as it is.
    ViStatus init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset,
                  ViSession *session) override
    {
        // Raised before anything else and lowered only once the status is known, so a poll that
        // reads true falls inside the call.
        opening = true;
        ++initCalls;
        openedName = resourceName;
        openedWith = {idQuery, reset};
        // Sampled before Model::init runs, so it shows the code the workflow had stored by the
        // time it asked for the open, not one that the open itself may store.
        modelAtOpen = this->connectedModel;
        lastStatus =
            forcedStatus ? *forcedStatus : Model::init(resourceName, idQuery, reset, session);
        opening = false;
        return lastStatus;
    }

    // Atomic because openingWatch polls it from the GUI thread while init may be running on
    // another one. The plain fields below are read by the tests only after connectModule has
    // returned.
    std::atomic<bool> opening{false};
    int initCalls = 0;
    QByteArray openedName;
    // The ID query flag, then the reset flag; (1, 1) means that both were requested.
    QPair<int, int> openedWith;
    // Stays at -1 until init is called, which sets it apart from 0, the code expected for a
    // resource that is not a carrier.
    qint32 modelAtOpen = -1;
    ViStatus lastStatus = VI_SUCCESS;
    // Empty means the real init decides the result.
    std::optional<ViStatus> forcedStatus;
};

const QString question4400 = QStringLiteral("How to connect to Tessaro 4400 Module?");
const QString notFound4400 = QStringLiteral("No Tessaro 4400 Module found on your system.");
// Only the fixed start of the message; the driver's text for the status follows it, so tests match
// by prefix or append driverText().
const QString unavailablePrefix =
    QStringLiteral("Selected Tessaro 4400 Module is unavailable.\nError: ");

// The serial port is there to be passed over: a search for a 4400 carrier has exactly one hit
// here. The lxi program finds none on the same bench, which demoMode() relies on.
const QByteArray serialPortsAndOneCarrier = R"({ "resources": [
    { "descriptor": "ASRL1::INSTR", "interface": "ASRL" },
    { "descriptor": "VXI0::1::INSTR", "interface": "VXI", "slot": 5, "logicalAddress": 1,
      "carrier": { "model": 4400, "slots": 8 } } ] })";

const QByteArray serialPortsOnly = R"({ "resources": [
    { "descriptor": "ASRL1::INSTR", "interface": "ASRL" },
    { "descriptor": "ASRL2::INSTR", "interface": "ASRL" } ] })";

// Looks at the GUI from a timer while the workflow runs: ticks while the model's init runs, or
// while the busy window is up before it, prove that the GUI thread goes on processing events.
class openingWatch
{
public:
    // The timer fires only while an event loop runs on this thread, so the counts grow only if the
    // workflow keeps processing events. The flag is held by reference and must outlive the watch.
    explicit openingWatch(const std::atomic<bool> &opening) : opening(opening)
    {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { look(); });
        // At 20 ms, an open that takes 1500 ms leaves room for about 75 ticks, so a check for more
        // than zero has a wide margin.
        timer.start(20);
    }

    int ticksDuringInit = 0;
    int ticksBeforeInit = 0; // with the busy window up
    QStringList busyWindows; // "title | label", once each
    // Starts true and can only drop to false. It also stays true if no busy window was ever seen,
    // so it means something only together with a check of busyWindows.
    bool busyIsModalWithBusyCursor = true;

private:
    // Runs on each tick. Ticks during init count with or without a window, whereas ticks before
    // init count only when the busy window is the active modal one.
    void look()
    {
        // Read once, so that both counters judge the tick by the same value even if init starts or
        // ends meanwhile.
        const bool initRuns = opening;
        // Latches on the first tick that sees init running, so that later ticks, after init has
        // returned, are not taken for ticks before it.
        initBegun = initBegun || initRuns;
        ticksDuringInit += initRuns ? 1 : 0;
        auto *busy = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        // Other modal windows, such as the question box, fail the cast, and a progress dialog with
        // a different label is ignored.
        if (!busy || !busy->isVisible() || !busy->labelText().startsWith(QStringLiteral("Opening")))
            return;
        ticksBeforeInit += initBegun ? 0 : 1;
        const QString shown = busy->windowTitle() + QStringLiteral(" | ") + busy->labelText();
        // A label that stays the same gives one entry however many ticks see it; a changed title
        // or label would add a second.
        if (!busyWindows.contains(shown))
            busyWindows.append(shown);
        busyIsModalWithBusyCursor = busyIsModalWithBusyCursor && busy->isModal()
                                    && busy->cursor().shape() == Qt::BusyCursor;
    }

    const std::atomic<bool> &opening;
    bool initBegun = false;
    QTimer timer;
};

// Compares the start of the text only, since the rest depends on the status. A modal that is not a
// message box gives false.
modalScript::matcher isUnavailableQuestion()
{
    return [](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        return box && box->text().startsWith(unavailablePrefix);
    };
}

// The text is captured by value because the action runs later, when the script meets the dialog.
// The cast is not checked, so pair this with a matcher for hx4400fp_mbEnterAddress.
modalScript::action enterText(const QString &text)
{
    return [text](QWidget *modal) {
        auto *dialog = qobject_cast<hx4400fp_mbEnterAddress *>(modal);
        dialog->comboBox->setEditText(text);
        clickExpectedButton(dialog, QStringLiteral("OK"));
    };
}
} // namespace

// QtTest runs each private slot as a test, once per row of the matching _data slot. The tests
// share one pattern: queue the expected modal windows and their answers in a modalScript, call
// connectModule(), which meets them as it runs, then check that every answer was used, that
// nothing unexpected came up and what the model recorded.
class tst_connectModule : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> settingsBase;

    // Lies under the directory that init() puts into ALLUSERSPROFILE. Valid only between init()
    // and cleanup(), as settingsBase is null outside them.
    QString settingsFile() const
    {
        return settingsBase->path() + QStringLiteral("/Halvorn/DefaultInstrDescr.ini");
    }

    // Demo mode and failed opens leave the session at VI_NULL, and then there is nothing to close.
    template <typename Model>
    static void closeSession(Model &model, hx4400fp_mbSelect &select)
    {
        if (select.session != VI_NULL)
            model.close(select.session);
    }

private slots:
    // Runs before every data row, so each starts with an empty settings directory and the default
    // bench. A test that needs other resources loads its own bench afterwards.
    void init()
    {
        settingsBase = std::make_unique<QTemporaryDir>();
        qputenv("ALLUSERSPROFILE", settingsBase->path().toLocal8Bit());
        hxsim::loadDefaultBench();
    }

    // Runs after every row, also after a failed one, so that forced statuses and the environment
    // variable do not leak into the next. Resetting the pointer deletes the directory.
    void cleanup()
    {
        hxsim::clearForcedStatuses();
        qunsetenv("ALLUSERSPROFILE");
        settingsBase.reset();
    }

    void questionBoxGivesUp_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("closed from the title bar") << 2;
    }

    void questionBoxGivesUp()
    {
        QFETCH(int, how);
        observedModel<hx4400_mb> model;
        hx4400fp_mbSelect select(&model);
        modalScript script;
        // A failing check in this lambda is recorded by QtTest but returns from the lambda only,
        // not from the test function.
        script.then(modalScript::isMessageBox(question4400), [how](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QCOMPARE(box->windowTitle(), QStringLiteral("Tessaro 4400 SFP: Select Module"));
            QCOMPARE(box->icon(), QMessageBox::Question);
            // The opening question has no parent, unlike the box shown after a vain search, whose
            // parent is the select window.
            QVERIFY(box->parentWidget() == nullptr);
            QVERIFY(!box->windowIcon().isNull());
            QCOMPARE(box->defaultButton()->text(), QStringLiteral("Auto Find"));
            // Having an escape button is what lets the Escape key and the title bar close this
            // box; both then count as Cancel.
            QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
            QStringList actions;
            for (QAbstractButton *button : box->buttons()) {
                // Leaves out Cancel, which has the reject role. The comparison below also fixes
                // the order of the three action buttons.
                if (box->buttonRole(button) == QMessageBox::ActionRole)
                    actions.append(button->text());
            }
            QCOMPARE(actions, (QStringList{"Auto Find", "Run In Demo Mode", "Enter Address"}));
            if (how == 0)
                box->button(QMessageBox::Cancel)->click();
            else if (how == 1)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        QVERIFY(!connectModule(&select));
        QVERIFY(script.allAnswered());
        QVERIFY(script.unexpected.isEmpty());
        // Giving up must not touch the instrument.
        QCOMPARE(model.initCalls, 0);
    }

    void oneCarrierFoundOpensAtOnce()
    {
        QVERIFY(hxsim::loadBench(serialPortsAndOneCarrier.toStdString()));
        observedModel<hx4400_mb> model;
        hx4400fp_mbSelect select(&model);
        modalScript script;
        script.thenClick(question4400, QStringLiteral("Auto Find"));
        QVERIFY(connectModule(&select));
        // Only the question box was seen: with a single hit, no selection window comes in between.
        QCOMPARE(script.seen.size(), 1);
        QVERIFY(script.unexpected.isEmpty());
        QCOMPARE(model.initCalls, 1);
        QCOMPARE(model.openedName, QByteArray("VXI0::1::INSTR"));
        QCOMPARE(model.openedWith, qMakePair(1, 1));
        QCOMPARE(select.descriptor, QStringLiteral("VXI0::1::INSTR"));
        QCOMPARE(select.demoMode, 0);
        QVERIFY(select.session != VI_NULL);
        QCOMPARE(model.connectedModel.load(), 4400);
        closeSession(model, select);
    }

    void severalCarriersFound_data()
    {
        // The chosen descriptor also decides the expected result, as an empty one means that
        // connectModule() returns false and init is never called.
        QTest::addColumn<QString>("chosen"); // empty: the selection is cancelled
        QTest::addColumn<int>("code");
        QTest::newRow("cancelled") << QString() << 0;
        QTest::newRow("carrier of code 2753") << "VXI0::2::INSTR" << 4420;
        QTest::newRow("lxi carrier") << "TCPIP0::localhost::inst0::INSTR" << 8800;
    }

    void severalCarriersFound()
    {
        QFETCH(QString, chosen);
        QFETCH(int, code);
        observedModel<hx4400_mb> model;
        hx4400fp_mbSelect select(&model);
        modalScript script;
        // With several hits the second modal window is the select window itself, whose tree has a
        // group per interface with the resources beneath.
        script.thenClick(question4400, QStringLiteral("Auto Find"))
            .then(modalScript::is<hx4400fp_mbSelect>(), [chosen](QWidget *modal) {
                auto *tree = modal->findChild<QTreeView *>();
                const QAbstractItemModel *rows = tree->model();
                // Looks among the top-level groups for the part before the first colon, so
                // "VXI0::2::INSTR" searches for "VXI0". The -1 asks for all hits. The cancelled
                // row searches for "-", expects no such group and so falls through to the Cancel
                // click.
                const QModelIndexList matches = rows->match(
                    rows->index(0, 0), Qt::DisplayRole,
                    chosen.isEmpty() ? QStringLiteral("-") : chosen.section(QLatin1Char(':'), 0, 0),
                    -1, Qt::MatchExactly);
                for (const QModelIndex &group : matches) {
                    for (int r = 0; r < rows->rowCount(group); ++r) {
                        const QModelIndex row = rows->index(r, 0, group);
                        // The full descriptor is read from the status tip role, not from the
                        // displayed text.
                        if (row.data(Qt::StatusTipRole).toString() == chosen) {
                            // The row is made current before the signal is emitted by hand, as a
                            // real double click would do. Column 1 is used to show that the click
                            // need not land in the first column.
                            tree->setCurrentIndex(row);
                            emit tree->doubleClicked(row.siblingAtColumn(1));
                            // The double click has made the choice; going on would reach the
                            // Cancel click below.
                            return;
                        }
                    }
                }
                clickExpectedButton(modal, QStringLiteral("Cancel"));
            });
        QCOMPARE(connectModule(&select), !chosen.isEmpty());
        QVERIFY(script.allAnswered());
        QVERIFY(script.unexpected.isEmpty());
        QCOMPARE(script.seen.size(), 2);
        QCOMPARE(model.initCalls, chosen.isEmpty() ? 0 : 1);
        if (!chosen.isEmpty()) {
            QCOMPARE(model.openedName, chosen.toLatin1());
            // The model class is the generic one in each row, yet the code of the chosen carrier,
            // such as 4420, must be stored before init is called.
            QCOMPARE(model.modelAtOpen, code);
            QCOMPARE(select.descriptor, chosen);
        }
        closeSession(model, select);
    }

    void demoMode_data()
    {
        QTest::addColumn<bool>("lxiProgram");
        QTest::addColumn<bool>("afterSearch");
        QTest::newRow("generic, chosen at once") << false << false;
        QTest::newRow("generic, no carrier found") << false << true;
        // Uses the bench that does hold a VXI carrier, to show that the lxi program does not count
        // it as its own.
        QTest::newRow("lxi, no carrier found") << true << true;
    }

    void demoMode()
    {
        QFETCH(bool, lxiProgram);
        QFETCH(bool, afterSearch);
        QVERIFY(hxsim::loadBench(
            (lxiProgram ? serialPortsAndOneCarrier : serialPortsOnly).toStdString()));
        observedModel<hx4400_mb> generic;
        observedModel<hx8800_mb> lxi;
        // Both models exist in each row but only one is handed to the workflow. The cast gives the
        // two branches a common pointer type.
        hx4400fp_genMB *model = lxiProgram ? static_cast<hx4400fp_genMB *>(&lxi) : &generic;
        const QString number = model->modelNumberText();
        hx4400fp_mbSelect select(model);
        modalScript script;
        const QString question = QStringLiteral("How to connect to Tessaro %1 Module?").arg(number);
        if (afterSearch) {
            script.thenClick(question, QStringLiteral("Auto Find"))
                .then(modalScript::isMessageBox(
                          QStringLiteral("No Tessaro %1 Module found on your system.").arg(number)),
                      [&](QWidget *modal) {
                          auto *box = qobject_cast<QMessageBox *>(modal);
                          QCOMPARE(box->windowTitle(),
                                   QStringLiteral("Tessaro %1 SFP: Select Module").arg(number));
                          QCOMPARE(box->parentWidget(), &select);
                          QCOMPARE(box->defaultButton()->text(), QStringLiteral("Try Again"));
                          // Without an escape button QMessageBox ignores the Escape key, so the
                          // user has to pick a button. The key press and the visibility check
                          // below prove it before the box is answered.
                          QVERIFY(box->escapeButton() == nullptr);
                          QTest::keyClick(box, Qt::Key_Escape);
                          QVERIFY(box->isVisible());
                          clickExpectedButton(box, QStringLiteral("Run In Demo Mode"));
                      });
        } else {
            script.thenClick(question, QStringLiteral("Run In Demo Mode"));
        }
        QVERIFY(connectModule(&select));
        QVERIFY(script.allAnswered());
        QVERIFY(script.unexpected.isEmpty());
        QCOMPARE(select.demoMode, 1);
        // Demo mode fills in the same descriptor and the code 4400 for both programs, the lxi one
        // included, and leaves the session null.
        QCOMPARE(select.descriptor, QStringLiteral("VXI0::1::INSTR"));
        QCOMPARE(select.session, ViSession(VI_NULL));
        QCOMPARE(model->connectedModel.load(), 4400);
        // The sum covers both models, so it also shows that the one not in use was left alone.
        QCOMPARE(generic.initCalls + lxi.initCalls, 0);
    }

    void noCarrierFound_data()
    {
        QTest::addColumn<bool>("tryAgain");
        QTest::newRow("Try Again, then Cancel") << true;
        QTest::newRow("Cancel") << false;
    }

    void noCarrierFound()
    {
        QFETCH(bool, tryAgain);
        QVERIFY(hxsim::loadBench(R"({ "resources": [] })"));
        observedModel<hx4400_mb> model;
        hx4400fp_mbSelect select(&model);
        modalScript script;
        script.thenClick(question4400, QStringLiteral("Auto Find"))
            .thenClick(notFound4400,
                       tryAgain ? QStringLiteral("Try Again") : QStringLiteral("Cancel"));
        // Try Again leads back to the first question, which then needs an answer of its own;
        // Cancel ends the workflow at once.
        if (tryAgain)
            script.thenClick(question4400, QStringLiteral("Cancel"));
        QVERIFY(!connectModule(&select));
        QVERIFY(script.allAnswered());
        QVERIFY(script.unexpected.isEmpty());
        QCOMPARE(model.initCalls, 0);
    }

    void emptyAddressWarnsAndAsksAgain()
    {
        observedModel<hx4400_mb> model;
        hx4400fp_mbSelect select(&model);
        QString shownSecondTime;
        modalScript script;
        // After the warning the address dialog comes back, not the question box, and Cancel in it
        // ends the workflow.
        script.thenClick(question4400, QStringLiteral("Enter Address"))
            .then(modalScript::is<hx4400fp_mbEnterAddress>(), enterText(QString()))
            .thenClick(QStringLiteral("You have not entered Instrument Descriptor"),
                       QStringLiteral("OK"))
            .then(modalScript::is<hx4400fp_mbEnterAddress>(), [&](QWidget *modal) {
                // Read before the dialog is answered, to see what it offers after the empty text
                // was refused.
                shownSecondTime =
                    qobject_cast<hx4400fp_mbEnterAddress *>(modal)->comboBox->currentText();
                clickExpectedButton(modal, QStringLiteral("Cancel"));
            });
        QVERIFY(!connectModule(&select));
        QVERIFY(script.allAnswered());
        QVERIFY(script.unexpected.isEmpty());
        QCOMPARE(shownSecondTime, QStringLiteral("VXI0::1::INSTR")); // the history was reloaded
        // An empty entry is not saved, so the settings file is never created.
        QVERIFY(!QFile::exists(settingsFile()));
        QCOMPARE(model.initCalls, 0);
    }

    void enteredAddress_data()
    {
        QTest::addColumn<QString>("entered");
        // The code expected in the model when init is called; 0 stands for a resource from which
        // no carrier code could be read.
        QTest::addColumn<int>("codeAtOpen");
        QTest::addColumn<bool>("opens");
        QTest::newRow("generic carrier") << "VXI0::1::INSTR" << 4400 << true;
        QTest::newRow("carrier of code 2753") << "VXI0::2::INSTR" << 4420 << true;
        QTest::newRow("lxi carrier") << "TCPIP0::localhost::inst0::INSTR" << 8800 << true;
        QTest::newRow("not a carrier") << "ASRL1::INSTR" << 0 << false;
        QTest::newRow("no such resource") << "VXI0::99::INSTR" << 0 << false;
    }

    void enteredAddress()
    {
        QFETCH(QString, entered);
        QFETCH(int, codeAtOpen);
        QFETCH(bool, opens);
        observedModel<hx4400_mb> model;
        // A value that no row expects, so that a 0 or 4400 seen at the open must have been written
        // by the workflow and not left over.
        model.connectedModel = 1234;
        hx4400fp_mbSelect select(&model);
        modalScript script;
        script.thenClick(question4400, QStringLiteral("Enter Address"))
            .then(modalScript::is<hx4400fp_mbEnterAddress>(), enterText(entered));
        if (!opens)
            script.then(isUnavailableQuestion(), [](QWidget *modal) {
                clickExpectedButton(modal, QStringLiteral("Cancel"));
            });
        QCOMPARE(connectModule(&select), opens);
        QVERIFY(script.allAnswered());
        QVERIFY(script.unexpected.isEmpty());
        // The open is attempted even where no carrier code was found, and it is init's own status
        // that the error box reports.
        QCOMPARE(model.initCalls, 1);
        QCOMPARE(model.openedName, entered.toLatin1());
        QCOMPARE(model.modelAtOpen, codeAtOpen);
        QCOMPARE(select.descriptor, entered);
        if (!opens) {
            QVERIFY(model.lastStatus != VI_SUCCESS);
            // Entries in seen have the form "title | text", so this checks the window title and
            // the driver's message together.
            QCOMPARE(script.seen.last(), QStringLiteral("Tessaro 4400 SFP: Select Module | ")
                                             + unavailablePrefix + driverText(model.lastStatus));
        }
        QSettings settings(settingsFile(), QSettings::IniFormat);
        // Checked for the failing rows too: an entered address is remembered whether or not it
        // opens.
        QCOMPARE(settings.value(QStringLiteral("4400/1.Descriptor")).toString(), entered);
        closeSession(model, select);
    }

    // A warning from init counts as a failure too; Try Again goes back to the question box.
    void warningFromInitIsUnavailable()
    {
        QVERIFY(hxsim::loadBench(serialPortsAndOneCarrier.toStdString()));
        observedModel<hx4400_mb> model;
        // VISA warnings are positive and errors negative, so a test for a negative status alone
        // would let this one pass as success.
        model.forcedStatus = VI_WARN_NSUP_ID_QUERY;
        hx4400fp_mbSelect select(&model);
        QString defaultOnSecondPass;
        modalScript script;
        script.thenClick(question4400, QStringLiteral("Auto Find"))
            .then(isUnavailableQuestion(),
                  [](QWidget *modal) {
                      auto *box = qobject_cast<QMessageBox *>(modal);
                      QCOMPARE(box->defaultButton()->text(), QStringLiteral("Try Again"));
                      QVERIFY(box->escapeButton() == nullptr);
                      QTest::keyClick(box, Qt::Key_Escape);
                      QVERIFY(box->isVisible());
                      clickExpectedButton(box, QStringLiteral("Try Again"));
                  })
            .then(modalScript::isMessageBox(question4400), [&](QWidget *modal) {
                defaultOnSecondPass = qobject_cast<QMessageBox *>(modal)->defaultButton()->text();
                clickExpectedButton(modal, QStringLiteral("Cancel"));
            });
        QVERIFY(!connectModule(&select));
        QVERIFY(script.allAnswered());
        QVERIFY(script.unexpected.isEmpty());
        QCOMPARE(model.initCalls, 1);
        // The unavailable box is the second of three windows here, hence at(1) and not last().
        QCOMPARE(script.seen.at(1), QStringLiteral("Tessaro 4400 SFP: Select Module | ")
                                        + unavailablePrefix + driverText(VI_WARN_NSUP_ID_QUERY));
        // A failed attempt does not change which button the question box offers by default.
        QCOMPARE(defaultOnSecondPass, QStringLiteral("Auto Find"));
    }

    // A carrier that takes its time to open: the GUI thread goes on with its events behind a busy
    // window naming the descriptor, and the workflow ends as it would with a quick carrier.
    void slowCarrierOpensBehindBusyWindow_data()
    {
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<bool>("entered");
        QTest::addColumn<int>("codeAtOpen");
        QTest::addColumn<bool>("opens");
        // This row reaches the open through Auto Find, the other two through the address dialog.
        QTest::newRow("found") << "VXI0::1::INSTR" << false << 4400 << true;
        QTest::newRow("entered") << "VXI0::1::INSTR" << true << 4400 << true;
        QTest::newRow("entered, not a carrier") << "ASRL1::INSTR" << true << 0 << false;
    }

    void slowCarrierOpensBehindBusyWindow()
    {
        QFETCH(QString, descriptor);
        QFETCH(bool, entered);
        QFETCH(int, codeAtOpen);
        QFETCH(bool, opens);
        QVERIFY(hxsim::loadBench(R"({ "resources": [
            { "descriptor": "ASRL1::INSTR", "interface": "ASRL", "openDelayMs": 1500 },
            { "descriptor": "VXI0::1::INSTR", "interface": "VXI", "slot": 5, "openDelayMs": 1500,
              "carrier": { "model": 4400, "slots": 8 } } ] })"));
        observedModel<hx4400_mb> model;
        // Differs from both expected codes, so a match below proves that the workflow stored the
        // code before opening.
        model.connectedModel = 1234;
        hx4400fp_mbSelect select(&model);
        modalScript script;
        if (entered)
            script.thenClick(question4400, QStringLiteral("Enter Address"))
                .then(modalScript::is<hx4400fp_mbEnterAddress>(), enterText(descriptor));
        else
            script.thenClick(question4400, QStringLiteral("Auto Find"));
        if (!opens)
            script.then(isUnavailableQuestion(), [](QWidget *modal) {
                clickExpectedButton(modal, QStringLiteral("Cancel"));
            });
        // Created just before the call so that it sees the whole run, and after the model so that
        // it is destroyed first, while the flag it refers to still exists.
        openingWatch watch(model.opening);
        QCOMPARE(connectModule(&select), opens);
        QVERIFY(script.allAnswered());
        QVERIFY(script.unexpected.isEmpty());
        // Fails if init blocks the GUI thread, since the timer could not fire then.
        QVERIFY(watch.ticksDuringInit > 0);
        if (entered)
            QVERIFY(watch.ticksBeforeInit > 0); // the model code is read behind it too
        // Exactly one entry means that the title and label stayed the same from the first sight of
        // the window to the last.
        QCOMPARE(watch.busyWindows,
                 QStringList{QStringLiteral("Tessaro 4400 | Opening %1...").arg(descriptor)});
        QVERIFY(watch.busyIsModalWithBusyCursor);
        QCOMPARE(model.initCalls, 1);
        QCOMPARE(model.openedName, descriptor.toLatin1());
        QCOMPARE(model.openedWith, qMakePair(1, 1));
        QCOMPARE(model.modelAtOpen, codeAtOpen);
        QCOMPARE(select.descriptor, descriptor);
        // A failed open must leave the session null, and a successful one must hand it over to the
        // select window.
        QCOMPARE(select.session != VI_NULL, opens);
        if (!opens)
            QCOMPARE(script.seen.last(), QStringLiteral("Tessaro 4400 SFP: Select Module | ")
                                             + unavailablePrefix + driverText(model.lastStatus));
        closeSession(model, select);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_connectModule)
#include "tst_connectModule.moc"
