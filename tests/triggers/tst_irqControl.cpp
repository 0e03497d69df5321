// ctest-labels: threads
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "framework/carrier/carrierDescriptors.h"
#include "framework/triggers/hx4400fp_irqControl.h"
#include "framework/triggers/hx4400fp_irqLog.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/buttonLookup.h"
#include "tests/support/carrierUnderTest.h"
#include "tests/support/dialogTick.h"
#include "tests/support/driverTexts.h"
#include "tests/support/modalAnswer.h"
#include "tests/support/numberedNames.h"
#include "tests/support/widgetInput.h"

namespace {

// A copy of a demo record whose interrupt block offers no VXI interrupt line.
struct RecordWithoutVxiLine
{
    // Own copy, so that clearing the capability leaves the shared demo record as it is.
    hx_interruptBlock interrupt;
    hx_carrierRecord record;

    // The record is copied shallowly: its other pointers still lead to the original's data, and
    // only the interrupt block is redirected to the member above. A copy of this struct would
    // point into the struct it was copied from, so it must stay where it was built.
    explicit RecordWithoutVxiLine(const hx_carrierRecord *original)
        : interrupt(*original->interrupt), record(*original)
    {
        // Takes away this one capability bit and leaves the others set.
        interrupt.header.capabilities &= ~hx_IRQ_VXI_LINE;
        record.interrupt = &interrupt;
    }
};

// Any name but "generic" and "lxi" gives the record without the VXI line, which the tests ask for
// as "without VXI line".
const hx_carrierRecord *demoRecord(const QString &carrier)
{
    // Static, because callers get a pointer into it and the dialog goes on using the record after
    // this returns.
    static RecordWithoutVxiLine withoutVxiLine(genericCarrierDescriptor());
    if (carrier == QLatin1String("generic"))
        return genericCarrierDescriptor();
    if (carrier == QLatin1String("lxi"))
        return lxiCarrierDescriptor();
    return &withoutVxiLine.record;
}

// An interrupt as the driver delivers it.
void interrupt(int group, int line)
{
    void *context = const_cast<hx_irqContext *>(hx4400fp_irqLog::context(group, line));
    // Calls the log's callback directly, with no session and no installed handler, so it works
    // with a demo record too. The line counts from 0 whatever the group's names start with.
    hx4400fp_irqLog::logCallback(nullptr, context);
}

// Events numbered from 0, one second apart, so that every line of the log is its own; FC_B lines
// 1 to 8 in turn.
qint64 timeOfEvent(int event)
{
    // Milliseconds, so event 3 lies 3000 after event 0. A full second is needed because the text
    // date shows nothing finer.
    return 1700000000000 + qint64(event) * 1000;
}

// The range excludes `to`. Unlike interrupt() this gives the log a fixed time, so the exact text
// of each line can be predicted. Event 9 goes to line index 1, shown as "FC 2".
void recordEvents(int from, int to)
{
    for (int event = from; event < to; ++event)
        hx4400fp_irqLog::instance().record(timeOfEvent(event), 1, event % 8);
}

// Builds the expected text on its own, apart from the log's code, so a change to the entry format
// must be made here as well. Event 10 ends in "Line FC 3", as 10 % 8 + 1 is 3.
QString lineOfEvent(int event)
{
    return QStringLiteral("%1 Group FC_B Line FC %2")
        .arg(QDateTime::fromMSecsSinceEpoch(timeOfEvent(event)).toString(Qt::TextDate))
        .arg(event % 8 + 1);
}

QStringList linesOfEvents(int from, int to)
{
    QStringList lines;
    for (int event = from; event < to; ++event)
        lines << lineOfEvent(event);
    return lines;
}

// The widgets of the dialog's bottom row, left to right; nullptr for a stretch.
QList<QWidget *> bottomRow(QDialog *dialog)
{
    QLayout *main = dialog->layout();
    // Relies on the row being the last item of the main layout and a layout itself. An item added
    // below it would make layout() return null here.
    QLayout *row = main->itemAt(main->count() - 1)->layout();
    QList<QWidget *> widgets;
    for (int i = 0; i < row->count(); ++i)
        widgets << row->itemAt(i)->widget();
    return widgets;
}

} // namespace

// Tests feed the dialog in two ways: interrupt() and recordEvents() put events straight into the
// process-wide log, while install() and raise() go through a simulated carrier opened by
// openLive(). After either, tick() brings the view up to date without waiting for the display
// timer, and the helpers below read what the widgets show.
class tst_irqControl : public QObject
{
    Q_OBJECT

