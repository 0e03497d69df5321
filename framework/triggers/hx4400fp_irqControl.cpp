/*
 * Installs and removes interrupt handlers on the carrier and shows the interrupts that arrive. The
 * driver's callback writes to the process-wide log only; a timer here polls that log, so the
 * callback touches no widget. Installing and uninstalling from the panel take the line from the
 * group and line boxes, and installHandler and a click in the handler list set those boxes first
 * through selectLine. The handler list is the panel's record of what it installed: after a
 * reconnect setSession comes first, then reinstallHandlers works through that list. In demo mode
 * the slots that would call the driver return before they do.
 */
#include "framework/triggers/hx4400fp_irqControl.h"

#include <QComboBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <optional>

#include "framework/shell/driverStatus.h"
#include "framework/triggers/triggerLists.h"
#include "framework/widgets/controlHelp.h"
#include "platform/facts/groupNaming.h"

namespace {
// Bounds the work of the display: at most about ten refreshes a second, however many interrupts
// arrive.
constexpr int displayIntervalMs = 100;
constexpr int vxiIrqLines = 7;

// Rounds down, also before the epoch, where integer division would round towards zero: 1500 gives
// 1, and -1500 gives -1 less 1, which is -2. Without the correction the seconds on both sides of
// zero would share one number.
qint64 secondOf(qint64 msecsSinceEpoch)
{
    return msecsSinceEpoch / 1000 - (msecsSinceEpoch % 1000 < 0);
}

// The log line of an interrupt: its time text, group and line (naming of the fixed groups).
QString entryLine(const QString &pattern, const QString &time, int group, int line)
{
    const hx_groupName &naming = groupName(group);
    return pattern.arg(time, QLatin1String(naming.name), QLatin1String(naming.linePrefix),
                       QString::number(line + naming.firstLine));
}

// The widest time text of this year: every month, with two-digit days on every weekday.
QString widestTimeText(const QFontMetrics &metrics)
{
    // The 22nd to the 28th are seven days in a row that exist in February too, so each month meets
    // each weekday once; 20:00 gives a two-digit hour. That makes 84 texts to measure.
    const int year = QDate::currentDate().year();
    QString widest;
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day) {
            const QDateTime time(QDate(year, month, day), QTime(20, 0));
            const QString text = time.toString(Qt::TextDate);
            if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
                widest = text;
        }
    return widest;
}
// Reads the pair that keepHandler stored, group first and line second. The item must carry that
// pair, as the list is indexed without a check.
triggerLine handlerLine(const QListWidgetItem *item)
{
    const QVariantList data = item->data(Qt::UserRole).toList();
    return {data[0].toInt(), data[1].toInt()};
}
} // namespace

hx4400fp_irqControl::hx4400fp_irqControl(QWidget *parent, const carrierSession &session)
    : QDialog(parent), groupList(new QComboBox(this)), lineList(new QComboBox(this)),
      logArea(new QPlainTextEdit(this)), eventCountLabel(new QLabel(QStringLiteral("0"), this)),
      handlerList(new QListWidget(this)), d_session(session), displayTimer(new QTimer(this))
{
    groupList->setObjectName(QStringLiteral("groupList"));
    lineList->setObjectName(QStringLiteral("lineList"));
    logArea->setObjectName(QStringLiteral("logArea"));
    eventCountLabel->setObjectName(QStringLiteral("eventCount"));
    setWindowTitle(tr("Interrupts Panel"));
    auto *mainLayout = new QVBoxLayout(this);
    // Keeps the dialog's minimum size in step with the layout, so the minimum width that
    // fitLogToEntries gives the log later also holds for the dialog.
    mainLayout->setSizeConstraint(QLayout::SetMinimumSize);
    // The log takes what the dialog grows by.
    mainLayout->addWidget(handlersBox(), 1);
    mainLayout->addLayout(bottomRow());

    // The activated signal comes from the user's choice only. Code that changes the group has to
    // call irqGroupChanged itself, as the constructor and selectLine do, or the line list would
    // still belong to the former group.
    connect(groupList, &QComboBox::activated, this, &hx4400fp_irqControl::irqGroupChanged);
    fillGroupList(groupList, [this](int g) { return raisesInterrupts(g); });
    irqGroupChanged(0);
    // Has to come after the group list is filled, since it measures the groups offered there.
    fitLogToEntries();

    displayTimer->setObjectName(QStringLiteral("displayTimer"));
    connect(displayTimer, &QTimer::timeout, this, &hx4400fp_irqControl::timerCallback);
    // Nothing here stops the timer again, so new interrupts reach the log area while the dialog is
    // hidden too.
    displayTimer->start(displayIntervalMs);
}

