#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "carrierDescriptors.h"
#include "groupNaming.h"
#include "hx4400fp_led.h"
#include "hx4400fp_trgControl.h"

namespace {

// A copy of a demo record whose trigger group table can be edited.
struct EditedRecord
{
    hx_triggerGroup groups[hx_TRIGGER_GROUPS];
    hx_triggerBlock trigger;
    hx_carrierRecord record;

    explicit EditedRecord(const hx_carrierRecord *original)
        : trigger(*original->trigger), record(*original)
    {
        std::copy_n(original->trigger->groups, hx_TRIGGER_GROUPS, groups);
        trigger.groups = groups;
        record.trigger = &trigger;
    }
};

// The generic demo record without the interrupt group as a trigger destination, which is the only
// destination of "CB".
const hx_carrierRecord *genericWithoutIrqDestination()
{
    static EditedRecord edited = [] {
        EditedRecord e(genericCarrierDescriptor());
        e.groups[hx_IRQ_GROUP].flags &= ~hx_TRIGGER_DESTINATION;
        return e;
    }();
    return &edited.record;
}

const hx_carrierRecord *demoRecord(const QString &carrier)
{
    if (carrier == QLatin1String("generic"))
        return genericCarrierDescriptor();
    if (carrier == QLatin1String("lxi"))
        return lxiCarrierDescriptor();
    return genericWithoutIrqDestination();
}

QStringList texts(const QComboBox *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->itemText(i);
    return result;
}

QList<int> itemData(const QComboBox *list)
{
    QList<int> result;
    for (int i = 0; i < list->count(); ++i)
        result << list->itemData(i).toInt();
    return result;
}

QList<int> upTo(int count)
{
    QList<int> result;
    for (int i = 0; i < count; ++i)
        result << i;
    return result;
}

QStringList lines(const QString &prefix, int first, int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QStringLiteral("%1 %2").arg(prefix).arg(first + i);
    return result;
}

// What a user does to a list: pick an item, which announces its activation.
void choose(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
    emit list->activated(index);
}

void tick(QObject *dialog)
{
    QVERIFY(QMetaObject::invokeMethod(dialog, "timerCallback", Qt::DirectConnection));
}

} // namespace

Q_DECLARE_METATYPE(const hx_carrierRecord *)

class tst_trgControl : public QObject
{
    Q_OBJECT

    std::unique_ptr<hx4400fp_trgControl> dialog;

    void open(const hx_carrierRecord *record, int demo = 1, ViSession vi = 0)
    {
        dialog = std::make_unique<hx4400fp_trgControl>(nullptr, vi, demo, nullptr, record);
    }
    QComboBox *list(const char *name) const { return dialog->findChild<QComboBox *>(name); }
    hx4400fp_led *led(const QString &name) const
    {
        return dialog->findChild<hx4400fp_led *>(name);
    }
    QLabel *label(const QString &name) const { return dialog->findChild<QLabel *>(name); }
    QPushButton *button(const QString &text) const
    {
        for (QPushButton *candidate : dialog->findChildren<QPushButton *>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }
    QList<int> litLeds(const QString &row) const
    {
        QList<int> lit;
        for (int n = 0; n < 16; ++n)
            if (led(row + QStringLiteral("Led%1").arg(n))->value())
                lit << n;
        return lit;
    }

private slots:
    void cleanup() { dialog.reset(); }

    void groupLists_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QStringList>("monitors");
        QTest::newRow("generic")
            << "generic"
            << QStringList{"FC_A", "FC_B", "CCLK", "VXI_TTL", "VXI_ECL", "LXI", "PTP", "CB"}
            << QStringList{"FC_A", "FC_B", "VXI_TTL", "LXI", "PTP"}
            << QStringList{"FC_A", "FC_B", "VXI_TTL", "VXI_ECL", "LXI", "PTP"};
        QTest::newRow("lxi") << "lxi"
                             << QStringList{"FC_A", "FC_B", "CCLK", "LXI", "PTP", "CB", "SOFTIRQ"}
                             << QStringList{"FC_A", "FC_B", "LXI", "PTP"}
                             << QStringList{"FC_A", "FC_B", "LXI", "PTP"};
    }

