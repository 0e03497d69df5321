#include "framework/traceWindow/hx4400fp_callTraceModel.h"

#include <QApplication>
#include <QColor>
#include <QStyle>

#include "framework/trace/callText.h"
#include "framework/trace/hx4400fp_callRing.h"

namespace {
const QColor errorBackground(0xff, 0xd6, 0xd6);
const QColor errorForeground(0x80, 0x00, 0x00);
const QColor warningBackground(0xff, 0xf0, 0xc0);
} // namespace

hx4400fp_callTraceModel::hx4400fp_callTraceModel(const hx4400fp_callRing &ring, QObject *parent)
    : QAbstractTableModel(parent), d_ring(ring), d_capacity(std::size_t(ring.capacity())),
      d_errorIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical)),
      d_warningIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning))
{
    d_calls.reserve(d_capacity);
}

int hx4400fp_callTraceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(d_shown.size());
}

int hx4400fp_callTraceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : callColumnCount;
}

QVariant hx4400fp_callTraceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const callRecord_t &shown = call(index.row());
    const auto column = callColumn(index.column());
    const int severity = callSeverity(shown);
    switch (role) {
    case Qt::DisplayRole: return callColumnText(shown, column);
    case Qt::ToolTipRole:
        return column == callColumn::call || column == callColumn::message
                   ? QVariant(callColumnText(shown, column))
                   : QVariant();
    case Qt::DecorationRole:
        if (column != callColumn::status || severity == 0)
            return {};
        return severity < 0 ? d_errorIcon : d_warningIcon;
    case Qt::BackgroundRole:
        if (severity == 0)
            return {};
        return severity < 0 ? errorBackground : warningBackground;
    case Qt::ForegroundRole: return severity < 0 ? QVariant(errorForeground) : QVariant();
    case Qt::TextAlignmentRole:
        return column == callColumn::sequence || column == callColumn::duration
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    default: return {};
    }
}

QVariant hx4400fp_callTraceModel::headerData(int section, Qt::Orientation orientation,
                                             int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return callColumnTitles().value(section);
}

void hx4400fp_callTraceModel::refresh()
{
    if (d_paused)
        return;
    d_batch.clear();
    if (d_ring.copyAfter(d_lastSequence, d_batch, qsizetype(d_capacity)) == 0)
        return;
    d_lastSequence = d_batch.back().sequence;
    const quint64 newOldest =
        std::max(oldestPosition(),
                 d_taken + d_batch.size() > d_capacity ? d_taken + d_batch.size() - d_capacity : 0);
    dropShownBefore(newOldest);
    std::vector<quint64> passing;
    for (const callRecord_t &taken : d_batch) {
        if (passes(taken))
            passing.push_back(d_taken);
        keep(taken);
    }
    if (!passing.empty()) {
        const int first = rowCount();
        beginInsertRows(QModelIndex(), first, first + int(passing.size()) - 1);
        d_shown.insert(d_shown.end(), passing.begin(), passing.end());
        endInsertRows();
    }
}

void hx4400fp_callTraceModel::setPaused(bool paused)
{
    d_paused = paused;
}

void hx4400fp_callTraceModel::clear()
{
    beginResetModel();
    d_calls.clear();
    d_head = 0;
    d_shown.clear();
    endResetModel();
}

void hx4400fp_callTraceModel::setFilter(const QString &text, bool problemsOnly)
{
    beginResetModel();
    d_filterText = text;
    d_problemsOnly = problemsOnly;
    d_shown.clear();
    for (quint64 position = oldestPosition(); position < d_taken; ++position)
        if (passes(callAt(position)))
            d_shown.push_back(position);
    endResetModel();
}

const callRecord_t &hx4400fp_callTraceModel::call(int row) const
{
    return callAt(d_shown[std::size_t(row)]);
}

QStringList hx4400fp_callTraceModel::rowTexts(int row) const
{
    return callColumnTexts(call(row));
}

bool hx4400fp_callTraceModel::passes(const callRecord_t &call) const
{
    if (d_problemsOnly && callSeverity(call) == 0)
        return false;
    return d_filterText.isEmpty() || callContains(call, d_filterText);
}

const callRecord_t &hx4400fp_callTraceModel::callAt(quint64 position) const
{
    const std::size_t age = std::size_t(position - oldestPosition());
    return d_calls[(d_head + age) % d_calls.size()];
}

quint64 hx4400fp_callTraceModel::oldestPosition() const
{
    return d_taken - d_calls.size();
}

void hx4400fp_callTraceModel::dropShownBefore(quint64 position)
{
    std::size_t count = 0;
    while (count < d_shown.size() && d_shown[count] < position)
        ++count;
    if (count == 0)
        return;
    beginRemoveRows(QModelIndex(), 0, int(count) - 1);
    d_shown.erase(d_shown.begin(), d_shown.begin() + std::ptrdiff_t(count));
    endRemoveRows();
}

// Past the capacity each call takes the place of the oldest.
void hx4400fp_callTraceModel::keep(const callRecord_t &call)
{
    if (d_calls.size() < d_capacity) {
        d_calls.push_back(call);
    } else {
        d_calls[d_head] = call;
        d_head = (d_head + 1) % d_calls.size();
    }
    ++d_taken;
}
