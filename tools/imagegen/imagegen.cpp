// Draws every image of the two programs: the banner logos, the splash template and the model
// pictures, the About picture, and the programs' icons for the desktop.
// Usage: imagegen <repository root>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <functional>

namespace {

// The palette shared by the logos, the model pictures, the icons and the splash, so changing one
// colour here alters several images.
const QColor navy(0x1a, 0x2c, 0x5e);
const QColor navyDeep(0x11, 0x1d, 0x40);
const QColor navyLight(0x2c, 0x47, 0x8c);
const QColor accent(0x3f, 0x6f, 0xc4);
const QColor accentLight(0xa4, 0xbe, 0xea);
const QColor mist(0xe9, 0xef, 0xf8);
const QColor ledGreen(0x35, 0xd0, 0x5a);
const QColor ledAmber(0xff, 0xb0, 0x30);
const QColor ledBlue(0x4a, 0x9c, 0xff);

QFont font(qreal pixelSize, bool bold = true, qreal letterSpacing = 0)
{
    // The font has to be installed where the tool runs; otherwise Qt substitutes another one, and
    // the widths and look of all lettering change.
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixel sizes are whole numbers in Qt, so 11.5 becomes 12 and 9.5 becomes 10.
    f.setPixelSize(qRound(pixelSize));
    f.setBold(bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    // Without hinting the letter shapes are not snapped to the pixel grid, so they keep their
    // proportions at the different scales used by appIcon().
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Leaves its font and pen set on the painter. A shape drawn afterwards has to set its own pen, or
// Qt::NoPen if it wants no outline.
void text(QPainter &p, const QRectF &box, int flags, const QString &s, const QFont &f,
          const QColor &c)
{
    p.setFont(f);
    p.setPen(c);
    p.drawText(box, flags, s);
}

// Letter spacing also trails the last letter; shift by half of it so the word stays centred.
void centredSpacedText(QPainter &p, QRectF box, const QString &s, const QFont &f, const QColor &c)
{
    // With a spacing of 3 the box moves right by 1.5. It is passed by value, so the caller's
    // rectangle stays as it was.
    box.translate(f.letterSpacing() / 2, 0);
    text(p, box, Qt::AlignCenter, s, f, c);
}

// Creates the canvas, runs the callback once on it and returns the result. The callback is called
// before this function returns, so it may capture the caller's locals by reference.
QImage draw(int width, int height, const QColor &ground,
            const std::function<void(QPainter &)> &paint)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the fill is needed even when the ground is
    // transparent.
    image.fill(ground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paint(p);
    // The painter has to let go of the image before the image is handed out.
    p.end();
    return image;
}

// The maker's emblem: a rounded frame around an "H" whose cross bar is a trigger pulse.
void emblem(QPainter &p, const QRectF &box)
{
    const qreal s = box.width();
    // Maps fractions of the box to painter coordinates. Both axes are scaled by the width, so the
    // box has to be square: in a 42 px box at (22, 7), at(0.24, 0.2) is (32.08, 15.4).
    auto at = [&](qreal x, qreal y) { return QPointF(box.left() + x * s, box.top() + y * s); };
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(accentLight, s * 0.055));
    // The inset of 0.03 is slightly more than half the pen's width, 0.0275, so the stroke stays
    // inside the box.
    p.drawRoundedRect(box.adjusted(s * 0.03, s * 0.03, -s * 0.03, -s * 0.03), s * 0.2, s * 0.2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(at(0.24, 0.2), at(0.37, 0.8)), s * 0.02, s * 0.02);
    p.drawRoundedRect(QRectF(at(0.63, 0.2), at(0.76, 0.8)), s * 0.02, s * 0.02);
    QPen pulse(accentLight, s * 0.075);
    pulse.setJoinStyle(Qt::MiterJoin);
    pulse.setCapStyle(Qt::FlatCap);
    p.setPen(pulse);
    // The line runs from 0.37 to 0.63, the inner edges of the two bars, and its flat caps end
    // there without running into them. Since y grows downwards, the step from 0.58 to 0.40 goes
    // up.
    p.drawPolyline(QPolygonF({at(0.37, 0.58), at(0.455, 0.58), at(0.455, 0.40), at(0.545, 0.40),
                              at(0.545, 0.58), at(0.63, 0.58)}));
}

QImage makerLogo()
{
    return draw(86, 84, navy, [](QPainter &p) {
        // The emblem and the rule below the word share the canvas's middle: 22 + 42 / 2 and 31 +
        // 24 / 2 are both 43, half of 86.
        emblem(p, QRectF(22, 7, 42, 42));
        centredSpacedText(p, QRectF(0, 53, 86, 16), QStringLiteral("HALVORN"),
                          font(11.5, true, 1.2), Qt::white);
        p.fillRect(QRectF(31, 72, 24, 2), accent);
    });
}

// A short pulse under a word: the common mark of our interface logos.
void pulseLine(QPainter &p, qreal left, qreal right, qreal baseline)
{
    // The pulse is always 14 wide and 6 high, so the line has to be longer than 14. From 16 to 130
    // the middle is 73, and the pulse stands between 66 and 80.
    const qreal middle = (left + right) / 2;
    QPen pen(accent, 2.5);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(left, baseline), QPointF(middle - 7, baseline),
                              QPointF(middle - 7, baseline - 6), QPointF(middle + 7, baseline - 6),
                              QPointF(middle + 7, baseline), QPointF(right, baseline)}));
}