QGroupBox *hx4400fp_irqControl::handlersBox()
{
    auto *box = new QGroupBox(tr("Interrupt Handlers"), this);
    auto *grid = new QGridLayout;
    // Returns the caption, so that the caller can give it the same help as the widget beside it.
    const auto addCaptioned = [box, grid](const QString &caption, QWidget *widget, int row) {
        auto *label = new QLabel(caption, box);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        grid->addWidget(widget, row, 1);
        return label;
    };
    const auto addButton = [this, box, grid](const QString &text, const QString &help,
                                             void (hx4400fp_irqControl::*slot)(), int row) {
        auto *button = new QPushButton(text, box);
        setHelp(button, help);
        connect(button, &QPushButton::clicked, this, slot);
        grid->addWidget(button, row, 0, 1, 2);
        return button;
    };
    addCaptioned(tr("Group"), groupList, 0);
    setHelp(groupList, tr("Selects the group of the interrupt line\n"
                          "Only the groups that can raise interrupts are listed"));
    addCaptioned(tr("Line"), lineList, 1);
    setHelp(lineList, tr("Selects the interrupt line of the group"));
    // Clear Log is left out of this loop: it works on the log alone and does the same in demo
    // mode.
    for (QPushButton *button :
         {addButton(tr("Install Handler"),
                    tr("Installs a handler for the selected line: every interrupt it\n"
                       "raises is logged; a failure is reported and installs nothing"),
                    &hx4400fp_irqControl::irqInstall, 2),
          addButton(tr("Uninstall Handler"),
                    tr("Removes the handler of the selected line\n"
                       "A line without a handler is reported as a warning"),
                    &hx4400fp_irqControl::irqUninstall, 3)})
        noteDemoMode(button, d_session.demo);
    addButton(tr("Clear Log"), tr("Empties the log and sets Total Events to 0"),
              &hx4400fp_irqControl::clearLog, 4);
    QLabel *countCaption = addCaptioned(tr("Total Events"), eventCountLabel, 5);
    const QString countHelp = tr("Interrupts received since the log was last cleared; the log "
                                 "shows the newest %1 of them")
                                  .arg(hx4400fp_irqLog::capacity);
    for (QLabel *label : {countCaption, eventCountLabel}) {
        label->setWhatsThis(countHelp);
        label->setToolTip(countHelp);
    }
    handlerList->setObjectName(QStringLiteral("handlerList"));
    noteCarrierValue(handlerList);
    handlerList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(handlerList, &QListWidget::itemSelectionChanged, this,
            &hx4400fp_irqControl::showSelectedHandler);
    // As wide as the buttons above it: the log takes the width the dialog grows by.
    handlerList->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    setHelp(handlerList, tr("The lines this panel has installed handlers for:\n"
                            "group, then line\n"
                            "Selecting one sets Group and Line to it, ready for Uninstall"));
    grid->addWidget(new QLabel(tr("Installed Handlers"), box), 6, 0, 1, 2);
    grid->addWidget(handlerList, 7, 0, 1, 2);
    // All spare height goes to the handler list, so the boxes and buttons above it stay together
    // at the top.
    grid->setRowStretch(7, 1);

    // One line per entry, so that the scroll position counts entries; no undo history, which
    // would keep every line ever shown.
    logArea->setReadOnly(true);
    logArea->setUndoRedoEnabled(false);
    logArea->setLineWrapMode(QPlainTextEdit::NoWrap);
    logArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setHelp(logArea, tr("The newest %1 interrupts received, oldest at the top:\n"
                        "time, group and line; follows the newest line\n"
                        "unless you scroll away from the end")
                         .arg(hx4400fp_irqLog::capacity));
    auto *layout = new QHBoxLayout(box);
    layout->addLayout(grid);
    layout->addWidget(logArea, 100);
    return box;
}

