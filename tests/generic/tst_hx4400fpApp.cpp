#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "generic/hx4400_mb.h"
#include "generic/hx4400fp_App.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/aboutHardwarePage.h"
#include "tests/support/boxAnswerer.h"
#include "tests/support/buttonLookup.h"
#include "tests/support/moduleChoice.h"
#include "tests/support/urlRecorder.h"

namespace {
const char vxiCarrier[] = "VXI0::1::INSTR";
const char lxiCarrier[] = "TCPIP0::127.0.0.1::inst0::INSTR";
const char webButtonText[] = "LXI Web Interface ...";

std::string benchOf(const QJsonObject &resource)
{
    return QJsonDocument(QJsonObject{{"resources", QJsonArray{resource}}}).toJson().toStdString();
}

QJsonObject vxiResource(const QJsonValue &serialAttribute, int hardwareCode)
{
    QJsonObject resource{{"descriptor", vxiCarrier},
                         {"slot", 5},
                         {"logicalAddress", 1},
                         {"carrier", QJsonObject{{"model", 4400},
                                                 {"hardwareCode", hardwareCode},
                                                 {"revision", "3.1.4"},
                                                 {"cards", QJsonObject{{"2", 257}}}}}};
    if (!serialAttribute.isNull())
        resource.insert("serialAttribute", serialAttribute);
    return resource;
}

QJsonObject lxiResource()
{
    return {{"descriptor", lxiCarrier},
            {"hostname", "127.0.0.1"},
            {"serialAttribute", 0x88001481LL},
            {"carrier", QJsonObject{{"model", 8800}, {"slots", 4}, {"revision", "1.2.0"}}}};
}
} // namespace

class tst_hx4400fpApp : public QObject
{
    Q_OBJECT

    urlRecorder urls;
    hx4400_mb model;

    std::unique_ptr<hx4400fp_App> connectWith(const QString &answer)
    {
        boxAnswerer answerer({answer});
        return std::make_unique<hx4400fp_App>(&model);
    }

    std::unique_ptr<hx4400fp_App> connectTo(const QJsonObject &resource)
    {
        std::string error;
        if (!hxsim::loadBench(benchOf(resource), &error))
            qWarning("bench refused: %s", error.c_str());
        return connectWith(QStringLiteral("Auto Find"));
    }

private slots:
    void init() { urls.start(); }

    void cleanup()
    {
        hxsim::clearForcedStatuses();
        urls.stop();
    }

    void vxiCarrierIdentity_data()
    {
        QTest::addColumn<QJsonValue>("serialAttribute");
        QTest::addColumn<int>("hardwareCode");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("model");
        QTest::newRow("0x1234") << QJsonValue(0x1234) << 4400 << "00001234"
                                << "4400";
        QTest::newRow("0xAB") << QJsonValue(0xAB) << 4400 << "000000ab"
                              << "4400";
        QTest::newRow("all eight digits") << QJsonValue(0xDEADBEEFLL) << 4400 << "deadbeef"
                                          << "4400";
        QTest::newRow("attribute 8 refused") << QJsonValue() << 4400 << "Not Available"
                                             << "4400";
        QTest::newRow("another carrier model") << QJsonValue(0x1234) << 2753 << "00001234"
                                               << "4420";
    }
    void vxiCarrierIdentity()
    {
        QFETCH(QJsonValue, serialAttribute);
        QFETCH(int, hardwareCode);
        QFETCH(QString, serial);
        QFETCH(QString, model);
        const auto window = connectTo(vxiResource(serialAttribute, hardwareCode));
        QCOMPARE(aboutHardwareRow(window.get(), "Serial Number:"), serial);
        QCOMPARE(aboutHardwareRow(window.get(), "Revision:"), QStringLiteral("3.1.4"));
        QCOMPARE(aboutHardwareRow(window.get(), "Device Model:"), model);
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Tessaro 4400 Soft Front Panel (Tessaro %1)").arg(model));
        QCOMPARE(buttonWithText(window.get(), webButtonText), nullptr);
    }

    void failedRevisionQueryShowsNotAvailable()
    {
        QVERIFY(hxsim::loadBench(benchOf(vxiResource(0x1234, 4400))));
        hxsim::forceStatus(vxiCarrier, "hx4400_revision_query", VI_ERROR_TMO);
        const auto window = connectWith(QStringLiteral("Auto Find"));
        QCOMPARE(aboutHardwareRow(window.get(), "Revision:"), QStringLiteral("Not Available"));
    }

    void lxiCarrierOffersItsWebInterface()
    {
        const auto window = connectTo(lxiResource());
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Tessaro 4400 Soft Front Panel: 127.0.0.1 (Tessaro 8800)"));
        QCOMPARE(aboutHardwareRow(window.get(), "Device Model:"), QStringLiteral("8800"));
        QCOMPARE(aboutHardwareRow(window.get(), "Serial Number:"), QStringLiteral("88001481"));
        QCOMPARE(aboutHardwareRow(window.get(), "Revision:"), QStringLiteral("1.2.0"));

        QPushButton *button = buttonWithText(window.get(), webButtonText);
        QVERIFY(button);
        const QString help =
            QStringLiteral("Opens the Web Interface in the system default Internet browser.");
        QCOMPARE(button->whatsThis(), help);
        QCOMPARE(button->toolTip(), help);
        QCOMPARE(button->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
        QCOMPARE(button->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
        button->click();
        QCOMPARE(urls.opened, QStringList{"http://127.0.0.1"});

        // A host name query that fails leaves nothing after the scheme.
        hxsim::forceStatus(lxiCarrier, "viGetAttribute", VI_ERROR_CONN_LOST);
        button->click();
        QCOMPARE(urls.opened, (QStringList{"http://127.0.0.1", "http://"}));

        // Without a browser to start, a warning gives the address to open by hand.
        hxsim::clearForcedStatuses();
        urls.start(false);
        boxAnswerer answerer({QStringLiteral("OK")});
        button->click();
        QCOMPARE(answerer.reports.size(), 1);
        QVERIFY(answerer.reports.first().endsWith(QLatin1String("\nhttp://127.0.0.1")));
    }

    void demoMode()
    {
        QVERIFY(hxsim::loadBench(benchOf(lxiResource())));
        const auto window = connectWith(QStringLiteral("Run In Demo Mode"));
        QCOMPARE(aboutHardwareRow(window.get(), "Device Model:"), QStringLiteral("4400 (DEMO)"));
        QCOMPARE(aboutHardwareRow(window.get(), "Revision:"),
                 QStringLiteral("Not Available (DEMO)"));
        QCOMPARE(aboutHardwareRow(window.get(), "Serial Number:"),
                 QStringLiteral("Not Available (DEMO)"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Tessaro 4400 Soft Front Panel"));
        QCOMPARE(buttonWithText(window.get(), webButtonText), nullptr);
    }

    void defaultBenchEndToEnd()
    {
        hxsim::loadDefaultBench();
        chooseInSelectionDialog(QStringLiteral("VXI0::1::INSTR"));
        const auto window = connectWith(QStringLiteral("Auto Find"));
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Tessaro 4400 Soft Front Panel (Tessaro 4400)"));
        QCOMPARE(aboutHardwareRow(window.get(), "Device Model:"), QStringLiteral("4400"));
        QCOMPARE(aboutHardwareRow(window.get(), "Revision:"), QStringLiteral("2.1.0"));
        QCOMPARE(aboutHardwareRow(window.get(), "Serial Number:"), QStringLiteral("44000815"));
    }
};

QTEST_MAIN(tst_hx4400fpApp)
#include "tst_hx4400fpApp.moc"