// Only the width varies; the height of 84 matches makerLogo(). The pulse line keeps 16 px from
// both sides, so the word and the caption have to fit the given width on their own.
QImage interfaceLogo(int width, const QString &word, const QString &caption)
{
    return draw(width, 84, navy, [&](QPainter &p) {
        centredSpacedText(p, QRectF(0, 6, width, 46), word, font(40, true, 3), Qt::white);
        pulseLine(p, 16, width - 16, 60);
        centredSpacedText(p, QRectF(0, 64, width, 14), caption, font(9, true, 2.2), accentLight);
    });
}

void screw(QPainter &p, const QPointF &centre, qreal radius = 2.6)
{
    // The gradient's centre lies a third of the radius up and to the left, which makes the head
    // look lit from there. led() and bnc() place their highlights on the same side, so the parts
    // agree.
    QRadialGradient metal(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    metal.setColorAt(0, QColor(0xf4, 0xf6, 0xfa));
    metal.setColorAt(1, QColor(0x8a, 0x93, 0xa3));
    p.setPen(QPen(QColor(0x50, 0x58, 0x66), 0.6));
    p.setBrush(metal);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(0x55, 0x5d, 0x6b), 0.8));
    // The slot reaches 0.6 of the radius to each side and so stays within the head.
    p.drawLine(centre - QPointF(radius * 0.6, 0), centre + QPointF(radius * 0.6, 0));
}

void led(QPainter &p, const QPointF &centre, const QColor &colour, qreal radius = 2.8)
{
    // The halo goes down first and the lens covers its middle. It reaches 2.6 radii, 7.28 px for
    // the default radius of 2.8, and tints whatever was drawn there before, so LEDs are painted
    // after the surface they sit on.
    QRadialGradient glow(centre, radius * 2.6);
    QColor halo = colour;
    halo.setAlpha(90);
    glow.setColorAt(0, halo);
    glow.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 2.6, radius * 2.6);
    QRadialGradient lens(centre - QPointF(radius / 3, radius / 3), radius * 1.3);
    lens.setColorAt(0, colour.lighter(160));
    lens.setColorAt(1, colour.darker(120));
    p.setBrush(lens);
    p.setPen(QPen(colour.darker(200), 0.6));
    p.drawEllipse(centre, radius, radius);
}

