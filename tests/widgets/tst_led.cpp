/*
 * Checks the LED widget's size hint, painted colours, horizontal position, repaint scheduling and
 * toggling. The painting tests set a font, resize the widget to its minimum size hint and read one
 * pixel row of a grab, so the font has to be set before the resize. The font's height also decides
 * which disc style is examined: an outline below 10 px, a bevel from 10 px. The row is found with
 * offset(), which must stay in step with where the widget draws. The repaint test counts paint
 * events on a shown window instead.
 */
#include <QSignalSpy>
#include <QTest>

#include <QImage>
#include <functional>

#include "framework/widgets/hx4400fp_led.h"

namespace {
// A size in pixels rather than points keeps the font's height, and with it the disc style under
// test, independent of the screen's resolution.
QFont fontOfPixels(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

struct paintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the widget still paints normally while it is
        // being counted.
        return false;
    }
};

// The LED's left drawing offset for the current size.
int offset(const hx4400fp_led &led)
{
    // The shift rounds down, also for a negative surplus: 7 gives 3 + 2 = 5 and -3 gives -2 + 2 =
    // 0, where a division by two would give -1 + 2 = 1.
    return ((led.width() - led.minimumSizeHint().width()) >> 1) + 2;
}

QRgb rgb(const QWidget &widget, QPalette::ColorRole role)
{
    return widget.palette().color(role).rgb();
}

// Colours along the middle row of the disc, from its left edge outwards to its right edge.
struct discRow
{
    QRgb first = 0; // leftmost pixel that is not background
    QRgb last = 0;  // rightmost pixel that is not background
    QRgb centre = 0;
    // Stays -1 until a pixel differs from the background; scanDisc() uses that to recognise the
    // first such pixel.
    int lastX = -1;
    QList<QRgb> colours;
};

discRow scanDisc(hx4400fp_led &led)
{
    // grab() paints at once, so the widget needs neither to be shown nor an event loop turn. The
    // pixel positions below assume a device pixel ratio of 1.
    const QImage image = led.grab().toImage();
    const int h = led.fontMetrics().height();
    const int o = offset(led);
    const int y = h / 2;
    const QRgb bg = rgb(led, QPalette::Window);
    discRow row;
    row.centre = image.pixel(o + h / 2, y);
    // The scan covers one pixel more than the disc on either side, clipped to the image. For a
    // widget 3 px too narrow the offset is 0, and the start would otherwise be -1.
    for (int x = qMax(0, o - 1); x <= o + h + 1 && x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        // Background pixels are recorded too, before they are skipped, because the bevel test
        // looks for the background colour in the row.
        row.colours << c;
        if (c == bg)
            continue;
        if (row.lastX < 0)
            row.first = c;
        row.last = c;
        row.lastX = x;
    }
    return row;
}
} // namespace

