#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "framework/carrier/hx4400fp_fcAccess.h"
#include "framework/registersWindow/registerRules.h"
#include "framework/registersWindow/registerTreeModel.h"
#include "framework/registersWindow/registersWindow.h"
#include "framework/trace/callText.h"
#include "framework/trace/csvText.h"
#include "framework/trace/tracedRecord.h"
#include "framework/widgets/hx4400fp_digitCtrl.h"
#include "platform/hx4400_64.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/boxAnswerer.h"
#include "tests/support/carrierUnderTest.h"
#include "tests/support/recordedCalls.h"
#include "tests/support/widgetInput.h"

Q_DECLARE_METATYPE(std::optional<quint64>)

namespace {

const char carrier[] = "VXI0::1::INSTR";
// A card id no description is made for, so that the simulator keeps what is written.
constexpr int cardId = 0x7E57;
const QByteArray bench = R"({ "resources": [
  { "descriptor": "VXI0::1::INSTR", "interface": "VXI", "slot": 5, "logicalAddress": 1,
    "carrier": { "model": 4400, "slots": 8, "cards": { "1": 32343 } } } ] })";

registerField_t field(const char *name, unsigned offset, unsigned width,
                      registerAccess access = registerAccess::readWrite,
                      modifiedWriteValue write = modifiedWriteValue::none)
{
    registerField_t f;
    f.name = QLatin1String(name);
    f.description = QStringLiteral("The %1 bits").arg(f.name);
    f.bitOffset = offset;
    f.bitWidth = width;
    f.access = access;
    f.modifiedWrite = write;
    return f;
}

cardRegister_t reg(const char *name, quint32 offset, registerAccess access,
                   std::optional<quint64> reset, QList<registerField_t> fields, unsigned size = 16)
{
    cardRegister_t r;
    r.name = QLatin1String(name);
    r.offset = offset;
    r.size = size;
    r.access = access;
    r.reset = reset;
    r.fields = std::move(fields);
    for (registerField_t &f : r.fields)
        if (access != registerAccess::readWrite && f.access == registerAccess::readWrite)
            f.access = access;
    return r;
}

// A small card: a control register with named modes, a read-only status, an interrupt register
// whose flags clear by writing 1, a write-only command and a 32-bit register.
registerMap_t fixtureMap()
{
    registerField_t mode = field("MODE", 1, 2);
    mode.values = {{QStringLiteral("IDLE"), {}, 0},
                   {QStringLiteral("RUN"), {}, 1},
                   {QStringLiteral("TEST"), {}, 2}};
    registerField_t done =
        field("DONE", 0, 1, registerAccess::readWrite, modifiedWriteValue::oneToClear);
    registerField_t error =
        field("ERR", 1, 1, registerAccess::readWrite, modifiedWriteValue::oneToClear);
    registerField_t go = field("GO", 0, 1);
    go.reset = 0;
    registerMap_t map;
    map.name = QStringLiteral("Test card");
    map.registers = {
        reg("CTRL", 0x10, registerAccess::readWrite, 0x0005,
            {field("ENABLE", 0, 1), mode, field("GAIN", 4, 4),
             field("LOCK", 8, 1, registerAccess::readOnly)}),
        reg("STATUS", 0x12, registerAccess::readOnly, 0x0000, {field("READY", 0, 1)}),
        reg("IRQ", 0x14, registerAccess::readWrite, 0x0000, {done, error, field("MASK", 4, 4)}),
        reg("CMD", 0x16, registerAccess::writeOnly, std::nullopt, {go, field("ARG", 4, 8)}),
        reg("WIDE", 0x20, registerAccess::readWrite, 0x12345678, {field("LOW", 0, 16)}, 32),
    };
    return map;
}

registerMapResult_t fixtureFound()
{
    return {fixtureMap(), std::nullopt};
}

// The bench's carrier, with the record the panel would hand its tabs: the traced one.
struct LiveCard
{
    carrierUnderTest live{QStringLiteral("generic live")};
    QObject owner;
    const hx_carrierRecord *record = tracedRecord(live.record, &owner);

