#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>

#include "framework/connection/resourceInfo_t.h"

// The selection dialog's tree: a group row per interface prefix of the resources found (ASRL1,
// VXI0, TCPIP0, ...) and beneath it a row per resource that gave texts. Rows keep the descriptor
// in column 0 and the model code in column 1 under Qt::StatusTipRole; only accepted carriers can
// be selected. The whole tree is replaced in one reset.
class carrierTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    struct group
    {
        QString prefix;
        QList<resourceInfo_t> rows;
    };
    using groups = QList<group>;

    explicit carrierTreeModel(QObject *parent = nullptr);

    // The tree of `resources` in their order: a new group begins wherever the prefix changes.
    // Safe on any thread, so that a large bench is grouped off the GUI thread.
    static groups groupsOf(const QList<resourceInfo_t> &resources);
    void show(groups tree);
    void clear();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // Rows carry their group's position + 1 as internal id; groups carry 0.
    static bool isGroup(const QModelIndex &index) { return index.internalId() == 0; }
    const resourceInfo_t &rowAt(const QModelIndex &index) const;
    QVariant groupData(const QModelIndex &index, int role) const;
    QVariant rowData(const QModelIndex &index, int role) const;

    groups d_groups;
};
