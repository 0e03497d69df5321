/*
 * Lists the recorded calls of a ring in a dialog and lets the user filter, fold, pause, copy,
 * save, replay or export them. While the dialog is shown, a repeating timer calls refresh, which
 * has the model take new calls from the ring and then updates the counts line. Typing in the
 * filter field goes through a second, single-shot timer to applyFilter; the check box gets there
 * directly. Copying, saving, replaying selected rows and exporting read their calls back from the
 * model, so they work on what is listed. Replay and export also ask the function given to
 * setCarrier for the session that is connected at that moment.
 */
#include "framework/traceWindow/hx4400fp_callTraceWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "framework/shell/messageBoxes.h"
#include "framework/shell/modelCaption.h"
#include "framework/trace/callReplay.h"
#include "framework/trace/callText.h"
#include "framework/trace/csvText.h"
#include "framework/trace/hx4400fp_callRing.h"
#include "framework/trace/hx4400fp_callTrace.h"
#include "framework/trace/pythonScript.h"
#include "framework/trace/tracedVisa.h"
#include "framework/trace/visaAttributes.h"
#include "framework/trace/wholeFile.h"
#include "framework/traceWindow/hx4400fp_callTraceModel.h"
#include "framework/traceWindow/replayResultDialog.h"
#include "framework/widgets/controlHelp.h"
#include "platform/facts/statusNames.h"

namespace {
// A trace file larger than this is no trace the window saved: the ring holds far fewer lines.
constexpr qint64 maxTraceFileBytes = qint64(32) << 20;
// A replay shows its progress, with the offer to stop, once it takes longer than this.
constexpr int replayProgressDelayMs = 500;

// Makes a button without a parent; it gets one when the row it is added to becomes part of the
// window's layout. Auto-default is turned off because a push button in a QDialog has it on, and
// Enter in the filter field would then press one of the buttons.
QPushButton *rowButton(const QString &text, const QString &objectName, const QString &help)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    setHelp(button, help);
    return button;
}

// Room for a column's widest usual text.
int widthFor(const QFontMetrics &metrics, const QString &sample)
{
    // The margin grows with the font: a sample 100 pixels wide in a font 16 pixels high gets 100 +
    // 2 * 16 = 132 pixels.
    return metrics.horizontalAdvance(sample) + 2 * metrics.height();
}

// Compares the texts by their width in pixels, since in a proportional font the text with the most
// characters need not be the widest. The result is empty when no status is known.
QString widestStatusText(const QFontMetrics &metrics)
{
    QString widest;
    for (const hx_statusName &known : statusNames()) {
        const QString text = statusText(known.status);
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
            widest = text;
    }
    return widest;
}

// Takes up to `excess` pixels from the columns, in proportion to what each has beyond its least
// width; returns what it could not take.
int narrowColumns(QTableView *view, const std::vector<std::pair<int, int>> &leastWidths, int excess)
{
    // The sum of what the columns can give. A column already at or below its least width counts as
    // 0, so it neither gives nor cancels out the room of another.
    int room = 0;
    for (const auto &[column, least] : leastWidths)
        room += std::max(0, view->columnWidth(column) - least);
    // Also keeps the division below from dividing by zero. An excess of zero or less means that
    // the columns fit, and it goes back unchanged, so later calls do nothing either.
    if (room <= 0 || excess <= 0)
        return excess;
    // With 300 and 100 pixels to spare and an excess of 200, the share is 200 / 400 = 0.5, and the
    // columns give 150 and 50. With an excess of 500 the share stops at 1, both give all they
    // have, and 100 is returned.
    const double share = std::min(1.0, double(excess) / room);
    for (const auto &[column, least] : leastWidths) {
        const int width = view->columnWidth(column);
        const int spare = std::max(0, width - least);
        // Rounding up makes sure that fractions of a pixel do not leave a rest of the excess; the
        // minimum keeps the column from going below its least width.
        const int taken = std::min(spare, int(std::ceil(spare * share)));
        view->setColumnWidth(column, width - taken);
        excess -= taken;
    }
    // Rounding up can take too much: three columns with 1 pixel each to spare and an excess of 1
    // give 3 pixels, which brings the excess to -2. The caller then gets 0.
    return std::max(0, excess);
}
} // namespace

