// A session of the generic program on the default bench, read back from the call trace and its
// window: the calls in order with their arguments and statuses, a forced fault and a forced
// warning as the errors filter shows them, and the rows the window copies and saves as CSV.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "framework/carrier/hx4400fp_fcAccess.h"
#include "framework/trace/callText.h"
#include "framework/trace/csvText.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/traceWindow/hx4400fp_callTraceModel.h"
#include "framework/traceWindow/hx4400fp_callTraceWindow.h"
#include "framework/triggers/hx4400fp_irqControl.h"
#include "framework/triggers/hx4400fp_trgControl.h"
#include "framework/widgets/hx4400fp_digitCtrl.h"
#include "generic/hx4400_mb.h"
#include "generic/hx4400fp_App.h"
#include "platform/hx4400_64.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/boxAnswerer.h"
#include "tests/support/buttonLookup.h"
#include "tests/support/driverTexts.h"
#include "tests/support/modalAnswer.h"
#include "tests/support/moduleChoice.h"
#include "tests/support/recordedCalls.h"
#include "tests/support/widgetInput.h"

namespace {
// The one resource the whole session works with. Statuses are forced and interrupts raised on the
// simulator by this same string, so it must name the carrier chosen in the selection dialog.
const char carrier[] = "VXI0::1::INSTR";

// One call to look for. The pattern has to fit the entire text, so parentheses, braces, stars and
// question marks that belong to the text are escaped where it is written.
struct expectedCall
{
    QString pattern; // the whole call text, as a regular expression
    QString status;
};

// Stands in a pattern for a handle whose number the test does not know in advance. Each place it
// is inserted matches by itself, so the patterns do not tie the handle of one call to that of
// another.
QString session()
{
    return QStringLiteral("0x[0-9A-F]+");
}

// The calls hold the expected ones in this order (others may come between).
void checkInOrder(const std::vector<callRecord_t> &calls, const QList<expectedCall> &expected)
{
    // Index of the expected call being sought. It moves on only after a match, so one recorded
    // call satisfies at most one expectation, and two equal expectations need two calls.
    qsizetype next = 0;
    for (const callRecord_t &call : calls) {
        // With everything found there is no expected[next] left to read.
        if (next == expected.size())
            break;
        // Anchored at both ends, so a pattern for a call without a result does not match the same
        // call followed by " -> " and a value.
        const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(expected[next].pattern));
        if (pattern.match(callText(call)).hasMatch()) {
            // The first call whose text fits must also have the right status; a later one with the
            // same text gets no chance. A failing comparison returns from this helper only, and
            // the calling test goes on although it is marked as failed.
            QCOMPARE(callColumnText(call, callColumn::status), expected[next].status);
            ++next;
        }
    }
    // value() gives an empty entry when next is one past the end, so the message can be built even
    // when every call was found.
    QVERIFY2(next == expected.size(),
             qPrintable(QStringLiteral("not found in order: ") + expected.value(next).pattern));
}

// Searches all descendants by object name and returns null if none has both the name and the type.
// Most callers use the result at once, so the names here must follow those set in the widgets.
template <class Widget>
Widget *child(const QObject *parent, const char *name)
{
    return parent->findChild<Widget *>(QLatin1String(name));
}

// The titles come first, as in the CSV the window saves and copies, so that both can be compared
// as whole lists.
QList<QStringList> modelRows(const hx4400fp_callTraceModel &model)
{
    QList<QStringList> rows{callColumnTitles()};
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(model.rowTexts(row));
    return rows;
}

// Searches from the bottom, so that among several calls of one entry the lowest row wins: the
// forced readReg16 fault, not the successful read of the scripted session. Gives -1 if no row has
// the entry.
int lastRowOf(const hx4400fp_callTraceModel &model, tracedEntry entry)
{
    for (int row = model.rowCount() - 1; row >= 0; --row)
        if (model.call(row).entry == entry)
            return row;
    return -1;
}

// A file that can't be opened gives an empty list, which never equals modelRows() because that has
// at least the titles. A parse error is only printed; the rows read so far are returned and the
// caller's comparison decides.
QList<QStringList> csvFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString error;
    const QList<QStringList> rows = readCsv(QString::fromUtf8(file.readAll()), &error);
    if (!error.isEmpty())
        qWarning("%s: %s", qPrintable(path), qPrintable(error));
    return rows;
}
} // namespace

// The tests share one application and one trace, and Qt Test runs them in the order they are
// declared. The scripted session leaves the address, the value and the refused attaches that the
// fault test relies on, and the last test needs at least six rows to select from.
class tst_callTraceSession : public QObject
{
    Q_OBJECT

