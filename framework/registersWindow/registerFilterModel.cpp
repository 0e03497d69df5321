/*
 * Narrows the register tree to the registers that pass the text and the compare with reset, with
 * their fields below them. d_listed leads from a listed row to its source row and d_rowOf leads
 * back, so the two must change together: renumber follows each change of d_listed. New filter
 * settings go through refilter, as do changed register values while the compare is on. The binary
 * searches need d_listed to stay in ascending order.
 */
#include "framework/registersWindow/registerFilterModel.h"

#include <algorithm>
#include <numeric>

#include "framework/registersWindow/registerTreeModel.h"

namespace {

// As in the tree: a register's row has id 0, a field's row the source row of its register plus
// one, which stays the same while registers leave and join the list.
constexpr quintptr registerRowId = 0;

} // namespace

// Starts with every register listed, which is what an empty text and a compare that is off accept.
// The source must not be null, as its register count is read here.
registerFilterModel::registerFilterModel(registerTreeModel *source, QObject *parent)
    : QAbstractProxyModel(parent), d_source(source)
{
    setSourceModel(source);
    d_listed.resize(std::size_t(source->registerCount()));
    std::iota(d_listed.begin(), d_listed.end(), 0);
    renumber();
    connect(source, &QAbstractItemModel::dataChanged, this, &registerFilterModel::passOnChange);
}

void registerFilterModel::setText(const QString &text)
{
    // A tree without registers gives the range 0 to -1, for which refilter does nothing.
    d_text = text.trimmed();
    refilter(0, int(d_source->registerCount()) - 1);
}

void registerFilterModel::setDifferingOnly(bool differing)
{
    d_differingOnly = differing;
    refilter(0, int(d_source->registerCount()) - 1);
}

bool registerFilterModel::accepts(int sourceRow) const
{
    return d_source->matches(sourceRow, d_text)
           && (!d_differingOnly || d_source->differsFromReset(sourceRow));
}

int registerFilterModel::listedRow(int sourceRow) const
{
    return d_rowOf[std::size_t(sourceRow)];
}

void registerFilterModel::renumber()
{
    // Built anew as a whole, since a row that joins or leaves shifts all rows after it. With five
    // registers and d_listed {0, 3, 4} it becomes {0, -1, -1, 1, 2}.
    d_rowOf.assign(std::size_t(d_source->registerCount()), -1);
    for (std::size_t row = 0; row < d_listed.size(); ++row)
        d_rowOf[std::size_t(d_listed[row])] = int(row);
}

// Removal goes first: listAccepted steps over rows that are already listed without testing them,
// so a rejected one must be gone by then.
void registerFilterModel::refilter(int first, int last)
{
    unlistRejected(first, last);
    listAccepted(first, last);
}

// From the last listed row back, so that the rows before a run keep their places.
void registerFilterModel::unlistRejected(int first, int last)
{
    const int firstRow =
        int(std::lower_bound(d_listed.cbegin(), d_listed.cend(), first) - d_listed.cbegin());
    int runEnd =
        int(std::upper_bound(d_listed.cbegin(), d_listed.cend(), last) - d_listed.cbegin());
    // Goes one row below firstRow, so that a run of rejected rows reaching down to firstRow is
    // closed and removed too. With d_listed {2, 3, 5, 6} and 3 and 5 rejected, the accepted 6
    // moves runEnd to 3, and the accepted 2 at row 0 then removes rows 1 to 2 in one step.
    for (int row = runEnd - 1; row >= firstRow - 1; --row) {
        if (row >= firstRow && !accepts(d_listed[std::size_t(row)]))
            continue;
        if (row + 1 < runEnd) {
            beginRemoveRows({}, row + 1, runEnd - 1);
            d_listed.erase(d_listed.begin() + row + 1, d_listed.begin() + runEnd);
            // Before endRemoveRows, because views may ask for parents as soon as it signals, and
            // parent() reads d_rowOf.
            renumber();
            endRemoveRows();
        }
        runEnd = row;
    }
}

