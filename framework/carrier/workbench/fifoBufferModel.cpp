/*
 * Presents a fifoBuffer to Qt views as a two-column table and passes edits back to it. No element
 * is cached: data() reads the buffer on each call and turns the value into text with the current
 * format. Edited text takes the opposite way, through parseElement into setElement. The buffer's
 * signals drive the repaints: a change of elements refreshes the value column for its range, while
 * a change of width, block count, comparison or format refreshes all cells and the column headers.
 */
#include "framework/carrier/workbench/fifoBufferModel.h"

#include <QBrush>
#include <QColor>

#include "framework/carrier/workbench/fifoBuffer.h"

fifoBufferModel::fifoBufferModel(fifoBuffer *buffer, QObject *parent)
    : QAbstractTableModel(parent), d_buffer(buffer)
{
    connect(buffer, &fifoBuffer::elementsChanged, this, &fifoBufferModel::elementsChanged);
    connect(buffer, &fifoBuffer::widthChanged, this, &fifoBufferModel::everythingChanged);
    connect(buffer, &fifoBuffer::blockCountChanged, this, &fifoBufferModel::everythingChanged);
    connect(buffer, &fifoBuffer::comparisonChanged, this, &fifoBufferModel::everythingChanged);
}

void fifoBufferModel::setFormat(fifoElementFormat format)
{
    d_format = format;
    everythingChanged();
}

int fifoBufferModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : d_buffer->elements();
}

int fifoBufferModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant fifoBufferModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Display and edit share one text, so an editor opens with what the cell shows and
        // parseElement accepts it back unchanged. A 16-bit -1 gives FFFF in hexadecimal and -1 in
        // decimal.
        return index.column() == indexColumn
                   ? QVariant(row)
                   : QVariant(formatElement(d_buffer->element(row), d_buffer->width(), d_format));
    case Qt::BackgroundRole: return background(row);
    case Qt::ToolTipRole: return toolTip(row);
    case Qt::TextAlignmentRole: return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default: return {};
    }
}

// A stale compare marks no row: the elements it found may have changed since.
bool fifoBufferModel::differs(int row) const
{
    const fifoComparison &comparison = d_buffer->comparison();
    return !comparison.stale && comparison.differs(row);
}

QVariant fifoBufferModel::background(int row) const
{
    // The mismatch is tested first, so a row that both differs and lies in the next block shows
    // the mismatch colour. toolTip() keeps the same order.
    if (differs(row))
        return QBrush(QColor(255, 190, 190));
    if (row < d_buffer->blockCount())
        return QBrush(QColor(225, 238, 255));
    return {};
}

QString fifoBufferModel::toolTip(int row) const
{
    if (differs(row))
        return tr("Differs from the written block");
    if (row < d_buffer->blockCount())
        return tr("Moved by the next block transfer");
    return {};
}

bool fifoBufferModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != valueColumn)
        return false;
    // Text that is malformed or too large for the width is refused here and the element keeps its
    // value. No dataChanged is emitted in this method; that happens in the handlers of the
    // buffer's signals.
    const fifoParsedElement parsed = parseElement(value.toString(), d_buffer->width(), d_format);
    if (parsed.outcome != fifoParsedElement::valid)
        return false;
    d_buffer->setElement(index.row(), parsed.value);
    return true;
}

Qt::ItemFlags fifoBufferModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return index.column() == valueColumn ? flags | Qt::ItemIsEditable : flags;
}

QVariant fifoBufferModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == indexColumn
               ? tr("Index")
               : tr("Value (%1-bit %2)").arg(d_buffer->width()).arg(formatName(d_format));
}

void fifoBufferModel::elementsChanged(int first, int last)
{
    emit dataChanged(index(first, valueColumn), index(last, valueColumn),
                     {Qt::DisplayRole, Qt::EditRole});
}

void fifoBufferModel::everythingChanged()
{
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}
