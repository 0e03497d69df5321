/*
 * Shows a card's registers as a two-level tree, registers at the top and their fields below, with
 * the values last taken in. Values come in through setRead, setKnown and forget, which also tell
 * the views; between holdAnnouncements and announceHeld the changes from setRead are gathered and
 * told together. Edits go the other way: setData stores nothing but emits fieldEdited, and the
 * cell changes once a value comes in again.
 */
#include "framework/registersWindow/registerTreeModel.h"

#include <QBrush>
#include <QFont>

#include "framework/registersWindow/registerRules.h"
#include "framework/registersWindow/registerTexts.h"

namespace {

// A register's row has id 0; a field's row the number of its register's row plus one.
constexpr quintptr registerRowId = 0;

quintptr fieldRowId(qsizetype registerIndex)
{
    return quintptr(registerIndex) + 1;
}

const QColor changedColour(0xB0, 0x00, 0x00);

} // namespace

// The map must not be null, since its register count sizes the other members here. d_fieldsSeen
// has one flag per register, false until index() first hands out one of its fields.
registerTreeModel::registerTreeModel(std::shared_ptr<const registerMap_t> map, bool editable,
                                     QObject *parent)
    : QAbstractItemModel(parent), d_map(std::move(map)), d_values(d_map->registers.size()),
      d_editable(editable), d_fieldsSeen(std::size_t(d_map->registers.size()), false)
{ }

void registerTreeModel::setRead(qsizetype index, quint64 value)
{
    // When d_values reports false, nothing is announced or held.
    if (!d_values.setRead(index, value))
        return;
    if (d_holding)
        d_held.append(index);
    else
        announce(index);
}

// Holds back setRead alone; setKnown and forget announce at once even meanwhile. announceHeld has
// to follow, or the views miss the held changes.
void registerTreeModel::holdAnnouncements()
{
    d_holding = true;
}

void registerTreeModel::announceHeld()
{
    // Cleared before any signal, so that a setRead made by a connected slot is announced at once
    // instead of joining the list walked below.
    d_holding = false;
    if (d_held.isEmpty())
        return;
    // One range from the lowest to the highest: held registers 3, 9 and 5 are told as 3 to 9,
    // unchanged ones between them included. A filter with the compare on thus refilters once, not
    // per register. Fields need a signal per register, since a dataChanged range has to lie under
    // one parent.
    const auto [first, last] = std::minmax_element(d_held.cbegin(), d_held.cend());
    announceRegisters(*first, *last);
    for (const qsizetype index : std::as_const(d_held))
        announceFields(index);
    d_held.clear();
}

void registerTreeModel::setKnown(qsizetype index, quint64 value)
{
    d_values.setKnown(index, value);
    announce(index);
}

void registerTreeModel::forget(qsizetype index)
{
    d_values.forget(index);
    announce(index);
}

void registerTreeModel::announce(qsizetype index)
{
    // The register goes first: registerFilterModel may list or unlist it on that signal, and
    // decides by the result whether to pass the fields' change on.
    announceRegisters(index, index);
    announceFields(index);
}

void registerTreeModel::announceRegisters(qsizetype first, qsizetype last)
{
    // Spans the columns that data() fills from the value; valuesChanged follows when the views
    // have been told.
    emit dataChanged(indexOfRegister(first, valueColumn), indexOfRegister(last, valueNameColumn));
    emit valuesChanged(first, last);
}

void registerTreeModel::announceFields(qsizetype index)
{
    const int fields = int(registerAt(index).fields.size());
    // Without an index handed out for its fields, no view can be showing them, so the signal is
    // spared. A register without fields would give a last row of -1.
    if (fields > 0 && d_fieldsSeen[std::size_t(index)])
        emit dataChanged(createIndex(0, valueColumn, fieldRowId(index)),
                         createIndex(fields - 1, valueNameColumn, fieldRowId(index)));
}

