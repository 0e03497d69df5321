// ctest-labels: threads
#include <QTest>

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <unistd.h>

#include "framework/connection/hx4400fp_mbSelect.h"
#include "framework/trace/callText.h"
#include "generic/hx4400_mb.h"
#include "lxi/hx8800_mb.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/concurrentMapSuppressions.h"
#include "tests/support/recordedCalls.h"

namespace {
// What the process writes to standard output meanwhile, from any thread.
class stdoutCapture
{
public:
    // Redirects descriptor 1 itself, which the whole process shares, so output is caught whichever
    // thread writes it. The flush comes first because text still buffered from before would
    // otherwise end up in the file.
    stdoutCapture()
    {
        std::fflush(stdout);
        file.open();
        saved = dup(STDOUT_FILENO);
        dup2(file.handle(), STDOUT_FILENO);
    }
    // Also puts standard output back when a failed check leaves the test function before text() is
    // called.
    ~stdoutCapture() { restore(); }
    // A copy would hold the same saved descriptor and close it a second time.
    stdoutCapture(const stdoutCapture &) = delete;
    stdoutCapture &operator=(const stdoutCapture &) = delete;

    // Ends the capture, so anything printed afterwards goes to the real standard output again. The
    // seek is needed because the duplicated descriptor shares its offset with the file, which the
    // writes have moved to the end.
    QByteArray text()
    {
        restore();
        file.seek(0);
        return file.readAll();
    }

private:
    // Runs from both text() and the destructor; saved is -1 once the work is done, which turns the
    // second call into a no-op.
    void restore()
    {
        if (saved < 0)
            return;
        // Buffered text must reach the file before descriptor 1 is switched back, or it would be
        // missing from the capture.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        saved = -1;
    }

    QTemporaryFile file;
    int saved = -1;
};

// The tree as lines: "group:flags" for each group, then "  col0|col1|col2|tip0|tip1:flags" for its
// rows, sorted within the group (rows of one board come in no fixed order). Flags: E enabled,
// S selectable, X expanded (groups only: a row has nothing to expand).
QStringList treeLines(const QTreeView *tree)
{
    const QAbstractItemModel *model = tree->model();
    const auto flags = [tree](const QModelIndex &index) {
        QString text;
        if (index.flags() & Qt::ItemIsEnabled)
            text += QLatin1Char('E');
        if (index.flags() & Qt::ItemIsSelectable)
            text += QLatin1Char('S');
        if (tree->isExpanded(index))
            text += QLatin1Char('X');
        return text;
    };
    QStringList lines;
    for (int g = 0; g < model->rowCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        lines.append(group.data().toString() + QLatin1Char(':') + flags(group));
        QStringList rows;
        for (int r = 0; r < model->rowCount(group); ++r) {
            const QModelIndex row = model->index(r, 0, group);
            // The model code sits in the status tip of the second column and must be an integer
            // variant: the string "4400" would be reported as "not an integer" and fail the
            // comparison.
            const QVariant code = row.siblingAtColumn(1).data(Qt::StatusTipRole);
            rows.append(QStringLiteral("  %1|%2|%3|%4|%5:")
                            .arg(row.data().toString(), row.siblingAtColumn(1).data().toString(),
                                 row.siblingAtColumn(2).data().toString(),
                                 row.data(Qt::StatusTipRole).toString(),
                                 code.typeId() == QMetaType::Int ? code.toString()
                                                                 : QStringLiteral("not an integer"))
                        + flags(row));
        }
        // Only the rows within a group are sorted; the groups keep the model's order, so the
        // expected lines check that order too.
        rows.sort();
        lines += rows;
    }
    return lines;
}

// Notes what the progress window shows and closes it with Escape as soon as it is shown.
class progressWatch : public QObject
{
public:
    explicit progressWatch(QWidget *owner) : owner(owner) { }

    // Installed on the application, so it sees events of a dialog that does not exist yet when the
    // search is started. The details are taken from the first Show alone, while shows counts later
    // ones too and so reveals a window that comes back.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *progress = qobject_cast<QProgressDialog *>(watched);
        if (progress && event->type() == QEvent::Show)
            ++shows;
        if (progress && event->type() == QEvent::Show && title.isEmpty()) {
            title = progress->windowTitle();
            label = progress->labelText();
            modalChild = progress->isModal() && progress->parentWidget() == owner;
            buttons = progress->findChildren<QPushButton *>().size();
            // The filter runs before the dialog has handled its own Show event, so the key press
            // is put off to the event loop. With progress as context object, the call is dropped
            // if the dialog is destroyed first.
            QTimer::singleShot(0, progress, [this, progress] {
                QTest::keyClick(progress, Qt::Key_Escape);
                // keyClick delivers the key before it returns, so visibility already tells whether
                // Escape closed the window.
                closedEarly = !progress->isVisible();
            });
        }
        return false;
    }

