#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVariant>

#include "tests/support/textVisibility.h"

namespace {

// Where QLineEdit paints the start of its text with the cursor at the end: left of the start
// with the cursor at the front when it had to scroll.
bool scrolls(QLineEdit &edit)
{
    const auto cursorAt = [&edit](qsizetype position) {
        edit.setCursorPosition(int(position));
        edit.grab();
        return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int front = cursorAt(0);
    const int end = cursorAt(edit.text().size());
    return end - edit.fontMetrics().horizontalAdvance(edit.text()) != front;
}

// The columns of a widget's image that hold dark pixels, as '#' and '.'.
QString inkColumns(QWidget &widget)
{
    const QImage image = widget.grab().toImage();
    QString columns;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height(); ++y)
            ink = ink || qGray(image.pixel(x, y)) < 80;
        columns += ink ? QLatin1Char('#') : QLatin1Char('.');
    }
    return columns;
}

} // namespace

class tst_textVisibility : public QObject
{
    Q_OBJECT

private slots:
    // The measure says "all shown" exactly where the line edit does not scroll its text.
    void lineEditMeasureAgreesWithScrolling_data()
    {
        QTest::addColumn<bool>("frame");
        QTest::addColumn<int>("leftMargin");
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::newRow("frameless") << false << 0 << Qt::Alignment(Qt::AlignLeft);
        QTest::newRow("framed, margins") << true << 13 << Qt::Alignment(Qt::AlignLeft);
        QTest::newRow("right aligned") << false << 5 << Qt::Alignment(Qt::AlignRight);
    }
    void lineEditMeasureAgreesWithScrolling()
    {
        QFETCH(bool, frame);
        QFETCH(int, leftMargin);
        QFETCH(Qt::Alignment, alignment);
        QLineEdit edit(QStringLiteral("DDDD8888"));
        edit.setFrame(frame);
        edit.setTextMargins(leftMargin, 0, 3, 0);
        edit.setAlignment(alignment);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        bool fitSeen = false;
        for (int width = 30; width <= 130; ++width) {
            edit.resize(width, 24);
            const bool fits = hiddenTextWidth(&edit) == 0;
            QVERIFY2(fits != scrolls(edit), qPrintable(QString::number(width)));
            fitSeen = fitSeen || fits;
        }
        QVERIFY(fitSeen);
    }

    void childOverTheTextHidesIt()
    {
        QLineEdit edit(QStringLiteral("8888"));
        edit.setFrame(false);
        edit.resize(120, 24);
        auto *button = new QPushButton(&edit);
        button->setGeometry(0, 0, 10, 24);
        edit.show();
        // The text starts 2 px inside the field.
        QCOMPARE(hiddenTextWidth(&edit), 8);
        edit.setTextMargins(10, 0, 0, 0);
        QCOMPARE(hiddenTextWidth(&edit), 0);
    }

    // The measure says "all shown" exactly where the combo box paints the whole text.
    void comboMeasureAgreesWithPainting()
    {
        QComboBox box;
        box.addItem(QStringLiteral("FC_CLK"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.resize(300, box.height());
        const QString whole = inkColumns(box);
        const qsizetype textEnd =
            whole.indexOf(QLatin1String("....."), whole.indexOf(QLatin1Char('#')));
        bool fitSeen = false;
        for (int width = 40; width <= 110; ++width) {
            box.resize(width, box.height());
            const bool fits = hiddenTextWidth(&box, box.itemText(0)) == 0;
            QVERIFY2(fits == (inkColumns(box).left(textEnd) == whole.left(textEnd)),
                     qPrintable(QString::number(width)));
            fitSeen = fitSeen || fits;
        }
        QVERIFY(fitSeen);
    }
};

QTEST_MAIN(tst_textVisibility)
#include "tst_textVisibility.moc"
