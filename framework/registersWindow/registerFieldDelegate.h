#pragma once

#include <QStyledItemDelegate>

class registerTreeModel;
struct registerField_t;

// Edits a field's value: by its enumerated names when its description names values, else as a
// hexadecimal number of the field's width. (A one-bit field with a known value is a check box.)
class registerFieldDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    registerFieldDelegate(const registerTreeModel *model, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    const registerField_t *fieldAt(const QModelIndex &index) const;

    const registerTreeModel *const d_model;
};
