#include "framework/carrier/workbench/fifoPlot.h"

#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>

#include "framework/carrier/workbench/fifoBuffer.h"

namespace {

constexpr int gatheringMs = 100;

} // namespace

fifoPlot::fifoPlot(fifoBuffer *buffer, QWidget *parent)
    : QChartView(new QChart, parent), d_buffer(buffer), d_series(new QLineSeries),
      d_cursor(new QScatterSeries), d_indexAxis(new QValueAxis), d_valueAxis(new QValueAxis)
{
    QChart *plot = chart();
    plot->legend()->hide();
    plot->addSeries(d_series);
    plot->addSeries(d_cursor);
    d_indexAxis->setTitleText(tr("Index"));
    d_indexAxis->setLabelFormat(QStringLiteral("%d"));
    d_valueAxis->setTitleText(tr("Value"));
    d_valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    plot->addAxis(d_indexAxis, Qt::AlignBottom);
    plot->addAxis(d_valueAxis, Qt::AlignLeft);
    for (QAbstractSeries *series : plot->series()) {
        series->attachAxis(d_indexAxis);
        series->attachAxis(d_valueAxis);
    }
    d_cursor->setMarkerSize(8);
    setRubberBand(QChartView::RectangleRubberBand);
    setMouseTracking(true);

    d_pending.setSingleShot(true);
    d_pending.setInterval(gatheringMs);
    connect(&d_pending, &QTimer::timeout, this, &fifoPlot::refresh);
    const auto later = [this] { d_pending.start(); };
    connect(buffer, &fifoBuffer::elementsChanged, this, later);
    connect(buffer, &fifoBuffer::widthChanged, this, later);
}

void fifoPlot::setElementCount(int count)
{
    d_count = std::clamp(count, 0, d_buffer->elements());
    refresh();
}

void fifoPlot::refresh()
{
    d_pending.stop();
    QList<QPointF> points;
    points.reserve(d_count);
    qreal lowest = 0;
    qreal highest = 0;
    for (int i = 0; i < d_count; ++i) {
        const qreal value = qreal(d_buffer->element(i));
        lowest = i == 0 ? value : std::min(lowest, value);
        highest = i == 0 ? value : std::max(highest, value);
        points.append(QPointF(i, value));
    }
    d_series->replace(points);
    d_cursor->clear();
    if (!chart()->isZoomed())
        fitAxes(lowest, highest);
}

void fifoPlot::fitAxes(qreal lowest, qreal highest)
{
    const qreal margin = std::max<qreal>(1, (highest - lowest) / 20);
    d_indexAxis->setRange(0, std::max(1, d_count - 1));
    d_valueAxis->setRange(lowest - margin, highest + margin);
    d_valueAxis->applyNiceNumbers();
}

void fifoPlot::mouseMoveEvent(QMouseEvent *event)
{
    QChartView::mouseMoveEvent(event);
    if (d_count == 0)
        return;
    const QPointF at =
        chart()->mapToValue(chart()->mapFromScene(mapToScene(event->position().toPoint())));
    const int index = std::clamp(qRound(at.x()), 0, d_count - 1);
    const qint64 value = d_buffer->element(index);
    d_cursor->replace({QPointF(index, qreal(value))});
    emit cursorMoved(index, value);
}

void fifoPlot::wheelEvent(QWheelEvent *event)
{
    chart()->zoom(event->angleDelta().y() > 0 ? 1.25 : 0.8);
    event->accept();
}