    hx4400_mb model;
    // Holds a pointer to model, which is declared before it and so outlives it.
    std::unique_ptr<hx4400fp_App> app;
    // Found among the application's widgets and not owned here; it must not be used once app is
    // reset.
    hx4400fp_fcAccess *tab = nullptr;
    // The last sequence number before the application is built, so that callsAfter() returns the
    // calls made by its constructor as well.
    quint64 sessionStart = 0;

    // A disabled button ignores click(), so a button that is not ready shows up only later, as a
    // call absent from the trace.
    void click(const char *name) { child<QPushButton>(tab, name)->click(); }

    hx4400fp_callTraceWindow *traceWindow() const
    {
        return child<hx4400fp_callTraceWindow>(app.get(), "callTraceWindow");
    }

private slots:
    void initTestCase()
    {
        hxsim::loadDefaultBench();
        sessionStart = lastSequence();
        // The choice in the dialog and the answer to the box are both arranged before the
        // application is built, because its constructor is what brings them up and would otherwise
        // wait for a user.
        chooseInSelectionDialog(carrier);
        boxAnswerer answerer({QStringLiteral("Auto Find")});
        app = std::make_unique<hx4400fp_App>(&model);
        tab =
            qobject_cast<hx4400fp_fcAccess *>(child<QTabWidget>(app.get(), "cardTabs")->widget(0));
        QVERIFY(tab);
    }

    void cleanupTestCase() { app.reset(); }

    // Qt Test runs this after each test function, failed ones too, so a forced status can't reach
    // the next test.
    void cleanup() { hxsim::clearForcedStatuses(); }