class tst_led : public QObject
{
    Q_OBJECT

private slots:
    void minimumSizeHint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixels");
        QTest::newRow("Active, small") << "Active" << 8;
        QTest::newRow("Active, large") << "Active" << 20;
        QTest::newRow("no caption") << "" << 12;
    }
    void minimumSizeHint()
    {
        QFETCH(QString, text);
        QFETCH(int, pixels);
        hx4400fp_led led(text, Qt::green, Qt::magenta);
        led.setFont(fontOfPixels(pixels));
        const QFontMetrics metrics(led.font());
        const int h = metrics.height();
        // With a font height of 9 and no caption this is 9 + 0 + 5 + 1 = 15 wide and 9 + 2 = 11
        // high; the (h + 1) / 2 rounds half the height up.
        QCOMPARE(led.minimumSizeHint(),
                 QSize(h + metrics.horizontalAdvance(text) + (h + 1) / 2 + 1, h + 2));
        QCOMPARE(led.sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
        QCOMPARE(led.sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    }

    void smallFontDrawsAnOutlinedDisc()
    {
        hx4400fp_led led("Active", Qt::green, Qt::magenta);
        led.setFont(fontOfPixels(8));
        // Guards the test's premise: a platform font that came out 10 px or higher would select
        // the bevel and make the colour checks below meaningless.
        QVERIFY(led.fontMetrics().height() < 10);
        led.resize(led.minimumSizeHint());
        led.setValue(1);
        const discRow row = scanDisc(led);
        const QRgb text = rgb(led, QPalette::WindowText);
        QCOMPARE(row.centre, QColor(Qt::green).rgb());
        QCOMPARE(row.first, text);
        QCOMPARE(row.last, text);
        const QColor bg = led.palette().color(QPalette::Window);
        // Neither bevel shade may appear, which tells the outline style from the bevel style.
        QVERIFY(!row.colours.contains(bg.lighter(150).rgb()));
        QVERIFY(!row.colours.contains(bg.darker(200).rgb()));
    }

    void largeFontDrawsABevel()
    {
        hx4400fp_led led("Active", Qt::green, Qt::magenta);
        led.setFont(fontOfPixels(12));
        QVERIFY(led.fontMetrics().height() >= 10);
        led.resize(led.minimumSizeHint());
        led.setValue(1);
        const discRow row = scanDisc(led);
        const QColor bg = led.palette().color(QPalette::Window);
        QCOMPARE(row.centre, QColor(Qt::green).rgb());
        // The rim is light on the left and dark on the right, both derived from the window colour,
        // not from the LED's own colours.
        QCOMPARE(row.first, bg.lighter(150).rgb());
        QCOMPARE(row.last, bg.darker(200).rgb());
        QVERIFY(row.colours.contains(bg.rgb()));
        QVERIFY(!row.colours.contains(rgb(led, QPalette::WindowText)));
    }

    void offColours_data()
    {
        QTest::addColumn<QColor>("offColour");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("isWindowColour");
        // An off colour of magenta is shown as the window colour in both disc styles, while
        // another colour, red here, is painted as given.
        QTest::newRow("magenta, small") << QColor(Qt::magenta) << 8 << true;
        QTest::newRow("magenta, large") << QColor(Qt::magenta) << 12 << true;
        QTest::newRow("red is kept") << QColor(Qt::red) << 12 << false;
    }
    void offColours()
    {
        QFETCH(QColor, offColour);
        QFETCH(int, pixels);
        QFETCH(bool, isWindowColour);
        hx4400fp_led led(QString(), Qt::blue, offColour);
        led.setFont(fontOfPixels(pixels));
        led.resize(led.minimumSizeHint());
        QCOMPARE(scanDisc(led).centre,
                 isWindowColour ? rgb(led, QPalette::Window) : offColour.rgb());
        led.toggleValue();
        QCOMPARE(led.value(), 1);
        QCOMPARE(scanDisc(led).centre, QColor(Qt::blue).rgb());
    }

    void drawingIsCentred_data()
    {
        QTest::addColumn<int>("surplus");
        QTest::addColumn<int>("shift");
        QTest::newRow("wider by 20") << 20 << 10;
        QTest::newRow("wider by 7") << 7 << 3;
        // The shift is the surplus halved and rounded down: 20 gives 10, 7 gives 3, and -3 gives
        // -2 rather than -1.
        QTest::newRow("narrower by 3 keeps the sign") << -3 << -2;
    }
    void drawingIsCentred()
    {
        QFETCH(int, surplus);
        QFETCH(int, shift);
        hx4400fp_led led(QString(), Qt::blue, Qt::red);
        led.setFont(fontOfPixels(12));
        led.resize(led.minimumSizeHint());
        // Without a caption the last pixel that is not background belongs to the disc, so its
        // movement is the movement of the drawing.
        const int rightEdge = scanDisc(led).lastX;
        led.resize(led.minimumSizeHint() + QSize(surplus, 0));
        QCOMPARE(scanDisc(led).lastX - rightEdge, shift);
    }

    // A change schedules one paint for the event loop's next turn, so that the caller never waits
    // on the painting and a burst of changes costs one paint.
    void schedulesAPaintOnlyOnChange_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<std::function<void(hx4400fp_led &)>>("change");
        QTest::addColumn<int>("paints");
        using change = std::function<void(hx4400fp_led &)>;
        QTest::newRow("same value") << 0 << change([](hx4400fp_led &led) { led.setValue(0); }) << 0;
        QTest::newRow("new value") << 0 << change([](hx4400fp_led &led) { led.setValue(1); }) << 1;
        QTest::newRow("another lit value")
            << 1 << change([](hx4400fp_led &led) { led.setValue(5); }) << 1;
        // The value runs 0, 1, 0, 1, 5, and the four changes must merge into one paint.
        QTest::newRow("burst") << 0 << change([](hx4400fp_led &led) {
            led.setValue(1);
            led.toggleValue();
            led.toggleValue();
            led.setValue(5);
        }) << 1;
        QTest::newRow("toggle") << 0 << change([](hx4400fp_led &led) { led.toggleValue(); }) << 1;
        QTest::newRow("on colour, lit")
            << 1 << change([](hx4400fp_led &led) { led.setOnColour(Qt::red); }) << 1;
        // The on colour of a dark LED is not visible, so changing it must cost no paint.
        QTest::newRow("on colour, dark")
            << 0 << change([](hx4400fp_led &led) { led.setOnColour(Qt::red); }) << 0;
    }
    void schedulesAPaintOnlyOnChange()
    {
        QFETCH(int, initial);
        QFETCH(std::function<void(hx4400fp_led &)>, change);
        QFETCH(int, paints);
        hx4400fp_led led("Active", Qt::green, Qt::magenta);
        led.setValue(initial);
        led.show();
        QVERIFY(QTest::qWaitForWindowExposed(&led));
        // Delivers the paints still pending from showing the window, so that the counter sees only
        // those caused by the change.
        QCoreApplication::processEvents();
        paintCounter counter;
        led.installEventFilter(&counter);

        change(led);
        // Nothing may be painted inside the change itself; the paint arrives with the next
        // processing of events.
        QCOMPARE(counter.paints, 0);
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, paints);
    }

    void toggleValueFlips()
    {
        hx4400fp_led led("Active", Qt::green, Qt::magenta);
        led.toggleValue();
        QCOMPARE(led.value(), 1);
        led.toggleValue();
        QCOMPARE(led.value(), 0);
        // Any non-zero value counts as lit, so toggling 5 gives 0.
        led.setValue(5);
        led.toggleValue();
        QCOMPARE(led.value(), 0);
    }
};

QTEST_MAIN(tst_led)
#include "tst_led.moc"
