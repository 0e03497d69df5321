/*
 * Edits a field's value in place: createEditor picks a combo box of names or a hexadecimal line
 * edit, setEditorData fills it from the model's EditRole, and setModelData hands the result to
 * setData. The last two tell the editors apart by their widget type, and rows that are no field
 * fall back to QStyledItemDelegate.
 */
#include "framework/registersWindow/registerFieldDelegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "framework/registersWindow/registerTexts.h"
#include "framework/registersWindow/registerTreeModel.h"

registerFieldDelegate::registerFieldDelegate(const registerTreeModel *model, QObject *parent)
    : QStyledItemDelegate(parent), d_model(model)
{ }

// Null for a register's row or an invalid index. A field has the same row and id in
// registerFilterModel as in the tree, so an index of either model finds the right field.
const registerField_t *registerFieldDelegate::fieldAt(const QModelIndex &index) const
{
    const qsizetype field = registerTreeModel::fieldOf(index);
    if (field < 0)
        return nullptr;
    return &d_model->registerAt(registerTreeModel::registerOf(index)).fields[field];
}

QWidget *registerFieldDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    const registerField_t *field = fieldAt(index);
    if (!field)
        return QStyledItemDelegate::createEditor(parent, option, index);
    if (!field->values.isEmpty()) {
        auto *names = new QComboBox(parent);
        names->setObjectName(QStringLiteral("fieldNames"));
        for (const enumeratedValue_t &value : field->values)
            names->addItem(value.name, QVariant::fromValue(value.value));
        return names;
    }
    auto *number = new QLineEdit(parent);
    number->setObjectName(QStringLiteral("fieldNumber"));
    // Four bits a digit, rounded up: 5 bits give (5 + 3) / 4 = 2 digits. The pattern thus lets
    // "3F" through for 5 bits, and parsedValue turns it down in setModelData.
    const int digits = int((field->bitWidth + 3) / 4);
    number->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(0[xX])?[0-9A-Fa-f]{1,%1}").arg(digits)), number));
    return number;
}

void registerFieldDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const registerField_t *field = fieldAt(index);
    const quint64 value = index.data(Qt::EditRole).toULongLong();
    // findData gives -1 for a value that has no name; the first name is then the current one.
    if (auto *names = qobject_cast<QComboBox *>(editor))
        names->setCurrentIndex(std::max(0, names->findData(QVariant::fromValue(value))));
    else if (auto *number = qobject_cast<QLineEdit *>(editor); number && field)
        number->setText(valueText(value, field->bitWidth));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void registerFieldDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                         const QModelIndex &index) const
{
    const registerField_t *field = fieldAt(index);
    if (auto *names = qobject_cast<QComboBox *>(editor)) {
        if (names->currentIndex() >= 0)
            model->setData(index, names->currentData(), Qt::EditRole);
    } else if (auto *number = qobject_cast<QLineEdit *>(editor); number && field) {
        // Text that does not parse or does not fit the field sets nothing, so the model gets no
        // edit.
        if (const std::optional<quint64> value = parsedValue(number->text(), field->bitWidth))
            model->setData(index, QVariant::fromValue(*value), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}