    void scriptedSessionInOrder()
    {
        // The digits are taken as hexadecimal: "10" appears in the trace as 0x0010 and "1234" as
        // 0x1234.
        type(child<hx4400fp_digitCtrl>(tab, "registerAddress"), QStringLiteral("10"));
        type(child<hx4400fp_digitCtrl>(tab, "registerValue"), QStringLiteral("1234"));
        click("writeButton");
        // Clears the field, so that the 0x1234 in the trace's read can't be the field's own
        // content. The next test also counts on this 0: its write is expected as 0x0000.
        type(child<hx4400fp_digitCtrl>(tab, "registerValue"), QStringLiteral("0"));
        click("readButton");
        // More words than the trace prints: it shows the first four of the eight and then an
        // ellipsis.
        child<QSpinBox>(tab, "wordCount")->setValue(8);
        click("writeBlockButton");
        click("readBlockButton");

        auto *triggers = app->findChild<hx4400fp_trgControl *>();
        choose(child<QComboBox>(triggers, "srcGroupList"), QStringLiteral("VXI_TTL"));
        choose(child<QComboBox>(triggers, "srcLineList"), QStringLiteral("TTL 0"));
        choose(child<QComboBox>(triggers, "destGroupList"), QStringLiteral("FC_A"));
        choose(child<QComboBox>(triggers, "destLineList"), QStringLiteral("FC 1"));
        buttonWithText(triggers, QStringLiteral("Connect"))->click();

        auto *interrupts = app->findChild<hx4400fp_irqControl *>();
        buttonWithText(interrupts, QStringLiteral("Install Handler"))->click();
        // Taken before raising, so that the check is on the difference and earlier deliveries
        // don't matter.
        const int delivered = hxsim::deliveredInterrupts();
        // Group and line are counted from zero here, while the trace prints names: 0, 0 is FC_A,
        // FC 1.
        hxsim::raiseInterrupts(carrier, 0, 0, 3);
        QVERIFY(hxsim::waitForInterrupts(5000));
        QCOMPARE(hxsim::deliveredInterrupts(), delivered + 3);
        // Puts the counted handler runs into the trace, so it comes after the wait and before the
        // calls are copied.
        hx4400fp_callTrace::instance().recordInterruptCounts();

        const std::vector<callRecord_t> calls = callsAfter(sessionStart);
        const QString s = session();
        // viFindRsrc reports a count of 5 together with the first name, so four viFindNext calls
        // must follow for the rest.
        checkInOrder(
            calls,
            {
                {QStringLiteral("viOpenDefaultRM\\(\\) -> rm %1").arg(s), "0"},
                {QStringLiteral(
                     "viFindRsrc\\(rm %1, \"\\?\\*INSTR\"\\) -> list %1, count 5, \"ASRL1::INSTR\"")
                     .arg(s),
                 "0"},
                {QStringLiteral("viFindNext\\(list %1\\) -> \"ASRL2::INSTR\"").arg(s), "0"},
                {QStringLiteral("viFindNext\\(list %1\\) -> \"VXI0::1::INSTR\"").arg(s), "0"},
                {QStringLiteral("viFindNext\\(list %1\\) -> \"VXI0::2::INSTR\"").arg(s), "0"},
                {QStringLiteral("viFindNext\\(list %1\\) -> \"TCPIP0::localhost::inst0::INSTR\"")
                     .arg(s),
                 "0"},
                {QStringLiteral("viClose\\(%1\\)").arg(s), "0"},
                {QStringLiteral(
                     "hx4400_init\\(\"VXI0::1::INSTR\", ID query 1, reset 1\\) -> session %1")
                     .arg(s),
                 "0"},
                {QStringLiteral("viGetAttribute\\(%1, VI_ATTR_SLOT\\) -> 5").arg(s), "0"},
                {QStringLiteral("viGetAttribute\\(%1, VI_ATTR_INTF_TYPE\\) -> 2 \\(VXI\\)").arg(s),
                 "0"},
                {QStringLiteral(
                     "viGetAttribute\\(%1, VI_ATTR_USER_DATA\\) -> the carrier session record")
                     .arg(s),
                 "0"},
                {QStringLiteral("hx4400_library_revision\\(\\) -> \"1.5.0.812\""), "0"},
                {QStringLiteral("viGetAttribute\\(%1, hx4400_ATTR_SER_NUM\\) -> 0x44000815").arg(s),
                 "0"},
                {QStringLiteral("hx4400_revision_query\\(%1, driver buffer, instrument buffer\\) "
                                "-> driver \"4.2.0.6940 \\(simulated\\)\", instrument \"2.1.0\"")
                     .arg(s),
                 "0"},
                // The bench's description of card 0x0101 names its register 0x10.
                {QStringLiteral("writeReg16\\(card 1, 0x0010 SCRATCH, 0x1234\\)"), "0"},
                {QStringLiteral("readReg16\\(card 1, 0x0010 SCRATCH\\) -> 0x1234"), "0"},
                {QStringLiteral("writeFifo16\\(card 1, port 0x1000, count 8, buffer \\{0x0000, "
                                "0x0001, 0x0002, 0x0003, ...\\}\\)"),
                 "0"},
                {QStringLiteral("readFifo16\\(card 1, port 0x1000, count 8\\) -> buffer \\{0x0000, "
                                "0x0001, 0x0002, 0x0003, ...\\}"),
                 "0"},
                {QStringLiteral("routeTrigger\\(VXI_TTL, TTL 0, FC_A, FC 1, connect\\)"), "0"},
                {QStringLiteral("installInterruptHandler\\(%1, FC_A, FC 1\\)").arg(s), "0"},
            });

        // Each resource was probed on a pool thread; the serial ports answer that they are no
        // carriers, with the driver's message.
        const QStringList probed{"ASRL1::INSTR", "ASRL2::INSTR", "VXI0::1::INSTR", "VXI0::2::INSTR",
                                 "TCPIP0::localhost::inst0::INSTR"};
        for (const QString &descriptor : probed) {
            // Searched for anywhere instead of in order, because probes on different threads may
            // be recorded in any order. The quotes keep a descriptor from matching inside a longer
            // one.
            const bool opened =
                std::any_of(calls.begin(), calls.end(), [&](const callRecord_t &call) {
                    return call.thread != 0 && call.entry == tracedEntry::viOpen
                           && callText(call).contains(QLatin1Char('"') + descriptor
                                                      + QLatin1Char('"'));
                });
            QVERIFY2(opened, qPrintable(descriptor));
        }
        int refusedAttaches = 0;
        int interruptRuns = 0;
        for (const callRecord_t &call : calls) {
            if (call.entry == tracedEntry::hx4400_attach && call.status == hx_ERROR_NOT_A_CARRIER) {
                QCOMPARE(callColumnText(call, callColumn::status),
                         QStringLiteral("hx_ERROR_NOT_A_CARRIER (0xBFFC0801)"));
                QCOMPARE(callMessage(call), driverText(hx_ERROR_NOT_A_CARRIER));
                ++refusedAttaches;
            }
            if (call.entry == tracedEntry::interruptHandler) {
                QVERIFY(
                    callText(call).startsWith(QLatin1String("interrupt handler(FC_A, FC 1) -> ")));
                QVERIFY(call.thread != 0);
                // The third argument is the number of runs an entry sums up, so the three
                // interrupts may be spread over one, two or three entries; only the total is
                // fixed.
                interruptRuns += int(call.arguments[2]);
            }
        }
        // One for each serial port, ASRL1 and ASRL2.
        QCOMPARE(refusedAttaches, 2);
        QCOMPARE(interruptRuns, 3);
    }

