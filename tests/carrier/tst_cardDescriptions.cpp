/*
 * Checks how a panel uses register descriptions: what a malformed one disables, which register
 * names an address shows, and what the Registers window lets the user edit. Each test builds a
 * benchPanel on a simulated bench, then works through the widgets of one card's tab. Bench and
 * description folder must be set before the panel is built, because the tests expect its warnings
 * and card tabs right after construction. Values are compared with the simulator's registers where
 * the panel's own fields would not be proof enough.
 */
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "framework/carrier/hx4400fp_fcAccess.h"
#include "framework/registersWindow/registerTreeModel.h"
#include "framework/registersWindow/registersWindow.h"
#include "framework/widgets/hx4400fp_digitCtrl.h"
#include "generic/hx4400_mb.h"
#include "generic/hx4400fp_App.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/boxAnswerer.h"
#include "tests/support/moduleChoice.h"
#include "tests/support/widgetInput.h"

namespace {

const char carrier[] = "VXI0::1::INSTR";
// The slot of the default bench's card 0x1001 on that carrier.
constexpr int timerCard = 6;

// The same carrier with card 0x1001 in two slots: one lookup for both.
const char twoTimersBench[] = R"({ "resources": [
  { "descriptor": "VXI0::1::INSTR", "interface": "VXI", "slot": 5, "logicalAddress": 1,
    "carrier": { "model": 4400, "slots": 8, "cards": { "1": 257, "2": 4097, "6": 4097 } } } ] })";

// The memory map is never closed: the end tag on line 5 (ending at column 20) mismatches.
const QByteArray malformed =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<ipxact:component xmlns:ipxact=\"http://www.accellera.org/XMLSchema/IPXACT/1685-2014\">\n"
    "  <ipxact:name>TMR-1001</ipxact:name>\n"
    "  <ipxact:memoryMaps>\n"
    "</ipxact:component>\n";

// The generic panel connected to VXI0::1::INSTR of the loaded bench, the texts of its warning
// and error boxes kept.
struct benchPanel
{
    explicit benchPanel(bool choose)
    {
        // The answer to the selection dialog has to be arranged before the panel's constructor
        // opens it. The bench with a single resource is used without this step.
        if (choose)
            chooseInSelectionDialog(QString::fromLatin1(carrier));
        panel = std::make_unique<hx4400fp_App>(&model);
    }

    // Card numbers start at 1 and tab pages at 0, so card 6 is the page at index 5.
    hx4400fp_fcAccess *tab(int card) const
    {
        auto *tabs = panel->findChild<QTabWidget *>(QStringLiteral("cardTabs"));
        return qobject_cast<hx4400fp_fcAccess *>(tabs->widget(card - 1));
    }

    // The order of these members matters. The panel points to the model and is destroyed before
    // it, and the answerer already exists when the constructor body builds the panel, so boxes
    // opened during construction are answered and kept.
    hx4400_mb model;
    boxAnswerer answerer{{QStringLiteral("Auto Find"), QStringLiteral("OK")}};
    std::unique_ptr<hx4400fp_App> panel;
};

template <class Widget>
Widget *child(const QObject *parent, const char *name)
{
    return parent->findChild<Widget *>(QLatin1String(name));
}

// Typing the address is enough to change the name; nothing is read from the card. The text is
// empty where no register is described.
QString shownRegisterName(hx4400fp_fcAccess *tab, const QString &address)
{
    type(child<hx4400fp_digitCtrl>(tab, "registerAddress"), address);
    return child<QLabel>(tab, "registerName")->text();
}

// Returns what the value field holds after the click. To prove that a read brought the value, a
// test first types something else there.
qint64 readAt(hx4400fp_fcAccess *tab, const QString &address)
{
    type(child<hx4400fp_digitCtrl>(tab, "registerAddress"), address);
    child<QPushButton>(tab, "readButton")->click();
    return qint64(child<hx4400fp_digitCtrl>(tab, "registerValue")->value());
}

void writeAt(hx4400fp_fcAccess *tab, const QString &address, const QString &value)
{
    type(child<hx4400fp_digitCtrl>(tab, "registerAddress"), address);
    type(child<hx4400fp_digitCtrl>(tab, "registerValue"), value);
    child<QPushButton>(tab, "writeButton")->click();
}

// Gives the first register of that name, or -1 if there is none. Callers check for that before
// they ask the model for an index.
qsizetype registerNamed(const registerTreeModel &model, const QString &name)
{
    for (qsizetype r = 0; r < model.registerCount(); ++r)
        if (model.registerAt(r).name == name)
            return r;
    return -1;
}

} // namespace

