#include "framework/carrier/workbench/fifoPlot.h"

#include <QGraphicsItem>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QScatterSeries>
#include <QScopedValueRollback>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoElementBytes.h"

namespace {

constexpr int gatheringMs = 100;
// The chart draws its grid and axes at 3 and its series at 4.
constexpr qreal lineZ = 3.5;

// The smallest step that still moves a number of this size: 64-bit values are finer than a
// double can tell apart.
qreal leastStep(qreal magnitude)
{
    magnitude = std::abs(magnitude);
    return std::max<qreal>(
        1, 16 * (std::nextafter(magnitude, std::numeric_limits<qreal>::infinity()) - magnitude));
}

// The step between round ticks, at most eight of them over `range`: a power of two for bits
// (round in hexadecimal and binary), else 1, 2 or 5 times a power of ten; never below the least
// step of its numbers, as the axis adds the step from one tick to the next.
qreal roundStep(qreal low, qreal high, bool powerOfTwo)
{
    const qreal rough = std::max((high - low) / 8, leastStep(std::max(-low, high)));
    if (powerOfTwo)
        return std::exp2(std::ceil(std::log2(rough)));
    const qreal decade = std::pow(10.0, std::floor(std::log10(rough)));
    for (const qreal factor : {1.0, 2.0, 5.0})
        if (factor * decade >= rough)
            return factor * decade;
    return 10 * decade;
}

// The points of one pixel column that a line through all of them needs: the line spans the least
// to the greatest and leaves at the last. It enters at the earlier of the two rather than at the
// first element, which lies on that span anyway: only where the join from the column before meets
// the span changes, and a segment a column fewer is stroked.
class pixelColumn
{
public:
    void add(int index, qreal value)
    {
        const point p{index, value};
        if (d_least.index < 0)
            d_least = d_greatest = p;
        else if (value < d_least.value)
            d_least = p;
        else if (value > d_greatest.value)
            d_greatest = p;
        d_last = p;
    }
    void appendTo(QList<QPointF> &points)
    {
        const auto [early, late] =
            std::minmax(d_least, d_greatest, [](point a, point b) { return a.index < b.index; });
        int previous = -1;
        for (const point p : {early, late, d_last}) {
            if (p.index != previous)
                points.append(QPointF(p.index, p.value));
            previous = p.index;
        }
        d_least.index = -1;
    }

private:
    struct point
    {
        int index = -1;
        qreal value = 0;
    };
    point d_least, d_greatest, d_last;
};

// Strokes the series' line on the chart, segment by segment with the series' pen, as the series
// itself would, but in one call: the chart strokes and outlines each segment on its own, which
// took most of a redraw. One polyline instead would be outlined and filled as a whole, with other
// corners and far slower on noise.
class lineItem : public QGraphicsItem
{
public:
    lineItem(QChart *chart, QLineSeries *series, QValueAxis *indexAxis, QValueAxis *valueAxis)
        : QGraphicsItem(chart), d_chart(chart), d_series(series), d_indexAxis(indexAxis),
          d_valueAxis(valueAxis)
    { }

    // The chart's plot area moved or changed its size.
    void followPlotArea()
    {
        prepareGeometryChange();
        d_size = d_chart->plotArea().size();
        setPos(d_chart->plotArea().topLeft());
    }

    QRectF boundingRect() const override
    {
        const qreal pen = d_series->pen().widthF();
        return QRectF(QPointF(0, 0), d_size).adjusted(-pen, -pen, pen, pen);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QList<QPointF> points = d_series->points();
        if (points.size() < 2 || d_size.isEmpty())
            return;
        painter->setClipRect(clipRect());
        painter->setPen(d_series->pen());
        painter->setBrush(Qt::NoBrush);
        painter->drawLines(segments(points));
    }

private:
    QList<QLineF> segments(const QList<QPointF> &points) const
    {
        const qreal indexLow = d_indexAxis->min();
        const qreal valueLow = d_valueAxis->min();
        const qreal perIndex = d_size.width() / (d_indexAxis->max() - indexLow);
        const qreal perValue = d_size.height() / (d_valueAxis->max() - valueLow);
        const auto at = [&](QPointF p) {
            return QPointF((p.x() - indexLow) * perIndex,
                           (p.y() - valueLow) * -perValue + d_size.height());
        };
        QList<QLineF> lines;
        lines.reserve(points.size() - 1);
        QPointF from = at(points.first());
        for (qsizetype i = 1; i < points.size(); ++i) {
            const QPointF to = at(points[i]);
            lines.append(QLineF(from, to));
            from = to;
        }
        return lines;
    }

