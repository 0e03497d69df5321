/*
 * Paints a round lamp with a label to its right, lit for a nonzero value. The setters store the
 * new state and schedule a repaint; paintEvent derives colours and positions afresh from that
 * state, the font and the widget's size.
 */
#include "framework/widgets/hx4400fp_led.h"

#include <QPainter>

hx4400fp_led::hx4400fp_led(const QString &text, const QColor &onColour, const QColor &offColour,
                           QWidget *parent)
    : QWidget(parent), d_onColour(onColour), d_offColour(offColour), d_text(text)
{
    // Magenta stands for "no off colour": the lamp then takes the window colour the palette has at
    // construction.
    if (d_offColour == QColor(Qt::magenta))
        d_offColour = palette().color(QPalette::Window);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

void hx4400fp_led::setOnColour(const QColor &colour)
{
    d_onColour = colour;
    // An unlit lamp does not show this colour, so it needs no repaint.
    if (d_value != 0)
        update();
}

void hx4400fp_led::setValue(int v)
{
    if (v == d_value)
        return;
    d_value = v;
    update();
}

int hx4400fp_led::value() const
{
    return d_value;
}

void hx4400fp_led::toggleValue()
{
    d_value = d_value == 0 ? 1 : 0;
    update();
}

QSize hx4400fp_led::minimumSizeHint() const
{
    const int h = fontMetrics().height();
    const int t = fontMetrics().horizontalAdvance(d_text);
    // With a 16 pixel font height and a 20 pixel label this gives 16 + 20 + 8 + 1 = 45 by 18.
    return QSize(h + t + (h + 1) / 2 + 1, h + 2);
}

void hx4400fp_led::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor bg = painter.background().color();
    const QColor light = bg.lighter(150);
    const QColor dark = bg.darker(200);
    const QColor fill = d_value != 0 ? d_onColour : d_offColour;

    const int h = fontMetrics().height();
    // Centres lamp and label: 20 spare pixels move both 10 to the right.
    const int o = ((width() - minimumSizeHint().width()) >> 1) + 2;

    painter.drawText(QPointF(o + h + (h >> 1), h - 1), d_text);

    QRectF disc(o, 0, h, h);
    if (h < 10) {
        painter.setBrush(fill);
    } else {
        const QRectF outer(o, 0, h, h);
        const QRectF inner(o + 2, 2, h - 4, h - 4);
        painter.setPen(light);
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. 720
        // and 2880 span 180 degrees from 45, the upper left half; the dark arcs from 225 degrees
        // shade the lower right.
        painter.drawArc(outer, 720, 2880);
        painter.drawArc(inner, 720, 2880);
        painter.setPen(dark);
        painter.drawArc(outer, 3600, 2880);
        painter.drawArc(inner, 3600, 2880);
        painter.setPen(bg);
        painter.drawArc(QRectF(o + 1, 1, h - 2, h - 2), 0, 5760);
        painter.setPen(fill);
        painter.setBrush(fill);
        disc = QRectF(o + 3, 3, h - 6, h - 6);
    }
    painter.drawChord(disc, 0, 5760);
}
