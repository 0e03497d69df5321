#include <QTest>

#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTreeView>

#include "framework/connection/connectionIcon.h"
#include "framework/connection/hx4400fp_mbSelect.h"
#include "generic/hx4400_mb.h"
#include "lxi/hx8800_mb.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/modalScript.h"

namespace {
// The row of a descriptor, or the group row of a prefix.
QModelIndex rowOf(const QTreeView *tree, const QString &descriptor)
{
    const QAbstractItemModel *model = tree->model();
    for (int g = 0; g < model->rowCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        if (group.data().toString() == descriptor)
            return group;
        for (int r = 0; r < model->rowCount(group); ++r) {
            const QModelIndex row = model->index(r, 0, group);
            if (row.data(Qt::StatusTipRole).toString() == descriptor)
                return row;
        }
    }
    return {};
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
        auto *tree = select.findChild<QTreeView *>();
        QVERIFY(tree);
        QCOMPARE(tree->model()->columnCount(), 3);
        QCOMPARE(tree->header()->count(), 3);
        const auto header = [tree](int section) {
            return tree->model()->headerData(section, Qt::Horizontal).toString();
        };
        QCOMPARE(header(0), QStringLiteral("System"));
        QCOMPARE(header(1), QStringLiteral("Log Addr"));
        QCOMPARE(header(2), QStringLiteral("Module"));
        const int lineHeight = select.fontMetrics().height();
        QCOMPARE(tree->minimumWidth(), 24 * lineHeight);
        QCOMPARE(tree->minimumHeight(), 14 * lineHeight);
        QCOMPARE(tree->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(tree->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    }

    // The LXI program on the default bench: the VXI carriers are shown but cannot be chosen,
    // whichever column of their row is clicked.
    void onlyAcceptedRowsCanBeChosen_data()
    {
        QTest::addColumn<QString>("row"); // a descriptor, or VXI0 for the group row
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("closes");
        QTest::newRow("group row") << "VXI0" << 0 << false;
        QTest::newRow("carrier of another model") << "VXI0::1::INSTR" << 0 << false;
        QTest::newRow("carrier of code 2753") << "VXI0::2::INSTR" << 0 << false;
        QTest::newRow("carrier of code 2753, module column") << "VXI0::2::INSTR" << 2 << false;
        QTest::newRow("accepted carrier") << "TCPIP0::localhost::inst0::INSTR" << 0 << true;
        QTest::newRow("accepted carrier, module column")
            << "TCPIP0::localhost::inst0::INSTR" << 2 << true;
    }

    void onlyAcceptedRowsCanBeChosen()
    {
        QFETCH(QString, row);
        QFETCH(int, column);
        QFETCH(bool, closes);
        hx4400fp_mbSelect select(&lxi);
        QCOMPARE(select.findModules(), 1);
        lxi.connectedModel = 0;
        auto *tree = select.findChild<QTreeView *>();
        const QModelIndex item = rowOf(tree, row).siblingAtColumn(column);
        QVERIFY(item.isValid());

        bool doubleClickClosed = false;
        modalScript script;
        script.then(modalScript::is<hx4400fp_mbSelect>(), [&](QWidget *) {
            if (!closes)
                QTest::ignoreMessage(QtDebugMsg, okHint);
            tree->setCurrentIndex(item);
            emit tree->doubleClicked(item);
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

    // The columns fit their widest texts once the dialog shows, and again after a search while it
    // is up.
    void columnsFitTheirTexts()
    {
        hx4400_mb generic;
        hx4400fp_mbSelect select(&generic);
        auto *tree = select.findChild<QTreeView *>();
        // Fitting a fitted column again leaves its width.
        const auto fitted = [tree] {
            bool same = true;
            for (int column : {0, 1}) {
                const int width = tree->columnWidth(column);
                tree->resizeColumnToContents(column);
                same = same && tree->columnWidth(column) == width;
            }
            return same;
        };
        QCOMPARE(select.findModules(), 3);
        select.show();
        QVERIFY(fitted());
        QVERIFY(hxsim::loadBench(
            R"({ "resources": [{ "descriptor": "TCPIP0::a-much-longer-host-name::inst0::INSTR",
            "interface": "TCPIP", "hostname": "a-much-longer-host-name", "deviceName": "inst0",
            "carrier": { "model": 8800, "slots": 4 } }] })"));
        const int before = tree->columnWidth(0);
        QCOMPARE(select.findModules(), 1);
        QVERIFY(tree->columnWidth(0) > before);
        QVERIFY(fitted());
    }

    void okWithoutCurrentRowStaysOpen()
    {
        hx4400_mb generic;
        hx4400fp_mbSelect select(&generic);
        QCOMPARE(select.findModules(), 3);
        auto *tree = select.findChild<QTreeView *>();
        modalScript script;
        script.then(modalScript::is<hx4400fp_mbSelect>(), [&](QWidget *) {
            tree->setCurrentIndex({});
            QTest::ignoreMessage(QtDebugMsg, okHint);
            select.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
            QVERIFY(select.isVisible());
            tree->setCurrentIndex(rowOf(tree, QStringLiteral("VXI0::2::INSTR")));
            select.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        });
        QCOMPARE(select.exec(), int(QDialog::Accepted));
        QCOMPARE(select.descriptor, QStringLiteral("VXI0::2::INSTR"));
        QCOMPARE(generic.connectedModel.load(), 4420);
    }
};

QTEST_MAIN(tst_moduleSelect)
#include "tst_moduleSelect.moc"
