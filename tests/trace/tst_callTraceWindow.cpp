// The Call Trace window over a ring of its own: batches of new calls, the bound, filters, the
// folding of repeated calls, pause, clear, a first size that shows every column, and a view that
// follows new calls only while it stands at their end with no row selected.
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "framework/trace/callText.h"
#include "framework/trace/hx4400fp_callRing.h"
#include "framework/traceWindow/hx4400fp_callTraceModel.h"
#include "framework/traceWindow/hx4400fp_callTraceWindow.h"
#include "platform/hx4400_64.h"
#include "tests/support/buttonLookup.h"

namespace {
// Register reads of card 1 at the addresses from..to - 1, each failing with `status` when given.
void recordReads(hx4400fp_callRing &ring, int from, int to, ViStatus status = VI_SUCCESS)
{
    for (int address = from; address < to; ++address) {
        callRecord_t call{};
        call.entry = tracedEntry::readReg16;
        call.status = status;
        call.setArguments(1, address, 0x1234);
        ring.record(call);
    }
}

// Each row as "<sequence of its call>x<count>".
QStringList foldedRows(const hx4400fp_callTraceModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(
            QStringLiteral("%1x%2").arg(model.call(row).sequence).arg(model.repeatCount(row)));
    return rows;
}

QList<quint64> shownSequences(const hx4400fp_callTraceModel &model)
{
    QList<quint64> numbers;
    for (int row = 0; row < model.rowCount(); ++row)
        numbers.append(model.call(row).sequence);
    return numbers;
}

QList<quint64> numbered(quint64 first, quint64 last)
{
    QList<quint64> numbers;
    for (quint64 n = first; n <= last; ++n)
        numbers.append(n);
    return numbers;
}
} // namespace

class tst_callTraceWindow : public QObject
{
    Q_OBJECT

private slots:
    void takesBatchesUpToTheBound()
    {
        hx4400fp_callRing ring(10);
        hx4400fp_callTraceModel model(ring);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        recordReads(ring, 0, 8);
        model.refresh();
        QCOMPARE(shownSequences(model), numbered(1, 8));
        QCOMPARE(inserted.size(), 1);
        recordReads(ring, 8, 13);
        model.refresh();
        QCOMPARE(shownSequences(model), numbered(4, 13));
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(2).toInt(), 2); // rows 0 to 2 left the top
        model.refresh();
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(model.data(model.index(0, int(callColumn::call)), Qt::DisplayRole).toString(),
                 QStringLiteral("readReg16(card 1, address 0x3) -> 0x1234"));
        QCOMPARE(
            model.headerData(int(callColumn::duration), Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Duration (\u00B5s)"));
    }

    void filtersByTextAndByProblems()
    {
        hx4400fp_callRing ring(100);
        hx4400fp_callTraceModel model(ring);
        recordReads(ring, 0, 20);
        recordReads(ring, 0x7FF0, 0x7FF2, hx_ERROR_NO_CARD);
        recordReads(ring, 0x40, 0x41, hx_WARN_FIFO_UNDERFLOW);
        model.refresh();
        QCOMPARE(model.rowCount(), 23);
        model.setFilter(QStringLiteral("ADDRESS 0x1"), false);
        QCOMPARE(shownSequences(model), (QList<quint64>{2, 17, 18, 19, 20}));
        model.setFilter(QString(), true);
        QCOMPARE(shownSequences(model), (QList<quint64>{21, 22, 23}));
        model.setFilter(QStringLiteral("7ff1"), true);
        QCOMPARE(shownSequences(model), (QList<quint64>{22}));
        // Calls that come later pass the same filter.
        recordReads(ring, 0x7FF1, 0x7FF2);
        recordReads(ring, 0x7FF1, 0x7FF2, hx_ERROR_NO_CARD);
        model.refresh();
        QCOMPARE(shownSequences(model), (QList<quint64>{22, 25}));
        // The message is searched too.
        model.setFilter(QStringLiteral("fewer elements than requested"), false);
        QCOMPARE(shownSequences(model), (QList<quint64>{23}));
    }

    // Identical calls in a row, as the trigger monitor's reads are, fold into their newest call
    // with a count; a different result, status or address starts a row of its own. The
    // model tester checks every signal against the rows.
    void foldsRepeatedCalls()
    {
        hx4400fp_callRing ring(12);
        hx4400fp_callTraceModel model(ring);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int i = 0; i < 3; ++i)
            recordReads(ring, 5, 6);               // 1-3
        recordReads(ring, 6, 7);                   // 4
        recordReads(ring, 5, 6);                   // 5
        recordReads(ring, 5, 6, hx_ERROR_NO_CARD); // 6
        model.refresh();
        QCOMPARE(model.rowCount(), 6);
        model.setFolded(true);
        QCOMPARE(foldedRows(model), (QStringList{"3x3", "4x1", "5x1", "6x1"}));
        const QModelIndex first = model.index(0, int(callColumn::call));
        QCOMPARE(model.data(first, Qt::DisplayRole).toString(),
                 QStringLiteral("readReg16(card 1, address 0x5) -> 0x1234 (3 calls)"));
        QCOMPARE(model.rowTexts(0).at(int(callColumn::call)),
                 model.data(first, Qt::DisplayRole).toString());
        QCOMPARE(model.rowTexts(1).at(int(callColumn::call)),
                 QStringLiteral("readReg16(card 1, address 0x6) -> 0x1234"));

        // Later repeats join the last row without a new one; the ring's bound takes the oldest
        // calls from the first row and then the row itself.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        recordReads(ring, 5, 6, hx_ERROR_NO_CARD); // 7
        recordReads(ring, 5, 6, hx_ERROR_NO_CARD); // 8
        model.refresh();
        QCOMPARE(foldedRows(model), (QStringList{"3x3", "4x1", "5x1", "8x3"}));
        QCOMPARE(inserted.size(), 0);
        recordReads(ring, 7, 12); // 9-13: calls 1 leaves
        model.refresh();
        QCOMPARE(foldedRows(model),
                 (QStringList{"3x2", "4x1", "5x1", "8x3", "9x1", "10x1", "11x1", "12x1", "13x1"}));
        recordReads(ring, 12, 14); // 14-15: calls 2 and 3 leave
        model.refresh();
        QCOMPARE(model.call(0).sequence, quint64(4));

        // Among the calls a filter shows, repeats are those next to each other there.
        model.setFilter(QStringLiteral("address 0x5"), false);
        QCOMPARE(foldedRows(model), (QStringList{"5x1", "8x3"}));
        model.setFilter(QStringLiteral("address 0x5)"), true);
        QCOMPARE(foldedRows(model), (QStringList{"8x3"}));
        model.setFilter(QString(), false);
        model.setFolded(false);
        QCOMPARE(model.rowCount(), 12);
        QCOMPARE(model.repeatCount(0), 1);
    }