    // The pixels the plot area reaches into and those just past its right and bottom edges, as the
    // chart clips its own series: the line ends where a series' line would.
    QRectF clipRect() const
    {
        const QRectF area(pos(), d_size);
        const QRectF pixels(QPointF(std::floor(area.left()), std::floor(area.top())),
                            QPointF(std::ceil(area.right()) + 1, std::ceil(area.bottom()) + 1));
        return pixels.translated(-pos());
    }

    QChart *const d_chart;
    QLineSeries *const d_series;
    QValueAxis *const d_indexAxis;
    QValueAxis *const d_valueAxis;
    QSizeF d_size;
};

} // namespace

fifoPlot::fifoPlot(fifoBuffer *buffer, QWidget *parent)
    : QChartView(new QChart, parent), d_buffer(buffer), d_series(new QLineSeries),
      d_cursor(new QScatterSeries), d_indexAxis(new QValueAxis), d_valueAxis(new QValueAxis)
{
    QChart *plot = chart();
    plot->legend()->hide();
    // The chart gives the series its theme's pen and the cursor the next colour; the line item
    // strokes the series, which the chart then need not lay out.
    plot->addSeries(d_series);
    plot->addSeries(d_cursor);
    plot->removeSeries(d_series);
    d_series->setParent(this);
    d_indexAxis->setTitleText(tr("Index"));
    d_indexAxis->setLabelFormat(QStringLiteral("%lld"));
    d_valueAxis->setTitleText(tr("Value"));
    plot->addAxis(d_indexAxis, Qt::AlignBottom);
    plot->addAxis(d_valueAxis, Qt::AlignLeft);
    for (QValueAxis *axis : {d_indexAxis, d_valueAxis}) {
        for (QAbstractSeries *series : plot->series())
            series->attachAxis(axis);
        axis->setTickInterval(1);
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        // Every zoom, the view's and the chart's alike, ends in here.
        connect(axis, &QValueAxis::rangeChanged, this, [this, axis] { keepWithinData(axis); });
    }
    d_cursor->setMarkerSize(8);
    auto *line = new lineItem(plot, d_series, d_indexAxis, d_valueAxis);
    // Over the grid and axes as a series is, under the cursor's marker.
    line->setZValue(lineZ);
    connect(plot, &QChart::plotAreaChanged, this, [line] { line->followPlotArea(); });
    connect(d_series, &QXYSeries::pointsReplaced, this, [line] { line->update(); });
    for (QValueAxis *axis : {d_indexAxis, d_valueAxis})
        connect(axis, &QValueAxis::rangeChanged, this, [line] { line->update(); });
    setRubberBand(QChartView::RectangleRubberBand);
    setMouseTracking(true);
    resetZoom();
    setFormat(d_format);

    d_pending.setSingleShot(true);
    d_pending.setInterval(gatheringMs);
    connect(&d_pending, &QTimer::timeout, this, &fifoPlot::refresh);
    connect(plot, &QChart::plotAreaChanged, this, &fifoPlot::plotShownElements);
    const auto later = [this] { d_pending.start(); };
    connect(buffer, &fifoBuffer::elementsChanged, this, later);
    connect(buffer, &fifoBuffer::widthChanged, this, later);
}

void fifoPlot::setElementCount(int count)
{
    d_count = std::clamp(count, 0, d_buffer->elements());
    refresh();
}

void fifoPlot::setFormat(fifoElementFormat format)
{
    d_format = format;
    d_valueAxis->setLabelFormat(format == fifoElementFormat::decimal ? QStringLiteral("%lld")
                                                                     : QStringLiteral("0x%llX"));
    refresh();
}

qreal fifoPlot::plotted(int index) const
{
    const qint64 value = d_buffer->element(index);
    return d_format == fifoElementFormat::decimal ? qreal(value)
                                                  : qreal(elementBits(value, d_buffer->width()));
}

// The values the width holds, signed or unsigned. A 64-bit top would round up to the first value
// that does not fit, so the top is kept below that.
fifoPlot::span fifoPlot::valueLimits() const
{
    const int width = d_buffer->width();
    const bool signedValues = d_format == fifoElementFormat::decimal;
    const qreal beyond = std::ldexp(1.0, signedValues ? width - 1 : width);
    return {signedValues ? -beyond : 0, std::min(beyond - 1, std::nextafter(beyond, 0.0))};
}

