/*
 * Drives the device information panel of an LXI carrier against the simulated driver and checks
 * the texts, boxes, timer state and driver calls that result. A test opens a session on a
 * one-resource bench, builds the panel on it and reads its widgets back by object name.
 * Constructing the panel already loads the Instrument tab, so bench values and forced statuses
 * meant for that load must be in place first; those meant for the PTP refresh or the web interface
 * are set afterwards. The refresh tests work by elapsed time: their waits are chosen around the
 * panel's 500 ms timer.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "lxi/hx8800fp_devConfig.h"
#include "platform/hx8800_64.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/boxAnswerer.h"
#include "tests/support/driverTexts.h"
#include "tests/support/modalAnswer.h"
#include "tests/support/textVisibility.h"
#include "tests/support/urlRecorder.h"

namespace {
// Serves both as the bench's descriptor and as the key under which statuses are forced and calls
// are counted, so these uses must keep the same text.
const char carrier[] = "TCPIP0::127.0.0.1::inst0::INSTR";

// Wraps the given keys as the "lxi" object of a single carrier resource. Keys a test leaves out
// are simply absent from the JSON, so whatever text then appears comes from the simulator.
std::string benchWithLxi(const QJsonObject &lxi)
{
    const QJsonObject lxiCarrier{{"model", 8800}, {"slots", 4}, {"lxi", lxi}};
    const QJsonObject resource{
        {"descriptor", carrier}, {"hostname", "127.0.0.1"}, {"carrier", lxiCarrier}};
    return QJsonDocument(QJsonObject{{"resources", QJsonArray{resource}}}).toJson().toStdString();
}

// Looks for a line edit first and then for a label, so callers need not know which widget shows a
// value. A name that matches neither gives a marker text containing that name, which makes a
// comparison fail readably instead of dereferencing null.
QString fieldText(const QWidget *panel, const char *name)
{
    if (const auto *field = panel->findChild<QLineEdit *>(QLatin1String(name)))
        return field->text();
    if (const auto *label = panel->findChild<QLabel *>(QLatin1String(name)))
        return label->text();
    return QStringLiteral("<no field %1>").arg(QLatin1String(name));
}

// Gives null when the panel has no child timer of this name; the callers dereference the result
// directly.
const QTimer *refreshTimer(const QWidget *panel)
{
    return panel->findChild<QTimer *>(QStringLiteral("refreshTimer"));
}

// Shows the panel through showPanel, runs `whileShown` after `ms` and closes it again.
void showPanelFor(hx8800fp_devConfig &panel, int ms, const std::function<void()> &whileShown)
{
    // Armed before showPanel(), which keeps control until the panel is closed. The lambda captures
    // by reference, so it must run before this function returns. A check failing inside whileShown
    // leaves only that callback, so hide() still runs and the wait ends.
    QTimer::singleShot(ms, &panel, [&] {
        whileShown();
        panel.hide();
    });
    panel.showPanel();
}

// The fields that fall back to "-" when the status acquisition fails. Domain, mode and delay
// asymmetry are not among them: the mode, for one, keeps its text in that case.
const char *const ptpStatusFields[] = {"grandmasterClock", "parentClock",      "utcTraceability",
                                       "currentTime",      "offsetFromMaster", "meanPathDelay",
                                       "observedDrift",    "syncElapsedTime",  "ptpState"};
} // namespace

// Holds one driver session and one URL recorder, renewed around each test function and each data
// row, because Qt Test calls init() and cleanup() for each row as well.
class tst_devConfig : public QObject
{
    Q_OBJECT

    ViSession vi = VI_NULL;
    // Takes the place of a real browser: tests compare the list of addresses that were opened.
    urlRecorder urls;

    // Must run before the panel is built, since the panel is handed vi. The keys describe the
    // carrier's LXI settings; with none given the bench runs on the simulator's own values.
    void openCarrier(const QJsonObject &lxiKeys = {})
    {
        std::string error;
        QVERIFY2(hxsim::loadBench(benchWithLxi(lxiKeys), &error), error.c_str());
        // Has to equal the descriptor in carrier, or the session would not be opened on the
        // resource that the bench defines.
        ViChar name[] = "TCPIP0::127.0.0.1::inst0::INSTR";
        QCOMPARE(hx8800_init(name, VI_FALSE, VI_FALSE, &vi), VI_SUCCESS);
    }

private slots:
    void init() { urls.start(); }

    // Also runs after a failed test. Forced statuses are cleared first so that closing the session
    // and the next row start without them.
    void cleanup()
    {
        hxsim::clearForcedStatuses();
        // The session is still VI_NULL if a check in openCarrier failed before hx8800_init, and it
        // is set back to VI_NULL below so that a later cleanup cannot close the same session
        // twice.
        if (vi != VI_NULL)
            hx8800_close(vi);
        vi = VI_NULL;
        urls.stop();
    }

    void demoShowsFixedTextsAndCallsNoDriver()
    {
        openCarrier();
        // Opening the session has already used the driver; resetting here leaves only calls made
        // on behalf of the panel in the counts checked at the end.
        hxsim::resetCallCounts();
        // A live session beside the demo flag shows that demo mode leaves the driver alone.
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, true});
        // 1200 ms spans two periods of the 500 ms timer, and the tab change comes on top, so
        // construction, ticks, tab change and web interface have all had their chance to call the
        // driver.
        showPanelFor(panel, 1200, [&] { panel.findChild<QTabWidget *>()->setCurrentIndex(1); });
        panel.openWebInterface();

        const char *const texts[][2] = {
            {"modelName", "8800-BB"},
            {"lxiClass", "Class A"},
            {"serialNumber", "88009481"},
            {"macAddress", "02:00:00:01:02:03"},
            {"ipAddress", "192.168.2.60"},
            {"subnetMask", "255.255.255.0"},
            {"gateway", "192.168.2.1"},
            {"dns1", "192.168.2.100"},
            {"dns2", "192.168.2.101"},
            {"description", "Halvorn Production Ltd - Tessaro 8800 - 88009481 - LXI Function "
                            "Card Carrier (DEMO)"},
            {"assetNumber", ""},
            {"ptpState", "SLAVE [Not Synchronized]"},
            {"grandmasterClock", "00:00:00:00:00:00"},
            {"parentClock", "00:00:00:00:00:00"},
            {"utcTraceability", "INTERNAL_OSCILLATOR"},
            {"currentTime", "1249306483.785179860 s"},
            {"offsetFromMaster", "25 ns"},
            {"meanPathDelay", "1234 ns"},
            {"observedDrift", "-112 ns"},
            {"syncElapsedTime", "60 s"},
            {"domain", "0"},
            {"mode", "Automatic"},
            {"delayAsymmetry", "0"},
        };
        for (const auto &[field, text] : texts)
            QCOMPARE(fieldText(&panel, field), QLatin1String(text));
        // The host name is the one demo text without a fixed value here, so it only has to be
        // non-empty.
        QVERIFY(!fieldText(&panel, "hostname").isEmpty());
        QCOMPARE(urls.opened, QStringList{"http://192.168.2.60"});
        for (const char *entry :
             {"hx8800_getAttribute", "hx8800_getStringAttribute", "hx8800_loadDeviceConfig",
              "hx8800_acquireCurrentIPConfig", "hx8800_load1588Config", "hx8800_acquire1588Status"})
            QCOMPARE(hxsim::callCount(carrier, entry), 0);
    }

    void construction()
    {
        openCarrier();
        QWidget parent;
        parent.setWindowIcon(QIcon(QPixmap(16, 16)));
        auto *panel = new hx8800fp_devConfig(&parent, carrierSession{vi, nullptr, false});
        QCOMPARE(panel->windowTitle(), QStringLiteral("Tessaro 8800 Device Information & Status"));
        // QIcon has no equality operator; equal cache keys show that the panel uses its parent's
        // icon.
        QCOMPARE(panel->windowIcon().cacheKey(), parent.windowIcon().cacheKey());
        const auto *tabs = panel->findChild<QTabWidget *>();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Instrument"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("PTP"));
        // The waits in the refresh tests are derived from this interval: 100 ms stays before the
        // first tick, 700 ms covers one and 1300 ms covers two. Changing it means revisiting them.
        // The timer does not run until the panel is shown.
        QCOMPARE(refreshTimer(panel)->interval(), 500);
        QVERIFY(!refreshTimer(panel)->isActive());
    }

    void loadDevInfoFillsTheInstrumentTab_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Three texts differ from the bench values set below: the subtype CC gains the prefix
        // "8800-", the class C becomes "Class C", and the MAC address is given in lower case but
        // shown in upper case.
        const char *const texts[][2] = {
            {"modelName", "8800-CC"},
            {"lxiClass", "Class C"},
            {"macAddress", "02:00:00:0A:0B:FF"},
            {"description", "Bench carrier"},
            {"assetNumber", "A-17"},
            {"hostname", "carrier.local"},
            {"ipAddress", "127.0.0.1"},
            {"subnetMask", "255.0.0.0"},
            {"gateway", "127.0.0.2"},
            {"dns1", "127.0.0.3"},
            {"dns2", "127.0.0.4"},
        };
        for (const auto &[field, text] : texts)
            QTest::newRow(field) << field << text;
    }
    void loadDevInfoFillsTheInstrumentTab()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        openCarrier({{"subType", "CC"},
                     {"lxiClass", "C"},
                     {"macAddress", "02:00:00:0a:0b:ff"},
                     {"description", "Bench carrier"},
                     {"assetNumber", "A-17"},
                     {"hostname", "carrier.local"},
                     {"ipAddress", "127.0.0.1"},
                     {"netmask", "255.0.0.0"},
                     {"gateway", "127.0.0.2"},
                     {"dns1", "127.0.0.3"},
                     {"dns2", "127.0.0.4"}});
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, false});
        QCOMPARE(fieldText(&panel, field.toLatin1()), text);
    }

    // A value longer than the screen is wide widens the panel to the screen's width and no
    // further; the field keeps the whole value, shows it elided, and has it in its tooltip. A
    // value that fits keeps the field's help as tooltip.
    void longValueWidensThePanelUpToTheScreen_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        QTest::newRow("description, below") << "description"
                                            << "description" << 255;
        QTest::newRow("host name, right column") << "hostname"
                                                 << "hostname" << 255;
        QTest::newRow("MAC address, left column") << "macAddress"
                                                  << "macAddress" << 255;
        QTest::newRow("description that fits") << "description"
                                               << "description" << 40;
    }
    void longValueWidensThePanelUpToTheScreen()
    {
        QFETCH(QString, key);
        QFETCH(QString, field);
        QFETCH(int, length);
        QString value;
        // Each word carries the offset at which it starts: "word0 " fills 6 characters, the next
        // is "word6 ", then "word12 ". For length 40 the sixth word, "word33 ", ends exactly at
        // 40; for 255 the surplus is cut off afterwards.
        while (value.size() < length)
            value += QStringLiteral("word%1 ").arg(value.size());
        value.truncate(length);
        openCarrier({{key, value}});
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, false});
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto *shown = panel.findChild<QLineEdit *>(field);
        // Compared without regard to case because the MAC address field shows its value in upper
        // case.
        QCOMPARE(shown->text().toLower(), value.toLower());
        // The available geometry leaves out space reserved by the desktop, and the frame geometry
        // compared with it includes the window frame, so the whole window has to fit.
        const int screenWidth = panel.screen()->availableGeometry().width();
        QVERIFY2(panel.frameGeometry().width() <= screenWidth,
                 qPrintable(QString::number(panel.frameGeometry().width())));
        // Separates the 40-character row, which must be shown in full, from the 255-character
        // rows, which go on to the checks for a widened panel and elided text.
        if (length < 100) {
            QCOMPARE(shown->toolTip(), shown->whatsThis());
            QCOMPARE(hiddenTextWidth(shown), 0);
            return;
        }
        // Leaves a tolerance of a few pixels: on a screen 1920 wide, frame widths from 1911 to
        // 1920 pass.
        QVERIFY(panel.frameGeometry().width() > screenWidth - 10);
        QCOMPARE(shown->toolTip(), shown->text());
        QVERIFY(hiddenTextWidth(shown) > 0);
    }

    void serialNumberHasEightLowerCaseDigits_data()
    {
        // A 64-bit column, because 0xDEADBEEF does not fit a signed 32-bit integer. The row also
        // catches a serial number formatted as signed, which would not come out as "deadbeef".
        QTest::addColumn<qint64>("serial");
        QTest::addColumn<QString>("text");
        QTest::newRow("0x1234") << qint64(0x1234) << "00001234";
        QTest::newRow("0xAB") << qint64(0xAB) << "000000ab";
        QTest::newRow("0") << qint64(0) << "00000000";
        QTest::newRow("0xDEADBEEF") << qint64(0xDEADBEEF) << "deadbeef";
    }
    void serialNumberHasEightLowerCaseDigits()
    {
        QFETCH(qint64, serial);
        QFETCH(QString, text);
        openCarrier({{"serial", serial}});
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, false});
        QCOMPARE(fieldText(&panel, "serialNumber"), text);
    }

    // Each row forces one driver call to fail or warn while the panel is being constructed. The %1
    // in a report stands for the driver's text for the forced status. Reports are compared
    // literally, including the hx4400_ prefix in the first one. A refused serial number shows as
    // zero, in the usual eight digits.
    void loadDevInfoReportsAndGoesOn_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<ViStatus>("status");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("serial refused")
            << "hx8800_getAttribute" << VI_ERROR_NSUP_ATTR
            << "hx8800_getAttribute(d_vi, hx4400_ATTR_SER_NUM, &val) failed due to [%1]\n"
               "Do you want to exit?"
            << "serialNumber"
            << "00000000";
        QTest::newRow("device configuration warns")
            << "hx8800_loadDeviceConfig" << VI_WARN_UNKNOWN_STATUS << "Warning: [%1]"
            << "description"
            << "Bench carrier";
        QTest::newRow("network configuration fails")
            << "hx8800_acquireCurrentIPConfig" << VI_ERROR_TMO
            << "hx8800_acquireCurrentIPConfig(d_vi) failed due to [%1]\nDo you want to exit?"
            << "ipAddress"
            << "127.0.0.1";
    }
    void loadDevInfoReportsAndGoesOn()
    {
        QFETCH(QString, entry);
        QFETCH(ViStatus, status);
        QFETCH(QString, report);
        QFETCH(QString, field);
        QFETCH(QString, text);
        openCarrier({{"description", "Bench carrier"}, {"ipAddress", "127.0.0.1"}});
        hxsim::forceStatus(carrier, entry.toStdString(), status);
        // Created before the panel because the boxes open inside its constructor. Error reports
        // end with the question whether to exit, warnings do not, so answers for both kinds are
        // supplied; answering No lets the load go on.
        boxAnswerer answerer({"No", "OK"});
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, false});
        QCOMPARE(answerer.reports, QStringList{report.arg(lxiDriverText(status))});
        QCOMPARE(fieldText(&panel, field.toLatin1()), text);
        // This key is not set above, so the text is the simulator's own. Finding it shows that the
        // load went on reading after the reported call.
        QCOMPARE(fieldText(&panel, "dns2"), QStringLiteral("127.0.0.53"));
    }

    void unreadableTextsLeaveTheirFieldsEmpty()
    {
        openCarrier({{"subType", "CC"}, {"lxiClass", "C"}});
        hxsim::forceStatus(carrier, "hx8800_getStringAttribute", VI_ERROR_NSUP_ATTR);
        boxAnswerer answerer({"No"});
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, false});
        // One report for each text of the Instrument tab, the same eleven fields as in
        // loadDevInfoFillsTheInstrumentTab. The serial number is not among them, as it is read
        // through hx8800_getAttribute. Answering No each time moves on to the next text.
        QCOMPARE(answerer.reports.size(), 11);
        QCOMPARE(answerer.reports.first(),
                 QStringLiteral("hx8800_getStringAttribute(d_vi, hx8800_ATTR_SUB_TYPE, strVal) "
                                "failed due to [%1]\nDo you want to exit?")
                     .arg(lxiDriverText(VI_ERROR_NSUP_ATTR)));
        // The fixed prefixes stay and only the part read from the driver is empty.
        QCOMPARE(fieldText(&panel, "modelName"), QStringLiteral("8800-"));
        QCOMPARE(fieldText(&panel, "lxiClass"), QStringLiteral("Class "));
        QCOMPARE(fieldText(&panel, "hostname"), QString());
    }

    // The synchronisation text follows the state in brackets unless its first character is a dash,
    // in which case it is dropped. Only the first character counts: "Not-Synced" and " -" are
    // kept, "--" is dropped, and an empty text still gives "[]".
    void stateLabel_data()
    {
        QTest::addColumn<QString>("synchronisation");
        QTest::addColumn<QString>("label");
        QTest::newRow("synchronised") << "Synchronized"
                                      << "SLAVE [Synchronized]";
        QTest::newRow("dash alone") << "-"
                                    << "SLAVE";
        QTest::newRow("leading dash") << "--"
                                      << "SLAVE";
        QTest::newRow("dash inside") << "Not-Synced"
                                     << "SLAVE [Not-Synced]";
        QTest::newRow("blank then dash") << " -"
                                         << "SLAVE [ -]";
        QTest::newRow("empty") << ""
                               << "SLAVE []";
    }
    void stateLabel()
    {
        QFETCH(QString, synchronisation);
        QFETCH(QString, label);
        openCarrier({{"ptpState", "SLAVE"}, {"ptpSyncState", synchronisation}});
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, false});
        // A hidden panel ignores tmCallback(), so it has to be visible first. show() returns at
        // once, unlike showPanel(), and calling the callback directly saves waiting for a tick.
        panel.show();
        panel.tmCallback();
        QCOMPARE(fieldText(&panel, "ptpState"), label);
    }

    void refreshFillsThePtpTab()
    {
        // The clock identifiers keep their lower case on this tab, unlike the MAC address on the
        // Instrument tab. With the jitter at 0 the nanosecond values can be compared exactly.
        openCarrier({{"ptpDomain", "3"},
                     {"ptpMode", "Manual"},
                     {"delayAsymmetry", "12"},
                     {"grandmasterUuid", "02:00:00:0a:0b:01"},
                     {"parentUuid", "02:00:00:0a:0b:02"},
                     {"utcTrace", "GPS"},
                     {"offsetNs", 40},
                     {"meanPathDelayNs", 900},
                     {"driftNs", -7},
                     {"jitterNs", 0}});
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, false});
        // Long enough for the tick at 500 ms. The tab is not changed, so the timer alone has to
        // fill these fields.
        showPanelFor(panel, 700, [] {});
        const char *const texts[][2] = {
            {"domain", "3"},
            {"mode", "Manual"},
            {"delayAsymmetry", "12"},
            {"grandmasterClock", "02:00:00:0a:0b:01"},
            {"parentClock", "02:00:00:0a:0b:02"},
            {"utcTraceability", "GPS"},
            {"offsetFromMaster", "40 ns"},
            {"meanPathDelay", "900 ns"},
            {"observedDrift", "-7 ns"},
        };
        for (const auto &[field, text] : texts)
            QCOMPARE(fieldText(&panel, field), QLatin1String(text));
        // The bench is given no values for these two times, so only their unit is checked.
        QVERIFY(fieldText(&panel, "currentTime").endsWith(QLatin1String(" s")));
        QVERIFY(fieldText(&panel, "syncElapsedTime").endsWith(QLatin1String(" s")));
    }

    void hiddenPanelDoesNotRefresh()
    {
        openCarrier();
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, false});
        // Closes before the first tick at 500 ms. hide() leaves the timer running, so what keeps
        // the driver idle afterwards is the visibility test in the callbacks, not a stopped timer.
        showPanelFor(panel, 100, [] {});
        const int loads = hxsim::callCount(carrier, "hx8800_load1588Config");
        QVERIFY(refreshTimer(&panel)->isActive());
        // Lets two ticks reach the hidden panel; the direct calls below then cover the timer and
        // tab handlers without depending on timing.
        QTest::qWait(1200);
        QCOMPARE(hxsim::callCount(carrier, "hx8800_load1588Config"), loads);
        panel.tmCallback();
        panel.tabChg(1);
        QCOMPARE(hxsim::callCount(carrier, "hx8800_load1588Config"), loads);
    }

    void tabChangeRefreshes()
    {
        openCarrier();
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, false});
        showPanelFor(panel, 100, [&] {
            // At 100 ms no tick has happened yet, so the single acquisition counted next is due to
            // the tab change, which refreshes before setCurrentIndex() returns.
            panel.findChild<QTabWidget *>()->setCurrentIndex(1);
            QCOMPARE(hxsim::callCount(carrier, "hx8800_acquire1588Status"), 1);
        });
    }

    // A tab change that fails raises one box; neither the ticks while it is open nor later tab
    // changes raise another or call the driver again.
    void failingTabChangeRaisesOneBox()
    {
        openCarrier();
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, false});
        hxsim::forceStatus(carrier, "hx8800_load1588Config", VI_ERROR_CONN_LOST);
        boxAnswerer answerer({"No", "OK"}, 1100);
        auto *tabs = panel.findChild<QTabWidget *>();
        // The change at 100 ms fails and its box stays open until about 1200 ms, so the ticks due
        // at 500 and 1000 ms fall while it is open. The change back at 2000 ms comes after the box
        // has closed.
        QTimer::singleShot(100, &panel, [&] { tabs->setCurrentIndex(1); });
        showPanelFor(panel, 2000, [&] { tabs->setCurrentIndex(0); });
        QCOMPARE(answerer.reports.size(), 1);
        QCOMPARE(hxsim::callCount(carrier, "hx8800_load1588Config"), 1);
    }

    // A failed status acquisition is treated more mildly than the other PTP steps: no box, dashes
    // in the status fields, and the timer keeps trying. The steps that do stop the refresh are
    // covered by failingPtpStepStopsTheRefreshUntilShownAgain.
    void failingStatusAcquisitionShowsDashesAndRetries()
    {
        openCarrier();
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, false});
        hxsim::forceStatus(carrier, "hx8800_acquire1588Status", VI_ERROR_TMO);
        boxAnswerer answerer({"No", "OK"});
        showPanelFor(panel, 1300, [&] {
            QVERIFY(refreshTimer(&panel)->isActive());
            // Ticks at about 500 and 1000 ms lie within the 1300 ms, so a second call proves the
            // retry.
            QVERIFY(hxsim::callCount(carrier, "hx8800_acquire1588Status") >= 2);
        });
        QCOMPARE(answerer.reports, QStringList());
        for (const char *field : ptpStatusFields)
            QCOMPARE(fieldText(&panel, field), QStringLiteral("-"));
        QCOMPARE(fieldText(&panel, "mode"), QStringLiteral("Automatic"));

        // With the forced status gone, one further tick must replace the dashes, without building
        // a new panel.
        hxsim::clearForcedStatuses();
        showPanelFor(panel, 700, [] {});
        QCOMPARE(fieldText(&panel, "ptpState"), QStringLiteral("SLAVE [Synchronized]"));
    }

    // In each row the refresh ends at the first step that does not succeed, and a warning is
    // enough to stop it. The domain is the first text attribute read, which is why the report
    // names it although reading any text attribute would fail.
    void failingPtpStepStopsTheRefreshUntilShownAgain_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<ViStatus>("status");
        QTest::addColumn<QString>("report");
        QTest::newRow("attribute fails")
            << "hx8800_getStringAttribute" << VI_ERROR_NSUP_ATTR
            << "hx8800_getStringAttribute(d_vi, hx8800_ATTR_PTP_DOMAIN, strVal1) failed due to "
               "[%1]\nDo you want to exit?";
        QTest::newRow("attribute warns")
            << "hx8800_getStringAttribute" << VI_WARN_UNKNOWN_STATUS << "Warning: [%1]";
        QTest::newRow("configuration fails")
            << "hx8800_load1588Config" << VI_ERROR_CONN_LOST
            << "hx8800_load1588Config(d_vi) failed due to [%1]\nDo you want to exit?";
    }
    void failingPtpStepStopsTheRefreshUntilShownAgain()
    {
        QFETCH(QString, entry);
        QFETCH(ViStatus, status);
        QFETCH(QString, report);
        openCarrier();
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, false});
        // Forced only after construction, because loading the Instrument tab also uses
        // hx8800_getStringAttribute and would otherwise raise boxes of its own.
        hxsim::forceStatus(carrier, entry.toStdString(), status);
        // The first tick (500 ms) fails; its box stays open over two more ticks and the panel
        // stays shown well past them.
        boxAnswerer answerer({"No", "OK"}, 1100);
        // Starts at a value no count can have, so the later comparison fails if the sampling timer
        // did not run. The count is sampled rather than expected to be 1, since constructing the
        // panel has already read text attributes.
        int callsAfterFailure = -1;
        QTimer::singleShot(700, &panel, [&] {
            callsAfterFailure = hxsim::callCount(carrier, entry.toStdString());
        });
        showPanelFor(panel, 2500, [&] {
            QVERIFY(!refreshTimer(&panel)->isActive());
            QCOMPARE(hxsim::callCount(carrier, entry.toStdString()), callsAfterFailure);
        });
        QCOMPARE(answerer.reports, QStringList{report.arg(lxiDriverText(status))});

        // Showing the panel again starts the timer anew. The status is still forced, so the next
        // tick fails once more and adds exactly one report to the first.
        showPanelFor(panel, 2000, [] {});
        QCOMPARE(answerer.reports.size(), 2);
    }

    // Both ways of closing end with Accepted but differ in the timer: closePanel() stops it, while
    // the close button leaves it running, as hide() does.
    void closing()
    {
        openCarrier();
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, false});
        QTimer::singleShot(50, &panel, [&] { panel.closePanel(); });
        panel.showPanel();
        QCOMPARE(panel.result(), int(QDialog::Accepted));
        QVERIFY(!refreshTimer(&panel)->isActive());

        QTimer::singleShot(50, &panel, [&] {
            panel.findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
        });
        panel.showPanel();
        QCOMPARE(panel.result(), int(QDialog::Accepted));
        QVERIFY(refreshTimer(&panel)->isActive());
    }

    // Failing to acquire the network configuration is reported, yet the address is still read and
    // opened. If reading the address itself fails, only the scheme is opened; a warning keeps the
    // address that was read.
    void webInterface_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<ViStatus>("status");
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<QString>("address");
        QTest::newRow("address read")
            << QString() << VI_SUCCESS << QStringList() << "http://127.0.0.1";
        QTest::newRow("network configuration fails")
            << "hx8800_acquireCurrentIPConfig" << VI_ERROR_TMO
            << QStringList{"hx8800_acquireCurrentIPConfig(d_vi) failed due to [%1]\n"
                           "Do you want to exit?"}
            << "http://127.0.0.1";
        QTest::newRow("address read fails: the scheme alone")
            << "hx8800_getStringAttribute" << VI_ERROR_NSUP_ATTR
            << QStringList{"hx8800_getStringAttribute(d_vi, hx8800_ATTR_CURRENT_IPADDR, strVal) "
                           "failed due to [%1]\nDo you want to exit?"}
            << "http://";
        QTest::newRow("address read warns") << "hx8800_getStringAttribute" << VI_WARN_UNKNOWN_STATUS
                                            << QStringList{"Warning: [%1]"} << "http://127.0.0.1";
    }
    void webInterface()
    {
        QFETCH(QString, entry);
        QFETCH(ViStatus, status);
        QFETCH(QStringList, reports);
        QFETCH(QString, address);
        openCarrier({{"ipAddress", "127.0.0.1"}});
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, false});
        // The first row names no driver call and runs without a forced status. Forcing comes after
        // construction so that only openWebInterface() meets it, and the answerer below records
        // only the boxes raised there.
        if (!entry.isEmpty())
            hxsim::forceStatus(carrier, entry.toStdString(), status);
        boxAnswerer answerer({"No", "OK"});
        panel.openWebInterface();
        // The expected texts hold %1 until the status of the row is known. The plain row has an
        // empty list, so no box at all is expected there.
        for (QString &report : reports)
            report = report.arg(lxiDriverText(status));
        QCOMPARE(answerer.reports, reports);
        QCOMPARE(urls.opened, QStringList{address});
    }

    // No browser to start: a warning says so with the address, selectable for copying (the
    // demo address too is only handed to the recording opener).
    void webInterfaceWithoutABrowserGivesTheAddress_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("address");
        QTest::newRow("live") << false << "http://127.0.0.1";
        QTest::newRow("demo") << true << "http://192.168.2.60";
    }
    void webInterfaceWithoutABrowserGivesTheAddress()
    {
        QFETCH(bool, demo);
        QFETCH(QString, address);
        openCarrier({{"ipAddress", "127.0.0.1"}});
        hx8800fp_devConfig panel(nullptr, carrierSession{vi, nullptr, demo});
        // Restarts the recorder so that opening an address reports failure; the address is still
        // recorded, as the comparison below relies on.
        urls.start(false);
        QString text;
        Qt::TextInteractionFlags selectable;
        // Must be set up before openWebInterface(), which waits on the box. Text and flags are
        // copied while the box is open, and clicking OK lets the call return so that they can be
        // compared afterwards.
        answerNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            text = box->text();
            selectable = box->textInteractionFlags();
            box->button(QMessageBox::Ok)->click();
        });
        panel.openWebInterface();
        QCOMPARE(urls.opened, QStringList{address});
        QCOMPARE(text, QStringLiteral("No web browser could be started for the web interface.\n"
                                      "Copy its address into a browser:\n%1")
                           .arg(address));
        QVERIFY(selectable & Qt::TextSelectableByMouse);
    }
};

// Supplies main() with an application object, which the widgets need. The moc include has to
// follow because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(tst_devConfig)
#include "tst_devConfig.moc"