    std::unique_ptr<carrierUnderTest> opened;
    // Declared after the carrier so that it is destroyed before it: the dialog was given the
    // carrier's record and session.
    std::unique_ptr<hx4400fp_irqControl> dialog;

    // Without further arguments this is a demo dialog with no session, which is enough for tests
    // that write to the log themselves.
    void open(const hx_carrierRecord *record, int demo = 1, ViSession vi = 0)
    {
        const carrierSession session{vi, record, demo != 0};
        dialog = std::make_unique<hx4400fp_irqControl>(nullptr, session);
    }
    // With demo set to 1 the carrier is really open but the dialog is told it is in demo mode, so
    // a call it should not make would reach the simulator and be seen.
    void openLive(const QString &name, int demo = 0)
    {
        opened = std::make_unique<carrierUnderTest>(name);
        QVERIFY(opened->record);
        open(opened->record, demo, opened->vi);
    }
    // The group comes first, because choosing it refills the line list. The line is an index in
    // that list: 5 in LXI is "LXI 5", but 0 in FC_A is "FC 1".
    void install(const QString &group, int line)
    {
        choose(list("groupList"), group);
        list("lineList")->setCurrentIndex(line);
        button(QStringLiteral("Install Handler"))->click();
    }
    // Returns only after the simulator has delivered the interrupts, so the log can be checked
    // straight after. Needs a carrier from openLive().
    void raise(int group, int line, int count)
    {
        hxsim::raiseInterrupts(opened->descriptor, group, line, count);
        QVERIFY(hxsim::waitForInterrupts());
    }
    QComboBox *list(const char *name) const { return dialog->findChild<QComboBox *>(name); }
    QPushButton *button(const QString &text) const { return buttonWithText(dialog.get(), text); }
    QPlainTextEdit *logArea() const { return dialog->findChild<QPlainTextEdit *>("logArea"); }
    QStringList shownLines() const
    {
        // Splitting the text of an empty log would give one empty string, so empty parts are
        // skipped and an empty log counts as no lines.
        return logArea()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The position is in viewport coordinates, so this is the entry at the top of the visible
    // part, not the first of the log.
    QString topLine() const { return logArea()->cursorForPosition(QPoint(0, 0)).block().text(); }
    QString bottomLine() const
    {
        const QRect view = logArea()->viewport()->rect();
        // The entry at the lowest visible pixel, even if only part of its height fits.
        return logArea()->cursorForPosition(view.bottomLeft()).block().text();
    }
    QString eventCountText() const { return dialog->findChild<QLabel *>("eventCount")->text(); }
    // Laid out as shown, without painting, which would start Qt's own threads.
    void showUnpainted()
    {
        dialog->setAttribute(Qt::WA_DontShowOnScreen);
        dialog->show();
    }
    // A shown dialog whose log has room for some lines, not all.
    void openShown()
    {
        open(genericCarrierDescriptor());
        // Stopped so that only tick() refreshes the view, and no refresh comes between a test's
        // scrolling and its check.
        dialog->findChild<QTimer *>("displayTimer")->stop();
        dialog->resize(600, 300);
        showUnpainted();
    }

private slots:
    void initTestCase() { hxsim::loadDefaultBench(); }
    // The log is one object for the whole process, so events left by an earlier test would count
    // in the next.
    void init() { hx4400fp_irqLog::instance().clear(); }
    // Closing the session removes its handlers.
    void cleanup()
    {
        // The order matters: the dialog goes before the session and record it was given, and the
        // log is emptied last, when no handler is left to add to it.
        dialog.reset();
        opened.reset();
        // A forced status belongs to the simulator, not to the session, and could make calls in
        // the next test fail.
        hxsim::clearForcedStatuses();
        hx4400fp_irqLog::instance().clear();
    }

    // The third column is the group to choose and the fourth the lines it must then offer. LXI
    // lines count from 0, the other groups' from 1, and the LXI carrier has four FC lines where
    // the generic one has eight.
    void lists_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("groupLines");
        QTest::newRow("generic") << "generic" << QStringList{"FC_A", "FC_B", "LXI", "CB"} << "FC_A"
                                 << numberedNames("FC", 1, 8);
        QTest::newRow("generic CB") << "generic" << QStringList{"FC_A", "FC_B", "LXI", "CB"} << "CB"
                                    << numberedNames("CB", 1, 8);
        QTest::newRow("lxi") << "lxi" << QStringList{"FC_A", "FC_B", "LXI", "CB", "SOFTIRQ"}
                             << "FC_A" << numberedNames("FC", 1, 4);
        QTest::newRow("lxi LXI") << "lxi" << QStringList{"FC_A", "FC_B", "LXI", "CB", "SOFTIRQ"}
                                 << "LXI" << numberedNames("LXI", 0, 8);
        QTest::newRow("lxi SOFTIRQ") << "lxi" << QStringList{"FC_A", "FC_B", "LXI", "CB", "SOFTIRQ"}
                                     << "SOFTIRQ" << numberedNames("IRQ", 1, 4);
        QTest::newRow("generic live") << "generic live" << QStringList{"FC_A", "FC_B", "LXI", "CB"}
                                      << "LXI" << numberedNames("LXI", 0, 8);
        QTest::newRow("lxi live") << "lxi live"
                                  << QStringList{"FC_A", "FC_B", "LXI", "CB", "SOFTIRQ"}
                                  << "SOFTIRQ" << numberedNames("IRQ", 1, 4);
    }