    QWidget *owner;
    QString title;
    QString label;
    bool modalChild = false;
    bool closedEarly = false;
    // Stays -1 if no window was ever seen, which keeps that case apart from a window with no
    // buttons.
    qsizetype buttons = -1;
    int shows = 0;
};

// Repaints the progress window from a timer while it is up and counts the repaints that were
// done before any probe had closed its resource.
class progressRepainter : public QObject
{
public:
    // The first Show starts a 50 ms timer that belongs to the dialog and stops with it. Paint
    // events are counted here, and repaint() reads that count to learn whether its request led to
    // a real paint.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *progress = qobject_cast<QProgressDialog *>(watched);
        if (progress && event->type() == QEvent::Show && !timer) {
            timer = new QTimer(progress);
            connect(timer, &QTimer::timeout, progress, [this, progress] { repaint(progress); });
            timer->start(50);
        }
        if (progress && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

    int repaints = 0;
    int repaintsBeforeAnyProbeEnded = 0;

private:
    // Counts viClose calls over the bench's resources; zero means that no probe has finished with
    // its resource yet.
    static int closedResources()
    {
        int closed = 0;
        for (const std::string &resource : hxsim::resources())
            closed += hxsim::callCount(resource, "viClose");
        return closed;
    }

    void repaint(QProgressDialog *progress)
    {
        // QWidget::repaint() paints before it returns, but does nothing for a hidden window. An
        // unchanged count therefore means nothing was drawn, and the attempt is not counted.
        const int before = paints;
        progress->repaint();
        if (paints == before)
            return;
        ++repaints;
        // Asked after the painting, so a zero here proves that the finished repaint came before
        // the first close.
        if (closedResources() == 0)
            ++repaintsBeforeAnyProbeEnded;
    }

    QTimer *timer = nullptr;
    int paints = 0;
};

// Rows come back in display order, group by group, so the last entry is the lowest selectable row
// in the tree; tree() relies on this.
QModelIndexList selectableRows(const QTreeView *tree)
{
    const QAbstractItemModel *model = tree->model();
    QModelIndexList rows;
    for (int g = 0; g < model->rowCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        for (int r = 0; r < model->rowCount(group); ++r) {
            if (model->index(r, 0, group).flags() & Qt::ItemIsSelectable)
                rows.append(model->index(r, 0, group));
        }
    }
    return rows;
}

// The rows beneath the first group.
int firstGroupRows(const hx4400fp_mbSelect &select)
{
    // In an empty tree the index is invalid, which stands for the root, and the result is its row
    // count of zero.
    const QAbstractItemModel *model = select.findChild<QTreeView *>()->model();
    return model->rowCount(model->index(0, 0));
}

// Takes resource entries already joined by commas; empty input gives a valid bench with an empty
// list.
QByteArray bench(const QByteArray &resources)
{
    return QByteArray(R"({ "resources": [)") + resources + "] }";
}

const QByteArray serialPorts = R"({ "descriptor": "ASRL1::INSTR", "interface": "ASRL" },
    { "descriptor": "ASRL2::INSTR", "interface": "ASRL" })";
const QByteArray carrierInSlot5 =
    R"({ "descriptor": "VXI0::1::INSTR", "interface": "VXI", "slot": 5,
    "logicalAddress": 1, "carrier": { "model": 4400, "slots": 8 } })";
const QByteArray carrierInSlot6 =
    R"({ "descriptor": "VXI0::3::INSTR", "interface": "VXI", "slot": 6,
    "logicalAddress": 3, "carrier": { "model": 4400, "slots": 8 } })";
// Has model 4400 like the carriers above, but the table expects it to be shown as a 4420 because
// of its hardware code.
const QByteArray code2753 = R"({ "descriptor": "VXI0::2::INSTR", "interface": "VXI", "slot": 6,
    "logicalAddress": 2, "carrier": { "model": 4400, "hardwareCode": 2753, "slots": 8 } })";
// Has no logical address, for which the tree is expected to show "-" in the second column.
const QByteArray pxiCarrier = R"({ "descriptor": "PXI0::14-3::INSTR", "interface": "PXI",
    "slot": 3, "carrier": { "model": 4400, "slots": 8 } })";
