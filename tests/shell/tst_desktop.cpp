#include <QRect>
#include <QTest>

#include "framework/shell/desktop.h"

class tst_desktop : public QObject
{
    Q_OBJECT

private slots:
    // A window goes beside its anchor, on the right where there is room, else on the left, below
    // or above, shrunk to the room there but not below its least size; it is kept on the screen,
    // and where no side has room it covers the least.
    void besideRect_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1280, 1024);
        const QSize size(500, 400);
        QTest::newRow("right") << QRect(100, 100, 600, 500) << size << screen
                               << QRect(700, 100, 500, 400);
        QTest::newRow("right, narrower to fit")
            << QRect(0, 100, 900, 500) << size << screen << QRect(900, 100, 380, 400);
        QTest::newRow("left, no room on the right")
            << QRect(700, 100, 580, 500) << size << screen << QRect(200, 100, 500, 400);
        QTest::newRow("below, no room on either side")
            << QRect(0, 0, 1280, 600) << size << screen << QRect(0, 600, 500, 400);
        QTest::newRow("below, lower to fit")
            << QRect(0, 0, 1280, 700) << size << screen << QRect(0, 700, 500, 324);
        QTest::newRow("above, no room elsewhere")
            << QRect(0, 424, 1280, 600) << size << screen << QRect(0, 24, 500, 400);
        QTest::newRow("right, moved up onto the screen")
            << QRect(100, 800, 600, 200) << size << screen << QRect(700, 624, 500, 400);
        QTest::newRow("shrunk to the screen")
            << QRect(0, 0, 300, 200) << QSize(500, 2000) << screen << QRect(300, 0, 500, 1024);
        QTest::newRow("no room: where it covers the least")
            << QRect(100, 100, 1100, 900) << size << screen << QRect(100, 0, 500, 200);
        QTest::newRow("a panel partly off the screen")
            << QRect(-200, 100, 600, 500) << size << screen << QRect(400, 100, 500, 400);
        QTest::newRow("a second screen")
            << QRect(1400, 100, 600, 500) << size << QRect(1280, 0, 1280, 1024)
            << QRect(2000, 100, 500, 400);
    }

    void besideRect()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, size);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        // No narrower than 300, no lower than 200.
        QCOMPARE(::besideRect(anchor, size, QSize(300, 200), available), expected);
    }
};

QTEST_GUILESS_MAIN(tst_desktop)
#include "tst_desktop.moc"
