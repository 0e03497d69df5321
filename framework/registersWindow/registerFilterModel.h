#pragma once

#include <QAbstractProxyModel>
#include <vector>

class registerTreeModel;

// The registers the user asked to see: those whose name, offset or fields' names hold the filter
// text, and, while the compare with reset is on, only those that differ from their reset values.
// A shown register shows all its fields. The tree's rows are fixed, so the listed registers are
// one sorted list of rows and a change of values is passed on as it comes, a register's fields
// in one range; the compare is redone once for each range of registers whose values changed.
class registerFilterModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit registerFilterModel(registerTreeModel *source, QObject *parent = nullptr);

    void setText(const QString &text);
    void setDifferingOnly(bool differing);
    bool differingOnly() const { return d_differingOnly; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    bool accepts(int sourceRow) const;
    // The listed position of a register's row; -1 where it is not listed.
    int listedRow(int sourceRow) const;
    void renumber();
    // Lists what `accepts` says of the registers from `first` to `last`, telling the views of
    // each run of rows that leaves or joins the list.
    void refilter(int first, int last);
    void unlistRejected(int first, int last);
    void listAccepted(int first, int last);
    void passOnChange(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                      const QList<int> &roles);

    registerTreeModel *const d_source;
    // The source rows of the listed registers, in their order.
    std::vector<int> d_listed;
    // Per source row, its place in d_listed or -1.
    std::vector<int> d_rowOf;
    QString d_text;
    bool d_differingOnly = false;
};