void bnc(QPainter &p, const QPointF &centre, qreal radius)
{
    QRadialGradient ring(centre - QPointF(radius / 2, radius / 2), radius * 1.8);
    ring.setColorAt(0, QColor(0xfb, 0xfc, 0xfe));
    ring.setColorAt(1, QColor(0x86, 0x8f, 0x9e));
    p.setPen(QPen(QColor(0x4a, 0x52, 0x60), 0.8));
    p.setBrush(ring);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(QColor(0x2a, 0x2f, 0x38));
    p.drawEllipse(centre, radius * 0.55, radius * 0.55);
    p.setBrush(QColor(0xd8, 0xc0, 0x70));
    // The pin's radius is only 0.16 of the connector's, 1.2 px for a radius of 7.5. An outline
    // would take up a good part of it, so the pen is switched off.
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, radius * 0.16, radius * 0.16);
}

void plate(QPainter &p, const QRectF &box, const QColor &light, const QColor &dark,
           qreal radius = 2)
{
    // The shading runs from left to right only. It hardly changes over the first 55 percent of the
    // width and then falls to the dark colour, which also gives the outline.
    QLinearGradient face(box.topLeft(), box.topRight());
    face.setColorAt(0, light);
    face.setColorAt(0.55, light.darker(104));
    face.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(160), 0.8));
    p.setBrush(face);
    p.drawRoundedRect(box, radius, radius);
}

void shadow(QPainter &p, const QRectF &box)
{
    QRadialGradient shade(box.center(), box.width() / 2);
    // Both stops have the same colour and differ only in opacity, so the shadow fades out without
    // changing its tint.
    shade.setColorAt(0, QColor(0x10, 0x18, 0x30, 110));
    shade.setColorAt(1, QColor(0x10, 0x18, 0x30, 0));
    p.save();
    // A radial gradient is round, so a circle as wide as the box is squashed about its centre into
    // the flat shape. Qt applies the last transformation first: the centre moves to the origin, is
    // scaled, and moves back. For 352 by 24 the vertical scale is about 0.068. The box must not
    // have zero width, and without the save and restore all later drawing would be squashed too.
    p.translate(box.center());
    p.scale(1, box.height() / box.width());
    p.translate(-box.center());
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(box.center(), box.width() / 2, box.width() / 2);
    p.restore();
}

// A function card's front inside a carrier: two BNC ports, a status LED and its fixing screws.
void cardFront(QPainter &p, const QRectF &box, const QColor &status)
{
    plate(p, box, QColor(0x48, 0x51, 0x63), QColor(0x30, 0x37, 0x45), 1.5);
    const qreal x = box.center().x();
    screw(p, QPointF(x, box.top() + 6), 2.2);
    screw(p, QPointF(x, box.bottom() - 6), 2.2);
    led(p, QPointF(x, box.top() + 18), status, 2.4);
    // The cap keeps the ports equal on both carriers: a card 25.75 wide would give 7.725 and one
    // 60 wide would give 18, and both end up at 7.5.
    const qreal r = std::min(box.width() * 0.3, 7.5);
    // The ports sit at fractions of the card's height, while the screws and the LED keep fixed
    // distances from its ends. On the 90 px card the port centres are 22.5 apart, enough for two
    // ports of 15 px across.
    bnc(p, QPointF(x, box.top() + box.height() * 0.45), r);
    bnc(p, QPointF(x, box.top() + box.height() * 0.7), r);
}

