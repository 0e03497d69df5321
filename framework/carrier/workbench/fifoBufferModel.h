#pragma once

#include <QAbstractTableModel>

#include "framework/carrier/workbench/fifoElementFormat.h"

class fifoBuffer;

// The buffer as a table of index and value, one row an element. The rows the next block transfer
// moves and the elements a comparison found different stand out; a value edited in the table is
// stored in the buffer as an edit of the tab's Value control is.
class fifoBufferModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { indexColumn, valueColumn };

    explicit fifoBufferModel(fifoBuffer *buffer, QObject *parent = nullptr);

    fifoElementFormat format() const { return d_format; }
    void setFormat(fifoElementFormat format);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void elementsChanged(int first, int last);
    void everythingChanged();
    bool differs(int row) const;
    QVariant background(int row) const;
    QString toolTip(int row) const;

    fifoBuffer *const d_buffer;
    fifoElementFormat d_format = fifoElementFormat::hexadecimal;
};
