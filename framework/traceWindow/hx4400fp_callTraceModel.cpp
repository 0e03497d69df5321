/*
 * Copies calls from the trace ring into a circular buffer of its own and shows them as table rows,
 * filtered and, when folded, with runs of repeated calls in one row. A refresh first drops the
 * rows of calls about to be overwritten, then keeps the new calls and appends those that pass.
 * Calls are known by positions counting every call taken, rows by running totals of shown calls,
 * so neither is renumbered when old calls leave. A new filter or folding rebuilds the rows from
 * the calls still kept.
 */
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
    return parent.isValid() ? 0 : int(d_rowEnds.size());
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
    // Below 0 is an error, above 0 a warning, and 0 gets no icon or colour.
    const int severity = callSeverity(shown);
    switch (role) {
    case Qt::DisplayRole: return rowText(index.row(), column);
    case Qt::ToolTipRole:
        return column == callColumn::call || column == callColumn::status
                       || column == callColumn::message
                   ? QVariant(rowText(index.row(), column))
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
    // d_lastSequence stands still during a pause, so the next refresh asks for everything after
    // the last call taken.
    if (d_paused)
        return;
    d_batch.clear();
    if (d_ring.copyAfter(d_lastSequence, d_batch, qsizetype(d_capacity)) == 0)
        return;
    d_lastSequence = d_batch.back().sequence;
    // The oldest position left once the batch is in: with capacity 100, 250 taken and a batch of
    // 30 it is 180. After a clear the buffer is empty and oldestPosition() is 250, which the
    // maximum keeps.
    const quint64 newOldest =
        std::max(oldestPosition(),
                 d_taken + d_batch.size() > d_capacity ? d_taken + d_batch.size() - d_capacity : 0);
    // Comes before keep, since callAt can't resolve a position whose call has been overwritten.
    dropShownBefore(newOldest);
    std::vector<quint64> passing;
    for (const callRecord_t &taken : d_batch) {
        // keep counts d_taken up only afterwards, so this is the position the call is about to
        // get.
        if (passes(taken))
            passing.push_back(d_taken);
        keep(taken);
    }
    // Waits until the whole batch is kept, because folding looks the new calls up by position.
    appendShown(passing);
}

void hx4400fp_callTraceModel::setPaused(bool paused)
{
    d_paused = paused;
}

void hx4400fp_callTraceModel::clear()
{
    beginResetModel();
    // d_taken and d_lastSequence stay as they are, so cleared calls aren't fetched again and
    // positions go on rising. d_head must return to 0, as the buffer fills from its start again.
    d_calls.clear();
    d_head = 0;
    d_shown.clear();
    d_rowEnds.clear();
    d_shownDropped = 0;
    endResetModel();
}

void hx4400fp_callTraceModel::setFilter(const QString &text, bool problemsOnly)
{
    beginResetModel();
    d_filterText = text;
    d_problemsOnly = problemsOnly;
    showPassing();
    endResetModel();
}

void hx4400fp_callTraceModel::setFolded(bool folded)
{
    beginResetModel();
    d_folded = folded;
    showPassing();
    endResetModel();
}

// Rebuilds the rows from the calls taken, inside a reset of the model.
void hx4400fp_callTraceModel::showPassing()
{
    d_shown.clear();
    d_rowEnds.clear();
    d_shownDropped = 0;
    std::vector<quint64> passing;
    for (quint64 position = oldestPosition(); position < d_taken; ++position)
        if (passes(callAt(position)))
            passing.push_back(position);
    addRows(passing, 0);
}

const callRecord_t &hx4400fp_callTraceModel::call(int row) const
{
    // A row stands for its newest call. With 5 shown calls dropped and a row end of 8, that is
    // d_shown[8 - 1 - 5], index 2.
    return callAt(d_shown[std::size_t(d_rowEnds[std::size_t(row)] - 1 - d_shownDropped)]);
}

int hx4400fp_callTraceModel::repeatCount(int row) const
{
    // The first row starts at the dropped count, as part of its run may have left: end 8 with 5
    // dropped makes 3 calls.
    const quint64 begin = row == 0 ? d_shownDropped : d_rowEnds[std::size_t(row) - 1];
    return int(d_rowEnds[std::size_t(row)] - begin);
}

// Rows are in sequence order, each ending with the newest call of its run.
int hx4400fp_callTraceModel::rowOf(quint64 sequence) const
{
    // Finds the first row whose newest call is not older than the sequence. With rows ending in
    // calls 12 and 20, 15 leads to the second.
    int low = 0;
    int high = rowCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (call(middle).sequence < sequence)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == rowCount())
        return -1;
    const quint64 end = d_rowEnds[std::size_t(low)];
    // The call may still be filtered out or gone, so the row's own calls are checked before it is
    // answered.
    for (quint64 shown = end - quint64(repeatCount(low)); shown < end; ++shown)
        if (callAt(d_shown[std::size_t(shown - d_shownDropped)]).sequence == sequence)
            return low;
    return -1;
}

QStringList hx4400fp_callTraceModel::rowTexts(int row) const
{
    QStringList texts;
    texts.reserve(callColumnCount);
    for (int column = 0; column < callColumnCount; ++column)
        texts.append(rowText(row, callColumn(column)));
    return texts;
}