void fifoPlot::refresh()
{
    d_pending.stop();
    span values{0, 0};
    for (int i = 0; i < d_count; ++i) {
        const qreal value = plotted(i);
        values = i == 0 ? span{value, value}
                        : span{std::min(values.low, value), std::max(values.high, value)};
    }
    d_cursor->clear();

    const qreal margin =
        std::max((values.high - values.low) / 20, leastStep(std::max(-values.low, values.high)));
    const span limits = valueLimits();
    d_indexData = {0, qreal(std::max(1, d_count - 1))};
    d_valueData = {std::max(limits.low, values.low - margin),
                   std::min(limits.high, values.high + margin)};
    {
        // Each axis change would plot the elements again; once at the end is enough.
        const QScopedValueRollback holding(d_holdingPlot, true);
        if (d_zoomed) {
            keepWithinData(d_indexAxis);
            keepWithinData(d_valueAxis);
        } else {
            resetZoom();
        }
    }
    plotShownElements();
}

// Before the chart is laid out, the view's width stands in for the plot's; the layout plots again.
void fifoPlot::plotShownElements()
{
    const QRectF plotArea = chart()->plotArea();
    const QRectF area = plotArea.width() > 0 ? plotArea : QRectF(rect());
    const span indices = shown(d_indexAxis);
    const qreal pixelsPerIndex = area.width() / std::max<qreal>(indices.high - indices.low, 1);
    // The elements beyond each edge whose stroke still reaches into the plot.
    const int beyond = 1 + int(std::ceil(d_series->pen().widthF() / pixelsPerIndex));
    const int first = std::max(0, int(std::floor(indices.low)) - beyond);
    const int last = std::min(d_count - 1, int(std::ceil(indices.high)) + beyond);
    const auto columnOf = [&](int index) {
        return std::floor(area.left() + (index - indices.low) * pixelsPerIndex);
    };
    QList<QPointF> points;
    pixelColumn column;
    qreal columnShown = columnOf(first);
    for (int i = first; i <= last; ++i) {
        const qreal at = columnOf(i);
        if (at != columnShown) {
            column.appendTo(points);
            columnShown = at;
        }
        column.add(i, plotted(i));
    }
    if (first <= last)
        column.appendTo(points);
    // Unchanged points need no redraw.
    if (points != d_series->points())
        d_series->replace(points);
}

void fifoPlot::resetZoom()
{
    d_zoomed = false;
    showSpan(d_indexAxis, d_indexData);
    showSpan(d_valueAxis, d_valueData);
}

fifoPlot::span fifoPlot::shown(const QValueAxis *axis)
{
    return {axis->min(), axis->max()};
}

bool fifoPlot::showsAllData() const
{
    return shown(d_indexAxis) == d_indexData && shown(d_valueAxis) == d_valueData;
}

// The axis lays its ticks out again after each of the two changes, so the step is changed first
// when it grows and last when it shrinks: no layout in between holds more ticks than the one
// before or after it.
void fifoPlot::showSpan(QValueAxis *axis, span range)
{
    const bool bits = axis == d_valueAxis && d_format != fifoElementFormat::decimal;
    const qreal step = roundStep(range.low, range.high, bits);
    const bool growing = step >= axis->tickInterval();
    if (growing)
        axis->setTickInterval(step);
    axis->setRange(range.low, range.high);
    if (!growing)
        axis->setTickInterval(step);
}

// A zoom out stops at the data: the shown span is moved inside it, or becomes all of it when it
// is no shorter.
void fifoPlot::keepWithinData(QValueAxis *axis)
{
    const span data = axis == d_indexAxis ? d_indexData : d_valueData;
    const span range = shown(axis);
    const qreal length = range.high - range.low;
    span kept = range;
    if (length >= data.high - data.low)
        kept = data;
    else if (range.low < data.low)
        kept = {data.low, data.low + length};
    else if (range.high > data.high)
        kept = {data.high - length, data.high};
    showSpan(axis, kept);
    if (axis == d_indexAxis && !d_holdingPlot)
        plotShownElements();
}

void fifoPlot::mouseMoveEvent(QMouseEvent *event)
{
    QChartView::mouseMoveEvent(event);
    if (d_count == 0)
        return;
    const QPointF at =
        chart()->mapToValue(chart()->mapFromScene(mapToScene(event->position().toPoint())));
    const int index = std::clamp(qRound(at.x()), 0, d_count - 1);
    d_cursor->replace({QPointF(index, plotted(index))});
    emit cursorMoved(index, d_buffer->element(index));
}

// The view zooms in on a dragged rectangle and out on a right click.
void fifoPlot::mouseReleaseEvent(QMouseEvent *event)
{
    QChartView::mouseReleaseEvent(event);
    d_zoomed = !showsAllData();
}

void fifoPlot::wheelEvent(QWheelEvent *event)
{
    chart()->zoom(event->angleDelta().y() > 0 ? 1.25 : 0.8);
    d_zoomed = !showsAllData();
    event->accept();
}