    void lists()
    {
        QFETCH(QString, carrier);
        QFETCH(QStringList, groups);
        QFETCH(QString, group);
        QFETCH(QStringList, groupLines);
        // The suffix selects a carrier opened in the simulator. The other names mean a demo
        // record, which must offer the same groups.
        if (carrier.endsWith(QLatin1String(" live")))
            openLive(carrier);
        else
            open(demoRecord(carrier));
        QCOMPARE(itemTexts(list("groupList")), groups);
        // Chosen even where the group is already the current one, so the line list is checked
        // after an activation in every row.
        choose(list("groupList"), group);
        QCOMPARE(itemTexts(list("lineList")), groupLines);
        QComboBox *vxiLines = list("vxiIrqLineList");
        QVERIFY(vxiLines);
        QCOMPARE(itemTexts(vxiLines), (QStringList{"NONE", "IRQ 1", "IRQ 2", "IRQ 3", "IRQ 4",
                                                   "IRQ 5", "IRQ 6", "IRQ 7"}));
        // The list starts on its second item, not on "NONE".
        QCOMPARE(vxiLines->currentText(), QStringLiteral("IRQ 1"));
    }

    void vxiLineRowOnlyWithTheCapability_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<bool>("offered");
        QTest::newRow("offered") << "generic" << true;
        // This name matches neither carrier in demoRecord() and so gets the changed copy.
        QTest::newRow("not offered") << "without VXI line" << false;
    }

    void vxiLineRowOnlyWithTheCapability()
    {
        QFETCH(QString, carrier);
        QFETCH(bool, offered);
        open(demoRecord(carrier));
        QCOMPARE(list("vxiIrqLineList") != nullptr, offered);
        const QList<QWidget *> row = bottomRow(dialog.get());
        // Four items are the caption, the list, the stretch and Close. Without the capability the
        // stretch and Close remain.
        QCOMPARE(row.size(), offered ? 4 : 2);
        QCOMPARE(row.last(), button(QStringLiteral("Close")));
        // The stretch just before Close is what keeps the button at the right edge in both cases.
        QCOMPARE(row.at(row.size() - 2), nullptr);
        if (offered)
            QCOMPARE(qobject_cast<QLabel *>(row.first())->text(), QStringLiteral("VXI IRQ Line"));
    }

    void entryFormat_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("naming");
        // The number shown is the line index plus the group's first number: index 3 gives "TTL 3"
        // where lines start at 0, and index 0 gives "FC 1" where they start at 1.
        QTest::newRow("first line 0") << 4 << 3 << " Group VXI_TTL Line TTL 3";
        QTest::newRow("first line 1") << 0 << 0 << " Group FC_A Line FC 1";
        QTest::newRow("soft interrupt") << 10 << 3 << " Group SOFTIRQ Line IRQ 4";
        // A group number without a name gets the fallback texts, followed by the line index
        // unchanged.
        QTest::newRow("unnamed group") << 14 << 2 << " Group -to old SFP- Line -unknown- 2";
    }

    void entryFormat()
    {
        QFETCH(int, group);
        QFETCH(int, line);
        QFETCH(QString, naming);
        // The generic carrier offers neither VXI_TTL nor SOFTIRQ, so these entries also show that
        // the naming does not depend on the groups in the dialog's list.
        open(genericCarrierDescriptor());
        // The shown time has lost its fraction of a second. An event at 5.9 s reads back as 5 s,
        // which would lie before a start taken at 5.8 s, hence the second of slack.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        interrupt(group, line);
        const QDateTime after = QDateTime::currentDateTime();
        tick(dialog.get());
        const QStringList shown = shownLines();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().endsWith(naming), qPrintable(shown.first()));
        // The naming begins with a space, so what is left is exactly the date text to parse.
        const QString timeText = shown.first().chopped(naming.size());
        const QDateTime time = QDateTime::fromString(timeText, Qt::TextDate);
        QVERIFY2(time >= before && time <= after, qPrintable(timeText));
    }

    // Events 0 to 5 on FC_A, then 1024 more on FC_B lines numbered by event.
    void fullLogShowsTheNewestOldestFirst()
    {
        open(genericCarrierDescriptor());
        // These six are the surplus of 1030 events over the 1024 the log holds. Were any kept, an
        // FC_A entry would show at the top.
        for (int event = 0; event < 6; ++event)
            interrupt(0, 0);
        for (int event = 6; event < 1030; ++event)
            interrupt(1, event % 16);
        tick(dialog.get());
        const QStringList shown = shownLines();
        QCOMPARE(shown.size(), 1024);
        for (int i = 0; i < shown.size(); ++i) {
            // Shown line i is event 6 + i. The first ends in "FC 7", and at i = 10 the numbering
            // wraps to "FC 1".
            const QString naming = QStringLiteral(" Group FC_B Line FC %1").arg((6 + i) % 16 + 1);
            QVERIFY2(shown.at(i).endsWith(naming), qPrintable(shown.at(i)));
        }
    }

    void interruptsBetweenTicksAreAllShown()
    {
        open(lxiCarrierDescriptor());
        // A refresh with nothing recorded comes first, so the next one starts from a view already
        // up to date with an empty log.
        tick(dialog.get());
        QCOMPARE(shownLines(), QStringList());
        // 6 is the log's number for LXI and 8 the one for CB. Both events arrive before the next
        // tick, which must not show only the later one.
        interrupt(6, 0);
        interrupt(6, 1);
        tick(dialog.get());
        QCOMPARE(shownLines().size(), 2);
        interrupt(8, 2);
        tick(dialog.get());
        QCOMPARE(shownLines().size(), 3);
        QVERIFY(shownLines().last().endsWith(QStringLiteral("Group CB Line CB 3")));
    }

    void clearLogEmptiesAtOnce()
    {
        open(genericCarrierDescriptor());
        for (int event = 0; event < 3; ++event)
            interrupt(0, event);
        tick(dialog.get());
        QCOMPARE(shownLines().size(), 3);
        button(QStringLiteral("Clear Log"))->click();
        // No tick() lies between the click and this check: the button itself must empty the view.
        QCOMPARE(shownLines(), QStringList());
        // The log's own count is reset too, not just the view, or the next tick could bring the
        // entries back.
        QCOMPARE(hx4400fp_irqLog::instance().eventCount(), 0u);
        interrupt(0, 7);
        tick(dialog.get());
        QCOMPARE(shownLines().size(), 1);
        QVERIFY(shownLines().first().endsWith(QStringLiteral("Group FC_A Line FC 8")));
    }

    // After any run of refreshes the log shows exactly the lines of the newest 1024 events,
    // oldest first, and counts all of them: single events, a few, a whole log's worth and more.
    void refreshesShowTheNewestEventsOldestFirst()
    {
        open(genericCarrierDescriptor());
        int recorded = 0;
        // The totals run 1, 3, 503, 1024, 1025, 1026, 2050, 2053, 4053, 4060. They reach the
        // capacity exactly, pass it by one, replace the whole log in one step and then go on in
        // small ones.
        for (int added : {1, 2, 500, 521, 1, 1, 1024, 3, 2000, 7}) {
            recordEvents(recorded, recorded + added);
            recorded += added;
            tick(dialog.get());
            // 503 events are all kept, so the oldest is 0. After 1025 it is event 1, and after
            // 2050 it is 1026.
            const int oldestKept = std::max(0, recorded - hx4400fp_irqLog::capacity);
            // The whole text is compared, so a stray blank line or a newline at the end would fail
            // as well.
            QCOMPARE(logArea()->toPlainText(),
                     linesOfEvents(oldestKept, recorded).join(QLatin1Char('\n')));
            QCOMPARE(eventCountText(), QString::number(recorded));
        }
    }

    void totalEventCount()
    {
        open(genericCarrierDescriptor());
        QCOMPARE(eventCountText(), QStringLiteral("0"));
        auto *value = dialog->findChild<QLabel *>("eventCount");
        const QList<QLabel *> captions = dialog->findChildren<QLabel *>();
        // The caption is found by its text. It must carry the same help text as the number, so
        // that asking about either gives the same answer.
        const auto caption = std::find_if(captions.begin(), captions.end(), [](QLabel *label) {
            return label->text() == QLatin1String("Total Events");
        });
        QVERIFY(caption != captions.end());
        QVERIFY(!value->whatsThis().isEmpty());
        QCOMPARE((*caption)->whatsThis(), value->whatsThis());
        // Far beyond the 1024 kept entries: the label counts events recorded since the last clear,
        // not lines shown.
        recordEvents(0, 5000);
        tick(dialog.get());
        QCOMPARE(eventCountText(), QStringLiteral("5000"));
        button(QStringLiteral("Clear Log"))->click();
        QCOMPARE(eventCountText(), QStringLiteral("0"));
        interrupt(0, 0);
        tick(dialog.get());
        QCOMPARE(eventCountText(), QStringLiteral("1"));
    }

    void followsTheNewestLineAtTheEnd_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("added");
        // The cases differ in what a refresh has to remove: nothing, the ten oldest lines, or all
        // 1024 shown lines, since 3000 new events outnumber them.
        QTest::newRow("filling") << 100 << 50;
        QTest::newRow("full") << 1024 << 10;
        QTest::newRow("more than the log holds") << 1024 << 3000;
    }

    void followsTheNewestLineAtTheEnd()
    {
        QFETCH(int, before);
        QFETCH(int, added);
        openShown();
        QScrollBar *bar = logArea()->verticalScrollBar();
        recordEvents(0, before);
        tick(dialog.get());
        // Without something to scroll, value and maximum would both be 0 and the next check would
        // prove nothing.
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(bottomLine(), lineOfEvent(before - 1));
        recordEvents(before, before + added);
        tick(dialog.get());
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(bottomLine(), lineOfEvent(before + added - 1));
    }

    // Scrolled away from the end, the view keeps showing the same events while they are kept;
    // back at the end it follows again.
    void staysOnTheSameLinesWhenScrolledAway_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("scrolledTo");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("top");
        // The expected top is the larger of scrolledTo and before + added - 1024, the oldest event
        // still kept. Here nothing is dropped, so event 50 stays at the top.
        QTest::newRow("filling") << 200 << 50 << 10 << 50;
        // 1124 events leave 100 as the oldest. Event 300 is still kept, but now stands 200 lines
        // down, so the scroll position has to move for the view to stay.
        QTest::newRow("full, the oldest dropped") << 1024 << 300 << 100 << 300;
        // Event 5 is gone once 1034 were recorded, so the view falls back to the oldest kept,
        // event 10.
        QTest::newRow("the lines in view dropped") << 1024 << 5 << 10 << 10;
        QTest::newRow("more than the log holds") << 1024 << 300 << 2000 << 2000;
    }

    void staysOnTheSameLinesWhenScrolledAway()
    {
        QFETCH(int, before);
        QFETCH(int, scrolledTo);
        QFETCH(int, added);
        QFETCH(int, top);
        openShown();
        QScrollBar *bar = logArea()->verticalScrollBar();
        recordEvents(0, before);
        tick(dialog.get());
        // The bar counts lines, and nothing has been dropped yet, so the value is also the number
        // of the event at the top.
        bar->setValue(scrolledTo);
        QCOMPARE(topLine(), lineOfEvent(scrolledTo));
        recordEvents(before, before + added);
        tick(dialog.get());
        QCOMPARE(topLine(), lineOfEvent(top));
        // Keeping the place must not end in following: the view is still short of the newest line.
        QVERIFY(bar->value() < bar->maximum());

        // One more event after the return to the end must scroll the view again. Its number is
        // before + added, as events count from 0.
        bar->setValue(bar->maximum());
        recordEvents(before + added, before + added + 1);
        tick(dialog.get());
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(bottomLine(), lineOfEvent(before + added));
    }

    // Whole lines from..to are selected; what is left of them after two refreshes that added as
    // many events each stays selected.
    void selectionSurvivesRefreshes_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("keptFrom");
        QTest::newRow("in the middle") << 100 << 10 << 12 << 5 << 10;
        // The selection ends where new lines are appended, so this row fails if the added text
        // becomes part of it.
        QTest::newRow("up to the newest line") << 100 << 97 << 99 << 5 << 97;
        // Two refreshes of 50 make event 100 the oldest kept, so the first selected line is just
        // not dropped.
        QTest::newRow("full, the oldest dropped") << 1024 << 100 << 102 << 50 << 100;
        QTest::newRow("partly dropped") << 1024 << 3 << 6 << 2 << 4;
    }

    void selectionSurvivesRefreshes()
    {
        QFETCH(int, before);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, added);
        QFETCH(int, keptFrom);
        openShown();
        recordEvents(0, before);
        tick(dialog.get());
        QTextDocument *document = logArea()->document();
        QTextCursor selection(document);
        // Block numbers equal event numbers at this point, because no row starts with more events
        // than the log holds.
        selection.setPosition(document->findBlockByNumber(from).position());
        const QTextBlock last = document->findBlockByNumber(to);
        // A block's length includes its paragraph separator. Taking one off ends the selection
        // after the last character of the line, not at the start of the next.
        selection.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        logArea()->setTextCursor(selection);
        // selectedText() returns this character where the document has a line break, so joining
        // with a newline would never match.
        const QString separator(QChar::ParagraphSeparator);
        QCOMPARE(logArea()->textCursor().selectedText(),
                 linesOfEvents(from, to + 1).join(separator));
        // The second refresh starts from the selection the first one left, so an error in
        // restoring it would add up and show.
        for (int refresh = 0; refresh < 2; ++refresh) {
            recordEvents(before + refresh * added, before + (refresh + 1) * added);
            tick(dialog.get());
        }
        QCOMPARE(logArea()->textCursor().selectedText(),
                 linesOfEvents(keptFrom, to + 1).join(separator));
    }

    // Shown at its first size with a full log, the dialog has the last line of every group it
    // offers in full.
    void linesSeenWholeAtFirst_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::newRow("generic") << "generic";
        QTest::newRow("lxi") << "lxi";
    }

    void linesSeenWholeAtFirst()
    {
        QFETCH(QString, carrier);
        open(demoRecord(carrier));
        dialog->findChild<QTimer *>("displayTimer")->stop();
        QComboBox *groups = list("groupList");
        // Fills the log up to one place for each group. With the four generic groups that is 1020
        // events, and the four below make 1024, so none of those is dropped.
        for (int i = groups->count(); i < hx4400fp_irqLog::capacity; ++i)
            interrupt(0, 0);
        for (int i = 0; i < groups->count(); ++i) {
            choose(groups, groups->itemText(i));
            // The item's data is the log's group number, which is not its place in the list:
            // SOFTIRQ is item 4 but group 10.
            const int group = groups->itemData(i).toInt();
            interrupt(group, list("lineList")->count() - 1);
        }
        // The log is filled before the dialog is first shown, and no test code resizes it, so the
        // size checked is the one it chooses itself.
        tick(dialog.get());
        showUnpainted();
        QCOMPARE(shownLines().size(), hx4400fp_irqLog::capacity);
        // The vertical bar takes width from the lines, so the check below counts only with it
        // visible.
        QVERIFY(logArea()->verticalScrollBar()->isVisible());
        // A maximum of 0 means that no line is wider than the view.
        QCOMPARE(logArea()->horizontalScrollBar()->maximum(), 0);
    }

    void logGrowsWithTheDialog()
    {
        openShown();
        const QSize log = logArea()->size();
        dialog->resize(dialog->size() + QSize(200, 150));
        // The log must take up the whole gain in both directions, leaving the other widgets' rows
        // as high as they were.
        QCOMPARE(logArea()->size(), log + QSize(200, 150));
    }

    // The demo record's entries are null: any call would crash.
    void demoModeCallsNothing()
    {
        open(lxiCarrierDescriptor());
        button(QStringLiteral("Install Handler"))->click();
        button(QStringLiteral("Uninstall Handler"))->click();
        // With the two buttons above, this is the third control that would reach the driver in a
        // live session.
        choose(list("vxiIrqLineList"), QStringLiteral("IRQ 3"));
        tick(dialog.get());
        QCOMPARE(shownLines(), QStringList());
    }

    void timerRunsHiddenAndCloseOnlyHides()
    {
        open(genericCarrierDescriptor());
        auto *timer = dialog->findChild<QTimer *>("displayTimer");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 100);
        dialog->show();
        button(QStringLiteral("Close"))->click();
        // The dialog object must survive its Close button, as the entry below is still expected in
        // it.
        QVERIFY(dialog->isHidden());
        interrupt(0, 0);
        // No tick() here: the macro runs the event loop until the dialog's own timer has shown the
        // entry, or fails after a time limit.
        QTRY_COMPARE(shownLines().size(), 1);
    }
    void installedHandlerReceivesTheCarriersInterrupts_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("groupNumber");
        // The line serves both as the index in the dialog's list and as the line raised in the
        // simulator. Both count from 0, so 1 in SOFTIRQ is "IRQ 2".
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("naming");
        QTest::newRow("generic FC_A") << "generic live"
                                      << "FC_A" << 0 << 0 << " Group FC_A Line FC 1";
        QTest::newRow("lxi SOFTIRQ") << "lxi live"
                                     << "SOFTIRQ" << 10 << 1 << " Group SOFTIRQ Line IRQ 2";
    }

    void installedHandlerReceivesTheCarriersInterrupts()
    {
        QFETCH(QString, carrier);
        QFETCH(QString, group);
        QFETCH(int, groupNumber);
        QFETCH(int, line);
        QFETCH(QString, naming);
        openLive(carrier);
        install(group, line);
        raise(groupNumber, line, 3);
        tick(dialog.get());
        const QStringList shown = shownLines();
        QCOMPARE(shown.size(), 3);
        for (const QString &entry : shown)
            QVERIFY2(entry.endsWith(naming), qPrintable(entry));

        button(QStringLiteral("Uninstall Handler"))->click();
        raise(groupNumber, line, 2);
        // The log is asked directly, so no refresh is needed. The count stays at the three from
        // before, as the two raised after the removal find no handler.
        QCOMPARE(hx4400fp_irqLog::instance().eventCount(), 3u);
    }

    // Selecting an installed handler sets Group and Line to its line, so Uninstall removes it.
    void selectingAHandlerSetsTheListsForUninstall()
    {
        openLive(QStringLiteral("lxi live"));
        install(QStringLiteral("FC_B"), 2);
        install(QStringLiteral("SOFTIRQ"), 1);
        // Leaves the lists on a group with no handler. After the second install they would still
        // show SOFTIRQ, and its selection would have nothing to change.
        choose(list("groupList"), QStringLiteral("LXI"));
        auto *handlers = dialog->findChild<QListWidget *>(QStringLiteral("handlerList"));
        QCOMPARE(handlers->count(), 2);

        // Row 0 is the handler installed first, with line index 2, which the list calls "FC 3".
        handlers->setCurrentRow(0);
        QCOMPARE(list("groupList")->currentText(), QStringLiteral("FC_B"));
        // The line list must be refilled for the handler's group, not just moved to another index:
        // it held LXI lines until now.
        QCOMPARE(itemTexts(list("lineList")), (QStringList{"FC 1", "FC 2", "FC 3", "FC 4"}));
        QCOMPARE(list("lineList")->currentText(), QStringLiteral("FC 3"));
        button(QStringLiteral("Uninstall Handler"))->click();
        QCOMPARE(handlers->count(), 1);
        QCOMPARE(handlers->item(0)->text(), QStringLiteral("SOFTIRQ IRQ 2"));
        // Raised on the line just uninstalled. The count of 0 at the end shows that the removal
        // reached the carrier and not only the list.
        raise(1, 2, 2);

        // The remaining handler has moved up to row 0.
        handlers->setCurrentRow(0);
        QCOMPARE(list("groupList")->currentText(), QStringLiteral("SOFTIRQ"));
        QCOMPARE(list("lineList")->currentText(), QStringLiteral("IRQ 2"));
        button(QStringLiteral("Uninstall Handler"))->click();
        QCOMPARE(handlers->count(), 0);
        raise(10, 1, 2);
        QCOMPARE(hx4400fp_irqLog::instance().eventCount(), 0u);
    }

    // The driver's thread records while the dialog shows the log.
    void showsTheLogWhileTheCarrierDelivers()
    {
        openLive(QStringLiteral("lxi live"));
        install(QStringLiteral("LXI"), 5);
        // Called directly because raise() would wait for the delivery to end, and the point is to
        // refresh while it runs.
        hxsim::raiseInterrupts(opened->descriptor, 6, 5, 5000);
        while (!hxsim::waitForInterrupts(0))
            tick(dialog.get());
        // Events may arrive between the loop's last refresh and the end of the delivery. This tick
        // shows them.
        tick(dialog.get());
        QCOMPARE(hx4400fp_irqLog::instance().eventCount(), 5000u);
        // Of the 5000 counted events 1024 are kept, and each must read as a whole entry although
        // another thread was recording.
        QCOMPARE(shownLines().filter(QStringLiteral(" Group LXI Line LXI 5")).size(), 1024);
    }

    void fullLogOfTheCarriersInterrupts()
    {
        openLive(QStringLiteral("generic live"));
        install(QStringLiteral("FC_A"), 0);
        install(QStringLiteral("FC_A"), 1);
        raise(0, 0, 6);
        raise(0, 1, 1024);
        QCOMPARE(hx4400fp_irqLog::instance().eventCount(), 1030u);
        tick(dialog.get());
        const QStringList shown = shownLines();
        QCOMPARE(shown.size(), 1024);
        QCOMPARE(shown.filter(QStringLiteral(" Group FC_A Line FC 2")).size(), 1024);
    }

    void carriersInterruptsBetweenTicksAreAllShown()
    {
        openLive(QStringLiteral("lxi live"));
        // The dialog's timer is stopped so that both interrupts are shown by the one tick below.
        dialog->findChild<QTimer *>("displayTimer")->stop();
        install(QStringLiteral("CB"), 2);
        tick(dialog.get());
        raise(8, 2, 2);
        tick(dialog.get());
        QCOMPARE(shownLines().size(), 2);
    }

    void vxiLineSelection()
    {
        openLive(QStringLiteral("generic live"));
        choose(list("vxiIrqLineList"), QStringLiteral("IRQ 3"));
        // The number set in the carrier equals the one in the item's name, and "NONE" is 0.
        QCOMPARE(hxsim::vxiIrqLine(opened->descriptor), 3);
        choose(list("vxiIrqLineList"), QStringLiteral("NONE"));
        QCOMPARE(hxsim::vxiIrqLine(opened->descriptor), 0);
    }

    void demoModeInstallsNothing()
    {
        // The carrier is open and its entries work, so the counts of 0 below come from the dialog
        // holding back, not from calls that failed.
        openLive(QStringLiteral("generic live"), 1);
        // Reset after the opening, so that calls made by it do not count.
        hxsim::resetCallCounts();
        // Read instead of assumed, so the final check holds whatever line the bench starts with.
        const int vxiLine = hxsim::vxiIrqLine(opened->descriptor);
        install(QStringLiteral("FC_A"), 0);
        button(QStringLiteral("Uninstall Handler"))->click();
        choose(list("vxiIrqLineList"), QStringLiteral("IRQ 5"));
        raise(0, 0, 3);
        tick(dialog.get());
        QCOMPARE(shownLines(), QStringList());
        for (const char *entry :
             {"installInterruptHandler", "removeInterruptHandler", "setVxiIrqLine"})
            QCOMPARE(hxsim::callCount(opened->descriptor, entry), 0);
        QCOMPARE(hxsim::vxiIrqLine(opened->descriptor), vxiLine);
    }

    void failuresAndWarningsAreReported_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        // %1 is filled later with the driver's text for the status. Failures ask whether to exit
        // and are answered "No" to keep the test running, while a warning offers only "OK".
        const QString failure =
            QStringLiteral("Function Call failed due to [%1]\nDo you want to exit?");
        QTest::newRow("install failure")
            << "installInterruptHandler" << int(VI_ERROR_TMO) << "No" << failure;
        QTest::newRow("removal warning")
            << "removeInterruptHandler" << int(VI_WARN_UNKNOWN_STATUS) << "OK"
            << "Warning [%1]";
        QTest::newRow("VXI line failure")
            << "setVxiIrqLine" << int(VI_ERROR_TMO) << "No" << failure;
    }

    void failuresAndWarningsAreReported()
    {
        QFETCH(QString, entry);
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        openLive(QStringLiteral("generic live"));
        // Gives the removal case a handler to remove. It comes before the status is forced, so
        // this install still succeeds and opens no message.
        button(QStringLiteral("Install Handler"))->click();
        hxsim::forceStatus(opened->descriptor, entry.toStdString(), status);
        // Arranged before the action, because the message box blocks inside the click until
        // somebody answers it.
        clickInNextModal(answer);
        if (entry == QLatin1String("installInterruptHandler"))
            button(QStringLiteral("Install Handler"))->click();
        else if (entry == QLatin1String("removeInterruptHandler"))
            button(QStringLiteral("Uninstall Handler"))->click();
        else
            choose(list("vxiIrqLineList"), QStringLiteral("IRQ 2"));
        QCOMPARE(lastModalText(), expected.arg(driverText(status)));
    }
};

QTEST_MAIN(tst_irqControl)
#include "tst_irqControl.moc"
