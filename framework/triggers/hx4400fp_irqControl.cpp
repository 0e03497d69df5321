#include "hx4400fp_irqControl.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "driverStatus.h"
#include "groupNaming.h"
#include "triggerLists.h"

namespace {
constexpr int displayIntervalMs = 100;
constexpr int vxiIrqLines = 7;

qint64 secondOf(qint64 msecsSinceEpoch)
{
    return msecsSinceEpoch / 1000 - (msecsSinceEpoch % 1000 < 0);
}
} // namespace

hx4400fp_irqControl::hx4400fp_irqControl(QWidget *parent, ViSession vi, int demo,
                                         hx4400fp_genMB *model, const hx_carrierRecord *record)
    : QDialog(parent),
      groupList(new QComboBox(this)),
      lineList(new QComboBox(this)),
      logArea(new QTextEdit(this)),
      d_vi(vi),
      d_demo(demo),
      d_model(model),
      d_record(record),
      displayTimer(new QTimer(this))
{
    groupList->setObjectName(QStringLiteral("groupList"));
    lineList->setObjectName(QStringLiteral("lineList"));
    logArea->setObjectName(QStringLiteral("logArea"));
    setWindowTitle(tr("Interrupts Panel"));
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setSizeConstraint(QLayout::SetMinimumSize);
    mainLayout->addWidget(handlersBox());
    mainLayout->addStretch();
    mainLayout->addLayout(bottomRow());

    connect(groupList, &QComboBox::activated, this, &hx4400fp_irqControl::irqGroupChanged);
    fillGroupList(groupList, [this](int g) { return raisesInterrupts(g); });
    irqGroupChanged(0);

    displayTimer->setObjectName(QStringLiteral("displayTimer"));
    connect(displayTimer, &QTimer::timeout, this, &hx4400fp_irqControl::timerCallback);
    displayTimer->start(displayIntervalMs);
}

QGroupBox *hx4400fp_irqControl::handlersBox()
{
    auto *box = new QGroupBox(tr("Interrupt Handlers"), this);
    auto *grid = new QGridLayout;
    auto *groupLabel = new QLabel(tr("Group"), box);
    groupLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(groupLabel, 0, 0);
    grid->addWidget(groupList, 0, 1);
    auto *lineLabel = new QLabel(tr("Line"), box);
    lineLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lineLabel, 1, 0);
    grid->addWidget(lineList, 1, 1);
    const auto addButton = [this, box, grid](const QString &text,
                                             void (hx4400fp_irqControl::*slot)(), int row) {
        auto *button = new QPushButton(text, box);
        connect(button, &QPushButton::clicked, this, slot);
        grid->addWidget(button, row, 0, 1, 2);
    };
    addButton(tr("Install Handler"), &hx4400fp_irqControl::irqInstall, 2);
    addButton(tr("Uninstall Handler"), &hx4400fp_irqControl::irqUninstall, 3);
    addButton(tr("Clear Log"), &hx4400fp_irqControl::clearLog, 4);

    logArea->setReadOnly(true);
    logArea->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto *layout = new QHBoxLayout(box);
    layout->addLayout(grid);
    layout->addWidget(logArea, 100);
    return box;
}

QHBoxLayout *hx4400fp_irqControl::bottomRow()
{
    auto *row = new QHBoxLayout;
    const hx_interruptBlock *interrupt = d_record->interrupt;
    if (interrupt->header.capabilities & hx_IRQ_VXI_LINE) {
        row->addWidget(new QLabel(tr("VXI IRQ Line"), this));
        vxiIrqLineList = new QComboBox(this);
        vxiIrqLineList->setObjectName(QStringLiteral("vxiIrqLineList"));
        vxiIrqLineList->addItem(tr("NONE"));
        for (int line = 1; line <= vxiIrqLines; ++line)
            vxiIrqLineList->addItem(tr("IRQ %1").arg(line));
        vxiIrqLineList->setCurrentIndex(*interrupt->currentVxiIrqLine);
        connect(vxiIrqLineList, &QComboBox::activated, this, &hx4400fp_irqControl::irqLineSelect);
        row->addWidget(vxiIrqLineList);
    }
    row->addStretch();
    auto *closeButton = new QPushButton(tr("Close"), this);
    closeButton->setWhatsThis(tr("Closes Interrupts Panel"));
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(closeButton);
    return row;
}

bool hx4400fp_irqControl::raisesInterrupts(int group) const
{
    const hx_triggerGroup *groups = d_record->trigger->groups;
    return (groups[group].flags & hx_TRIGGER_SOURCE)
           && (groups[hx_IRQ_GROUP].sourceMask & (1u << group));
}

void hx4400fp_irqControl::irqGroupChanged(int idx)
{
    const int g = groupList->itemData(idx).toInt();
    // A handler's context names one of 16 lines per group.
    const int lines = std::min(d_record->trigger->groups[g].lineCount,
                               hx4400fp_irqLog::contextLines);
    fillLineList(lineList, g, lines);
}

void hx4400fp_irqControl::irqInstall()
{
    const ViUInt16 group = currentItemData(groupList);
    const ViUInt16 line = currentItemData(lineList);
    if (d_demo)
        return;
    // The driver only hands the context back; the table itself is never written.
    void *context = const_cast<hx_irqContext *>(hx4400fp_irqLog::context(group, line));
    reportDriverStatus(d_record->interrupt->installInterruptHandler(
        d_record->handle, d_vi, group, line, &hx4400fp_irqLog::logCallback, context));
}

void hx4400fp_irqControl::irqUninstall()
{
    const ViUInt16 group = currentItemData(groupList);
    const ViUInt16 line = currentItemData(lineList);
    if (d_demo)
        return;
    reportDriverStatus(d_record->interrupt->removeInterruptHandler(d_record->handle, group, line));
}

void hx4400fp_irqControl::irqLineSelect(int index)
{
    if (d_demo)
        return;
    reportDriverStatus(d_record->interrupt->setVxiIrqLine(d_record->handle, index));
}

void hx4400fp_irqControl::timerCallback()
{
    if (!hx4400fp_irqLog::instance().takeUnshown(d_shown))
        return;
    logArea->setPlainText(logText());
}

// One line per shown entry, oldest first. The text date shows whole seconds, so each second's
// text is made once: local time conversion is the dearest part of a full log.
QString hx4400fp_irqControl::logText() const
{
    const QString pattern = tr("%1 Group %2 Line %3 %4");
    QStringList lines;
    lines.reserve(d_shown.count);
    std::optional<qint64> timeSecond;
    QString time;
    for (int i = 0; i < d_shown.count; ++i) {
        const hx4400fp_irqLog::Entry &entry = d_shown.entries[i];
        const qint64 second = secondOf(entry.msecsSinceEpoch);
        if (second != timeSecond) {
            time = QDateTime::fromMSecsSinceEpoch(entry.msecsSinceEpoch).toString(Qt::TextDate);
            timeSecond = second;
        }
        const hx_groupName &naming = groupName(entry.group);
        lines.append(pattern.arg(time, QLatin1String(naming.name),
                                 QLatin1String(naming.linePrefix),
                                 QString::number(entry.line + naming.firstLine)));
    }
    return lines.join(QLatin1Char('\n'));
}

void hx4400fp_irqControl::clearLog()
{
    hx4400fp_irqLog::instance().clear();
    logArea->clear();
}
