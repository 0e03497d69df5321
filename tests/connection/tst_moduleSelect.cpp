#include <QTest>

#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTreeWidget>

#include "framework/connection/connectionIcon.h"
#include "framework/connection/hx4400fp_mbSelect.h"
#include "generic/hx4400_mb.h"
#include "lxi/hx8800_mb.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/modalScript.h"

namespace {
QTreeWidgetItem *rowOf(QTreeWidget *tree, const QString &descriptor)
{
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = tree->topLevelItem(g);
        for (int r = 0; r < group->childCount(); ++r) {
            if (group->child(r)->data(0, Qt::StatusTipRole).toString() == descriptor)
                return group->child(r);
        }
    }
    return nullptr;
}

const char okHint[] =
    "Select one available motherboard and then click \"OK\" \nor click \"Cancel\" to quit";
} // namespace

class tst_moduleSelect : public QObject
{
    Q_OBJECT

    hx8800_mb lxi;

private slots:
    void init() { hxsim::loadDefaultBench(); }

    void connectionIconPixels_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QColor>("colour");
        const QColor grey(0x80, 0x80, 0x80), red(0xff, 0, 0), blue(0, 0, 0xff),
            white(0xff, 0xff, 0xff);
        QTest::newRow("grey, top left") << 0 << 0 << grey;
        QTest::newRow("red, top right") << 13 << 0 << red;
        QTest::newRow("clear, row 1") << 15 << 0 << QColor(Qt::transparent);
        QTest::newRow("clear, row 6") << 7 << 5 << QColor(Qt::transparent);
        QTest::newRow("blue, row 8") << 0 << 7 << blue;
        QTest::newRow("grey, row 9") << 6 << 8 << grey;
        QTest::newRow("white, bottom left") << 0 << 15 << white;
        QTest::newRow("white, bottom right") << 15 << 15 << white;
        QTest::newRow("clear, row 14 end") << 15 << 13 << QColor(Qt::transparent);
    }

    void connectionIconPixels()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QColor, colour);
        const QImage image =
            connectionIcon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(16, 16));
        const QColor pixel = image.pixelColor(x, y);
        if (colour.alpha() == 0)
            QCOMPARE(pixel.alpha(), 0);
        else
            QCOMPARE(pixel, colour);
    }

    void construction()
    {
        hx4400fp_mbSelect select(&lxi);
        QCOMPARE(select.windowTitle(), QStringLiteral("Tessaro 8800 SFP: Select Module"));
        QVERIFY(!select.windowIcon().isNull());
        QVERIFY(select.parent() == nullptr);
        QCOMPARE(select.descriptor, QString());
        QCOMPARE(select.demoMode, 0);
        QCOMPARE(select.session, ViSession(0));
        QCOMPARE(select.model, static_cast<hx4400fp_genMB *>(&lxi));
        auto *tree = select.findChild<QTreeWidget *>();
        QVERIFY(tree);
        QCOMPARE(tree->columnCount(), 3);
        const QTreeWidgetItem *header = tree->headerItem();
        QCOMPARE(header->text(0), QStringLiteral("System"));
        QCOMPARE(header->text(1), QStringLiteral("Log Addr"));
        QCOMPARE(header->text(2), QStringLiteral("Module"));
        const int lineHeight = select.fontMetrics().height();
        QCOMPARE(tree->minimumWidth(), 24 * lineHeight);
        QCOMPARE(tree->minimumHeight(), 14 * lineHeight);
        QCOMPARE(tree->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(tree->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    }

    // The LXI program on the default bench: the VXI carriers are shown but cannot be chosen.
    void onlyAcceptedRowsCanBeChosen_data()
    {
        QTest::addColumn<QString>("row"); // empty: the VXI0 group row
        QTest::addColumn<bool>("closes");
        QTest::newRow("group row") << QString() << false;
        QTest::newRow("carrier of another model") << "VXI0::1::INSTR" << false;
        QTest::newRow("carrier of code 2753") << "VXI0::2::INSTR" << false;
        QTest::newRow("accepted carrier") << "TCPIP0::localhost::inst0::INSTR" << true;
    }

    void onlyAcceptedRowsCanBeChosen()
    {
        QFETCH(QString, row);
        QFETCH(bool, closes);
        hx4400fp_mbSelect select(&lxi);
        QCOMPARE(select.findModules(), 1);
        lxi.connectedModel = 0;
        auto *tree = select.findChild<QTreeWidget *>();
        QTreeWidgetItem *item =
            row.isEmpty() ? tree->findItems(QStringLiteral("VXI0"), Qt::MatchExactly).value(0)
                          : rowOf(tree, row);
        QVERIFY(item);

        bool doubleClickClosed = false;
        modalScript script;
        script.then(modalScript::is<hx4400fp_mbSelect>(), [&](QWidget *) {
            if (!closes)
                QTest::ignoreMessage(QtDebugMsg, okHint);
            tree->setCurrentItem(item);
            emit tree->itemDoubleClicked(item, 0);
            doubleClickClosed = !select.isVisible();
            if (doubleClickClosed)
                return;
            select.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
            QVERIFY(select.isVisible());
            select.findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        });
        const int result = select.exec();
        QVERIFY(script.allAnswered());
        QCOMPARE(doubleClickClosed, closes);
        QCOMPARE(result, closes ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(lxi.connectedModel.load(), closes ? 8800 : 0);
        QCOMPARE(select.descriptor, QStringLiteral("TCPIP0::localhost::inst0::INSTR"));
    }

    void okWithoutCurrentRowStaysOpen()
    {
        hx4400_mb generic;
        hx4400fp_mbSelect select(&generic);
        QCOMPARE(select.findModules(), 3);
        auto *tree = select.findChild<QTreeWidget *>();
        modalScript script;
        script.then(modalScript::is<hx4400fp_mbSelect>(), [&](QWidget *) {
            tree->setCurrentItem(nullptr);
            QTest::ignoreMessage(QtDebugMsg, okHint);
            select.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
            QVERIFY(select.isVisible());
            tree->setCurrentItem(rowOf(tree, QStringLiteral("VXI0::2::INSTR")));
            select.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        });
        QCOMPARE(select.exec(), int(QDialog::Accepted));
        QCOMPARE(select.descriptor, QStringLiteral("VXI0::2::INSTR"));
        QCOMPARE(generic.connectedModel.load(), 4420);
    }
};

QTEST_MAIN(tst_moduleSelect)
#include "tst_moduleSelect.moc"
