#pragma once

#include <QSortFilterProxyModel>

class registerTreeModel;

// The registers the user asked to see: those whose name, offset or fields' names hold the filter
// text, and, while the compare with reset is on, only those that differ from their reset values.
// A shown register shows all its fields.
class registerFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit registerFilterModel(registerTreeModel *source, QObject *parent = nullptr);

    void setText(const QString &text);
    void setDifferingOnly(bool differing);
    bool differingOnly() const { return d_differingOnly; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    registerTreeModel *const d_source;
    QString d_text;
    bool d_differingOnly = false;
};