// Each run of source rows that joins the list at one place is inserted as one.
void registerFilterModel::listAccepted(int first, int last)
{
    // Works gap by gap: `at` is the next listed row and limit the end of the unlisted rows before
    // it. With d_listed {1, 4}, a range of 0 to 5 and all accepted, it inserts 0 at row 0, then 2
    // and 3 at rows 2 to 3, then 5 at row 5.
    int sourceRow = first;
    while (sourceRow <= last) {
        const auto at = std::lower_bound(d_listed.cbegin(), d_listed.cend(), sourceRow);
        const int limit = at == d_listed.cend() ? last + 1 : std::min(*at, last + 1);
        while (sourceRow < limit && !accepts(sourceRow))
            ++sourceRow;
        int runEnd = sourceRow;
        while (runEnd < limit && accepts(runEnd))
            ++runEnd;
        if (runEnd > sourceRow) {
            // Taken before the insertion, which invalidates `at`.
            const int position = int(at - d_listed.cbegin());
            beginInsertRows({}, position, position + runEnd - sourceRow - 1);
            const auto joined =
                d_listed.insert(d_listed.begin() + position, std::size_t(runEnd - sourceRow), 0);
            std::iota(joined, joined + (runEnd - sourceRow), sourceRow);
            renumber();
            endInsertRows();
        }
        // A run that stops short of limit ended at a rejected row, and the search goes on from
        // there. Otherwise the row at limit is listed already or lies past the range, so it is
        // skipped.
        sourceRow = runEnd < limit ? runEnd : limit + 1;
    }
}

void registerFilterModel::passOnChange(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                       const QList<int> &roles)
{
    // The tree announces a register before its fields, so the listing is up to date here, and
    // changes in the fields of an unlisted register are dropped.
    if (registerTreeModel::fieldOf(topLeft) >= 0) {
        const qsizetype reg = registerTreeModel::registerOf(topLeft);
        if (listedRow(int(reg)) >= 0)
            emit dataChanged(
                createIndex(topLeft.row(), topLeft.column(), quintptr(reg) + 1),
                createIndex(bottomRight.row(), bottomRight.column(), quintptr(reg) + 1), roles);
        return;
    }
    // Values matter to the compare alone; the text is held against names and offsets. This must
    // precede the searches below, which look for the rows as they are after the refilter.
    if (d_differingOnly)
        refilter(topLeft.row(), bottomRight.row());
    // Turns source rows into listed ones: with d_listed {1, 4, 7}, a change of source rows 2 to 7
    // is passed on as rows 1 to 2.
    const auto begin = std::lower_bound(d_listed.cbegin(), d_listed.cend(), topLeft.row());
    const auto end = std::upper_bound(begin, d_listed.cend(), bottomRight.row());
    if (begin == end)
        return;
    emit dataChanged(
        createIndex(int(begin - d_listed.cbegin()), topLeft.column(), registerRowId),
        createIndex(int(end - d_listed.cbegin()) - 1, bottomRight.column(), registerRowId), roles);
}

QModelIndex registerFilterModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= registerTreeModel::columnTotal)
        return {};
    if (!parent.isValid())
        return row < int(d_listed.size()) ? createIndex(row, column, registerRowId) : QModelIndex();
    // A field has no children, and rowCount gives 0 for a parent outside column 0, so both yield
    // an invalid index.
    if (parent.internalId() != registerRowId || row >= rowCount(parent))
        return {};
    return createIndex(row, column, quintptr(d_listed[std::size_t(parent.row())]) + 1);
}

QModelIndex registerFilterModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == registerRowId)
        return {};
    const int row = listedRow(int(child.internalId() - 1));
    // A field's index may outlive its register's place in the list; it then has no parent.
    return row < 0 ? QModelIndex() : createIndex(row, 0, registerRowId);
}

int registerFilterModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(d_listed.size());
    if (parent.internalId() != registerRowId || parent.column() != 0)
        return 0;
    return int(d_source->registerAt(d_listed[std::size_t(parent.row())]).fields.size());
}

int registerFilterModel::columnCount(const QModelIndex &) const
{
    return registerTreeModel::columnTotal;
}

QModelIndex registerFilterModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid())
        return {};
    if (proxyIndex.internalId() == registerRowId)
        return d_source->indexOfRegister(d_listed[std::size_t(proxyIndex.row())],
                                         proxyIndex.column());
    // The id carries the source row, so no search is needed, and a field's row is the same in both
    // models.
    const QModelIndex reg = d_source->indexOfRegister(qsizetype(proxyIndex.internalId() - 1));
    return d_source->index(proxyIndex.row(), proxyIndex.column(), reg);
}

QModelIndex registerFilterModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    const qsizetype reg = registerTreeModel::registerOf(sourceIndex);
    if (reg < 0)
        return {};
    const int row = listedRow(int(reg));
    // A register that is filtered out has no index here, and neither have its fields.
    if (row < 0)
        return {};
    if (registerTreeModel::fieldOf(sourceIndex) < 0)
        return createIndex(row, sourceIndex.column(), registerRowId);
    return createIndex(sourceIndex.row(), sourceIndex.column(), quintptr(reg) + 1);
}

// The titles are the tree's whether or not a register is listed.
QVariant registerFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return d_source->headerData(section, orientation, role);
}
