#include "framework/carrier/workbench/fifoPlot.h"

#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/carrier/workbench/fifoBuffer.h"
#include "framework/carrier/workbench/fifoElementBytes.h"

namespace {

constexpr int gatheringMs = 100;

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
    if (d_zoomed) {
        keepWithinData(d_indexAxis);
        keepWithinData(d_valueAxis);
    } else {
        resetZoom();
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
    // A refresh that moves the index axis comes here twice; the series lays its line out anew on
    // each replace.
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
    if (axis == d_indexAxis)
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