// The generic carrier: a wide module in a VXI mainframe, its function cards behind its front.
void paintGenericModel(QPainter &p)
{
    // All coordinates belong to a 452 by 194 canvas, which genericModel() provides and appIcon()
    // scales down. Shapes are painted from back to front, so the order of the blocks below
    // matters.
    shadow(p, QRectF(50, 168, 352, 24));
    const QRectF chassis(66, 8, 320, 170);
    QLinearGradient body(chassis.topLeft(), chassis.bottomLeft());
    body.setColorAt(0, QColor(0x4a, 0x53, 0x66));
    body.setColorAt(1, QColor(0x24, 0x2a, 0x36));
    p.setPen(QPen(QColor(0x14, 0x18, 0x20), 1));
    p.setBrush(body);
    p.drawRoundedRect(chassis, 7, 7);
    // The two feet start at 177, one pixel above the chassis's lower edge at 178, so no gap shows
    // between them. Each is 16 px in from its side.
    p.fillRect(QRectF(82, 177, 26, 4), QColor(0x20, 0x24, 0x2c));
    p.fillRect(QRectF(344, 177, 26, 4), QColor(0x20, 0x24, 0x2c));
    const QRectF bay(76, 18, 300, 136);
    p.fillRect(bay, QColor(0x15, 0x19, 0x21));
    // The bay has 12 slots of 25 px: one for the controller, five for the carrier, two for modules
    // and four for blanks. A change of one count has to be made up elsewhere. slotBox() trims one
    // pixel on each side, so the dark bay shows as a 2 px gap between neighbours; slotBox(1, 5)
    // starts at 102 and is 123 wide.
    const qreal slot = bay.width() / 12;
    auto slotBox = [&](int first, int count) {
        return QRectF(bay.left() + first * slot + 1, bay.top() + 1, count * slot - 2,
                      bay.height() - 2);
    };

    const QRectF controller = slotBox(0, 1);
    plate(p, controller, QColor(0x8c, 0x95, 0xa6), QColor(0x62, 0x6b, 0x7c));
    p.fillRect(QRectF(controller.left() + 5, controller.top() + 22, controller.width() - 10, 30),
               QColor(0x1c, 0x24, 0x36));
    led(p, QPointF(controller.center().x(), controller.top() + 64), ledGreen, 2.2);
    led(p, QPointF(controller.center().x(), controller.top() + 76), ledAmber, 2.2);
    screw(p, QPointF(controller.center().x(), controller.top() + 6));
    screw(p, QPointF(controller.center().x(), controller.bottom() - 6));

    const QRectF carrier = slotBox(1, 5);
    plate(p, carrier, QColor(0xee, 0xf1, 0xf6), QColor(0xc2, 0xca, 0xd7));
    const QRectF label(carrier.left() + 6, carrier.top() + 8, carrier.width() - 12, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    p.drawRoundedRect(label, 2, 2);
    text(p, label.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("HX 4400"),
         font(11, true, 0.8), Qt::white);
    led(p, QPointF(label.right() - 24, label.center().y()), ledGreen, 2.3);
    led(p, QPointF(label.right() - 12, label.center().y()), ledBlue, 2.3);
    // One entry for each card drawn by the loop below, which runs to a fixed 4.
    const QColor states[] = {ledGreen, ledGreen, ledAmber, ledGreen};
    // For the carrier's 123 px this is (123 - 12) / 4 = 27.75. Each card is drawn 2 px narrower,
    // 25.75, which leaves a gap between the cards.
    const qreal cardWidth = (carrier.width() - 12) / 4;
    for (int i = 0; i < 4; ++i)
        cardFront(p,
                  QRectF(carrier.left() + 6 + i * cardWidth + 1, carrier.top() + 34, cardWidth - 2,
                         carrier.height() - 44),
                  states[i]);

    // The loop counter is the slot number itself, so this and the next loop continue where the
    // carrier ends, after slot 5.
    for (int i = 6; i < 8; ++i) {
        const QRectF module = slotBox(i, 1);
        plate(p, module, QColor(0x6c, 0x76, 0x8a), QColor(0x4a, 0x53, 0x64));
        screw(p, QPointF(module.center().x(), module.top() + 6));
        screw(p, QPointF(module.center().x(), module.bottom() - 6));
        led(p, QPointF(module.center().x(), module.top() + 22), i == 6 ? ledGreen : ledBlue, 2.2);
        bnc(p, QPointF(module.center().x(), module.top() + 50), 6.5);
        bnc(p, QPointF(module.center().x(), module.top() + 76), 6.5);
    }
    for (int i = 8; i < 12; ++i) {
        const QRectF blank = slotBox(i, 1);
        plate(p, blank, QColor(0x3c, 0x44, 0x54), QColor(0x2e, 0x35, 0x42));
        screw(p, QPointF(blank.center().x(), blank.top() + 6), 2.2);
        screw(p, QPointF(blank.center().x(), blank.bottom() - 6), 2.2);
    }

    // The strip between the bay's lower edge at 154 and the chassis's at 178 is the room left for
    // the lettering and the lamp.
    text(p, QRectF(84, 156, 200, 20), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TESSARO"),
         font(9, true, 2.5), accentLight);
    led(p, QPointF(346, 166), ledGreen, 2.4);
    p.setPen(QPen(QColor(0x10, 0x14, 0x1a), 1));
    p.setBrush(QColor(0x5c, 0x66, 0x78));
    p.drawRoundedRect(QRectF(354, 160, 18, 12), 3, 3);
}

// The LXI carrier: a rack instrument with its status panel and four function card slots.
void paintLxiModel(QPainter &p)
{
    // Uses the same 452 by 194 canvas as paintGenericModel(), so that appIcon() can place either
    // model with one scale.
    shadow(p, QRectF(20, 158, 412, 28));
    const QRectF box(22, 34, 408, 126);
    // The ears reach 4 px under the box, to 26 on the left and from 426 on the right. They are
    // painted first so that the box covers the joint.
    for (const QRectF &ear : {QRectF(6, 34, 20, 126), QRectF(426, 34, 20, 126)}) {
        plate(p, ear, QColor(0xb9, 0xc1, 0xcf), QColor(0x93, 0x9c, 0xad), 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3a, 0x40, 0x4c));
        p.drawRoundedRect(QRectF(ear.center().x() - 2.5, ear.top() + 10, 5, 11), 2.5, 2.5);
        // The slot is 11 high, so starting 21 above the ear's lower edge leaves 10 px below it, as
        // much as above the upper one.
        p.drawRoundedRect(QRectF(ear.center().x() - 2.5, ear.bottom() - 21, 5, 11), 2.5, 2.5);
    }
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0, QColor(0xf3, 0xf5, 0xf9));
    face.setColorAt(1, QColor(0xc6, 0xce, 0xdb));
    p.setPen(QPen(QColor(0x6a, 0x73, 0x84), 1));
    p.setBrush(face);
    p.drawRoundedRect(box, 4, 4);
    // The grips are centred 12 px in from the box's sides at 22 and 430. The gradient spans just
    // the 10 px of the grip's width, which makes it look round.
    for (qreal x : {34.0, 418.0}) {
        QLinearGradient grip(QPointF(x - 5, 0), QPointF(x + 5, 0));
        grip.setColorAt(0, QColor(0xe4, 0xe8, 0xef));
        grip.setColorAt(1, QColor(0x7c, 0x85, 0x96));
        p.setPen(QPen(QColor(0x4c, 0x54, 0x62), 0.8));
        p.setBrush(grip);
        p.drawRoundedRect(QRectF(x - 5, 44, 10, 106), 5, 5);
    }

    const QRectF status(48, 44, 112, 106);
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    p.drawRoundedRect(status, 3, 3);
    text(p, QRectF(status.left() + 10, status.top() + 8, 100, 18), Qt::AlignLeft | Qt::AlignVCenter,
         QStringLiteral("HX 8800"), font(12, true, 0.8), Qt::white);
    text(p, QRectF(status.left() + 10, status.top() + 26, 100, 12),
         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TESSARO"), font(8, true, 2),
         accentLight);
    const struct
    {
        const char *name;
        QColor colour;
    } lamps[] = {{"PWR", ledGreen}, {"LAN", ledGreen}, {"1588", ledAmber}, {"ID", ledBlue}};
    for (int i = 0; i < 4; ++i) {
        // The rows are 13 px apart, at 94, 107, 120 and 133, and the last one still lies within
        // the panel, which ends at 150. The label's box is 12 high around the same y, so lamp and
        // lettering line up.
        const qreal y = status.top() + 50 + i * 13;
        led(p, QPointF(status.left() + 15, y), lamps[i].colour, 2.5);
        text(p, QRectF(status.left() + 24, y - 6, 60, 12), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromLatin1(lamps[i].name), font(8, true, 1), mist);
    }
    const QRectF jack(status.right() - 30, status.bottom() - 30, 22, 20);
    p.setBrush(QColor(0x0d, 0x12, 0x20));
    p.setPen(QPen(QColor(0x9a, 0xa4, 0xb6), 1));
    p.drawRect(jack);
    p.fillRect(QRectF(jack.left() + 6, jack.bottom() - 5, 10, 5), QColor(0x0d, 0x12, 0x20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5c, 0x66, 0x78));
    p.drawRoundedRect(QRectF(status.right() - 30, status.top() + 8, 22, 14), 3, 3);

    const QColor states[] = {ledGreen, ledGreen, ledAmber, ledGreen};
    // The cards start 12 px to the right of the status panel and repeat every 64 px: 172, 236, 300
    // and 364.
    const qreal cardLeft = 172, cardWidth = 60;
    for (int i = 0; i < 4; ++i)
        cardFront(p, QRectF(cardLeft + i * (cardWidth + 4), 44, cardWidth, 106), states[i]);
}

