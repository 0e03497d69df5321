// The splash composition: template, texts, and the model image with its BMP-then-PNG rule.
// Test models with numbers of their own get their images from a resource file made at run time.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QPainter>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>

#include "framework/shell/splash.h"
#include "generic/hx4400_mb.h"
#include "lxi/hx8800_mb.h"

namespace {

const QString sizeLine = QStringLiteral(
    "The size of the image of the device, that is to be used in the splash screen, is not as "
    "required!!!\n");
// Columns 67 to 519 and rows 38 to 236 of the 520 x 400 splash. The area reaches the right edge,
// and the texts are looked for from row 237 down.
const QRect pictureArea(67, 38, 453, 199);

// A model that supplies just what the composition needs: a number, a description and a notice. The
// number also selects the image resource, so 1234 leads to ":/hx1234fp_splash.png". The driver
// functions are stubs, because composing a splash opens no session.
class testModel : public hx4400fp_genMB
{
public:
    explicit testModel(qint32 number, const QString &description = QStringLiteral("Test Carrier"),
                       const QString &notice = QStringLiteral("Test notice"))
        : hx4400fp_genMB(number), d_description(description), d_notice(notice)
    { }
    ViStatus init(ViRsrc, ViBoolean, ViBoolean, ViSession *) override { return VI_SUCCESS; }
    ViStatus close(ViSession) override { return VI_SUCCESS; }
    const hx_carrierRecord *capabilityDescriptor() const override { return nullptr; }
    QString driverRevision() const override { return {}; }
    QString description() const override { return d_description; }
    QString libraryRevision() const override { return {}; }
    QString noticeText() const override { return d_notice; }

private:
    QString d_description;
    QString d_notice;
};

// The test models and what their images are.
enum : qint32 {
    pngModel = 1234,       // a 452 x 194 PNG
    bmpModel = 1235,       // a 520 x 400 BMP and a PNG of the wrong size
    narrowBmpModel = 1236, // a 519 x 400 BMP and a good PNG
    tallPngModel = 1237,   // only a 452 x 195 PNG
    imagelessModel = 1238, // no image at all
};

// The two corner pixels differ from the fill and from each other, so an image that lands one pixel
// off, or is cut or scaled, does not pass the position checks.
const QRgb pngFill = qRgb(0xc0, 0x30, 0x20);
const QRgb pngTopLeft = qRgb(0x10, 0x20, 0x30);
const QRgb pngBottomRight = qRgb(0x20, 0x30, 0x40);
// Two colours tell which part of a full-size BMP was taken: the outside one must not get into the
// splash.
const QRgb bmpOutside = qRgb(0x00, 0xa0, 0xa0);
const QRgb bmpInside = qRgb(0xa0, 0x00, 0xa0);

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage markedPng(QSize size)
{
    QImage image = filled(size, pngFill);
    image.setPixel(0, 0, pngTopLeft);
    image.setPixel(size.width() - 1, size.height() - 1, pngBottomRight);
    return image;
}

// Makes a BMP with its own colour in the picture area and a marker in that area's first pixel. The
// painter is a temporary that ends with its statement, so it has let go of the image before
// setPixel changes it.
QImage fullBmp(QSize size)
{
    QImage image = filled(size, bmpOutside);
    QPainter(&image).fillRect(pictureArea, QColor(bmpInside));
    image.setPixel(pictureArea.topLeft(), pngTopLeft);
    return image;
}

// Writes the test models' images, compiles them with rcc and registers the result under ":/".
bool registerTestImages(QTemporaryDir &folder)
{
    // The names follow the pattern hx<number>fp_splash with .bmp or .png. Each unfit image misses
    // its size by a single pixel: 519 instead of 520 wide, or 195 instead of 194 high.
    const struct
    {
        QString name;
        QImage image;
    } images[] = {
        {QStringLiteral("hx1234fp_splash.png"), markedPng(QSize(452, 194))},
        {QStringLiteral("hx1235fp_splash.bmp"), fullBmp(QSize(520, 400))},
        {QStringLiteral("hx1235fp_splash.png"), markedPng(QSize(452, 195))},
        {QStringLiteral("hx1236fp_splash.bmp"), fullBmp(QSize(519, 400))},
        {QStringLiteral("hx1236fp_splash.png"), markedPng(QSize(452, 194))},
        {QStringLiteral("hx1237fp_splash.png"), markedPng(QSize(452, 195))},
    };
    // With the prefix "/" and bare file names, each image appears directly under ":/". rcc looks
    // the names up relative to the folder of the .qrc file, where the images were just saved.
    QString list = QStringLiteral("<RCC><qresource prefix=\"/\">\n");
    for (const auto &entry : images) {
        if (!entry.image.save(folder.filePath(entry.name)))
            return false;
        list += QStringLiteral("<file>%1</file>\n").arg(entry.name);
    }
    list += QStringLiteral("</qresource></RCC>\n");
    QFile qrc(folder.filePath(QStringLiteral("images.qrc")));
    if (!qrc.open(QIODevice::WriteOnly) || qrc.write(list.toUtf8()) < 0)
        return false;
    // Closing writes out what is still buffered. rcc runs as another process and would otherwise
    // read an incomplete list.
    qrc.close();
    const QString rcc =
        QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/rcc");
    const QString compiled = folder.filePath(QStringLiteral("images.rcc"));
    // registerResource needs the binary form, not the C++ source that rcc writes by default. A
    // non-zero result covers an error in rcc as well as a process that cannot start or crashes,
    // for which execute returns a negative number.
    if (QProcess::execute(
            rcc, {QStringLiteral("--binary"), QStringLiteral("-o"), compiled, qrc.fileName()})
        != 0)
        return false;
    return QResource::registerResource(compiled);
}

// Brings a splash into the same format as templateImage and the test images. QImage's comparison
// treats images of different formats as unequal even where their pixels look the same.
QImage rgb(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

QImage templateImage()
{
    return QImage(QStringLiteral(":/fp_splash.png")).convertToFormat(QImage::Format_RGB32);
}

// The bounding box of the pixels in `area` where the two images differ.
QRect changed(const QImage &a, const QImage &b, const QRect &area)
{
    // The box starts null and grows by one pixel rectangle at a time. It stays invalid if nothing
    // differs, which callers query with isValid().
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The measuring font has to match the one used for the splash, the application's font in bold,
// since widths and heights taken from it are compared with drawn pixels.
QFont splashFont(int pointSize)
{
    QFont font = QGuiApplication::font();
    font.setBold(true);
    font.setPointSize(pointSize);
    return font;
}

struct TextRows
{
    int titleTop, titleHeight, descriptionTop, descriptionBottom, noticeTop, noticeBottom;
};

// Works out the rows of the three texts from the heights of the title font (hT) and the 8 point
// notice font (hC); only the title font follows the scale. With hT = 28 and hC = 14 the title
// starts at 250, the description spans 292 to 358 and the notice 372 to 386. Each bottom is the
// first row past its text.
TextRows textRows(float scale)
{
    const int hT = QFontMetrics(splashFont(int(scale * 18.0))).height();
    const int hC = QFontMetrics(splashFont(8)).height();
    return {236 + hT / 2, hT, 236 + 2 * hT, 400 - 3 * hC, 400 - 2 * hC, 400 - hC};
}

// 760 characters of short words: far too much for one line, with plenty of places to wrap.
QString longDescription()
{
    return QStringLiteral("Function Card Carrier with many words ").repeated(20);
}

// The child's side of sizeMessage. Registered resources belong to one process, so the child has to
// build its own. The exit code 2 keeps a failure to make the images apart from a composition that
// ran, whose standard output the parent then compares.
int composeInChild(qint32 number)
{
    QTemporaryDir folder;
    if (!registerTestImages(folder))
        return 2;
    composeSplash(testModel(number), 1.0f, 20);
    return 0;
}

} // namespace

class tst_splash : public QObject
{
    Q_OBJECT

    QTemporaryDir d_images;

private slots:
    // If this fails, QtTest runs none of the test functions, so they can rely on the images being
    // registered.
    void initTestCase()
    {
        QVERIFY2(registerTestImages(d_images), "cannot compile the test images");
    }

    void pngLandsAt67And43()
    {
        const QImage splash = rgb(composeSplash(testModel(pngModel), 1.0f, 20));
        const QImage blank = templateImage();
        QCOMPARE(splash.size(), QSize(520, 400));
        QCOMPARE(splash.pixel(67, 43), pngTopLeft);
        // The last pixel of a 452 x 194 image is at (451, 193), which lands at (518, 236), in the
        // bottom row of the picture area.
        QCOMPARE(splash.pixel(67 + 451, 43 + 193), pngBottomRight);
        QCOMPARE(splash.pixel(200, 100), pngFill);
        // The neighbours to the left, above and to the right must still show the template. The
        // picture ends at column 518, so 519 is the first one beside it.
        QCOMPARE(splash.pixel(66, 43), blank.pixel(66, 43));
        QCOMPARE(splash.pixel(67, 42), blank.pixel(67, 42));
        QCOMPARE(splash.pixel(519, 100), blank.pixel(519, 100));
    }

    void fullSizeBmpLendsOnlyItsPictureArea()
    {
        const QImage splash = rgb(composeSplash(testModel(bmpModel), 1.0f, 20));
        const QImage blank = templateImage();
        const QImage bmp = fullBmp(QSize(520, 400));
        QCOMPARE(splash.copy(pictureArea), bmp.copy(pictureArea));
        // One point each just left of, above and below the area. There is none to the right,
        // because the area ends at the splash's last column.
        for (const QPoint &outside : {QPoint(66, 100), QPoint(100, 37), QPoint(100, 237)})
            QCOMPARE(splash.pixel(outside), blank.pixel(outside));
    }

    void bmpOfAnotherSizeFallsThroughToThePng()
    {
        const QImage splash = rgb(composeSplash(testModel(narrowBmpModel), 1.0f, 20));
        QCOMPARE(splash.pixel(67, 43), pngTopLeft);
        // The rejected BMP has its marker at (67, 38), five rows above where the PNG begins. The
        // template's pixel there shows that nothing of the BMP was drawn.
        QCOMPARE(splash.pixel(67, 38), templateImage().pixel(67, 38));
    }

    void withoutAFittingImageThePictureAreaStaysBlank_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("452 x 195 PNG") << int(tallPngModel);
        QTest::newRow("no image") << int(imagelessModel);
    }

    void withoutAFittingImageThePictureAreaStaysBlank()
    {
        QFETCH(int, number);
        const QImage splash = rgb(composeSplash(testModel(number), 1.0f, 20));
        QCOMPARE(splash.copy(pictureArea), templateImage().copy(pictureArea));
        // Something must have been drawn below the picture area. Without this check a bare
        // template with no texts would pass too.
        QVERIFY(changed(splash, templateImage(), QRect(67, 237, 453, 163)).isValid());
    }

    void sizeMessage_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("output");
        QTest::newRow("good PNG") << int(pngModel) << "";
        // The BMP fits and is used, so the wrong size of the PNG beside it brings no message.
        QTest::newRow("full BMP, PNG of the wrong size") << int(bmpModel) << "";
        QTest::newRow("PNG of the wrong size") << int(tallPngModel) << sizeLine;
        QTest::newRow("no image") << int(imagelessModel) << sizeLine;
        // The child composes a testModel for these numbers too. Only the image comes from the
        // program, through its compiled-in resource name.
        QTest::newRow("generic program") << 4400 << "";
        QTest::newRow("LXI program") << 8800 << "";
    }