    std::unique_ptr<hx4400fp_fcAccess> tab(bool demo = false) const
    {
        return std::make_unique<hx4400fp_fcAccess>(nullptr, carrierSession{live.vi, record, demo},
                                                   1, cardId);
    }

    void poke(quint32 address, ViUInt16 value) const
    {
        QCOMPARE(live.record->functionCard->writeReg16(live.record->handle, 1, address, value),
                 VI_SUCCESS);
    }
};

ViUInt16 word(quint32 address)
{
    return hxsim::registerWord(carrier, 1, address);
}

registersWindow *openedWindow(hx4400fp_fcAccess &tab)
{
    tab.setRegisterMap(fixtureFound());
    tab.openRegisters();
    return tab.registers();
}

// The row of a register, or of one of its fields, as the window lists it.
QModelIndex row(const registersWindow &window, const QString &name, const QString &fieldName = {},
                int column = registerTreeModel::valueColumn)
{
    const registerTreeModel *model = window.model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex reg = model->index(r, registerTreeModel::nameColumn);
        if (reg.data().toString() != name || window.view()->isRowHidden(r, {}))
            continue;
        if (fieldName.isEmpty())
            return reg.siblingAtColumn(column);
        for (int f = 0; f < model->rowCount(reg.siblingAtColumn(0)); ++f) {
            const QModelIndex child =
                model->index(f, registerTreeModel::nameColumn, reg.siblingAtColumn(0));
            if (child.data().toString() == fieldName)
                return child.siblingAtColumn(column);
        }
    }
    return {};
}

QString shown(const registersWindow &window, const QString &name, const QString &fieldName = {},
              int column = registerTreeModel::valueColumn)
{
    return row(window, name, fieldName, column).data().toString();
}

void select(registersWindow &window, const QStringList &names)
{
    QItemSelectionModel *selection = window.view()->selectionModel();
    selection->clear();
    for (const QString &name : names)
        selection->select(row(window, name, {}, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->setCurrentIndex(row(window, names.value(0), {}, 0), QItemSelectionModel::NoUpdate);
}

constexpr ViStatus failure = hx_INSTR_ERROR_OFFSET + 0x10;

// What a view last painted in each cell it painted: the text, and whether it was bold.
class paintedCells : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString text(const QString &name, int column) const { return d_cells.value({name, column}); }
    bool bold(const QString &name, int column) const { return d_bold.value({name, column}); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem shown = option;
        initStyleOption(&shown, index);
        const std::pair key{index.siblingAtColumn(registerTreeModel::nameColumn).data().toString(),
                            index.column()};
        d_cells[key] = shown.text;
        d_bold[key] = shown.font.bold();
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    mutable QMap<std::pair<QString, int>, QString> d_cells;
    mutable QMap<std::pair<QString, int>, bool> d_bold;
};

// Whether one of the dataChanged signals in the spy covered the index.
bool toldOf(const QSignalSpy &changes, const QModelIndex &index)
{
    return std::any_of(changes.cbegin(), changes.cend(), [&](const QList<QVariant> &change) {
        const auto topLeft = change.at(0).value<QModelIndex>();
        const auto bottomRight = change.at(1).value<QModelIndex>();
        return topLeft.parent() == index.parent() && topLeft.row() <= index.row()
               && index.row() <= bottomRight.row() && topLeft.column() <= index.column()
               && index.column() <= bottomRight.column();
    });
}

// A tree's listed registers by their names, " +" after each expanded one.
QStringList listedTree(const QTreeView &view)
{
    const QAbstractItemModel *model = view.model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (view.isRowHidden(r, {}))
            continue;
        const QModelIndex reg = model->index(r, 0);
        const QString name = reg.siblingAtColumn(registerTreeModel::nameColumn).data().toString();
        rows << (view.isExpanded(reg) ? name + QStringLiteral(" +") : name);
    }
    return rows;
}

} // namespace

