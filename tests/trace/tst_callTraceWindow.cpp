// The Call Trace window over a ring of its own: batches of new calls, the bound, filters, pause,
// clear, and a view that follows new calls only while it stands at their end.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

    void everyControlExplainsItself()
    {
        hx4400fp_callRing ring(10);
        hx4400fp_callTraceWindow window(nullptr, &ring);
        for (const char *name :
             {"filterText", "problemsOnly", "callTable", "callCounts", "pauseButton", "clearButton",
              "copyButton", "saveButton", "closeButton"}) {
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