// The width of 452 equals that of the splash template's picture area, from 67 to 519. The
// transparent ground lets whatever lies beneath show around the model.
QImage genericModel()
{
    return draw(452, 194, Qt::transparent, paintGenericModel);
}

QImage lxiModel()
{
    return draw(452, 194, Qt::transparent, paintLxiModel);
}

// A program's icon, drawn for each size: its carrier on the maker's blue, under the model number.
QImage appIcon(int size, const QString &number, void (*paintModel)(QPainter &))
{
    return draw(size, size, Qt::transparent, [&](QPainter &p) {
        // Everything below is laid out on a 256 px square and scaled as vectors, so each size is
        // drawn afresh, not resampled. For 48 px the factor is 0.1875.
        p.scale(size / 256.0, size / 256.0);
        QLinearGradient tile(0, 8, 0, 248);
        tile.setColorAt(0, navyLight);
        tile.setColorAt(1, navyDeep);
        p.setPen(Qt::NoPen);
        p.setBrush(tile);
        p.drawRoundedRect(QRectF(8, 8, 240, 240), 36, 36);
        centredSpacedText(p, QRectF(8, 22, 240, 76), number, font(68, true, 3), Qt::white);
        pulseLine(p, 44, 212, 116);
        // The offset is set before the second scale, so it counts in the 256 px layout. The factor
        // shrinks the model's 452 px to 228, which places it from 14 to 242, centred on the tile,
        // and from 128 to about 226 in height.
        p.translate(14, 128);
        p.scale(228.0 / 452, 228.0 / 452);
        paintModel(p);
    });
}