class tst_registersWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(hxsim::loadBench(bench.toStdString())); }

    // What one field's write puts into the register, for each way a field is written.
    void fieldWriteValue_data()
    {
        QTest::addColumn<QString>("registerName");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<quint64>("fieldValue");
        QTest::addColumn<std::optional<quint64>>("asRead");
        QTest::addColumn<quint64>("written");
        QTest::newRow("plain field, the others as read")
            << "CTRL"
            << "MODE" << quint64(2) << std::optional<quint64>(0x01F3) << quint64(0x01F5);
        QTest::newRow("read-only bits kept as read")
            << "CTRL"
            << "GAIN" << quint64(0) << std::optional<quint64>(0x01F3) << quint64(0x0103);
        QTest::newRow("oneToClear: 1 where it clears, 0 in the other such field")
            << "IRQ"
            << "DONE" << quint64(0) << std::optional<quint64>(0x0053) << quint64(0x0051);
        QTest::newRow("oneToClear untouched while another field changes")
            << "IRQ"
            << "MASK" << quint64(0xA) << std::optional<quint64>(0x0053) << quint64(0x00A0);
        QTest::newRow("oneToClear asked to stay set writes nothing to it")
            << "IRQ"
            << "ERR" << quint64(1) << std::optional<quint64>(0x0002) << quint64(0x0000);
        QTest::newRow("write-only register: the other fields at reset or 0")
            << "CMD"
            << "ARG" << quint64(0x5A) << std::optional<quint64>() << quint64(0x05A0);
        QTest::newRow("bits beyond the field are cut")
            << "CTRL"
            << "MODE" << quint64(0xFF) << std::optional<quint64>(0) << quint64(0x0006);
    }

    void fieldWriteValue()
    {
        QFETCH(QString, registerName);
        QFETCH(QString, fieldName);
        QFETCH(quint64, fieldValue);
        QFETCH(std::optional<quint64>, asRead);
        QFETCH(quint64, written);
        const registerMap_t map = fixtureMap();
        const cardRegister_t &r = *map.named(registerName);
        qsizetype index = 0;
        while (r.fields[index].name != fieldName)
            ++index;
        QCOMPARE(::fieldWriteValue(r, index, fieldValue, asRead), written);
    }

    // An edited field goes through one read and one write of the card, leaving every other bit as
    // the card had it; the register is read back.
    void fieldEditIsOneReadModifyWrite()
    {
        LiveCard card;
        card.poke(0x10, 0x01A3);
        auto tab = card.tab();
        registersWindow *window = openedWindow(*tab);
        QVERIFY(window);
        window->readAll();
        QCOMPARE(shown(*window, "CTRL"), QStringLiteral("0x01A3"));
        QCOMPARE(shown(*window, "CTRL", "MODE", registerTreeModel::valueNameColumn),
                 QStringLiteral("RUN"));
        // The card changed since: the write keeps what it holds now, not what was shown.
        card.poke(0x10, 0x01B3);
        const quint64 before = lastSequence();
        QVERIFY(window->model()->setData(row(*window, "CTRL", "MODE"), quint64(2)));
        QCOMPARE(word(0x10), ViUInt16(0x01B5));
        QCOMPARE(callTexts(callsAfter(before)),
                 (QStringList{"readReg16(card 1, 0x0010 CTRL) -> 0x01B3",
                              "writeReg16(card 1, 0x0010 CTRL, 0x01B5)",
                              "readReg16(card 1, 0x0010 CTRL) -> 0x01B5"}));
        QCOMPARE(shown(*window, "CTRL", "MODE", registerTreeModel::valueNameColumn),
                 QStringLiteral("TEST"));

        // A oneToClear flag is cleared by its check box: 1 in its bit only.
        card.poke(0x14, 0x0053);
        select(*window, {"IRQ"});
        window->readSelected();
        QCOMPARE(row(*window, "IRQ", "DONE").data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(window->model()->setData(row(*window, "IRQ", "DONE"), Qt::Unchecked,
                                         Qt::CheckStateRole));
        QCOMPARE(word(0x14), ViUInt16(0x0051));

        // An editor closed on the value it shows writes nothing.
        const int writes = hxsim::callCount(carrier, "writeReg16");
        QVERIFY(window->model()->setData(row(*window, "CTRL", "GAIN"), quint64(0xB)));
        QCOMPARE(hxsim::callCount(carrier, "writeReg16"), writes);
    }

    // An editor open on a field takes the value a Read All finds there.
    void openEditorFollowsReadAll()
    {
        LiveCard card;
        card.poke(0x10, 0x0031);
        auto tab = card.tab();
        registersWindow *window = openedWindow(*tab);
        window->readAll();
        QTreeView *view = window->view();
        const QModelIndex gain = row(*window, "CTRL", "GAIN");
        view->setCurrentIndex(gain);
        view->edit(gain);
        auto *number = qobject_cast<QLineEdit *>(view->indexWidget(gain));
        QVERIFY(number);
        QCOMPARE(number->text(), QStringLiteral("0x3"));
        card.poke(0x10, 0x00C1);
        window->readAll();
        QCOMPARE(number->text(), QStringLiteral("0xC"));
    }

    // A field with named values is edited by its names, another by its number; what the editor
    // commits is written.
    void editorsByKind()
    {
        LiveCard card;
        card.poke(0x10, 0x0001);
        auto tab = card.tab();
        registersWindow *window = openedWindow(*tab);
        window->readAll();
        QTreeView *view = window->view();
        QAbstractItemDelegate *delegate =
            view->itemDelegateForColumn(registerTreeModel::valueColumn);
        const auto editorOf = [&](const QModelIndex &index) {
            view->setCurrentIndex(index);
            view->edit(index);
            return view->indexWidget(index);
        };
        const QModelIndex mode = row(*window, "CTRL", "MODE");
        auto *names = qobject_cast<QComboBox *>(editorOf(mode));
        QVERIFY(names);
        QCOMPARE(itemTexts(names), (QStringList{"IDLE", "RUN", "TEST"}));
        QCOMPARE(names->currentText(), QStringLiteral("IDLE"));
        names->setCurrentIndex(1);
        delegate->setModelData(names, window->model(), mode);
        QCOMPARE(word(0x10), ViUInt16(0x0003));
        view->closePersistentEditor(mode);

        const QModelIndex gain = row(*window, "CTRL", "GAIN");
        auto *number = qobject_cast<QLineEdit *>(editorOf(gain));
        QVERIFY(number);
        QCOMPARE(number->text(), QStringLiteral("0x0"));
        number->setText(QStringLiteral("0xC"));
        delegate->setModelData(number, window->model(), gain);
        QCOMPARE(word(0x10), ViUInt16(0x00C3));
        // Too wide for the field: not taken.
        number->setText(QStringLiteral("0x1F"));
        QVERIFY(!number->hasAcceptableInput());
        delegate->setModelData(number, window->model(), gain);
        QCOMPARE(word(0x10), ViUInt16(0x00C3));
    }

    // Read-only registers and fields cannot be edited; write-only ones show no value and are
    // not read; a one-bit field is a check box once its value is known.
    void accessRules()
    {
        LiveCard card;
        card.poke(0x16, 0x0FF1);
        auto tab = card.tab();
        registersWindow *window = openedWindow(*tab);
        const auto editable = [&](const QString &name, const QString &fieldName) {
            return bool(row(*window, name, fieldName).flags() & Qt::ItemIsEditable);
        };
        QVERIFY(editable("CTRL", "MODE"));
        QVERIFY(editable("IRQ", "DONE"));
        QVERIFY(editable("CMD", "GO"));
        QVERIFY(!editable("CTRL", "LOCK"));
        QVERIFY(!editable("STATUS", "READY"));
        QVERIFY(!(row(*window, "CTRL", "ENABLE").flags() & Qt::ItemIsUserCheckable));

        const int reads = hxsim::callCount(carrier, "readReg16");
        window->readAll();
        QCOMPARE(hxsim::callCount(carrier, "readReg16"), reads + 3); // CTRL, STATUS, IRQ
        QVERIFY(row(*window, "CTRL", "ENABLE").flags() & Qt::ItemIsUserCheckable);
        QCOMPARE(shown(*window, "CMD"), QString());
        QCOMPARE(shown(*window, "CMD", "ARG"), QString());
        QVERIFY(!row(*window, "CMD", "GO").data(Qt::CheckStateRole).isValid());

        // The entry follows the current register: a read-only one takes no Write, a write-only
        // one no Read.
        select(*window, {"STATUS"});
        QVERIFY(!window->findChild<QPushButton *>("writeButton")->isEnabled());
        select(*window, {"CMD"});
        QVERIFY(!window->findChild<QPushButton *>("readButton")->isEnabled());
        QVERIFY(window->findChild<QPushButton *>("writeButton")->isEnabled());

        // A write-only field written: the other fields of the register at reset, nothing read.
        const quint64 before = lastSequence();
        QVERIFY(window->model()->setData(row(*window, "CMD", "ARG"), quint64(0x5A)));
        QCOMPARE(callTexts(callsAfter(before)),
                 QStringList{"writeReg16(card 1, 0x0016 CMD, 0x05A0)"});
        QCOMPARE(shown(*window, "CMD", "ARG"), QString());
    }

    // Values that changed since the read before are marked, and only in the fields that changed.
    void changesMarked()
    {
        LiveCard card;
        card.poke(0x10, 0x0013);
        auto tab = card.tab();
        registersWindow *window = openedWindow(*tab);
        window->readAll();
        QVERIFY(!row(*window, "CTRL").data(Qt::FontRole).isValid());
        card.poke(0x10, 0x0023);
        window->readAll();
        QVERIFY(row(*window, "CTRL").data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(row(*window, "CTRL", "GAIN").data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!row(*window, "CTRL", "MODE").data(Qt::FontRole).isValid());
        QVERIFY(!row(*window, "IRQ").data(Qt::FontRole).isValid());
        window->readAll();
        QVERIFY(!row(*window, "CTRL").data(Qt::FontRole).isValid());
    }

    // A failing poll stops the watch before its box, so one box tells it and no poll follows.
    void watchStopsAtTheFirstError()
    {
        LiveCard card;
        auto tab = card.tab();
        registersWindow *window = openedWindow(*tab);
        window->findChild<QSpinBox *>("watchInterval")->setValue(50);
        select(*window, {"CTRL", "IRQ"});
        window->findChild<QPushButton *>("watchButton")->click();
        QVERIFY(window->isWatching());
        QTRY_VERIFY(hxsim::callCount(carrier, "readReg16") >= 4);

        hxsim::forceStatus(carrier, "readReg16", failure);
        // The box stays open for several intervals: no poll may start meanwhile.
        boxAnswerer answerer({QStringLiteral("No")}, 300);
        QTRY_VERIFY(!window->isWatching());
        QTRY_COMPARE(answerer.reports.size(), 1);
        const int calls = hxsim::callCount(carrier, "readReg16");
        QTest::qWait(200);
        QCOMPARE(answerer.reports.size(), 1);
        QCOMPARE(hxsim::callCount(carrier, "readReg16"), calls);
        QVERIFY(window->statusText().contains(QLatin1String("CTRL")));
    }

    // The card tab names the register at its address; the trace names the registers of the card's
    // calls while the tab has its description, in its CSV too.
    void namesInTheTrace()
    {
        LiveCard card;
        card.poke(0x10, 0x0005);
        auto tab = card.tab();
        auto *address = tab->findChild<hx4400fp_digitCtrl *>("registerAddress");
        auto *name = tab->findChild<QLabel *>("registerName");
        tab->setRegisterMap(fixtureFound());
        address->setValue(qint64(0x10));
        QCOMPARE(name->text(), QStringLiteral("CTRL"));
        quint64 before = lastSequence();
        tab->fcRead();
        address->setValue(qint64(0x30));
        QCOMPARE(name->text(), QString());
        tab->fcRead();
        std::vector<callRecord_t> calls = callsAfter(before);
        QCOMPARE(callTexts(calls), (QStringList{"readReg16(card 1, 0x0010 CTRL) -> 0x0005",
                                                "readReg16(card 1, address 0x30) -> 0x0000"}));
        const QList<QStringList> csv = readCsv(QString::fromUtf8(callCsvLine(calls.front())));
        QCOMPARE(csv.size(), 1);
        QCOMPARE(csv.front().value(int(callColumn::call)),
                 QStringLiteral("readReg16(card 1, 0x0010 CTRL) -> 0x0005"));

        // Another slot's calls, and the card's once its tab is gone, go unnamed.
        tab.reset();
        QCOMPARE(callText(calls.front()),
                 QStringLiteral("readReg16(card 1, address 0x10) -> 0x0005"));
    }

    // "Registers..." opens the window only on a description, and says why not without one.
    void registersButton()
    {
        LiveCard card;
        auto tab = card.tab();
        auto *button = tab->findChild<QPushButton *>("registersButton");
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->toolTip(),
                 QStringLiteral("No register description of Function Card ID 0x7E57 was found "
                                "(7E57.xml)"));
        registerMapResult_t refused;
        refused.refusal = registerMapRefusal_t{QStringLiteral("/maps/7E57.xml"), 12, 5,
                                               QStringLiteral("a field outside its register")};
        tab->setRegisterMap(refused);
        QVERIFY(!button->isEnabled());
        QVERIFY(button->toolTip().endsWith(refused.refusal->text()));
        tab->openRegisters();
        QVERIFY(!tab->registers());
        tab->setRegisterMap(fixtureFound());
        QVERIFY(button->isEnabled());
        button->click();
        QVERIFY(tab->registers() && tab->registers()->isVisible());
    }

    // Every control of the window says what it does, as tooltip and What's This.
    void everyControlHasHelp()
    {
        LiveCard card;
        auto tab = card.tab();
        registersWindow *window = openedWindow(*tab);
        QList<QWidget *> controls{window->view()};
        for (QWidget *control : window->findChildren<QWidget *>())
            if (qobject_cast<QAbstractButton *>(control) || qobject_cast<QLineEdit *>(control)
                || qobject_cast<QSpinBox *>(control))
                controls.append(control);
        for (QWidget *control : controls) {
            // The inner parts of a line edit or spin box are theirs.
            const QWidget *owner = control->parentWidget();
            if (owner && (owner->inherits("QSpinBox") || owner->inherits("QLineEdit")))
                continue;
            QVERIFY2(!control->whatsThis().isEmpty(), qPrintable(control->objectName()));
            QCOMPARE(control->toolTip(), control->whatsThis());
        }
    }

    // Demo mode: the reset values, no call of the card, and no edit.
    void demoMode()
    {
        LiveCard card;
        auto tab = card.tab(true);
        registersWindow *window = openedWindow(*tab);
        QCOMPARE(shown(*window, "CTRL"), QStringLiteral("0x0005"));
        QCOMPARE(shown(*window, "CTRL", "MODE", registerTreeModel::valueNameColumn),
                 QStringLiteral("TEST"));
        QCOMPARE(shown(*window, "WIDE"), QStringLiteral("0x12345678"));
        QCOMPARE(shown(*window, "CMD"), QString());
        QVERIFY(!(row(*window, "CTRL", "MODE").flags() & Qt::ItemIsEditable));
        select(*window, {"CTRL"});
        const quint64 before = lastSequence();
        for (const char *button : {"readButton", "writeButton", "readAllButton", "watchButton"}) {
            auto *found = window->findChild<QPushButton *>(button);
            QVERIFY(found->toolTip().endsWith(QLatin1String("Does nothing in demo mode")));
            found->click();
        }
        QVERIFY(callsAfter(before).empty());
        QVERIFY(!window->isWatching());
        window->compareWithReset(true);
        QVERIFY(listedTree(*window->view()).isEmpty());
    }

    // The filter by name, offset or field name, the compare with reset, and the listed rows as
    // CSV in a file.
    void filterCompareAndCsv()
    {
        LiveCard card;
        card.poke(0x10, 0x0007);
        card.poke(0x12, 0x0000);
        auto tab = card.tab();
        registersWindow *window = openedWindow(*tab);
        const auto listed = [&] { return listedTree(*window->view()); };
        auto *filterText = window->findChild<QLineEdit *>("filterText");
        filterText->setText("ctrl");
        QCOMPARE(listed(), QStringList{"CTRL"});
        filterText->setText("0x14");
        QCOMPARE(listed(), QStringList{"IRQ"});
        filterText->setText("20");
        QCOMPARE(listed(), QStringList{"WIDE"});
        filterText->setText("gain");
        QCOMPARE(listed(), QStringList{"CTRL"});
        filterText->clear();

        window->readAll();
        window->compareWithReset(true);
        QCOMPARE(listed(), (QStringList{"CTRL", "WIDE"}));
        QCOMPARE(window->statusText(),
                 QStringLiteral("2 registers differ from their reset values"));

        QTemporaryDir dir;
        QString error;
        QVERIFY(window->saveCsv(dir.filePath("registers.csv"), &error));
        QFile saved(dir.filePath("registers.csv"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = readCsv(QString::fromUtf8(saved.readAll()));
        QCOMPARE(rows.size(), 1 + 1 + 4 + 1 + 1);
        QCOMPARE(rows[0].value(0), QStringLiteral("Offset / Bits"));
        QCOMPARE(rows[1],
                 (QStringList{"0x0010", "CTRL", "read-write", "16", "0x0007", "0x0005", "", ""}));
        QCOMPARE(rows[3].mid(0, 7),
                 (QStringList{"[2:1]", "MODE", "read-write", "2", "0x3", "0x2", ""}));
        QCOMPARE(rows[6].value(1), QStringLiteral("WIDE"));
        QVERIFY(!window->saveCsv(dir.path(), &error));
        QVERIFY(!error.isEmpty());
    }

    // Rows the filter hides stay out of Read, Write, Watch and Copy, though they were selected.
    void hiddenRowsAreLeftAlone()
    {
        LiveCard card;
        auto tab = card.tab();
        registersWindow *window = openedWindow(*tab);
        auto *readButton = window->findChild<QPushButton *>("readButton");
        auto *writeButton = window->findChild<QPushButton *>("writeButton");
        select(*window, {"CTRL", "IRQ"});
        QVERIFY(readButton->isEnabled() && writeButton->isEnabled());
        window->findChild<QLineEdit *>("filterText")->setText("irq");
        QVERIFY(!readButton->isEnabled() && !writeButton->isEnabled());

        const quint64 before = lastSequence();
        window->readSelected();
        window->writeSelected();
        QCOMPARE(callTexts(callsAfter(before)),
                 QStringList{"readReg16(card 1, 0x0014 IRQ) -> 0x0000"});
        window->setWatching(true);
        QCOMPARE(window->statusText(), QStringLiteral("Watching IRQ every 500 ms"));
        window->setWatching(false);
        const QList<QStringList> rows = readCsv(window->listedCsv());
        QCOMPARE(rows.size(), 1 + 1 + 3);
        QCOMPARE(rows[1].value(1), QStringLiteral("IRQ"));

        window->findChild<QLineEdit *>("filterText")->clear();
        QVERIFY(readButton->isEnabled() && writeButton->isEnabled());
    }

    // After a Read All that changes every register, each view of the registers repaints the
    // new register and field values with their change marks: the window's own tree, and another
    // tree on its model, with the fields shown all along or only afterwards.
    void viewsShowWhatReadAllRead_data()
    {
        QTest::addColumn<QString>("viewOf");
        QTest::addColumn<bool>("expandedBefore");
        for (const char *viewOf : {"window", "model"})
            for (const bool expanded : {true, false})
                QTest::addRow("%s, fields %s", viewOf, expanded ? "shown" : "shown after")
                    << QString::fromLatin1(viewOf) << expanded;
    }

    void viewsShowWhatReadAllRead()
    {
        QFETCH(QString, viewOf);
        QFETCH(bool, expandedBefore);
        LiveCard card;
        card.poke(0x14, 0x0013);
        auto tab = card.tab();
        registersWindow *window = openedWindow(*tab);
        window->readAll();

        QTreeView other;
        QTreeView *view = window->view();
        if (viewOf != QLatin1String("window")) {
            other.setModel(window->model());
            other.resize(900, 600);
            other.show();
            view = &other;
        }
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        auto *cells = new paintedCells(view);
        view->setItemDelegate(cells);
        view->setItemDelegateForColumn(registerTreeModel::valueColumn, cells);
        // Not the first row, whose change of font may make a tree repaint all of itself.
        const QModelIndex irq = view->model()->index(2, 0);
        if (expandedBefore)
            view->expand(irq);
        QTRY_COMPARE(cells->text("IRQ", registerTreeModel::valueColumn), QStringLiteral("0x0013"));
        if (expandedBefore)
            QTRY_COMPARE(cells->text("MASK", registerTreeModel::valueColumn),
                         QStringLiteral("0x1"));

        card.poke(0x14, 0x0021);
        const QSignalSpy changes(view->model(), &QAbstractItemModel::dataChanged);
        window->readAll();
        // A tree that shows the fields is told of them, not only of their register.
        if (expandedBefore)
            QVERIFY(toldOf(changes, view->model()->index(2, registerTreeModel::valueColumn, irq)));
        QVERIFY(toldOf(changes, irq.siblingAtColumn(registerTreeModel::valueColumn)));
        if (!expandedBefore)
            view->expand(irq);
        QTRY_COMPARE(cells->text("IRQ", registerTreeModel::valueColumn), QStringLiteral("0x0021"));
        QTRY_COMPARE(cells->text("MASK", registerTreeModel::valueColumn), QStringLiteral("0x2"));
        QCOMPARE(cells->text("ERR", registerTreeModel::valueColumn), QStringLiteral("0x0"));
        QCOMPARE(cells->text("DONE", registerTreeModel::valueColumn), QStringLiteral("0x1"));
        QVERIFY(cells->bold("IRQ", registerTreeModel::valueColumn));
        QVERIFY(cells->bold("MASK", registerTreeModel::valueColumn));
        QVERIFY(cells->bold("ERR", registerTreeModel::valueColumn));
        QVERIFY(!cells->bold("DONE", registerTreeModel::valueColumn));
    }

    // The filter hides and shows again registers, each staying expanded while the model stays as
    // a view expects (checked by Qt's model tester); while comparing with reset, a Read All or a
    // Read that makes a register differ, or no longer, lists it or drops it.
    void filterFollowsTextAndReads()
    {
        LiveCard card;
        card.poke(0x10, 0x0007);
        auto tab = card.tab();
        registersWindow *window = openedWindow(*tab);
        QAbstractItemModelTester tester(window->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTreeView *view = window->view();
        view->expand(view->model()->index(2, 0));
        auto *filterText = window->findChild<QLineEdit *>("filterText");
        for (const char *text : {"i", "e", "r", "0x001"})
            filterText->setText(QLatin1String(text));
        QCOMPARE(listedTree(*view), (QStringList{"CTRL", "STATUS", "IRQ +", "CMD"}));
        for (const char *text : {"wide", "nothing like it", ""})
            filterText->setText(QLatin1String(text));
        QCOMPARE(listedTree(*view), (QStringList{"CTRL", "STATUS", "IRQ +", "CMD", "WIDE"}));
        view->collapseAll();

        window->readAll();
        window->compareWithReset(true);
        QCOMPARE(listedTree(*view), (QStringList{"CTRL", "WIDE"}));
        card.poke(0x10, 0x0005);
        card.poke(0x14, 0x0010);
        window->readAll();
        QCOMPARE(listedTree(*view), (QStringList{"IRQ", "WIDE"}));
        QCOMPARE(window->statusText(),
                 QStringLiteral("2 registers differ from their reset values"));
        card.poke(0x14, 0x0000);
        select(*window, {"IRQ"});
        window->readSelected();
        QCOMPARE(listedTree(*view), QStringList{"WIDE"});
        window->compareWithReset(false);
        QCOMPARE(listedTree(*view), (QStringList{"CTRL", "STATUS", "IRQ", "CMD", "WIDE"}));
    }
};

QTEST_MAIN(tst_registersWindow)
#include "tst_registersWindow.moc"