QHBoxLayout *hx4400fp_irqControl::bottomRow()
{
    auto *row = new QHBoxLayout;
    // Without the capability the line box is never made and vxiIrqLineList stays null; code that
    // uses it has to allow for that.
    const hx_interruptBlock *interrupt = d_session.record->interrupt;
    if (interrupt->header.capabilities & hx_IRQ_VXI_LINE) {
        row->addWidget(new QLabel(tr("VXI IRQ Line"), this));
        vxiIrqLineList = new QComboBox(this);
        vxiIrqLineList->setObjectName(QStringLiteral("vxiIrqLineList"));
        // NONE takes index 0, so the index of each entry equals its line number: IRQ 3 is at index
        // 3. The current line is therefore used as an index below, and irqLineSelect hands the
        // index to the driver unchanged. An entry put in between would break both.
        vxiIrqLineList->addItem(tr("NONE"));
        for (int line = 1; line <= vxiIrqLines; ++line)
            vxiIrqLineList->addItem(tr("IRQ %1").arg(line));
        vxiIrqLineList->setCurrentIndex(*interrupt->currentVxiIrqLine);
        setHelp(vxiIrqLineList, tr("Selects the VXI interrupt line the carrier signals on\n"
                                   "NONE: no line; a refused line is reported"));
        noteDemoMode(vxiIrqLineList, d_session.demo);
        connect(vxiIrqLineList, &QComboBox::activated, this, &hx4400fp_irqControl::irqLineSelect);
        row->addWidget(vxiIrqLineList);
    }
    row->addStretch();
    auto *closeButton = new QPushButton(tr("Close"), this);
    setHelp(closeButton, tr("Closes Interrupts Panel"));
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(closeButton);
    return row;
}

// Two conditions have to hold: the group can act as a source, and the interrupt group accepts it,
// with one bit per group in its mask. Group 3 is tested with 1 << 3, which is 8.
bool hx4400fp_irqControl::raisesInterrupts(int group) const
{
    const hx_triggerGroup *groups = d_session.record->trigger->groups;
    return (groups[group].flags & hx_TRIGGER_SOURCE)
           && (groups[hx_IRQ_GROUP].sourceMask & (1u << group));
}

int hx4400fp_irqControl::interruptLines(int group) const
{
    // A handler's context names one of 16 lines per group.
    return std::min(d_session.record->trigger->groups[group].lineCount,
                    hx4400fp_irqLog::contextLines);
}

void hx4400fp_irqControl::irqGroupChanged(int idx)
{
    // The list leaves out groups that raise no interrupts, so an index is not a group number; the
    // number is kept as the entry's data.
    const int g = groupList->itemData(idx).toInt();
    fillLineList(lineList, g, interruptLines(g));
}

// Shared by the log and by the measuring of its width, so that a translated pattern is measured
// just as it is shown.
QString hx4400fp_irqControl::entryPattern() const
{
    return tr("%1 Group %2 Line %3 %4");
}

// Wide enough for the last line of every group offered, so that the lines of the log are seen
// whole without scrolling sideways.
void hx4400fp_irqControl::fitLogToEntries()
{
    const QFontMetrics metrics(logArea->font());
    const QString time = widestTimeText(metrics);
    int widest = 0;
    for (int i = 0; i < groupList->count(); ++i) {
        const int g = groupList->itemData(i).toInt();
        // Lines count from 0, so the last of 16 is 15; the last line has the most digits.
        widest = std::max(widest, metrics.horizontalAdvance(
                                      entryLine(entryPattern(), time, g, interruptLines(g) - 1)));
    }
    // Frame and document margin count on both sides, the scroll bar once: a frame of 1, a margin
    // of 4 and a bar of 17 pixels make 2 * 5 + 17 = 27.
    const int margins = 2 * (logArea->frameWidth() + qCeil(logArea->document()->documentMargin()))
                        + logArea->verticalScrollBar()->sizeHint().width();
    logArea->setMinimumWidth(widest + margins);
}

void hx4400fp_irqControl::irqInstall()
{
    const ViUInt16 group = currentItemData(groupList);
    const ViUInt16 line = currentItemData(lineList);
    if (d_session.demo)
        return;
    const ViStatus status = install(group, line);
    // VISA errors are negative and warnings positive, so a handler installed with a warning is
    // listed as well.
    if (status >= VI_SUCCESS)
        keepHandler(true);
    reportDriverStatus(status);
}