qsizetype registerTreeModel::registerOf(const QModelIndex &index)
{
    if (!index.isValid())
        return -1;
    // Row 2 with id 6 is field 2 of register 5. An index of registerFilterModel gives the right
    // register for a field's row only, as a register's row there is its place in the filtered
    // list.
    return index.internalId() == registerRowId ? index.row() : qsizetype(index.internalId() - 1);
}

qsizetype registerTreeModel::fieldOf(const QModelIndex &index)
{
    return index.isValid() && index.internalId() != registerRowId ? index.row() : -1;
}

QModelIndex registerTreeModel::indexOfRegister(qsizetype index, int column) const
{
    return createIndex(int(index), column, registerRowId);
}

bool registerTreeModel::matches(qsizetype index, const QString &text) const
{
    const cardRegister_t &reg = registerAt(index);
    // An empty text matches every register.
    if (text.isEmpty() || reg.name.contains(text, Qt::CaseInsensitive)
        || offsetText(reg.offset).contains(text, Qt::CaseInsensitive))
        return true;
    // Finds an offset typed without its padding: "0x10" is not part of "0x0010", but both are the
    // number 0x10.
    if (const std::optional<quint64> offset = parsedValue(text, 32);
        offset && *offset == reg.offset)
        return true;
    return std::any_of(reg.fields.cbegin(), reg.fields.cend(), [&](const registerField_t &field) {
        return field.name.contains(text, Qt::CaseInsensitive);
    });
}

bool registerTreeModel::differsFromReset(qsizetype index) const
{
    const std::optional<quint64> read = value(index);
    // A register without a value does not count as differing. The :: is needed because this
    // method's name hides the free function of registerRules.
    return read && ::differsFromReset(registerAt(index), *read);
}

QModelIndex registerTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnTotal)
        return {};
    if (!parent.isValid())
        return row < registerCount() ? createIndex(row, column, registerRowId) : QModelIndex();
    if (parent.internalId() != registerRowId || row >= registerAt(parent.row()).fields.size())
        return {};
    // From here on announceFields signals changes for this register's fields; nothing here sets
    // the flag back.
    d_fieldsSeen[std::size_t(parent.row())] = true;
    return createIndex(row, column, fieldRowId(parent.row()));
}

QModelIndex registerTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == registerRowId)
        return {};
    // The parent is given in column 0, the one column whose indexes have children in rowCount.
    return indexOfRegister(qsizetype(child.internalId() - 1));
}

int registerTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(registerCount());
    if (parent.internalId() != registerRowId || parent.column() != 0)
        return 0;
    return int(registerAt(parent.row()).fields.size());
}

int registerTreeModel::columnCount(const QModelIndex &) const
{
    return columnTotal;
}

QVariant registerTreeModel::data(const QModelIndex &index, int role) const
{
    const qsizetype reg = registerOf(index);
    if (reg < 0)
        return {};
    const cardRegister_t &entry = registerAt(reg);
    const qsizetype field = fieldOf(index);
    return field < 0 ? registerData(entry, reg, index.column(), role)
                     : fieldData(entry, reg, entry.fields[field], index.column(), role);
}

QVariant registerTreeModel::changeMark(bool changed, int role) const
{
    // Called for the font and foreground roles alone, so a role that is not the foreground gets
    // the font.
    if (!changed)
        return {};
    if (role == Qt::ForegroundRole)
        return QBrush(changedColour);
    QFont bold;
    bold.setBold(true);
    return bold;
}

QVariant registerTreeModel::registerData(const cardRegister_t &reg, qsizetype index, int column,
                                         int role) const
{
    // One changed bit anywhere marks the register, whereas a field is marked for bits within its
    // own mask.
    if ((role == Qt::FontRole || role == Qt::ForegroundRole) && column == valueColumn)
        return changeMark(d_values.changedBits(index) != 0, role);
    if (role == Qt::ToolTipRole && !reg.description.isEmpty())
        return reg.description;
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case offsetColumn: return offsetText(reg.offset);
    case nameColumn: return reg.name;
    case accessColumn: return accessText(reg);
    case widthColumn: return QString::number(reg.size);
    // A register that cannot be read shows an empty cell even when it has a value.
    case valueColumn: return isReadable(reg.access) ? valueText(value(index), reg.size) : QString();
    case resetColumn:
        // Bits outside resetMask show as 0, though the description gives no reset for them.
        return reg.reset ? valueText(*reg.reset & reg.resetMask, reg.size) : QString();
    case descriptionColumn: return oneLine(reg.description);
    default: return {};
    }
}

