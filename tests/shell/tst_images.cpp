// Every compiled-in image of the programs exists under its name and has its stated size.
#include <QImage>
#include <QTest>

class tst_images : public QObject
{
    Q_OBJECT

private slots:
    void compiledImages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("maker logo") << ":/halvorn-logo.bmp" << QSize(86, 84);
        QTest::newRow("VXI logo") << ":/vxi-logo.bmp" << QSize(146, 84);
        QTest::newRow("LXI logo") << ":/lxi-logo.bmp" << QSize(121, 84);
        QTest::newRow("splash template") << ":/fp_splash.png" << QSize(520, 400);
        QTest::newRow("generic model image") << ":/hx4400fp_splash.png" << QSize(452, 194);
        QTest::newRow("LXI model image") << ":/hx8800fp_splash.png" << QSize(452, 194);
        QTest::newRow("About picture") << ":/about.png" << QSize(110, 345);
    }

    void compiledImages()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // A QImage whose resource is missing or cannot be decoded is null and has the size 0 x 0,
        // so this one comparison fails for an absent image as well as for one of another size.
        QCOMPARE(QImage(name).size(), size);
    }

    void noFullSizeModelBitmaps()
    {
        // In the splash composition a 520 x 400 BMP takes precedence over the PNG of the same
        // model, so a BMP under either name could replace the 452 x 194 picture.
        QVERIFY(QImage(QStringLiteral(":/hx4400fp_splash.bmp")).isNull());
        QVERIFY(QImage(QStringLiteral(":/hx8800fp_splash.bmp")).isNull());
    }
};

QTEST_GUILESS_MAIN(tst_images)
#include "tst_images.moc"