const QByteArray lxiCarrier =
    R"({ "descriptor": "TCPIP0::localhost::inst0::INSTR", "interface": "TCPIP",
    "hostname": "localhost", "deviceName": "inst0", "carrier": { "model": 8800, "slots": 4 } })";

// Generic carriers at logical addresses 1 to count; the first slowCount take delayMs to open.
std::string slowCarriers(int count, int delayMs, int slowCount = std::numeric_limits<int>::max())
{
    QByteArray resources;
    for (int i = 1; i <= count; ++i) {
        // The comma goes before each entry but the first, since JSON allows none after the last.
        if (i > 1)
            resources += ',';
        // The first arg() fills both places marked %1, the second the delay. With
        // slowCarriers(300, 1000, 128), carriers 1 to 128 take 1000 ms each and 129 to 300 open
        // without delay.
        resources +=
            QStringLiteral(R"({ "descriptor": "VXI0::%1::INSTR", "interface": "VXI", "slot": 1,
            "logicalAddress": %1, "openDelayMs": %2, "carrier": { "model": 4400, "slots": 1 } })")
                .arg(i)
                .arg(i <= slowCount ? delayMs : 0)
                .toLatin1();
    }
    return bench(resources).toStdString();
}
} // namespace

// The simulated bench is shared by the whole process, so each test loads the one it needs before
// it searches.
class tst_discovery : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, even a failed one, so a forced
    // error cannot leak into the next.
    void cleanup() { hxsim::clearForcedStatuses(); }

    void tree_data()
    {
        // An empty benchText selects the default bench. A descriptor of "*" is for rows with
        // several selectable carriers, where the order within a board is not fixed and no single
        // name can be expected.
        QTest::addColumn<QByteArray>("benchText");
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("selectable");
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<QStringList>("lines");

        const QByteArray serialAndSlot5 = bench(serialPorts + "," + carrierInSlot5);
        QTest::newRow("serial ports and a carrier, generic")
            << serialAndSlot5 << 4400 << 1 << "VXI0::1::INSTR"
            << QStringList{"ASRL1:EX", "ASRL2:EX", "VXI0:EX",
                           "  Slot 5|1|4400 MB|VXI0::1::INSTR|4400:ES"};
        // The same bench as above, searched for the LXI program: the 4400 is still listed and
        // enabled, but has lost its S flag and cannot be chosen.
        QTest::newRow("serial ports and a carrier, lxi")
            << serialAndSlot5 << 8800 << 0 << ""
            << QStringList{"ASRL1:EX", "ASRL2:EX", "VXI0:EX",
                           "  Slot 5|1|4400 MB|VXI0::1::INSTR|4400:E"};
        QTest::newRow("lxi carrier, lxi")
            << bench(lxiCarrier) << 8800 << 1 << "TCPIP0::localhost::inst0::INSTR"
            << QStringList{"TCPIP0:EX",
                           "  localhost|inst0|8800 LXI|TCPIP0::localhost::inst0::INSTR|8800:ES"};
        // Selectability is not symmetric: the generic program accepts the 8800 as well, whereas
        // the LXI program refuses a 4400.
        QTest::newRow("lxi carrier, generic")
            << bench(lxiCarrier) << 4400 << 1 << "TCPIP0::localhost::inst0::INSTR"
            << QStringList{"TCPIP0:EX",
                           "  localhost|inst0|8800 LXI|TCPIP0::localhost::inst0::INSTR|8800:ES"};
        QTest::newRow("code 2753, generic")
            << bench(code2753) << 4400 << 1 << "VXI0::2::INSTR"
            << QStringList{"VXI0:EX", "  Slot 6|2|4420 MB|VXI0::2::INSTR|4420:ES"};
        QTest::newRow("code 2753, lxi")
            << bench(code2753) << 8800 << 0 << ""
            << QStringList{"VXI0:EX", "  Slot 6|2|4420 MB|VXI0::2::INSTR|4420:E"};
        // The entries are given with slot 6 first, and treeLines() sorts the rows, so the expected
        // text does not depend on the order of discovery.
        QTest::newRow("two carriers in one mainframe")
            << bench(carrierInSlot6 + "," + carrierInSlot5) << 4400 << 2 << "*"
            << QStringList{"VXI0:EX", "  Slot 5|1|4400 MB|VXI0::1::INSTR|4400:ES",
                           "  Slot 6|3|4400 MB|VXI0::3::INSTR|4400:ES"};
        QTest::newRow("PXI carrier, no logical address")
            << bench(pxiCarrier) << 4400 << 1 << "PXI0::14-3::INSTR"
            << QStringList{"PXI0:EX", "  Slot 3|-|4400 MB|PXI0::14-3::INSTR|4400:ES"};
        // bench("") is not an empty text but a bench without resources, so it does not trigger the
        // default bench.
        QTest::newRow("no resources") << bench("") << 4400 << 0 << "" << QStringList{};
        QTest::newRow("default bench, generic")
            << QByteArray() << 4400 << 3 << "*"
            << QStringList{"ASRL1:EX",
                           "ASRL2:EX",
                           "TCPIP0:EX",
                           "  localhost|inst0|8800 LXI|TCPIP0::localhost::inst0::INSTR|8800:ES",
                           "VXI0:EX",
                           "  Slot 5|1|4400 MB|VXI0::1::INSTR|4400:ES",
                           "  Slot 6|2|4420 MB|VXI0::2::INSTR|4420:ES"};
    }

    void tree()
    {
        QFETCH(QByteArray, benchText);
        QFETCH(int, program);
        QFETCH(int, selectable);
        QFETCH(QString, descriptor);
        QFETCH(QStringList, lines);
        if (benchText.isEmpty())
            hxsim::loadDefaultBench();
        else
            QVERIFY(hxsim::loadBench(benchText.toStdString()));
        hx4400_mb generic;
        hx8800_mb lxi;
        // The cast gives both branches of the conditional the common base type; pointers to two
        // sibling classes would not compile.
        hx4400fp_genMB *model = program == 8800 ? static_cast<hx4400fp_genMB *>(&lxi) : &generic;
        // 77 is the code of no carrier in the table, so finding it again after the search shows
        // that nothing was written.
        model->connectedModel = 77;
        hx4400fp_mbSelect select(model);

        QCOMPARE(select.findModules(), selectable);
        const QTreeView *tree = select.findChild<QTreeView *>();
        QCOMPARE(treeLines(tree), lines);
        // Discovery has to close what it opened before it returns, including resources that turned
        // out not to be carriers.
        QCOMPARE(hxsim::openObjectCount(), 0);
        const QModelIndexList chosen = selectableRows(tree);
        QCOMPARE(chosen.size(), selectable);
        // With nothing to choose, the dialog must leave the descriptor empty and the model's
        // previous code alone.
        if (selectable == 0) {
            QCOMPARE(select.descriptor, QString());
            QCOMPARE(model->connectedModel.load(), 77);
            return;
        }
        // The search itself already picks a row, and that is the last selectable one.
        QCOMPARE(select.descriptor, chosen.last().data(Qt::StatusTipRole).toString());
        if (descriptor != QLatin1String("*"))
            QCOMPARE(select.descriptor, descriptor);
        // With several selectable rows, the code of any of them passes; only the descriptor is
        // tied to the last row.
        QList<int> codes;
        for (const QModelIndex &row : chosen)
            codes.append(row.siblingAtColumn(1).data(Qt::StatusTipRole).toInt());
        QVERIFY(codes.contains(model->connectedModel.load()));
    }

    void visaFailures_data()
    {
        // The descriptor is empty where the failing call belongs to no single resource; otherwise
        // only the named resource fails and the rest must still be found.
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("selectable");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no resource manager") << ""
                                             << "viOpenDefaultRM" << 0 << QStringList{};
        QTest::newRow("search fails") << ""
                                      << "viFindRsrc" << 0 << QStringList{};
        // The first name comes from viFindRsrc and the following ones from viFindNext, so ASRL1
        // alone survives.
        QTest::newRow("next name fails") << ""
                                         << "viFindNext" << 0 << QStringList{"ASRL1:EX"};
        QTest::newRow("interface type unreadable")
            << "VXI0::1::INSTR"
            << "viGetAttribute" << 2
            << QStringList{"ASRL1:EX",
                           "ASRL2:EX",
                           "TCPIP0:EX",
                           "  localhost|inst0|8800 LXI|TCPIP0::localhost::inst0::INSTR|8800:ES",
                           "VXI0:EX",
                           "  Slot 6|2|4420 MB|VXI0::2::INSTR|4420:ES"};
        // A resource that cannot be opened still gets its group: TCPIP0 stays in the tree without
        // a row.
        QTest::newRow("cannot open") << "TCPIP0::localhost::inst0::INSTR"
                                     << "viOpen" << 2
                                     << QStringList{"ASRL1:EX",
                                                    "ASRL2:EX",
                                                    "TCPIP0:EX",
                                                    "VXI0:EX",
                                                    "  Slot 5|1|4400 MB|VXI0::1::INSTR|4400:ES",
                                                    "  Slot 6|2|4420 MB|VXI0::2::INSTR|4420:ES"};
    }

    void visaFailures()
    {
        QFETCH(QString, descriptor);
        QFETCH(QString, entry);
        QFETCH(int, selectable);
        QFETCH(QStringList, lines);
        hxsim::loadDefaultBench();
        hx4400_mb generic;
        hx4400fp_mbSelect select(&generic);
        // A good search comes first, so the failing one starts with a filled tree and must also
        // clear out the old rows.
        QCOMPARE(select.findModules(), 3);
        hxsim::forceStatus(descriptor.toStdString(), entry.toStdString(), VI_ERROR_SYSTEM_ERROR);
        QCOMPARE(select.findModules(), selectable);
        QCOMPARE(treeLines(select.findChild<QTreeView *>()), lines);
        QCOMPARE(hxsim::openObjectCount(), 0);
    }

    void busyResources()
    {
        // Two ways of being busy: VXI1::4 already refuses viOpen, while VXI0::1 opens and is then
        // refused by hx4400_attach. Each has its own message.
        QVERIFY(hxsim::loadBench(bench(serialPorts + "," + carrierInSlot5 + R"(,
            { "descriptor": "VXI1::4::INSTR", "interface": "VXI", "busy": true,
              "carrier": { "model": 4400, "slots": 8 } })")
                                     .toStdString()));
        hxsim::forceStatus("VXI0::1::INSTR", "hx4400_attach", VI_ERROR_RSRC_BUSY);
        hx4400_mb generic;
        hx4400fp_mbSelect select(&generic);
        stdoutCapture output;
        QCOMPARE(select.findModules(), 0);
        // Reading the text ends the capture before the checks, so messages from Qt Test reach the
        // real output.
        const QByteArray written = output.text();
        QVERIFY2(written.contains("viOpen() for VXI1::4::INSTR failed with VI_ERROR_RSRC_BUSY!\n"),
                 written);
        QVERIFY2(written.contains(
                     "hx4400_attach() for VXI0::1::INSTR failed with VI_ERROR_RSRC_BUSY while "
                     "previous viOpen succeeded!\n"),
                 written);
        // Exactly two lines: the serial ports, which are no carriers either, must not be reported
        // as failures.
        QCOMPARE(written.count('\n'), 2);
        QCOMPARE(treeLines(select.findChild<QTreeView *>()),
                 (QStringList{"ASRL1:EX", "ASRL2:EX", "VXI0:EX", "VXI1:EX"}));
    }

    // Discovery brings its own threads: the global pool, which painting uses, keeps its limit.
    void globalPoolLeftAlone_data()
    {
        QTest::addColumn<int>("resources");
        QTest::newRow("3") << 3;
        QTest::newRow("300") << 300;
    }

    void globalPoolLeftAlone()
    {
        QFETCH(int, resources);
        QVERIFY(hxsim::loadBench(slowCarriers(resources, 0)));
        QThreadPool *global = QThreadPool::globalInstance();
        // Read before the dialog exists, so a change made by its constructor would be noticed as
        // well as one made by the search.
        const int limit = global->maxThreadCount();
        hx4400_mb generic;
        hx4400fp_mbSelect select(&generic);
        QCOMPARE(select.findModules(), resources);
        QCOMPARE(global->maxThreadCount(), limit);
    }

    // Every search, however soon after the one before, probes min(n, 128) resources at once from
    // its start: none waits for a second round behind a thread still busy elsewhere. The opens
    // last long enough for the last probe thread to start before the first one ends, even on a
    // loaded machine; with 300 resources only the first 128 are slow, and the rest wait for them.
    void eachSearchProbesAllAtOnce_data()
    {
        QTest::addColumn<int>("resources");
        QTest::addColumn<int>("slow");
        QTest::newRow("128") << 128 << 128;
        QTest::newRow("300") << 300 << 128;
    }

    void eachSearchProbesAllAtOnce()
    {
        QFETCH(int, resources);
        QFETCH(int, slow);
        // The slow opens overlap for a full second, so one round of probes costs about 1 s and the
        // 20 searches of a data row at least 20 s.
        QVERIFY(hxsim::loadBench(slowCarriers(resources, 1000, slow)));
        hx4400_mb generic;
        hx4400fp_mbSelect select(&generic); // one dialog, as for every Try Again
        for (int search = 1; search <= 20; ++search) {
            hxsim::resetCallCounts();
            QCOMPARE(select.findModules(), resources);
            QCOMPARE(firstGroupRows(select), resources);
            // An equality, so too many probes at once fail just like too few: both 128 and 300
            // resources must peak at exactly 128.
            QVERIFY2(hxsim::mostConcurrentOpens() == qMin(resources, 128),
                     qPrintable(QStringLiteral("search %1: %2 at once")
                                    .arg(search)
                                    .arg(hxsim::mostConcurrentOpens())));
        }
    }

    // The progress window paints while every probe is still opening.
    void progressWindowPaintsDuringTheSearch()
    {
        // 128 is the number probed at once, so the opens run side by side and leave about 2 s
        // before the first close, room for many ticks of the 50 ms timer.
        QVERIFY(hxsim::loadBench(slowCarriers(128, 2000)));
        hx4400_mb generic;
        hx4400fp_mbSelect select(&generic);
        progressRepainter repainter;
        qApp->installEventFilter(&repainter);
        QCOMPARE(select.findModules(), 128);
        qApp->removeEventFilter(&repainter);
        // Checked on its own to tell a window that never painted from one that painted only after
        // probes had ended.
        QVERIFY(repainter.repaints > 0);
        QVERIFY2(repainter.repaintsBeforeAnyProbeEnded > 0,
                 qPrintable(QString::number(repainter.repaints)));
    }

    // The first call may read a large bench file: the GUI thread makes none of the search's calls.
    void noVisaCallOnTheGuiThread_data()
    {
        QTest::addColumn<QString>("failing");
        // A lower bound that keeps the loop over the recorded calls from passing merely because
        // nothing was recorded.
        QTest::addColumn<int>("calls"); // at least
        QTest::newRow("whole search") << QString() << 20;
        QTest::newRow("no resource manager") << "viOpenDefaultRM" << 1;
        QTest::newRow("search fails") << "viFindRsrc" << 3;
    }

    void noVisaCallOnTheGuiThread()
    {
        QFETCH(QString, failing);
        QFETCH(int, calls);
        hxsim::loadDefaultBench();
        if (!failing.isEmpty())
            hxsim::forceStatus("", failing.toStdString(), VI_ERROR_SYSTEM_ERROR);
        hx4400_mb generic;
        hx4400fp_mbSelect select(&generic);
        // Marks the end of the record so far; callsAfter() then returns only what this search
        // adds.
        const quint64 before = lastSequence();
        QCOMPARE(select.findModules(), failing.isEmpty() ? 3 : 0);
        const std::vector<callRecord_t> made = callsAfter(before);
        QVERIFY2(made.size() >= size_t(calls), qPrintable(QString::number(made.size())));
        // Thread number 0 in the record stands for the GUI thread here, so one such call is enough
        // to fail.
        for (const callRecord_t &call : made)
            QVERIFY2(call.thread != 0, qPrintable(callText(call)));
        QCOMPARE(hxsim::openObjectCount(), 0);
    }

    // The progress window is caught as it is shown and closed at once.
    void progressWindow()
    {
        QVERIFY(hxsim::loadBench(slowCarriers(4, 1000)));
        hx8800_mb lxi;
        hx4400fp_mbSelect select(&lxi);
        progressWatch watch(&select);
        qApp->installEventFilter(&watch);
        QElapsedTimer search;
        search.start();
        // Zero is due to the LXI program, which cannot select the 4400 carriers, and not to the
        // closed window; the four rows checked at the end show that the search ran to completion.
        QCOMPARE(select.findModules(), 0);
        const qint64 elapsed = search.elapsed();
        qApp->removeEventFilter(&watch);
        QCOMPARE(watch.title, QStringLiteral("Tessaro 8800"));
        QCOMPARE(watch.label, QStringLiteral("Searching..."));
        QVERIFY(watch.modalChild);
        QCOMPARE(watch.buttons, 0);
        QVERIFY(watch.closedEarly);
        QCOMPARE(watch.shows, 1); // it stays closed for the rest of the search
        QVERIFY(elapsed >= 1000); // closing it early does not end the search
        QCOMPARE(firstGroupRows(select), 4);
    }
};

// Unlike the appless main, this one creates an application object, which the dialogs and their
// event loop need.
QTEST_MAIN(tst_discovery)
#include "tst_discovery.moc"