// Without a ring the window shows the one of the program-wide trace. The model keeps a reference
// to the ring, so a ring passed in must outlive the window.
hx4400fp_callTraceWindow::hx4400fp_callTraceWindow(QWidget *parent, const hx4400fp_callRing *ring)
    : QDialog(parent), d_ring(ring ? *ring : hx4400fp_callTrace::instance().ring()),
      d_model(new hx4400fp_callTraceModel(d_ring, this)), d_view(new QTableView(this)),
      d_filterText(new QLineEdit(this)),
      d_problemsOnly(new QCheckBox(QStringLiteral("errors and warnings only"), this)),
      d_foldRepeats(new QCheckBox(QStringLiteral("fold repeated calls"), this)),
      d_counts(new QLabel(this)), d_pauseButton(nullptr), d_refreshTimer(new QTimer(this)),
      d_filterTimer(new QTimer(this)), d_replayResult(new replayResultDialog(this))
{
    setWindowTitle(QStringLiteral("Tessaro ") + modelCaption + QStringLiteral(" SFP: Call Trace"));
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->addLayout(buildFilterRow());
    buildView();
    mainLayout->addWidget(d_view, 1);
    // The counts have a line of their own, so that the buttons fit a narrow screen.
    mainLayout->addWidget(buildCounts());
    mainLayout->addLayout(buildButtonRow());
    // Sets the height first, as fitWidthTo changes the width and keeps the height it finds.
    // fitWidthTo in turn needs the finished table and layout, because it adds up the column widths
    // and reads the layout's margins.
    resize(width(), 30 * fontMetrics().height());
    fitWidthTo(screen()->availableGeometry().width());

    d_refreshTimer->setObjectName(QStringLiteral("refreshTimer"));
    // The timer is set up but not started here; showEvent starts it and hideEvent stops it.
    d_refreshTimer->setInterval(refreshIntervalMs);
    connect(d_refreshTimer, &QTimer::timeout, this, &hx4400fp_callTraceWindow::refresh);
    d_filterTimer->setSingleShot(true);
    d_filterTimer->setInterval(filterDelayMs);
    connect(d_filterTimer, &QTimer::timeout, this, &hx4400fp_callTraceWindow::applyFilter);
    // Each change of the text starts the delay over, so a long list is filtered once when typing
    // pauses and not at each key. The overload without arguments keeps the interval set above.
    connect(d_filterText, &QLineEdit::textChanged, d_filterTimer, qOverload<>(&QTimer::start));
    connect(d_problemsOnly, &QCheckBox::toggled, this, &hx4400fp_callTraceWindow::applyFilter);
    connect(d_foldRepeats, &QCheckBox::toggled, this, [this](bool folded) {
        d_model->setFolded(folded);
        d_view->scrollToBottom();
    });
    showCounts();
}

QLayout *hx4400fp_callTraceWindow::buildFilterRow()
{
    d_filterText->setObjectName(QStringLiteral("filterText"));
    d_filterText->setClearButtonEnabled(true);
    setHelp(d_filterText, QStringLiteral("Lists only the calls whose call, status, message or "
                                         "thread holds this text (in any case)"));
    d_problemsOnly->setObjectName(QStringLiteral("problemsOnly"));
    setHelp(d_problemsOnly, QStringLiteral("Lists only the calls that answered an error or a "
                                           "warning"));
    d_foldRepeats->setObjectName(QStringLiteral("foldRepeats"));
    setHelp(d_foldRepeats,
            QStringLiteral("Lists each run of identical calls, such as the trigger monitor's "
                           "reads, as one row:\nthe newest of them, with their count after the "
                           "call"));
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Filter:"));
    label->setBuddy(d_filterText);
    row->addWidget(label);
    row->addWidget(d_filterText, 1);
    row->addWidget(d_problemsOnly);
    row->addWidget(d_foldRepeats);
    return row;
}

