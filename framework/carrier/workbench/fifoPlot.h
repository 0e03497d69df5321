#pragma once

#include <QChartView>
#include <QTimer>

class QLineSeries;
class QScatterSeries;
class QValueAxis;
class fifoBuffer;

// The first elements of the buffer as a line over their index. It follows the buffer (changes
// are gathered and drawn together), zooms with a dragged rectangle or the wheel (a right click
// zooms out), and marks the element under the mouse.
class fifoPlot : public QChartView
{
    Q_OBJECT
public:
    explicit fifoPlot(fifoBuffer *buffer, QWidget *parent = nullptr);

    int elementCount() const { return d_count; }
    void setElementCount(int count);
    // Redraws at once instead of on the next gathering tick.
    void refresh();
    QLineSeries *series() const { return d_series; }

signals:
    void cursorMoved(int index, qint64 value);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void fitAxes(qreal lowest, qreal highest);

    fifoBuffer *const d_buffer;
    QLineSeries *d_series;
    QScatterSeries *d_cursor;
    QValueAxis *d_indexAxis;
    QValueAxis *d_valueAxis;
    QTimer d_pending;
    int d_count = 0;
};