    void groupLists()
    {
        QFETCH(QString, carrier);
        QFETCH(QStringList, sources);
        QFETCH(QStringList, controls);
        QFETCH(QStringList, monitors);
        open(demoRecord(carrier));
        QCOMPARE(texts(list("srcGroupList")), sources);
        QCOMPARE(texts(list("trgGroupList")), controls);
        QCOMPARE(texts(list("monGroupList")), monitors);
        for (const char *name : {"srcGroupList", "trgGroupList", "monGroupList"})
            for (int i = 0; i < list(name)->count(); ++i)
                QCOMPARE(QLatin1String(groupName(list(name)->itemData(i).toInt()).name),
                         list(name)->itemText(i));
    }

    void sourceChoice_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("sourceLines");
        QTest::addColumn<QList<int>>("sourceLineData");
        QTest::addColumn<QStringList>("destinations");
        QTest::addColumn<QStringList>("destinationLines");
        QTest::newRow("generic FC_A") << "generic" << "FC_A" << lines("FC", 1, 8) << upTo(8)
                                      << QStringList{"FC_A", "FC_B", "LXI", "IRQ"}
                                      << lines("FC", 1, 8);
        QTest::newRow("generic CCLK has no lines")
            << "generic" << "CCLK" << QStringList() << QList<int>()
            << QStringList{"FC_CLK", "LXI"} << lines("FC", 1, 8);
        QTest::newRow("generic VXI_TTL") << "generic" << "VXI_TTL" << lines("TTL", 0, 8)
                                         << upTo(8) << QStringList{"FC_A", "FC_B"}
                                         << lines("FC", 1, 8);
        QTest::newRow("generic PTP") << "generic" << "PTP" << QStringList{"Alarm 0"}
                                     << QList<int>{0} << QStringList{"FC_A", "FC_B", "LXI"}
                                     << lines("FC", 1, 8);
        QTest::newRow("generic CB") << "generic" << "CB" << lines("CB", 1, 8) << upTo(8)
                                    << QStringList{"IRQ"} << QStringList{"IRQ 0"};
        QTest::newRow("no destination shows group 0's lines")
            << "edited" << "CB" << lines("CB", 1, 8) << upTo(8) << QStringList()
            << lines("FC", 1, 8);
        QTest::newRow("lxi CCLK names the clocks it has")
            << "lxi" << "CCLK" << QStringList{"10 MHz", "5 MHz", "2 Mhz", "PTP"}
            << QList<int>{0, 1, 2, 5} << QStringList{"FC_A", "FC_B", "FC_CLK", "LXI"}
            << lines("FC", 1, 4);
        QTest::newRow("lxi PTP") << "lxi" << "PTP" << QStringList{"Alarm 0"} << QList<int>{0}
                                 << QStringList{"FC_A", "FC_B", "LXI"} << lines("FC", 1, 4);
        QTest::newRow("lxi LXI") << "lxi" << "LXI" << lines("LXI", 0, 8) << upTo(8)
                                 << QStringList{"FC_A", "FC_B", "FC_CLK", "IRQ"}
                                 << lines("FC", 1, 4);
        QTest::newRow("lxi SOFTIRQ") << "lxi" << "SOFTIRQ" << lines("IRQ", 1, 4) << upTo(4)
                                     << QStringList{"IRQ"} << QStringList{"IRQ 0"};
    }

    void sourceChoice()
    {
        QFETCH(QString, carrier);
        QFETCH(QString, source);
        QFETCH(QStringList, sourceLines);
        QFETCH(QList<int>, sourceLineData);
        QFETCH(QStringList, destinations);
        QFETCH(QStringList, destinationLines);
        open(demoRecord(carrier));
        choose(list("srcGroupList"), source);
        QCOMPARE(texts(list("srcLineList")), sourceLines);
        QCOMPARE(itemData(list("srcLineList")), sourceLineData);
        QCOMPARE(texts(list("destGroupList")), destinations);
        QCOMPARE(texts(list("destLineList")), destinationLines);
        QCOMPARE(itemData(list("destLineList")), upTo(destinationLines.size()));
    }

    void lineLists_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QByteArray>("groupList");
        QTest::addColumn<QByteArray>("lineList");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("destination IRQ") << "generic" << QByteArray("destGroupList")
                                         << QByteArray("destLineList") << "IRQ"
                                         << QStringList{"IRQ 0"};
        QTest::newRow("destination LXI") << "lxi" << QByteArray("destGroupList")
                                         << QByteArray("destLineList") << "LXI"
                                         << lines("LXI", 0, 8);
        QTest::newRow("control VXI_TTL") << "generic" << QByteArray("trgGroupList")
                                         << QByteArray("trgLineList") << "VXI_TTL"
                                         << lines("TTL", 0, 8);
        QTest::newRow("control PTP") << "lxi" << QByteArray("trgGroupList")
                                     << QByteArray("trgLineList") << "PTP"
                                     << QStringList{"ALARM 0"};
    }

    void lineLists()
    {
        QFETCH(QString, carrier);
        QFETCH(QByteArray, groupList);
        QFETCH(QByteArray, lineList);
        QFETCH(QString, group);
        QFETCH(QStringList, expected);
        open(demoRecord(carrier));
        choose(list(groupList), group);
        QCOMPARE(texts(list(lineList)), expected);
        QCOMPARE(itemData(list(lineList)), upTo(expected.size()));
    }

    void monitorRowsFollowTheLineCount_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("first group at construction") << "lxi" << QString() << lines("FC", 1, 4);
        QTest::newRow("one line") << "generic" << "PTP" << QStringList{"ALARM 0"};
        QTest::newRow("two lines") << "generic" << "VXI_ECL" << lines("ECL", 0, 2);
        QTest::newRow("eight lines") << "generic" << "LXI" << lines("LXI", 0, 8);
    }

    void monitorRowsFollowTheLineCount()
    {
        QFETCH(QString, carrier);
        QFETCH(QString, group);
        QFETCH(QStringList, names);
        open(demoRecord(carrier));
        if (!group.isEmpty()) {
            choose(list("monGroupList"), QStringLiteral("PTP"));
            choose(list("monGroupList"), group);
        }
        for (const QString &row : {QStringLiteral("src"), QStringLiteral("dest")})
            for (int i = 0; i < 16; ++i) {
                const bool used = i < names.size();
                QCOMPARE(!led(row + QStringLiteral("Led%1").arg(i))->isHidden(), used);
                QLabel *lineLabel = label(row + QStringLiteral("Label%1").arg(i));
                QCOMPARE(!lineLabel->isHidden(), used);
                if (used)
                    QCOMPARE(lineLabel->text(), names.at(i));
            }
    }

    void monitorBlinksAtEveryTickAndGoesOutWhenStopped()
    {
        open(genericCarrierDescriptor());
        auto *timer = dialog->findChild<QTimer *>();
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 100);
        hx4400fp_led *monitorLed = led(QStringLiteral("monitorLed"));
        tick(dialog.get());
        QCOMPARE(monitorLed->value(), 0);
        button(QStringLiteral("Monitor"))->click();
        QList<int> values;
        for (int i = 0; i < 4; ++i) {
            tick(dialog.get());
            values << monitorLed->value();
        }
        QCOMPARE(values, (QList<int>{1, 0, 1, 0}));
        tick(dialog.get());
        button(QStringLiteral("Monitor"))->click();
        tick(dialog.get());
        QCOMPARE(monitorLed->value(), 0);
        tick(dialog.get());
        QCOMPARE(monitorLed->value(), 0);
    }

    // The demo record's entries are null: any call would crash.
    void demoModeCallsNothing()
    {
        open(lxiCarrierDescriptor());
        for (const char *text : {"Connect", "Disconnect", "Assert", "Deassert", "Pulse", "Update"})
            button(QLatin1String(text))->click();
        button(QStringLiteral("Monitor"))->click();
        tick(dialog.get());
        QCOMPARE(litLeds(QStringLiteral("src")), QList<int>());
        QCOMPARE(litLeds(QStringLiteral("dest")), QList<int>());
    }

    void closeOnlyHides()
    {
        open(genericCarrierDescriptor());
        dialog->show();
        choose(list("srcGroupList"), QStringLiteral("CB"));
        button(QStringLiteral("Close"))->click();
        QVERIFY(dialog->isHidden());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        dialog->show();
        QCOMPARE(list("srcGroupList")->currentText(), QStringLiteral("CB"));
        QVERIFY(dialog->findChild<QTimer *>()->isActive());
    }
};

QTEST_MAIN(tst_trgControl)
#include "tst_trgControl.moc"