// The picture column of the About dialog: a function card front on the maker's blue. Its lower
// part is what a short dialog shows, so the card's features sit low.
QImage aboutPicture()
{
    return draw(110, 345, navy, [](QPainter &p) {
        QLinearGradient sky(0, 0, 0, 345);
        sky.setColorAt(0, navyDeep);
        sky.setColorAt(1, navyLight);
        p.fillRect(QRect(0, 0, 110, 345), sky);
        p.save();
        // After the turn the text runs upwards from y = 330, and its 300 px box ends at y = 30.
        // The box starts at -10 and is 20 high, which centres the letters on x = 20. The restore
        // is needed before the upright card is drawn.
        p.translate(20, 330);
        p.rotate(-90);
        text(p, QRectF(0, -10, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("TESSARO SOFT FRONT PANEL"), font(9, true, 2.6), accentLight);
        p.restore();

        const QRectF card(40, 14, 54, 320);
        plate(p, card, QColor(0xe8, 0xec, 0xf2), QColor(0xaa, 0xb3, 0xc2), 3);
        // Both end plates are 22 high and keep 4 px from the card's ends: they cover 18 to 40 and
        // 308 to 330. The screw's y + 11 is their middle.
        for (qreal y : {card.top() + 4, card.bottom() - 26}) {
            plate(p, QRectF(card.left() + 4, y, card.width() - 8, 22), QColor(0x6a, 0x74, 0x86),
                  QColor(0x48, 0x50, 0x60), 3);
            screw(p, QPointF(card.center().x(), y + 11), 3);
        }
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(card.left() + 10, card.top() + 38 + i * 6, card.width() - 20, 1.5),
                       QColor(0x9a, 0xa3, 0xb3));
        const QRectF label(card.left() + 6, card.top() + 70, card.width() - 12, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(navy);
        p.drawRoundedRect(label, 2, 2);
        // The 26 px emblem leaves 3 px above and below in the 32 px label.
        emblem(p, QRectF(label.center().x() - 13, label.top() + 3, 26, 26));
        const QColor lamps[] = {ledGreen, ledAmber, ledBlue};
        for (int i = 0; i < 3; ++i)
            led(p, QPointF(card.center().x() - 12 + i * 12, card.top() + 118), lamps[i], 3);
        // The port centres lie at 166, 206 and 246; with a radius of 12 the last one ends at 258,
        // clear of the connector that starts at 272.
        for (int i = 0; i < 3; ++i)
            bnc(p, QPointF(card.center().x(), card.top() + 152 + i * 40), 12);
        const QRectF sub(card.center().x() - 9, card.top() + 258, 18, 26);
        p.setPen(QPen(QColor(0x4a, 0x52, 0x60), 1));
        p.setBrush(QColor(0x9a, 0xa3, 0xb3));
        p.drawRoundedRect(sub, 4, 4);
        p.setBrush(QColor(0x2a, 0x2f, 0x38));
        p.drawRoundedRect(sub.adjusted(4, 4, -4, -4), 2, 2);
    });
}

// The splash template: the maker's blue frames the picture area (67, 38)-(519, 236) and the
// white text field below it, where the title, the description and the notice are written.
QImage splashTemplate()
{
    // The white ground is never painted over in the text field, so it is what the later lettering
    // stands on. The fills below have to keep clear of it.
    return draw(520, 400, Qt::white, [](QPainter &p) {
        QLinearGradient stage(0, 38, 0, 237);
        stage.setColorAt(0, QColor(0xf7, 0xf9, 0xfd));
        stage.setColorAt(1, QColor(0xd6, 0xe0, 0xf0));
        p.fillRect(QRectF(67, 38, 453, 199), stage);
        QRadialGradient light(QPointF(293, 110), 230);
        light.setColorAt(0, QColor(255, 255, 255, 170));
        light.setColorAt(1, QColor(255, 255, 255, 0));
        // A half transparent white glow laid over the stage's gradient brightens the upper middle,
        // so it has to follow that fill.
        p.fillRect(QRectF(67, 38, 453, 199), light);

        QLinearGradient band(0, 0, 0, 400);
        band.setColorAt(0, navy);
        band.setColorAt(1, navyDeep);
        p.fillRect(QRectF(0, 0, 67, 400), band);
        p.fillRect(QRectF(67, 0, 453, 38), navy);
        QLinearGradient rule(67, 0, 520, 0);
        rule.setColorAt(0, accent);
        rule.setColorAt(1, navyLight);
        // Covers the last 2 px of the top bar, which was just filled down to 38, and therefore
        // comes after it.
        p.fillRect(QRectF(67, 36, 453, 2), rule);
        p.fillRect(QRectF(67, 396, 453, 4), navyDeep);

        // 13 px on either side of the 41 px emblem add up to the band's width of 67.
        emblem(p, QRectF(13, 9, 41, 41));
        text(p, QRectF(87, 0, 300, 36), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("HALVORN INSTRUMENTS"), font(12, true, 2.4), Qt::white);
        // This box overlaps the one before it between 220 and 387. The two texts are aligned to
        // opposite ends, and only their length keeps them apart.
        text(p, QRectF(220, 0, 280, 36), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("SOFT FRONT PANEL"), font(9.5, true, 2), accentLight);
        p.save();
        // As in aboutPicture(), the turned text reads upwards, here from y = 388, near the foot of
        // the band.
        p.translate(38, 388);
        p.rotate(-90);
        text(p, QRectF(0, -10, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("FUNCTION CARD CARRIER"), font(9.5, true, 3), accentLight);
        p.restore();

        QLinearGradient divider(87, 0, 500, 0);
        // The ends have the accent's own red, green and blue with zero opacity, so the line fades
        // out without shifting in colour. The hairline below does the same with its own colour.
        divider.setColorAt(0, QColor(0x3f, 0x6f, 0xc4, 0));
        divider.setColorAt(0.5, accent);
        divider.setColorAt(1, QColor(0x3f, 0x6f, 0xc4, 0));
        // Lies one pixel below the picture area, which ends at 237, and keeps 20 px from both
        // sides of the white field.
        p.fillRect(QRectF(87, 238, 413, 2), divider);
        QLinearGradient hairline(87, 0, 500, 0);
        hairline.setColorAt(0, QColor(0xc4, 0xcf, 0xe4, 0));
        hairline.setColorAt(0.5, QColor(0xc4, 0xcf, 0xe4));
        hairline.setColorAt(1, QColor(0xc4, 0xcf, 0xe4, 0));
        p.fillRect(QRectF(87, 366, 413, 1), hairline);
    });
}

// Reports a failure and returns false, leaving it to main() to go on with the other images. It
// creates no directories, so the target's directory has to exist.
bool save(const QImage &image, const QString &path)
{
    const bool bitmap = path.endsWith(QLatin1String(".bmp"));
    // Bitmaps are written as plain 24-bit colour without an alpha channel; other formats keep
    // their transparency. The logos stored as bitmaps have an opaque ground, so they lose nothing.
    const QImage out = bitmap ? image.convertToFormat(QImage::Format_RGB888) : image;
    if (!out.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing text needs a QGuiApplication, so it is created before any image. It also removes the
    // options Qt itself understands from argc and argv, which is why the arguments are counted
    // afterwards.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: imagegen <repository root>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // All of these images are drawn while the array is initialised, before the first one is
    // written.
    const struct
    {
        const char *path;
        QImage image;
    } images[] = {
        {"framework/resources/halvorn-logo.bmp", makerLogo()},
        {"framework/resources/vxi-logo.bmp",
         interfaceLogo(146, QStringLiteral("VXI"), QStringLiteral("BACKPLANE"))},
        {"framework/resources/lxi-logo.bmp",
         interfaceLogo(121, QStringLiteral("LXI"), QStringLiteral("NETWORK"))},
        {"framework/resources/fp_splash.png", splashTemplate()},
        {"framework/resources/about.png", aboutPicture()},
        {"generic/resources/hx4400fp_splash.png", genericModel()},
        {"lxi/resources/hx8800fp_splash.png", lxiModel()},
    };
    bool written = true;
    // save() stands to the left of the &&, so it runs for every entry even after an earlier
    // failure, and one failure is enough to keep written false.
    for (const auto &entry : images)
        written = save(entry.image, root.filePath(QString::fromLatin1(entry.path))) && written;
    const struct
    {
        const char *program, *number;
        void (*paint)(QPainter &);
    } programs[] = {{"hx4400fp", "4400", paintGenericModel}, {"hx8800fp", "8800", paintLxiModel}};
    // Draws each program's model anew for four sizes, which makes eight icons.
    for (const auto &program : programs) {
        for (const int size : {48, 64, 128, 256}) {
            const QString path = QStringLiteral("packaging/icons/%1/com.halvorn.%2.png")
                                     .arg(size)
                                     .arg(QLatin1String(program.program));
            // Unlike the resource directories, the directory for each icon size is created here if
            // needed; mkpath() also succeeds when it already exists.
            QDir().mkpath(root.filePath(QFileInfo(path).path()));
            written = save(appIcon(size, QLatin1String(program.number), program.paint),
                           root.filePath(path))
                      && written;
        }
    }
    // The exit code is 0 when all images were written, 1 when at least one failed, and 2, returned
    // above, for a wrong number of arguments.
    return written ? 0 : 1;
}