    void forcedFaultPassesTheErrorsFilter()
    {
        // An error and a warning differ in sign: 0xBFFF0015 is negative as a ViStatus, 0x3FFC0802
        // is positive.
        hxsim::forceStatus(carrier, "readReg16", VI_ERROR_TMO);
        hxsim::forceStatus(carrier, "writeReg16", hx_WARN_FIFO_OVERFLOW);
        {
            // One answer for each box the two clicks bring up; the number of reports shows that
            // both appeared.
            boxAnswerer answerer({QStringLiteral("No"), QStringLiteral("OK")});
            click("readButton");
            click("writeButton");
            QCOMPARE(answerer.reports.size(), 2);
        }
        hx4400fp_callTraceWindow *window = traceWindow();
        window->show();
        hx4400fp_callTraceModel *rows = window->model();
        // Row numbers hold only until a filter changes the rows, which is why the warning is
        // looked up again further down.
        const int failed = lastRowOf(*rows, tracedEntry::readReg16);
        const int warned = lastRowOf(*rows, tracedEntry::writeReg16);
        // Kept as a copy, because its sequence number is compared after the filters have
        // rearranged the rows.
        const callRecord_t fault = rows->call(failed);
        // The failed read has no " -> " part, unlike the successful one in the scripted session.
        QCOMPARE(callText(fault), QStringLiteral("readReg16(card 1, 0x0010 SCRATCH)"));
        QCOMPARE(callColumnText(fault, callColumn::status),
                 QStringLiteral("VI_ERROR_TMO (0xBFFF0015)"));
        QCOMPARE(callColumnText(fault, callColumn::message), driverText(VI_ERROR_TMO));
        const QModelIndex status = rows->index(failed, int(callColumn::status));
        QVERIFY(!rows->data(status, Qt::DecorationRole).value<QIcon>().isNull());
        const QColor errorColour = rows->data(status, Qt::BackgroundRole).value<QColor>();
        // Read from the call column, while the error's colour came from the status column, so the
        // colouring can't be confined to the status cell.
        const QColor warningColour =
            rows->data(rows->index(warned, int(callColumn::call)), Qt::BackgroundRole)
                .value<QColor>();
        QVERIFY(errorColour.isValid() && warningColour.isValid() && errorColour != warningColour);
        // A row without a problem gives no colour at all, not a neutral one.
        QVERIFY(!rows->data(rows->index(0, 0), Qt::BackgroundRole).isValid());

        child<QCheckBox>(window, "problemsOnly")->setChecked(true);
        QVERIFY(rows->rowCount() >= 4); // the two refused attaches, the fault and the warning
        for (int row = 0; row < rows->rowCount(); ++row)
            QVERIFY(callSeverity(rows->call(row)) != 0);
        const callRecord_t &warning = rows->call(lastRowOf(*rows, tracedEntry::writeReg16));
        QCOMPARE(callText(warning), QStringLiteral("writeReg16(card 1, 0x0010 SCRATCH, 0x0000)"));
        QCOMPARE(callColumnText(warning, callColumn::status),
                 QStringLiteral("hx_WARN_FIFO_OVERFLOW (0x3FFC0802)"));

        QLineEdit *filter = child<QLineEdit>(window, "filterText");
        // Typed in capitals to show that case is ignored. Both filters apply together: the earlier
        // successful read also has this text but is no problem, so one row stays. The comparison
        // is retried because the filter may take effect a little after the typing.
        QTest::keyClicks(filter, QStringLiteral("READREG"));
        QTRY_COMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->call(0).sequence, fault.sequence);
        // Both filters are taken back, so that the next test finds the full list again.
        filter->clear();
        child<QCheckBox>(window, "problemsOnly")->setChecked(false);
        QTRY_VERIFY(rows->rowCount() > 4);
    }

    void windowSavesAndCopiesItsRows()
    {
        hx4400fp_callTraceWindow *window = traceWindow();
        window->show();
        window->refresh();
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("session.csv"));
        // Arranged before the click, because the click does not return while the modal dialog is
        // open.
        answerNextModal([path](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog)
                return;
            dialog->selectFile(path);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        buttonWithText(window, QStringLiteral("Save As CSV ..."))->click();
        QCOMPARE(csvFile(path), modelRows(*window->model()));

        QTableView *view = window->view();
        view->selectRow(2);
        // Adds row 5 without clearing row 2, giving a selection with a hole; rows 3 and 4 must not
        // be copied.
        view->selectionModel()->select(window->model()->index(5, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        buttonWithText(window, QStringLiteral("Copy"))->click();
        QString error;
        const QList<QStringList> copied = readCsv(QApplication::clipboard()->text(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(copied, (QList<QStringList>{callColumnTitles(), window->model()->rowTexts(2),
                                             window->model()->rowTexts(5)}));

        // The keyboard's copy does the same.
        QApplication::clipboard()->clear();
        view->setFocus();
        // The clipboard was emptied first, so equal text can only come from this key press.
        QTest::keySequence(view, QKeySequence::Copy);
        QCOMPARE(readCsv(QApplication::clipboard()->text()), copied);
    }
};

// Creates the QApplication that the widgets and the clipboard need. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_callTraceSession)
#include "tst_callTraceSession.moc"
