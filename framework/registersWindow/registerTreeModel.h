#pragma once

#include <QAbstractItemModel>
#include <memory>
#include <vector>

#include "framework/registers/registerMap_t.h"
#include "framework/registersWindow/registerValues.h"

// A card's registers as a tree, each with its fields below it, and the values the window read of
// them. A field's value is edited through fieldEdited: the model shows what is read, not what is
// asked for.
class registerTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum column {
        offsetColumn,
        nameColumn,
        accessColumn,
        widthColumn,
        valueColumn,
        resetColumn,
        valueNameColumn,
        descriptionColumn,
        columnTotal
    };

    // Fields can be edited only when `editable` (not in demo mode).
    registerTreeModel(std::shared_ptr<const registerMap_t> map, bool editable,
                      QObject *parent = nullptr);

    const registerMap_t &map() const { return *d_map; }
    const cardRegister_t &registerAt(qsizetype index) const { return d_map->registers[index]; }
    qsizetype registerCount() const { return d_map->registers.size(); }
    std::optional<quint64> value(qsizetype index) const { return d_values.value(index); }

    void setRead(qsizetype index, quint64 value);
    // Values read one after the other, the views told once after the last: of the registers'
    // rows in one range, and of the fields of each register whose rows changed where a view ever
    // took an index of them (one that never did holds nothing of them to update).
    void holdAnnouncements();
    void announceHeld();
    void setKnown(qsizetype index, quint64 value);
    void forget(qsizetype index);

    // The register of a row (its own or its field's); -1 for none.
    static qsizetype registerOf(const QModelIndex &index);
    // The field of a field's row; -1 for a register's row.
    static qsizetype fieldOf(const QModelIndex &index);
    QModelIndex indexOfRegister(qsizetype index, int column = 0) const;

    // Whether the register's name, offset or one of its fields' names holds the text.
    bool matches(qsizetype index, const QString &text) const;
    // Whether its value was read and differs from its reset value.
    bool differsFromReset(qsizetype index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void fieldEdited(qsizetype registerIndex, qsizetype fieldIndex, quint64 value);
    // The registers whose rows' values changed, told with their rows' dataChanged, for those who
    // follow registers rather than cells and need not hear of every register's fields.
    void valuesChanged(qsizetype first, qsizetype last);

private:
    QVariant registerData(const cardRegister_t &reg, qsizetype index, int column, int role) const;
    QVariant fieldData(const cardRegister_t &reg, qsizetype index, const registerField_t &field,
                       int column, int role) const;
    std::optional<quint64> fieldValue(const cardRegister_t &reg, qsizetype index,
                                      const registerField_t &field) const;
    QVariant changeMark(bool changed, int role) const;
    void announce(qsizetype index);
    void announceRegisters(qsizetype first, qsizetype last);
    void announceFields(qsizetype index);

    std::shared_ptr<const registerMap_t> d_map;
    registerValues d_values;
    const bool d_editable;
    bool d_holding = false;
    QList<qsizetype> d_held;
    // Per register, whether an index of one of its fields was ever handed out.
    mutable std::vector<bool> d_fieldsSeen;
};
