#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

#include "framework/carrier/workbench/fifoComparison.h"

// A function card tab's FIFO transfer buffer as the workbench sees it: the bytes stay the tab's,
// seen as elements of the current FIFO mode's width. Every change made through it, or announced
// to it after a transfer, is signalled, so all views of the buffer follow.
class fifoBuffer : public QObject
{
    Q_OBJECT
public:
    fifoBuffer(unsigned char *bytes, int elements, QObject *parent = nullptr);

    int elements() const { return d_elements; }
    int width() const { return d_width; }
    void setWidth(int width);
    // The elements the next block transfer moves ("Words to transfer").
    int blockCount() const { return d_blockCount; }
    void setBlockCount(int count);

    qint64 element(int index) const;
    // Stores the value cut to the width.
    void setElement(int index, qint64 value);
    const unsigned char *bytes() const { return d_bytes; }
    // Replaces the first values.size() elements at once.
    void setElements(const QList<qint64> &values);
    // For writers that fill the bytes themselves (a block read).
    void announceChange(int first, int last);

    // Keeps a copy of the first `count` elements as the written block.
    void rememberWrittenBlock(int count);
    bool hasWrittenBlock() const { return !d_written.isEmpty(); }
    // Compares the first `count` elements (at most as many as were written) with the written
    // block, at the current width. Any later change of the elements makes the result stale.
    void compareWithWrittenBlock(int count);
    const fifoComparison &comparison() const { return d_comparison; }

signals:
    void elementsChanged(int first, int last);
    void widthChanged(int width);
    void blockCountChanged(int count);
    // A compare was made, or became stale.
    void comparisonChanged();

private:
    void changed(int first, int last);

    unsigned char *const d_bytes;
    const int d_elements;
    int d_width = 16;
    int d_blockCount = 0;
    QByteArray d_written;
    fifoComparison d_comparison;
};