void hx4400fp_callTraceWindow::buildView()
{
    d_view->setObjectName(QStringLiteral("callTable"));
    d_view->setModel(d_model);
    d_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    d_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The scroll bar counts rows instead of pixels, so its value names the top row.
    d_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    d_view->setWordWrap(false);
    d_view->setAlternatingRowColors(true);
    d_view->verticalHeader()->hide();
    // With a fixed height for all rows the view need not measure the contents of rows, which would
    // mean writing out texts for rows nobody looks at.
    d_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView *columns = d_view->horizontalHeader();
    // The widths are set by setColumnWidth, here and in fitWidthTo. In a stretching or
    // content-sized mode the header would override them, and a stretched last column would upset
    // the sum that fitWidthTo works with.
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    const QFontMetrics metrics = fontMetrics();
    // One sample per column, in the order of callColumn, as the loop below uses one index for
    // samples and titles. A column added without a sample would get an empty string here, and its
    // title alone would set its width.
    const QString samples[callColumnCount] = {
        QStringLiteral("0000000"),
        QStringLiteral("00:00:00.000000"),
        QStringLiteral("T000"),
        QStringLiteral(
            "hx4400_revision_query(0x1000, driver buffer, instrument buffer) -> driver \"4.2.0\""),
        widestStatusText(metrics),
        QStringLiteral("The card number or card mask names a slot"),
        QStringLiteral("000000.000")};
    const QStringList titles = callColumnTitles();
    for (int column = 0; column < callColumnCount; ++column)
        d_view->setColumnWidth(column, std::max(widthFor(metrics, samples[column]),
                                                widthFor(metrics, titles[column])));
    // The status shows an icon before its text.
    const int status = int(callColumn::status);
    d_view->setColumnWidth(status, d_view->columnWidth(status)
                                       + style()->pixelMetric(QStyle::PM_SmallIconSize));
    setHelp(
        d_view,
        QStringLiteral(
            "Every VISA and driver call of this program, oldest at the top: its number, when it "
            "started, its thread, the call with its arguments and results, its status with the "
            "driver's message, and how long it took.\nFailed calls are red, calls that warned "
            "yellow. "
            "Interrupt handler runs are counted, one line a second per interrupt line.\nThe list "
            "follows new calls unless you scroll away from its end or select rows."));

    // The view would copy the current cell alone.
    d_view->installEventFilter(this);
}

QLabel *hx4400fp_callTraceWindow::buildCounts()
{
    d_counts->setObjectName(QStringLiteral("callCounts"));
    setHelp(d_counts, QStringLiteral("How many calls were recorded since the program started and "
                                     "how many of the oldest no longer fit; with a trace file, how "
                                     "many lines it lost and why"));
    return d_counts;
}

QLayout *hx4400fp_callTraceWindow::buildButtonRow()
{
    d_pauseButton = rowButton(QStringLiteral("Pause"), QStringLiteral("pauseButton"),
                              QStringLiteral("Stops and restarts the list; calls go on being "
                                             "recorded meanwhile"));
    d_pauseButton->setCheckable(true);
    connect(d_pauseButton, &QPushButton::toggled, this, &hx4400fp_callTraceWindow::pauseToggled);
    QPushButton *clear = rowButton(QStringLiteral("Clear"), QStringLiteral("clearButton"),
                                   QStringLiteral("Empties the list; later calls are listed as "
                                                  "they come"));
    connect(clear, &QPushButton::clicked, this, &hx4400fp_callTraceWindow::clearList);
    QPushButton *copy = rowButton(QStringLiteral("Copy"), QStringLiteral("copyButton"),
                                  QStringLiteral("Copies the selected rows to the clipboard as "
                                                 "CSV text"));
    connect(copy, &QPushButton::clicked, this, &hx4400fp_callTraceWindow::copySelection);
    QPushButton *save = rowButton(QStringLiteral("Save As CSV ..."), QStringLiteral("saveButton"),
                                  QStringLiteral("Saves the listed calls to a CSV file"));
    connect(save, &QPushButton::clicked, this, &hx4400fp_callTraceWindow::saveAs);
    d_replayButton =
        rowButton(QStringLiteral("Replay ..."), QStringLiteral("replayButton"),
                  QStringLiteral("Makes the selected calls, or those of a saved trace file, again "
                                 "on the connected carrier with their recorded arguments, and "
                                 "lists each whose status or results differ from the recorded "
                                 "ones.\nOpens, closes, discovery, interrupt handlers and calls "
                                 "of another session are not made again."));
    // A button with a menu opens it when pressed, so the two actions do the work and the button's
    // own click is not connected.
    auto *replayMenu = new QMenu(d_replayButton);
    replayMenu->addAction(QStringLiteral("Selected Rows"), this,
                          &hx4400fp_callTraceWindow::replaySelection);
    replayMenu->addAction(QStringLiteral("Trace File ..."), this,
                          &hx4400fp_callTraceWindow::replayFileAsked);
    d_replayButton->setMenu(replayMenu);
    QPushButton *exportScript = rowButton(
        QStringLiteral("Export As Python ..."), QStringLiteral("exportPythonButton"),
        QStringLiteral("Writes the selected calls (all listed calls when none is selected) as a "
                       "Python 3 script that opens the same carrier, makes them again and prints "
                       "each whose status or results differ"));
    connect(exportScript, &QPushButton::clicked, this, &hx4400fp_callTraceWindow::exportAs);
    QPushButton *close = rowButton(QStringLiteral("Close"), QStringLiteral("closeButton"),
                                   QStringLiteral("Closes Call Trace window"));
    // Accepting hides the dialog, which also stops the refresh timer through hideEvent.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button :
         {d_pauseButton, clear, copy, save, d_replayButton, exportScript, close})
        row->addWidget(button);
    return row;
}