std::optional<quint64> registerTreeModel::fieldValue(const cardRegister_t &reg, qsizetype index,
                                                     const registerField_t &field) const
{
    const std::optional<quint64> read = value(index);
    // Unknown without a value, or when the register's or the field's access forbids reading. The
    // check box, the value text and the value's name all build on this.
    if (!read || !isFieldReadable(reg, field))
        return std::nullopt;
    return field.extract(*read);
}

QVariant registerTreeModel::fieldData(const cardRegister_t &reg, qsizetype index,
                                      const registerField_t &field, int column, int role) const
{
    const std::optional<quint64> shown = fieldValue(reg, index, field);
    if ((role == Qt::FontRole || role == Qt::ForegroundRole)
        && (column == valueColumn || column == valueNameColumn))
        return changeMark((d_values.changedBits(index) & field.mask()) != 0, role);
    // With its value unknown, a one-bit field has no check state and therefore no check box.
    if (role == Qt::CheckStateRole && column == valueColumn && field.bitWidth == 1 && shown)
        return *shown ? Qt::Checked : Qt::Unchecked;
    // The delegate fills its editor from this; an unknown value starts at 0.
    if (role == Qt::EditRole && column == valueColumn)
        return QVariant::fromValue(shown.value_or(0));
    if (role == Qt::ToolTipRole && !field.description.isEmpty())
        return field.description;
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case offsetColumn: return bitsText(field);
    case nameColumn: return field.name;
    case accessColumn: return accessText(field);
    case widthColumn: return QString::number(field.bitWidth);
    case valueColumn: return valueText(shown, field.bitWidth);
    case resetColumn: return valueText(fieldReset(reg, field), field.bitWidth);
    case valueNameColumn: {
        // A value that the description does not name leaves the cell empty.
        const enumeratedValue_t *named = shown ? field.nameOf(*shown) : nullptr;
        return named ? named->name : QString();
    }
    case descriptionColumn: return oneLine(field.description);
    default: return {};
    }
}

QVariant registerTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Indexed by column number, so the order must follow the columns. A title too few would leave
    // a null pointer at the end.
    static const char *const titles[columnTotal] = {
        "Offset / Bits", "Name", "Access", "Width", "Value", "Reset", "Value Name", "Description"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= columnTotal)
        return {};
    return tr(titles[section]);
}

Qt::ItemFlags registerTreeModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    const qsizetype field = fieldOf(index);
    // Only a field's value cell can be edited, and only in an editable tree.
    if (field < 0 || index.column() != valueColumn || !d_editable)
        return flags;
    const qsizetype reg = registerOf(index);
    const cardRegister_t &entry = registerAt(reg);
    if (!isFieldWritable(entry, entry.fields[field]))
        return flags;
    flags |= Qt::ItemIsEditable;
    // Needs a known value, just as the check state in data() does; without one the field can still
    // be edited as text or by name.
    if (entry.fields[field].bitWidth == 1 && fieldValue(entry, reg, entry.fields[field]))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool registerTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const qsizetype field = fieldOf(index);
    // Asks flags() again, so a call from elsewhere cannot edit what the views show as fixed.
    if (field < 0 || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // A click on the check box comes with this role, the delegate's editors with EditRole.
    // Anything but Qt::Checked counts as 0.
    if (role == Qt::CheckStateRole)
        emit fieldEdited(registerOf(index), field, value.toInt() == Qt::Checked ? 1 : 0);
    else if (role == Qt::EditRole)
        emit fieldEdited(registerOf(index), field, value.toULongLong());
    else
        return false;
    // Says that the edit was passed on, not that the card took it.
    return true;
}
