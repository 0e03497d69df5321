/*
 * Turns the outcomes of a replay into one summary sentence and a table of the calls that differ or
 * were not made again. The constructor builds the window empty; each run of showOutcomes replaces
 * the summary and all rows, so one dialog serves many replays. Outcomes that came out the same are
 * counted but get no row. Whether a call was skipped is stored in its row, so the check box can
 * hide or list such rows later without the outcomes. Columns are fitted after the window is shown,
 * because the fit needs the laid-out width.
 */
#include "framework/traceWindow/replayResultDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/shell/modelCaption.h"
#include "framework/widgets/controlHelp.h"

namespace {
// Every outcome is either skipped or made again, so the calls made are the total less the skipped
// ones. Ten outcomes with three skipped and two different read "7 calls made again: 2 differ; 3
// not made again".
QString summaryText(const std::vector<replayOutcome_t> &outcomes)
{
    const auto count = [&](replayOutcome_t::verdict verdict) {
        return std::count_if(outcomes.begin(), outcomes.end(), [&](const replayOutcome_t &outcome) {
            return outcome.result == verdict;
        });
    };
    using enum replayOutcome_t::verdict;
    const qsizetype made = qsizetype(outcomes.size()) - qsizetype(count(skipped));
    return QStringLiteral("%1 calls made again: %2 differ; %3 not made again")
        .arg(made)
        .arg(count(differs))
        .arg(count(skipped));
}
// Held by the first item of each row only; showOutcomes writes it and showSkipped reads it.
constexpr int skippedRole = Qt::UserRole + 1;
} // namespace

replayResultDialog::replayResultDialog(QWidget *parent)
    : QDialog(parent), d_summary(new QLabel(this)),
      d_showSkipped(new QCheckBox(QStringLiteral("list the calls not made again"), this)),
      d_model(new QStandardItemModel(0, 4, this)), d_view(new QTableView(this))
{
    setObjectName(QStringLiteral("replayResult"));
    setWindowTitle(QStringLiteral("Tessaro ") + modelCaption + QStringLiteral(" SFP: Replay"));
    // The order of the labels has to match the order of the items in the rows that showOutcomes
    // appends.
    d_model->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Call"),
                                        QStringLiteral("Recorded"), QStringLiteral("Now")});
    d_summary->setObjectName(QStringLiteral("replaySummary"));
    d_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setHelp(d_summary, QStringLiteral("How many calls were made again, how many of them answered "
                                      "another status or other results than recorded, and how "
                                      "many were not made again"));
    d_view->setObjectName(QStringLiteral("replayTable"));
    d_view->setModel(d_model);
    d_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Items of a QStandardItemModel are editable by default, so the view has to refuse edits.
    d_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d_view->setWordWrap(false);
    d_view->verticalHeader()->hide();
    d_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    d_view->horizontalHeader()->setStretchLastSection(true);
    d_view->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    setHelp(d_view, QStringLiteral("Each call whose status or results differ from the recorded "
                                   "ones: its number in the trace, the call as recorded, its "
                                   "status and results then and now.\nCalls that were not made "
                                   "again are grey, with the reason."));
    d_showSkipped->setObjectName(QStringLiteral("showSkipped"));
    setHelp(d_showSkipped, QStringLiteral("Lists also the calls that were not made again (opens, "
                                          "closes, discovery, interrupt handlers, calls of "
                                          "another session), greyed, with the reason"));
    connect(d_showSkipped, &QCheckBox::toggled, this, &replayResultDialog::showSkipped);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then close
    // the window.
    close->setAutoDefault(false);
    setHelp(close, QStringLiteral("Closes the Replay window"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(d_showSkipped);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(d_summary);
    layout->addWidget(d_view, 1);
    layout->addLayout(buttons);
    resize(60 * fontMetrics().averageCharWidth() * 2, 20 * fontMetrics().height());
}

void replayResultDialog::showOutcomes(const QString &source,
                                      const std::vector<replayOutcome_t> &outcomes)
{
    d_summary->setText(source + QStringLiteral(": ") + summaryText(outcomes));
    d_model->removeRows(0, d_model->rowCount());
    // Taken from the disabled text colour, so that the grey suits the palette in use when the rows
    // are made.
    const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
    for (const replayOutcome_t &outcome : outcomes) {
        if (outcome.result == replayOutcome_t::verdict::same)
            continue;
        QList<QStandardItem *> row{
            new QStandardItem(QString::number(outcome.sequence)), new QStandardItem(outcome.call),
            new QStandardItem(outcome.recorded), new QStandardItem(outcome.now)};
        for (QStandardItem *item : row) {
            item->setToolTip(item->text());
            if (outcome.result == replayOutcome_t::verdict::skipped)
                item->setForeground(grey);
        }
        // Set to false as well as true, on column 0, since showSkipped asks every row.
        row.front()->setData(outcome.result == replayOutcome_t::verdict::skipped, skippedRole);
        // The model takes ownership of the items here, and removeRows deletes them at the next
        // replay.
        d_model->appendRow(row);
    }
    // Hidden rows are a state of the view, not of the model, and new rows start visible; the check
    // box has to be applied to them again.
    showSkipped(d_showSkipped->isChecked());
    // The view knows its room once the dialog is laid out, as it is when shown.
    show();
    fitColumns();
    raise();
    activateWindow();
}

// The call and the recorded outcome take at most a third of the room each, the rest goes to the
// outcome now; the tooltips hold the whole texts.
void replayResultDialog::fitColumns()
{
    // With a viewport of 900 pixels and 60 for the number, the room is 840 and the limit 280: a
    // call 500 wide is cut to 280, one 150 wide stays at 150. The stretched last section takes
    // what is left.
    d_view->resizeColumnsToContents();
    const int room = d_view->viewport()->width() - d_view->columnWidth(0);
    for (int column : {1, 2})
        d_view->setColumnWidth(column, std::min(d_view->columnWidth(column), room / 3));
}

// Rows of calls that differ stay visible either way; the check box decides about the skipped ones
// alone.
void replayResultDialog::showSkipped(bool shown)
{
    for (int row = 0; row < d_model->rowCount(); ++row)
        d_view->setRowHidden(row, !shown && d_model->item(row, 0)->data(skippedRole).toBool());
}