// The first size shows every column at the width of its usual text, as far as the screen allows.
// On a narrower screen the columns whose tooltips hold their whole texts give up width: the call
// and the message first, down to a short text, then with the status down to their titles; only
// then every column.
void hx4400fp_callTraceWindow::fitWidthTo(int room)
{
    // Starts from the present widths, so a second call, as from showEvent, narrows further what
    // the first one left.
    int columns = 0;
    for (int column = 0; column < callColumnCount; ++column)
        columns += d_view->columnWidth(column);
    const QMargins margins = layout()->contentsMargins();
    // Counts the vertical scroll bar even while it is not shown; otherwise a list that outgrows
    // the window would lose that width and need a horizontal scroll bar as well.
    const int besideColumns = margins.left() + margins.right() + 2 * d_view->frameWidth()
                              + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, d_view);
    const QFontMetrics metrics = fontMetrics();
    const QStringList titles = callColumnTitles();
    const QString shortText(24, u'x');
    const auto leastWidths = [&](std::initializer_list<callColumn> shrinking, bool toTitle) {
        std::vector<std::pair<int, int>> widths;
        for (callColumn column : shrinking)
            widths.emplace_back(int(column),
                                widthFor(metrics, toTitle ? titles[int(column)] : shortText));
        return widths;
    };
    using enum callColumn;
    // Columns of 1500 pixels with 40 beside them in a room of 1280 give an excess of 260. Each
    // pass below hands on what it could not take, so a pass after the excess has reached 0 changes
    // nothing.
    int excess = columns + besideColumns - room;
    excess = narrowColumns(d_view, leastWidths({call, message}, false), excess);
    excess = narrowColumns(d_view, leastWidths({call, status, message}, true), excess);
    narrowColumns(d_view,
                  leastWidths({sequence, start, thread, call, status, message, duration}, true),
                  excess);
    // The sum still holds the widths from before the narrowing. If that was 1540 in a room of
    // 1280, the window becomes 1280 wide, which is what the narrowed columns were fitted to; if it
    // was below the room, the window takes just the sum.
    resize(std::min(columns + besideColumns, room), height());
}

void hx4400fp_callTraceWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window's frame is known once it is shown: the first time, it too must fit the screen.
    const int available = screen()->availableGeometry().width();
    // The frame's share is taken off the room: with 1280 pixels available, a frame of 1296 around
    // a window of 1280 leaves 1280 - 16 = 1264. This is done at the first showing alone, so that
    // sizes the user chose later are kept.
    if (!d_shownBefore && frameGeometry().width() > available)
        fitWidthTo(available - (frameGeometry().width() - width()));
    d_shownBefore = true;
    // Fills the list at once with what was recorded while the window was hidden, instead of
    // leaving it stale until the first tick of the timer.
    refresh();
    d_refreshTimer->start();
}

