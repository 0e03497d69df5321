#include "framework/registersWindow/registerFilterModel.h"

#include "framework/registersWindow/registerTreeModel.h"

registerFilterModel::registerFilterModel(registerTreeModel *source, QObject *parent)
    : QSortFilterProxyModel(parent), d_source(source)
{
    setSourceModel(source);
}

void registerFilterModel::setText(const QString &text)
{
    d_text = text.trimmed();
    invalidateFilter();
}

void registerFilterModel::setDifferingOnly(bool differing)
{
    d_differingOnly = differing;
    invalidateFilter();
}

bool registerFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (sourceParent.isValid())
        return true;
    return d_source->matches(sourceRow, d_text)
           && (!d_differingOnly || d_source->differsFromReset(sourceRow));
}
