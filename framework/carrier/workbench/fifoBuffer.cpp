/*
 * Gives typed access to bytes owned elsewhere, an element's place being its index times the width
 * in bytes. Setters store first and signal afterwards, so a receiver that reads back sees the new
 * state. Changes of elements run through changed(), which also marks an earlier comparison with
 * the written block as stale.
 */
#include "framework/carrier/workbench/fifoBuffer.h"

#include <algorithm>
#include <cstring>

#include "framework/carrier/workbench/fifoElementBytes.h"

fifoBuffer::fifoBuffer(unsigned char *bytes, int elements, QObject *parent)
    : QObject(parent), d_bytes(bytes), d_elements(elements)
{ }

void fifoBuffer::setWidth(int width)
{
    if (width == d_width)
        return;
    d_width = width;
    emit widthChanged(width);
}

void fifoBuffer::setBlockCount(int count)
{
    if (count == d_blockCount)
        return;
    d_blockCount = count;
    emit blockCountChanged(count);
}

qint64 fifoBuffer::element(int index) const
{
    // The index is not checked here, so callers keep it within 0 to elements() - 1; at 16 bits
    // element 3 starts at byte 6.
    return loadElement(d_bytes + index * (d_width / 8), d_width);
}

void fifoBuffer::setElement(int index, qint64 value)
{
    if (index < 0 || index >= d_elements)
        return;
    storeElement(d_bytes + index * (d_width / 8), d_width, value);
    changed(index, index);
}

void fifoBuffer::setElements(const QList<qint64> &values)
{
    const int count = std::min(int(values.size()), d_elements);
    for (int i = 0; i < count; ++i)
        storeElement(d_bytes + i * (d_width / 8), d_width, values[i]);
    // An empty list would otherwise announce the range 0 to -1.
    if (count > 0)
        changed(0, count - 1);
}

void fifoBuffer::announceChange(int first, int last)
{
    changed(first, last);
}

// Every change of the elements passes here, so no compare outlives the elements it describes.
void fifoBuffer::changed(int first, int last)
{
    if (d_comparison.done && !d_comparison.stale) {
        d_comparison.stale = true;
        emit comparisonChanged();
    }
    emit elementsChanged(first, last);
}

void fifoBuffer::rememberWrittenBlock(int count)
{
    // Into the storage of the last copy: a fresh block of this size is fresh pages at every write.
    d_written.resize(count * (d_width / 8));
    std::memcpy(d_written.data(), d_bytes, size_t(d_written.size()));
}

void fifoBuffer::compareWithWrittenBlock(int count)
{
    // Counted at the current width: 100 elements remembered at 16 bits are 200 bytes, and so 50
    // elements at 32 bits.
    const int written = int(d_written.size()) / (d_width / 8);
    d_comparison =
        fifoComparison::of(reinterpret_cast<const unsigned char *>(d_written.constData()), d_bytes,
                           std::min(count, written), d_width);
    emit comparisonChanged();
}