// Copies the selected rows when the table gets the copy shortcut, and returns true so that the
// table does not handle the key itself. The event's type has to be tested before the cast, which
// is valid for key events alone.
bool hx4400fp_callTraceWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d_view && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        copySelection();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// A hidden window takes no calls from the ring; the refresh in showEvent catches up.
void hx4400fp_callTraceWindow::hideEvent(QHideEvent *event)
{
    d_refreshTimer->stop();
    QDialog::hideEvent(event);
}

// Keeps following the end when the view was there and no row is selected; otherwise the view
// keeps its rows in place (also when older rows leave the top).
void hx4400fp_callTraceWindow::refresh()
{
    // The position must be read before the model refreshes. A view at 80 of 80 is at the end, but
    // ten new rows raise the maximum to 90, and it would then look scrolled away. A list that fits
    // the window has 0 of 0 and so counts as being at the end.
    const QScrollBar *bar = d_view->verticalScrollBar();
    const bool following =
        bar->value() >= bar->maximum() && !d_view->selectionModel()->hasSelection();
    d_model->refresh();
    if (following)
        d_view->scrollToBottom();
    showCounts();
}

// Brings the window to the front and selects the row of the call with this number, giving up the
// filter if that may be what hides it. When no row shows the call even then, the window is left
// without a new selection. The selected row also stops refresh from following the end, so the call
// stays in view.
void hx4400fp_callTraceWindow::showCall(quint64 sequence)
{
    show();
    raise();
    activateWindow();
    // Needed when the window was visible already, as showEvent does not run then and the call may
    // be newer than the last tick.
    refresh();
    int row = d_model->rowOf(sequence);
    if (row < 0 && (!d_filterText->text().isEmpty() || d_problemsOnly->isChecked())) {
        d_filterText->clear();
        d_problemsOnly->setChecked(false);
        // Clearing the text only starts the filter delay, and the check box reports nothing if it
        // was not checked. Applying the filter here makes the next lookup search the full list at
        // once.
        applyFilter();
        row = d_model->rowOf(sequence);
    }
    if (row < 0)
        return;
    d_view->selectRow(row);
    d_view->scrollTo(d_model->index(row, 0), QAbstractItemView::PositionAtCenter);
}

void hx4400fp_callTraceWindow::pauseToggled(bool paused)
{
    d_pauseButton->setText(paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    // The model has to be told before the refresh, as it takes no calls while it is paused.
    d_model->setPaused(paused);
    if (!paused)
        refresh();
    // Pausing does not go through refresh, so the paused note in the counts line has to be set
    // from here.
    showCounts();
}

// Empties the model alone. The ring keeps its calls and its totals, so the counts line does not
// start over.
void hx4400fp_callTraceWindow::clearList()
{
    d_model->clear();
}

void hx4400fp_callTraceWindow::copySelection()
{
    // Without a selection the clipboard keeps what it holds, instead of getting a line of titles
    // alone.
    if (d_view->selectionModel()->hasSelection())
        QApplication::clipboard()->setText(selectedCsv());
}

QList<int> hx4400fp_callTraceWindow::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : d_view->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model gives the rows in no promised order, such as that in which they were
    // selected. Sorting puts them in the order of the list, oldest first, which copied text,
    // replay and script depend on.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString hx4400fp_callTraceWindow::selectedCsv() const
{
    return csvOfRows(selectedRows());
}

QString hx4400fp_callTraceWindow::csvOfRows(const QList<int> &rows) const
{
    QString text = csvLine(callColumnTitles());
    for (int row : rows)
        text += csvLine(d_model->rowTexts(row));
    return text;
}

// Writes the listed rows, so calls hidden by the filter are left out. The error must not be null:
// it is set in both cases, and an empty text means success.
bool hx4400fp_callTraceWindow::saveCsv(const QString &path, QString *error) const
{
    const auto append = [](std::string &contents, const QString &line) {
        const QByteArray utf8 = line.toUtf8();
        contents.append(utf8.constData(), std::size_t(utf8.size()));
    };
    // One buffer for the whole file, sized for its usual lines.
    std::string contents;
    // The title line counts as one row more: 1000 rows reserve 1001 * 128 = 128128 bytes. This is
    // no limit, as longer lines make the buffer grow.
    contents.reserve(std::size_t(d_model->rowCount() + 1) * 128);
    append(contents, csvLine(callColumnTitles()));
    // A folded row's call text also counts its calls.
    for (int row = 0; row < d_model->rowCount(); ++row)
        if (d_model->repeatCount(row) == 1)
            appendCallCsvLine(contents, d_model->call(row));
        else
            append(contents, csvLine(d_model->rowTexts(row)));
    *error = saveWholeFile(path, QByteArrayView(contents.data(), qsizetype(contents.size())));
    return error->isEmpty();
}

void hx4400fp_callTraceWindow::saveAs()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Call Trace"),
                                                      QStringLiteral("calltrace.csv"),
                                                      QStringLiteral("CSV files (*.csv)"));
    // An empty path means that the user cancelled the file dialog.
    if (path.isEmpty())
        return;
    QString error;
    if (!saveCsv(path, &error))
        showWarning(QStringLiteral("Cannot save the call trace to %1: %2").arg(path, error));
}