    // More repeats than the ring holds, in one batch: one row whose count is the bound.
    void foldsABatchBeyondTheBound()
    {
        hx4400fp_callRing ring(10);
        hx4400fp_callTraceModel model(ring);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFolded(true);
        recordReads(ring, 1, 2);
        model.refresh();
        for (int i = 0; i < 25; ++i)
            recordReads(ring, 5, 6);
        model.refresh();
        QCOMPARE(foldedRows(model), (QStringList{"26x10"}));
    }

    void pausesResumesAndClears()
    {
        hx4400fp_callRing ring(100);
        hx4400fp_callTraceWindow window(nullptr, &ring);
        hx4400fp_callTraceModel *model = window.model();
        QPushButton *pause = buttonWithText(&window, QStringLiteral("Pause"));
        recordReads(ring, 0, 3);
        window.refresh();
        QCOMPARE(model->rowCount(), 3);
        pause->click();
        QCOMPARE(pause->text(), QStringLiteral("Resume"));
        recordReads(ring, 3, 5);
        window.refresh();
        QCOMPARE(model->rowCount(), 3);
        pause->click();
        QCOMPARE(pause->text(), QStringLiteral("Pause"));
        QCOMPARE(shownSequences(*model), numbered(1, 5));
        buttonWithText(&window, QStringLiteral("Clear"))->click();
        QCOMPARE(model->rowCount(), 0);
        recordReads(ring, 5, 6);
        window.refresh();
        QCOMPARE(shownSequences(*model), numbered(6, 6));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("callCounts"))->text(),
                 QStringLiteral("6 calls recorded, 0 dropped"));
    }

    // At the end the view follows new calls; scrolled away it keeps its rows in view, also while
    // the oldest rows leave the top.
    void followsNewCallsOnlyFromTheEnd()
    {
        hx4400fp_callRing ring(200);
        hx4400fp_callTraceWindow window(nullptr, &ring);
        window.resize(800, 400);
        recordReads(ring, 0, 150);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableView *view = window.view();
        QScrollBar *bar = view->verticalScrollBar();
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(bar->maximum() > 0);

        recordReads(ring, 150, 180);
        window.refresh();
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(window.model()->call(view->rowAt(view->viewport()->height() - 2)).sequence,
                 quint64(180));

        bar->setValue(60);
        const quint64 topBefore = window.model()->call(view->rowAt(0)).sequence;
        recordReads(ring, 180, 230); // 30 calls leave the ring and the table
        window.refresh();
        QCOMPARE(window.model()->call(0).sequence, quint64(31));
        QCOMPARE(window.model()->call(view->rowAt(0)).sequence, topBefore);
        QVERIFY(bar->value() < bar->maximum());
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("callCounts"))->text(),
                 QStringLiteral("230 calls recorded, 30 dropped"));
    }

    // While the user has rows selected, new calls come in below without moving the view.
    void selectedRowsStopTheFollowing()
    {
        hx4400fp_callRing ring(500);
        hx4400fp_callTraceWindow window(nullptr, &ring);
        recordReads(ring, 0, 150);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableView *view = window.view();
        QScrollBar *bar = view->verticalScrollBar();
        QCOMPARE(bar->value(), bar->maximum());
        view->selectRow(view->rowAt(view->viewport()->height() / 2));
        const int selectedRow = view->selectionModel()->selectedRows().first().row();
        const int before = bar->value();
        recordReads(ring, 150, 200);
        window.refresh();
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), before);
        QVERIFY(bar->value() < bar->maximum());
        QCOMPARE(view->selectionModel()->selectedRows().first().row(), selectedRow);
        view->clearSelection();
        bar->setValue(bar->maximum());
        recordReads(ring, 200, 220);
        window.refresh();
        QCOMPARE(bar->value(), bar->maximum());
    }

    // On the test's narrow screen too, the first size shows each column within the window.
    void firstSizeShowsEveryColumn()
    {
        hx4400fp_callRing ring(10);
        hx4400fp_callTraceWindow window(nullptr, &ring);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.frameGeometry().width() <= window.screen()->availableGeometry().width());
        const QHeaderView *header = window.view()->horizontalHeader();
        for (int column = 0; column < callColumnCount; ++column) {
            QVERIFY2(header->sectionViewportPosition(column) >= 0,
                     qPrintable(QString::number(column)));
            QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column)
                         <= window.view()->viewport()->width(),
                     qPrintable(QString::number(column)));
        }
        // The short columns keep their texts whole; the others show them whole in tooltips.
        const QFontMetrics metrics = window.view()->fontMetrics();
        const std::pair<callColumn, const char *> shortTexts[] = {
            {callColumn::sequence, "0000000"},
            {callColumn::start, "00:00:00.000000"},
            {callColumn::duration, "000000.000"}};
        for (const auto &[column, text] : shortTexts)
            QVERIFY(header->sectionSize(int(column))
                    > metrics.horizontalAdvance(QLatin1String(text)));
    }

    void foldingCheckBoxFoldsTheList()
    {
        hx4400fp_callRing ring(10);
        hx4400fp_callTraceWindow window(nullptr, &ring);
        for (int i = 0; i < 4; ++i)
            recordReads(ring, 5, 6);
        window.refresh();
        QCOMPARE(window.model()->rowCount(), 4);
        auto *fold = window.findChild<QCheckBox *>(QStringLiteral("foldRepeats"));
        QVERIFY(fold);
        QCOMPARE(fold->text(), QStringLiteral("fold repeated calls"));
        fold->setChecked(true);
        QCOMPARE(foldedRows(*window.model()), QStringList{"4x4"});
        fold->setChecked(false);
        QCOMPARE(window.model()->rowCount(), 4);
    }

    void everyControlExplainsItself()
    {
        hx4400fp_callRing ring(10);
        hx4400fp_callTraceWindow window(nullptr, &ring);
        for (const char *name :
             {"filterText", "problemsOnly", "foldRepeats", "callTable", "callCounts", "pauseButton",
              "clearButton", "copyButton", "saveButton", "closeButton"}) {
            const auto *control = window.findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(control && !control->whatsThis().isEmpty(), name);
        }
        QVERIFY(window.findChild<QCheckBox *>(QStringLiteral("problemsOnly")));
        QCOMPARE(window.findChild<QCheckBox *>(QStringLiteral("problemsOnly"))->text(),
                 QStringLiteral("errors and warnings only"));
    }
};

QTEST_MAIN(tst_callTraceWindow)
#include "tst_callTraceWindow.moc"