QString hx4400fp_callTraceModel::rowText(int row, callColumn column) const
{
    const QString text = callColumnText(call(row), column);
    const int count = repeatCount(row);
    if (column != callColumn::call || count == 1)
        return text;
    return tr("%1 (%2 calls)").arg(text).arg(count);
}

bool hx4400fp_callTraceModel::passes(const callRecord_t &call) const
{
    if (d_problemsOnly && callSeverity(call) == 0)
        return false;
    return d_filterText.isEmpty() || callContains(call, d_filterText);
}

const callRecord_t &hx4400fp_callTraceModel::callAt(quint64 position) const
{
    // The position must lie from oldestPosition() up to below d_taken. With 100 calls kept, 230
    // taken and d_head 30, position 205 has age 75 and sits at index 105 % 100 = 5.
    const std::size_t age = std::size_t(position - oldestPosition());
    return d_calls[(d_head + age) % d_calls.size()];
}

quint64 hx4400fp_callTraceModel::oldestPosition() const
{
    return d_taken - d_calls.size();
}

// The shown calls before `position` leave, and the rows left with none of them; a row that keeps
// some of its calls shows the smaller count.
void hx4400fp_callTraceModel::dropShownBefore(quint64 position)
{
    std::size_t count = 0;
    // Positions in d_shown ascend, so those to drop are all at the front.
    while (count < d_shown.size() && d_shown[count] < position)
        ++count;
    if (count == 0)
        return;
    const quint64 dropped = d_shownDropped + count;
    std::size_t emptied = 0;
    // Ends are exclusive: with 8 dropped, a row ending at 8 is empty, while one ending at 12 keeps
    // 4 calls.
    while (emptied < d_rowEnds.size() && d_rowEnds[emptied] <= dropped)
        ++emptied;
    const auto drop = [&] {
        d_shown.erase(d_shown.begin(), d_shown.begin() + std::ptrdiff_t(count));
        d_shownDropped = dropped;
        d_rowEnds.erase(d_rowEnds.begin(), d_rowEnds.begin() + std::ptrdiff_t(emptied));
    };
    if (emptied > 0) {
        beginRemoveRows(QModelIndex(), 0, int(emptied) - 1);
        drop();
        endRemoveRows();
    } else {
        drop();
    }
    // Unfolded rows hold one call each and can't shrink, so only a folded first row may have a new
    // count.
    if (d_folded && !d_rowEnds.empty())
        emit dataChanged(index(0, 0), index(0, callColumnCount - 1));
}

// Past the capacity each call takes the place of the oldest.
void hx4400fp_callTraceModel::keep(const callRecord_t &call)
{
    if (d_calls.size() < d_capacity) {
        d_calls.push_back(call);
    } else {
        // In a full buffer d_head is the oldest call; the step after it makes the next oldest the
        // head.
        d_calls[d_head] = call;
        d_head = (d_head + 1) % d_calls.size();
    }
    ++d_taken;
}

// New shown calls: those that repeat the last row's call join it, the others make new rows.
void hx4400fp_callTraceModel::appendShown(const std::vector<quint64> &positions)
{
    const std::size_t folded = foldOntoLastRow(positions);
    if (folded > 0) {
        const int last = rowCount() - 1;
        emit dataChanged(index(last, 0), index(last, callColumnCount - 1));
    }
    if (folded == positions.size())
        return;
    const int first = rowCount();
    // The views need the number of rows beforehand, so rowsFor must split runs exactly as addRows
    // does.
    beginInsertRows(QModelIndex(), first, first + rowsFor(positions, folded) - 1);
    addRows(positions, folded);
    endInsertRows();
}

// Returns how many of the first positions joined the last row.
std::size_t hx4400fp_callTraceModel::foldOntoLastRow(const std::vector<quint64> &positions)
{
    std::size_t joined = 0;
    // Each call is compared with the one that joined just before it, and the last end grows along
    // with d_shown.
    while (!d_rowEnds.empty() && joined < positions.size()
           && repeats(d_shown.back(), positions[joined])) {
        d_shown.push_back(positions[joined++]);
        ++d_rowEnds.back();
    }
    return joined;
}

bool hx4400fp_callTraceModel::repeats(quint64 earlier, quint64 later) const
{
    // Neighbours here are shown calls, so a filtered-out call between two repeats doesn't part
    // them.
    return d_folded && callAt(later).repeats(callAt(earlier));
}

// The rows that addRows makes of the positions from `from` on.
int hx4400fp_callTraceModel::rowsFor(const std::vector<quint64> &positions, std::size_t from) const
{
    // The first position opens a row, and so does each that doesn't repeat its predecessor: calls
    // A A B B A make 3 rows.
    int rows = from < positions.size() ? 1 : 0;
    for (std::size_t i = from + 1; i < positions.size(); ++i)
        if (!repeats(positions[i - 1], positions[i]))
            ++rows;
    return rows;
}

void hx4400fp_callTraceModel::addRows(const std::vector<quint64> &positions, std::size_t from)
{
    for (std::size_t i = from; i < positions.size(); ++i) {
        // The position at `from` never joins, as foldOntoLastRow has already taken those that
        // belong to the last row.
        const bool joins = i > from && repeats(positions[i - 1], positions[i]);
        d_shown.push_back(positions[i]);
        const quint64 end = d_shownDropped + d_shown.size();
        if (joins)
            d_rowEnds.back() = end;
        else
            d_rowEnds.push_back(end);
    }
}