// Reads both controls, so toggling the check box also applies text that is still waiting for its
// delay. The timer is stopped first, as it would otherwise filter the same text a second time.
void hx4400fp_callTraceWindow::applyFilter()
{
    d_filterTimer->stop();
    d_model->setFilter(d_filterText->text(), d_problemsOnly->isChecked());
    d_view->scrollToBottom();
}

// The totals come from the ring that the window shows, the loss of the trace file from the
// program-wide trace.
void hx4400fp_callTraceWindow::showCounts()
{
    QString text = QStringLiteral("%1 calls recorded, %2 dropped")
                       .arg(d_ring.recorded())
                       .arg(d_ring.dropped());
    if (d_model->isPaused())
        text += QStringLiteral(" (paused)");
    if (const QString loss = hx4400fp_callTrace::instance().fileLoss(); !loss.isEmpty())
        text += QStringLiteral("; trace file: ") + loss;
    d_counts->setText(text);
}

// Keeps the function and asks it anew for each replay and export, so the window follows later
// changes of the connection. It is also called here at once, so it must not be empty and must be
// ready to answer.
void hx4400fp_callTraceWindow::setCarrier(std::function<carrierSession()> carrier)
{
    d_carrier = std::move(carrier);
    noteDemoMode(d_replayButton, d_carrier().demo);
}

std::vector<traceRow_t> hx4400fp_callTraceWindow::traceRows(const QList<int> &rows) const
{
    std::vector<traceRow_t> calls;
    calls.reserve(std::size_t(rows.size()));
    // A folded row stands for its run of identical calls.
    for (int row : rows) {
        const callRecord_t &call = d_model->call(row);
        // A folded row with a count of 3 becomes three entries, so that a replay or script makes
        // the call as often as it was recorded. All three carry the number and record of the
        // newest call, and their text leaves out the count.
        calls.insert(calls.end(), std::size_t(d_model->repeatCount(row)),
                     {call.sequence, callText(call), call});
    }
    return calls;
}

std::vector<traceRow_t> hx4400fp_callTraceWindow::listedRows() const
{
    QList<int> rows;
    for (int row = 0; row < d_model->rowCount(); ++row)
        rows.append(row);
    return traceRows(rows);
}