    void sizeMessage()
    {
        QFETCH(int, number);
        QFETCH(QString, output);
        QProcess child;
        // Starts this same executable with exactly two arguments, which main takes as a request to
        // compose one splash. A process of its own lets the whole standard output be compared, so
        // a repeated or additional message fails as well.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--compose"), QString::number(number)});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()), output);
    }

    void textsStayInTheirRectangles_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("margin");
        QTest::newRow("splash screen") << 1.0f << 20;
        QTest::newRow("scale 2") << 2.0f << 20;
        QTest::newRow("no margin") << 1.0f << 0;
    }

    // What does not fit into the description's rectangle is cut off at its bottom.
    void textsStayInTheirRectangles()
    {
        QFETCH(float, scale);
        QFETCH(int, margin);
        const QImage splash =
            rgb(composeSplash(testModel(pngModel, longDescription()), scale, margin));
        const QImage blank = templateImage();
        const TextRows rows = textRows(scale);
        // The box around all text below the picture. With a margin of 20 it has to lie within
        // columns 87 to 499.
        const QRect ink = changed(splash, blank, QRect(0, 237, 520, 163));
        QVERIFY(ink.left() >= 67 + margin);
        QVERIFY(ink.right() < 520 - margin);
        QVERIFY(ink.top() >= rows.titleTop);
        QVERIFY(ink.bottom() < rows.noticeBottom);
        // The band between description and notice is one notice line high and has to stay empty.
        // The overlong description would run into it if it were not cut off.
        QVERIFY(
            !changed(splash, blank,
                     QRect(0, rows.descriptionBottom, 520, rows.noticeTop - rows.descriptionBottom))
                 .isValid());
    }

    void longDescriptionWraps()
    {
        const QImage splash = rgb(composeSplash(testModel(pngModel, longDescription()), 1.0f, 20));
        const TextRows rows = textRows(1.0f);
        const QRect description = changed(
            splash, templateImage(),
            QRect(0, rows.descriptionTop, 520, rows.descriptionBottom - rows.descriptionTop));
        // More than two line heights of ink means at least a third line. The width check rules out
        // wrapping too early: 520 - 67 - 2 * 20 leaves 413 columns, and the lines must use over
        // 350 of them.
        QVERIFY(description.height() > 2 * QFontMetrics(splashFont(12)).height());
        QVERIFY(description.width() > 350);
    }

    void fontsFollowTheScale_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("titlePoints");
        QTest::addColumn<int>("descriptionPoints");
        QTest::newRow("1.0") << 1.0f << 18 << 12;
        QTest::newRow("2.0") << 2.0f << 36 << 24;
        QTest::newRow("1.5") << 1.5f << 27 << 18;
    }

    // The ink width of a line shows its font size: the title and a description of full-height
    // letters, whose tops remain even where the rectangle cuts the line.
    void fontsFollowTheScale()
    {
        QFETCH(float, scale);
        QFETCH(int, titlePoints);
        QFETCH(int, descriptionPoints);
        const QString stems = QStringLiteral("IIIIIIIIII");
        const QImage splash = rgb(composeSplash(testModel(pngModel, stems), scale, 20));
        const QImage blank = templateImage();
        const TextRows rows = textRows(scale);
        const QRect title = changed(splash, blank, QRect(0, rows.titleTop, 520, rows.titleHeight));
        const QRect description = changed(
            splash, blank,
            QRect(0, rows.descriptionTop, 520, rows.descriptionBottom - rows.descriptionTop));
        // tightBoundingRect measures the ink, not the advance width, and so matches what changed()
        // finds. The few pixels of tolerance below leave room for smoothed letter edges.
        const int titleWidth = QFontMetrics(splashFont(titlePoints))
                                   .tightBoundingRect(QStringLiteral("Tessaro 1234"))
                                   .width();
        const int stemsWidth =
            QFontMetrics(splashFont(descriptionPoints)).tightBoundingRect(stems).width();
        QVERIFY2(qAbs(title.width() - titleWidth) <= 3, qPrintable(QString::number(title.width())));
        QVERIFY2(qAbs(description.width() - stemsWidth) <= 3,
                 qPrintable(QString::number(description.width())));
        // The title is centred over the picture area, not over the whole splash: (67 + 519) / 2 =
        // 293.
        QVERIFY(qAbs(title.center().x() - 293) <= 2);
    }

    void programsSplashes_data()
    {
        QTest::addColumn<int>("program");
        QTest::newRow("hx4400fp") << 4400;
        QTest::newRow("hx8800fp") << 8800;
    }

    void programsSplashes()
    {
        QFETCH(int, program);
        hx4400_mb generic;
        hx8800_mb lxi;
        // The cast gives both branches the common base type. The result is a reference to one of
        // the two objects above, so the virtual calls reach the chosen program's own model.
        const hx4400fp_genMB &model =
            program == 4400 ? static_cast<hx4400fp_genMB &>(generic) : lxi;
        const QImage splash = rgb(model.splashPixmap());
        QCOMPARE(splash, rgb(composeSplash(model, 1.0f, 20)));
        QImage expected = templateImage();
        QPainter(&expected).drawImage(67, 43,
                                      QImage(QStringLiteral(":/hx%1fp_splash.png").arg(program)));
        // Only the picture area is compared, as the expected image has no texts. The comparison
        // above already covers the whole splash.
        QCOMPARE(splash.copy(pictureArea), expected.copy(pictureArea));
    }
};

// The application object comes first on both paths, because pixmaps and fonts need it in the
// composing child as well. Any other arguments go on to QtTest.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--compose") == 0)
        return composeInChild(QByteArray(argv[2]).toInt());
    tst_splash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_splash.moc"