class tst_cardDescriptions : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from the default bench; refusedDescription then loads its own in place of
    // it.
    void init() { hxsim::loadDefaultBench(); }
    // Also runs after a failure, so the folder with the malformed description, which is deleted
    // with its test, is not used by the next one.
    void cleanup() { qunsetenv("HX_REGISTER_MAPS"); }

    // A refused description warns once for its card id, naming where the file went wrong; the
    // tabs of that card open no Registers window and say why, and their register access is
    // untouched.
    void refusedDescription()
    {
        QTemporaryDir maps;
        QFile file(maps.filePath(QStringLiteral("1001.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(malformed) == malformed.size());
        // Closing writes out the buffered text, so the panel finds the complete file.
        file.close();
        qputenv("HX_REGISTER_MAPS", maps.path().toLocal8Bit());
        QVERIFY(hxsim::loadBench(twoTimersBench));

        benchPanel bench(false);
        // Card id 4097 is 0x1001 and sits in slots 2 and 6, yet only one warning may appear.
        QCOMPARE(bench.answerer.reports.size(), 1);
        const QString warning = bench.answerer.reports.front();
        const QString where = file.fileName() + QStringLiteral(":5:20: ");
        QVERIFY2(warning.startsWith(QStringLiteral("The register description of Function Card ID "
                                                   "0x1001 was refused:\n")
                                    + where),
                 qPrintable(warning));
        // Drops the heading line and keeps the place and reason, which the disabled button's
        // tooltip must end with.
        const QString refusal = warning.section(QLatin1Char('\n'), 1);

        for (const int card : {2, timerCard}) {
            auto *button = child<QPushButton>(bench.tab(card), "registersButton");
            QVERIFY(!button->isEnabled());
            QVERIFY2(button->toolTip().endsWith(refusal), qPrintable(button->toolTip()));
            // With the installed description 0x200 is named ID, so an empty name shows that
            // nothing of the refused one is in use.
            QCOMPARE(shownRegisterName(bench.tab(card), QStringLiteral("200")), QString());
        }
        // Card 1 has another id, so the refusal must not touch it.
        QVERIFY(child<QPushButton>(bench.tab(1), "registersButton")->isEnabled());

        hx4400fp_fcAccess *tab = bench.tab(timerCard);
        writeAt(tab, QStringLiteral("10"), QStringLiteral("1234"));
        QCOMPARE(hxsim::registerWord(carrier, timerCard, 0x10), ViUInt16(0x1234));
        // Overwrites the 0x1234 left by the write, so that the value can only come back through
        // the read.
        type(child<hx4400fp_digitCtrl>(tab, "registerValue"), QStringLiteral("0"));
        QCOMPARE(readAt(tab, QStringLiteral("10")), qint64(0x1234));
        QCOMPARE(readAt(tab, QStringLiteral("200")), qint64(0x1001));
        // Still the one report from the start: neither the reads nor the write opened another box.
        QCOMPARE(bench.answerer.reports.size(), 1);
    }

    // With the installed descriptions each card's tab names the register at its address.
    void installedDescriptionNamesRegisters_data()
    {
        // The card column is the slot number, and addresses are hexadecimal. Address 0x12 lies
        // next to SCRATCH but has no register, so its name must be empty.
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::newRow("0x1001 ID") << timerCard << "200"
                                   << "ID";
        QTest::newRow("0x1001 SCRATCH") << timerCard << "10"
                                        << "SCRATCH";
        QTest::newRow("0x1001 no register") << timerCard << "12"
                                            << "";
        QTest::newRow("0x0101 ID") << 1 << "200"
                                   << "ID";
        QTest::newRow("0x0A12 ID") << 3 << "200"
                                   << "ID";
    }

    void installedDescriptionNamesRegisters()
    {
        QFETCH(int, card);
        QFETCH(QString, address);
        QFETCH(QString, name);
        benchPanel bench(true);
        QVERIFY2(bench.answerer.reports.isEmpty(), qPrintable(bench.answerer.reports.join('\n')));
        QVERIFY(child<QPushButton>(bench.tab(card), "registersButton")->isEnabled());
        QCOMPARE(shownRegisterName(bench.tab(card), address), name);
    }

    // The card's Registers window reads the bench's card as its description says: the ID
    // register holds the card id and cannot be edited, the scratch register can.
    void registersWindowOnTheBench()
    {
        benchPanel bench(true);
        hx4400fp_fcAccess *tab = bench.tab(timerCard);
        child<QPushButton>(tab, "registersButton")->click();
        registersWindow *window = tab->registers();
        QVERIFY(window && window->isVisible());
        // Fills the model from the card; the values compared below are there only after this.
        window->readAll();
        registerTreeModel *model = window->model();

        const qsizetype id = registerNamed(*model, QStringLiteral("ID"));
        QVERIFY(id >= 0);
        const QModelIndex idValue = model->indexOfRegister(id, registerTreeModel::valueColumn);
        QCOMPARE(idValue.data().toString(), QStringLiteral("0x1001"));
        // The first field below the ID register. It is checked with the register's own row, since
        // either could be offered for editing.
        const QModelIndex cardIdField =
            model->index(0, registerTreeModel::valueColumn, model->indexOfRegister(id));
        for (const QModelIndex &value : {idValue, cardIdField}) {
            QVERIFY(!(value.flags() & Qt::ItemIsEditable));
            // setData is tried as well as the flags, because code can call it without asking
            // whether the item is editable.
            QVERIFY(!model->setData(value, QVariant::fromValue(quint64(0x55AA))));
        }
        // Reads the card itself again to show that the refused edits did not reach it.
        QCOMPARE(readAt(tab, QStringLiteral("200")), qint64(0x1001));

        const qsizetype scratch = registerNamed(*model, QStringLiteral("SCRATCH"));
        QVERIFY(scratch >= 0);
        // Looks at the first field of SCRATCH, the counterpart of the ID field above, so a model
        // that refused every edit would fail here.
        QVERIFY(
            model->index(0, registerTreeModel::valueColumn, model->indexOfRegister(scratch)).flags()
            & Qt::ItemIsEditable);
        QVERIFY(bench.answerer.reports.isEmpty());
    }
};

QTEST_MAIN(tst_cardDescriptions)
#include "tst_cardDescriptions.moc"
