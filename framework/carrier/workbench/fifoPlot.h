#pragma once

#include <QChartView>
#include <QTimer>

#include "framework/carrier/workbench/fifoElementFormat.h"

class QLineSeries;
class QScatterSeries;
class QValueAxis;
class fifoBuffer;

// The first elements of the buffer as a line over their index, valued as the table writes them:
// the bits unsigned in hexadecimal and binary, signed in decimal. It follows the buffer (changes
// are gathered and drawn together), zooms with a dragged rectangle or the wheel (a right click
// zooms out, never beyond the data), ticks its axes at round numbers and marks the element under
// the mouse. However many elements it plots, it draws a few points per pixel column.
class fifoPlot : public QChartView
{
    Q_OBJECT
public:
    explicit fifoPlot(fifoBuffer *buffer, QWidget *parent = nullptr);

    int elementCount() const { return d_count; }
    void setElementCount(int count);
    void setFormat(fifoElementFormat format);
    // Redraws at once instead of on the next gathering tick.
    void refresh();
    // Shows all plotted elements again.
    void resetZoom();
    QLineSeries *series() const { return d_series; }
    QValueAxis *indexAxis() const { return d_indexAxis; }
    QValueAxis *valueAxis() const { return d_valueAxis; }

signals:
    void cursorMoved(int index, qint64 value);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct span
    {
        qreal low;
        qreal high;
        friend bool operator==(const span &, const span &) = default;
    };

    qreal plotted(int index) const;
    // The series holds, of the shown elements, the least, greatest and last of each pixel column:
    // it strokes the same line as every element would, at a few points a column.
    void plotShownElements();
    span valueLimits() const;
    // Shows the span on the axis with ticks at round numbers.
    void showSpan(QValueAxis *axis, span range);
    void keepWithinData(QValueAxis *axis);
    static span shown(const QValueAxis *axis);
    bool showsAllData() const;

    fifoBuffer *const d_buffer;
    QLineSeries *d_series;
    QScatterSeries *d_cursor;
    QValueAxis *d_indexAxis;
    QValueAxis *d_valueAxis;
    QTimer d_pending;
    int d_count = 0;
    fifoElementFormat d_format = fifoElementFormat::hexadecimal;
    span d_indexData{0, 1};
    span d_valueData{0, 1};
    // Zoomed in by the user: a refresh keeps the shown part, else it shows all the data.
    bool d_zoomed = false;
    // A refresh changes the axes, then plots once.
    bool d_holdingPlot = false;
};