// Neither touches the lists nor reports anything, so that irqInstall and reinstallHandlers can
// each deal with the status in their own way. Callback and context are both static, so an
// installed handler does not depend on this dialog staying alive.
ViStatus hx4400fp_irqControl::install(ViUInt16 group, ViUInt16 line)
{
    // The driver only hands the context back; the table itself is never written.
    void *context = const_cast<hx_irqContext *>(hx4400fp_irqLog::context(group, line));
    const hx_carrierRecord &record = *d_session.record;
    return record.interrupt->installInterruptHandler(record.handle, d_session.vi, group, line,
                                                     &hx4400fp_irqLog::logCallback, context);
}

void hx4400fp_irqControl::setSession(const carrierSession &session)
{
    // Swaps the session and nothing more: the lists keep their entries, and handlers are installed
    // on the new session only when reinstallHandlers is called afterwards.
    d_session = session;
}

QStringList hx4400fp_irqControl::reinstallHandlers()
{
    // Works from the pair stored with each listed handler, not from the group and line boxes, so
    // the user's choice there stays as it is.
    return setUpListedAgain(handlerList, tr("Handler %1: %2"), [this](const QVariantList &handler) {
        return install(ViUInt16(handler[0].toUInt()), ViUInt16(handler[1].toUInt()));
    });
}

void hx4400fp_irqControl::irqUninstall()
{
    const ViUInt16 group = currentItemData(groupList);
    const ViUInt16 line = currentItemData(lineList);
    if (d_session.demo)
        return;
    const hx_carrierRecord &record = *d_session.record;
    const ViStatus status = record.interrupt->removeInterruptHandler(record.handle, group, line);
    // A warning that the line had no handler leaves it without one as well.
    if (status >= VI_SUCCESS)
        keepHandler(false);
    reportDriverStatus(status);
}

// The text of the line serves as the key: a second install of the same line finds its entry and
// adds none. It relies on the boxes still showing the line that was just installed or removed.
void hx4400fp_irqControl::keepHandler(bool installed)
{
    const QString text = selectedLineText();
    const QList<QListWidgetItem *> listed = handlerList->findItems(text, Qt::MatchExactly);
    if (installed && listed.isEmpty()) {
        // Passing the list as parent appends the item, which keeps the handlers in the order of
        // their installation.
        auto *item = new QListWidgetItem(text, handlerList);
        item->setData(Qt::UserRole,
                      QVariantList{groupList->currentData(), lineList->currentData()});
    }
    // Deleting an item also takes it out of its list widget.
    if (!installed)
        qDeleteAll(listed);
}

QString hx4400fp_irqControl::selectedLineText() const
{
    return tr("%1 %2").arg(groupList->currentText(), lineList->currentText());
}

void hx4400fp_irqControl::showSelectedHandler()
{
    // The selection can be empty, for instance once the selected handler has been removed; the
    // boxes then keep their line.
    const QList<QListWidgetItem *> selected = handlerList->selectedItems();
    if (!selected.isEmpty())
        selectLine(handlerLine(selected.first()));
}

bool hx4400fp_irqControl::selectLine(const triggerLine &line)
{
    // The group has to be set first, because the line list is filled anew for it. An unknown group
    // or line gives -1 from findData, which leaves that box without a choice and makes the result
    // false.
    groupList->setCurrentIndex(groupList->findData(line.group));
    if (groupList->currentIndex() < 0)
        return false;
    irqGroupChanged(groupList->currentIndex());
    lineList->setCurrentIndex(lineList->findData(line.line));
    return lineList->currentIndex() >= 0;
}

QList<triggerLine> hx4400fp_irqControl::installedHandlers() const
{
    QList<triggerLine> lines;
    for (int row = 0; row < handlerList->count(); ++row)
        lines << handlerLine(handlerList->item(row));
    return lines;
}

// True means that the lists offer the line, not that the driver accepted the handler: a failure
// goes to reportDriverStatus, and in demo mode nothing is installed. When the result is false,
// `shown` is left untouched.
bool hx4400fp_irqControl::installHandler(const triggerLine &line, QString *shown)
{
    if (!selectLine(line))
        return false;
    *shown = selectedLineText();
    irqInstall();
    return true;
}

void hx4400fp_irqControl::irqLineSelect(int index)
{
    if (d_session.demo)
        return;
    const hx_carrierRecord &record = *d_session.record;
    reportDriverStatus(record.interrupt->setVxiIrqLine(record.handle, index));
}