// Makes the calls again on the connected carrier and shows the outcomes; returns false when it
// made none because of demo mode or because no carrier is connected. Demo mode is refused without
// a message, as setCarrier has passed that state on to the Replay button.
bool hx4400fp_callTraceWindow::replay(const QString &source, const std::vector<traceRow_t> &rows)
{
    const carrierSession carrier = d_carrier ? d_carrier() : carrierSession{};
    if (carrier.demo)
        return false;
    if (!carrier.record || carrier.vi == VI_NULL) {
        showWarning(QStringLiteral("No carrier is connected to make the calls again on"));
        return false;
    }
    QProgressDialog progress(QStringLiteral("Making the calls again ..."), QStringLiteral("Stop"),
                             0, int(rows.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(replayProgressDelayMs);
    const auto goOn = [&](std::size_t done) {
        // In a modal progress dialog, setting the value also processes pending events. That is how
        // a click on Stop gets noticed between calls, and it means that timers of this window can
        // fire during a replay.
        progress.setValue(int(done));
        return !progress.wasCanceled();
    };
    // A session handle from a trace is in general not the one open now, so the replay is given
    // both: the session worked out from the rows and the connected one.
    const ViSession recorded = recordedSession(rows, carrier.vi);
    d_replayResult->showOutcomes(source,
                                 replayCalls(rows, recorded, {carrier.vi, carrier.record}, goOn));
    return true;
}

bool hx4400fp_callTraceWindow::replaySelection()
{
    const QList<int> rows = selectedRows();
    // Replay asks for a selection, unlike exportPython, which takes the whole list when nothing is
    // selected.
    if (rows.isEmpty()) {
        showWarning(QStringLiteral("Select the rows of the calls to make again"));
        return false;
    }
    return replay(QStringLiteral("%1 selected calls").arg(rows.size()), traceRows(rows));
}

bool hx4400fp_callTraceWindow::replayFile(const QString &path)
{
    QFile file(path);
    // Shows the reason and returns false, so that each check below can refuse in one statement.
    const auto refuse = [&](const QString &reason) {
        showWarning(QStringLiteral("Cannot replay %1: %2").arg(path, reason));
        return false;
    };
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    // Tested before reading, so that a huge file chosen by mistake is not loaded into memory. The
    // shift turns the limit back into MiB for the message: (32 << 20) >> 20 is 32.
    if (file.size() > maxTraceFileBytes)
        return refuse(QStringLiteral("it is larger than %1 MiB").arg(maxTraceFileBytes >> 20));
    QString error;
    // The read has the same limit, as the file could grow after its size was tested. No rows at
    // all, as opposed to an empty list, means that the text could not be read as a trace.
    const auto rows = readTraceCsv(file.read(maxTraceFileBytes), &error);
    if (!rows)
        return refuse(error);
    return replay(QFileInfo(path).fileName(), *rows);
}

void hx4400fp_callTraceWindow::replayFileAsked()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Replay Call Trace"), QString(), QStringLiteral("CSV files (*.csv)"));
    if (!path.isEmpty())
        replayFile(path);
}

// Writes the selected calls, or the listed ones when none is selected. The script must open a
// carrier itself, so the export fails when neither the trace nor a connected carrier tells which
// one. As in saveCsv, the error must not be null and is empty on success.
bool hx4400fp_callTraceWindow::exportPython(const QString &path, QString *error) const
{
    const QList<int> selected = selectedRows();
    const std::vector<traceRow_t> listed = listedRows();
    const std::vector<traceRow_t> calls = selected.isEmpty() ? listed : traceRows(selected);
    const carrierSession carrier = d_carrier ? d_carrier() : carrierSession{};
    // Searches all listed calls, so that the user need not select the open along with the calls to
    // export.
    std::optional<scriptOpening_t> opening = recordedOpening(listed);
    if (!opening && !carrier.demo && carrier.vi != VI_NULL) {
        // One character more than the longest text, all zero at first, so that the name ends in a
        // zero; the length taken below stops before that last character in any case.
        ViChar name[visaTextAttributeLength + 1] = {};
        // VISA warnings are positive and errors negative, so a name that comes with a warning is
        // accepted too.
        if (traced::viGetAttribute(carrier.vi, VI_ATTR_RSRC_NAME, name) >= VI_SUCCESS)
            opening = scriptOpening_t{QByteArray(name, qstrnlen(name, sizeof name - 1))};
    }
    if (!opening) {
        *error = QStringLiteral("the trace holds no open of a carrier, and none is connected");
        return false;
    }
    // Worked out from the listed calls like the opening, so that a small selection does not change
    // which session the script stands for. In demo mode there is no real session to offer, hence
    // VI_NULL.
    const ViSession recorded = recordedSession(listed, carrier.demo ? VI_NULL : carrier.vi);
    *error = saveWholeFile(path, pythonScript(calls, recorded, *opening));
    return error->isEmpty();
}

void hx4400fp_callTraceWindow::exportAs()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export As Python"),
                                                      QStringLiteral("calltrace.py"),
                                                      QStringLiteral("Python scripts (*.py)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!exportPython(path, &error))
        showWarning(QStringLiteral("Cannot export the calls to %1: %2").arg(path, error));
}
