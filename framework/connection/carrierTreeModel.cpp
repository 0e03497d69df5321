/*
 * Presents resources as a two-level tree: groups named by descriptor prefix, with the resources as
 * rows below. groupsOf sorts a flat list into groups and show puts them in the model. Each index
 * carries its group in its internal id, from which parent and rowAt find their way back.
 */
#include "framework/connection/carrierTreeModel.h"

#include <array>

namespace {
constexpr int columns = 3;

const std::array<QString, columns> &headerTexts()
{
    static const std::array<QString, columns> texts{
        QStringLiteral("System"), QStringLiteral("Log Addr"), QStringLiteral("Module")};
    return texts;
}

QString prefixOf(const QString &descriptor)
{
    return descriptor.section(QLatin1Char(':'), 0, 0);
}
} // namespace

carrierTreeModel::carrierTreeModel(QObject *parent) : QAbstractItemModel(parent)
{ }

carrierTreeModel::groups carrierTreeModel::groupsOf(const QList<resourceInfo_t> &resources)
{
    groups tree;
    for (const resourceInfo_t &resource : resources) {
        const QString prefix = prefixOf(resource.descriptor);
        // Only neighbours share a group, so the list's order matters: prefixes VXI0, VXI1, VXI0
        // give three groups.
        if (tree.isEmpty() || tree.last().prefix != prefix)
            tree.append({prefix, {}});
        // A resource without texts still opens its group, which may then stay empty.
        if (!resource.texts.isEmpty())
            tree.last().rows.append(resource);
    }
    return tree;
}

void carrierTreeModel::show(groups tree)
{
    // The reset makes views drop the indexes they hold, whose ids would otherwise refer to the old
    // groups.
    beginResetModel();
    d_groups = std::move(tree);
    endResetModel();
}

void carrierTreeModel::clear()
{
    show({});
}

QModelIndex carrierTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // Rows have no children, so this also rejects a row as parent; below, the parent is certain to
    // be a group.
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr(0));
    // Id 0 marks a group, so a row stores its group's number plus one: rows of group 1 carry 2,
    // and parent subtracts 1 again.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex carrierTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || isGroup(child))
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int carrierTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(d_groups.size());
    // By Qt's convention only the first column has children.
    if (isGroup(parent) && parent.column() == 0)
        return int(d_groups[parent.row()].rows.size());
    return 0;
}

int carrierTreeModel::columnCount(const QModelIndex &) const
{
    return columns;
}

const resourceInfo_t &carrierTreeModel::rowAt(const QModelIndex &index) const
{
    // Valid only for a row's index; a group's id of 0 would give group -1.
    return d_groups[qsizetype(index.internalId() - 1)].rows[index.row()];
}

QVariant carrierTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    return isGroup(index) ? groupData(index, role) : rowData(index, role);
}

QVariant carrierTreeModel::groupData(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.column() == 0)
        return d_groups[index.row()].prefix;
    return {};
}

QVariant carrierTreeModel::rowData(const QModelIndex &index, int role) const
{
    const resourceInfo_t &resource = rowAt(index);
    if (role == Qt::DisplayRole)
        return resource.texts.value(index.column());
    // The status tip role carries the descriptor in column 0 and the model code, as a number, in
    // column 1.
    if (role != Qt::StatusTipRole)
        return {};
    if (index.column() == 0)
        return resource.descriptor;
    if (index.column() == 1)
        return int(resource.modelCode);
    return {};
}

Qt::ItemFlags carrierTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isGroup(index))
        return Qt::ItemIsEnabled;
    const Qt::ItemFlags row = Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // A resource that was not accepted stays visible and enabled but cannot be selected.
    return rowAt(index).accepted ? row | Qt::ItemIsSelectable : row;
}

QVariant carrierTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= columns)
        return {};
    return headerTexts()[size_t(section)];
}