// Taking the entries marks them as shown for the whole process, so a second reader of the log
// would get only later ones. The count covers all interrupts since the last clear, also those that
// came too fast to be listed.
void hx4400fp_irqControl::timerCallback()
{
    if (!hx4400fp_irqLog::instance().takeUnshown(d_shown))
        return;
    showNewEntries();
    eventCountLabel->setText(QString::number(d_shown.eventCount));
}

// Like a terminal, the view follows the newest line while it is at the end and otherwise keeps
// showing the same lines; the selection stays on the text it covered.
void hx4400fp_irqControl::showNewEntries()
{
    // Scroll position and selection are read before the edit, since both new and dropped lines
    // change what these numbers refer to.
    QScrollBar *bar = logArea->verticalScrollBar();
    const bool follow = bar->value() == bar->maximum();
    const int firstShownLine = bar->value();
    const int anchor = logArea->textCursor().anchor();
    const int position = logArea->textCursor().position();

    const DroppedText dropped = appendLines(logText());

    QTextCursor selection(logArea->document());
    // Positions shift back by the characters dropped: a selection from 100 to 130 becomes 50 to 80
    // when 50 go. If all of its text was dropped, both ends stop at 0 and nothing is selected.
    selection.setPosition(std::max(0, anchor - dropped.characters));
    selection.setPosition(std::max(0, position - dropped.characters), QTextCursor::KeepAnchor);
    if (selection != logArea->textCursor())
        logArea->setTextCursor(selection);
    bar->setValue(follow ? bar->maximum() : firstShownLine - dropped.lines);
}

// Appends the lines and drops the oldest beyond the log's capacity, in one edit. Positions are
// set directly: moving a cursor block by block would lay out every line it passes.
hx4400fp_irqControl::DroppedText hx4400fp_irqControl::appendLines(const QString &lines)
{
    QTextDocument *document = logArea->document();
    QTextCursor edit(document);
    edit.beginEditBlock();
    edit.movePosition(QTextCursor::End);
    // The line break goes before the new lines and only when there is text already, so the log has
    // no empty line at either end that would count as an entry.
    edit.insertText(document->isEmpty() ? lines : QLatin1Char('\n') + lines);
    DroppedText dropped;
    // Counted after the insertion: were the capacity 1000, then 990 lines and 25 new ones would
    // make 1015, and 15 would go.
    dropped.lines = std::max(0, document->blockCount() - hx4400fp_irqLog::capacity);
    // The start of the first line to keep equals the number of characters before it, line breaks
    // included. With nothing to drop it is 0, the selection below is empty and removing it does
    // nothing.
    dropped.characters = document->findBlockByNumber(dropped.lines).position();
    edit.setPosition(0);
    edit.setPosition(dropped.characters, QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    edit.endEditBlock();
    return dropped;
}

// One line per new entry, oldest first. The text date shows whole seconds, so each second's
// text is made once: local time conversion is the dearest part of a full log.
QString hx4400fp_irqControl::logText() const
{
    const QString pattern = entryPattern();
    QStringList lines;
    lines.reserve(d_shown.count);
    // Empty at first, which is unequal to every second, so the first entry always makes its text.
    std::optional<qint64> timeSecond;
    QString time;
    for (int i = 0; i < d_shown.count; ++i) {
        const hx4400fp_irqLog::Entry &entry = d_shown.entries[i];
        const qint64 second = secondOf(entry.msecsSinceEpoch);
        // Entries at 5000, 5400 and 6100 ms fall into seconds 5, 5 and 6, so the text is made
        // twice for three lines.
        if (second != timeSecond) {
            time = QDateTime::fromMSecsSinceEpoch(entry.msecsSinceEpoch).toString(Qt::TextDate);
            timeSecond = second;
        }
        lines.append(entryLine(pattern, time, entry.group, entry.line));
    }
    return lines.join(QLatin1Char('\n'));
}

void hx4400fp_irqControl::clearLog()
{
    // Also marks everything recorded so far as shown, so the next timer tick does not bring the
    // old entries back. The count is reset here because timerCallback leaves the label alone until
    // another interrupt arrives. Installed handlers stay installed.
    hx4400fp_irqLog::instance().clear();
    logArea->clear();
    eventCountLabel->setText(QStringLiteral("0"));
}
