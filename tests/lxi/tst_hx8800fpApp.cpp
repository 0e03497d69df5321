/*
 * Builds the LXI front panel window against a simulated bench and compares what a user would see:
 * identity rows, window title, button texts, web addresses and the identify light. A test loads a
 * bench, may force statuses on driver entries, and only then builds the window through
 * connectWith, because the identity is read while the window is being built. Message boxes are
 * answered from a prepared list of button texts. One test starts the program again as a child
 * process, since answering Yes to the exit question ends the application it runs in.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "lxi/hx8800_mb.h"
#include "lxi/hx8800fp_App.h"
#include "lxi/hx8800fp_devConfig.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/aboutHardwarePage.h"
#include "tests/support/boxAnswerer.h"
#include "tests/support/buttonLookup.h"
#include "tests/support/driverTexts.h"
#include "tests/support/urlRecorder.h"

namespace {
// The single resource of lxiBench. Forced statuses, call counts and the light are looked up by
// this descriptor too, so they must all use the same text.
const char carrier[] = "TCPIP0::127.0.0.1::inst0::INSTR";
// Set in the environment of the child process alone; identifyErrorAnsweredYes skips itself when it
// is empty.
const char childVariable[] = "HX_IDENTIFY_CHILD";

// A bench whose identity differs from the default one, so a row filled from the wrong source shows
// up: serial 0x1234 here, 88001481 there.
std::string lxiBench()
{
    // The serial is a number; the window shows it as eight hexadecimal digits, 00001234.
    const QJsonObject lxi{{"serial", 0x1234},
                          {"subType", "CC"},
                          {"productRevision", "1.0.7"},
                          {"ipAddress", "127.0.0.1"}};
    const QJsonObject resource{
        {"descriptor", carrier},
        {"hostname", "127.0.0.1"},
        {"carrier",
         QJsonObject{{"model", 8800}, {"slots", 4}, {"revision", "1.2.0"}, {"lxi", lxi}}}};
    return QJsonDocument(QJsonObject{{"resources", QJsonArray{resource}}}).toJson().toStdString();
}

// Finds the button by object name, because its text changes between ON and OFF. Gives null when
// the window has no such child.
QPushButton *identifyToggle(const QWidget *window)
{
    return window->findChild<QPushButton *>(QStringLiteral("identifyToggle"));
}
} // namespace

class tst_hx8800fpApp : public QObject
{
    Q_OBJECT

    urlRecorder urls;
    // Shared by the windows of all tests and handed over by pointer. The windows are locals of the
    // tests, so they are gone before it is.
    hx8800_mb model;

    // Builds the window, answering the connect question and any report on the way.
    std::unique_ptr<hx8800fp_App> connectWith(const QStringList &answers)
    {
        // Lives only until the constructor has returned. A box raised by a later click needs an
        // answerer of its own, as in identify().
        boxAnswerer answerer(answers);
        return std::make_unique<hx8800fp_App>(&model);
    }

    std::unique_ptr<hx8800fp_App> connectToBench()
    {
        // QVERIFY needs a function returning void, so a refused bench is only logged here and the
        // comparisons of the test then fail.
        std::string error;
        if (!hxsim::loadBench(lxiBench(), &error))
            qWarning("bench refused: %s", error.c_str());
        return connectWith({"Auto Find"});
    }

private slots:
    void init() { urls.start(); }

    void cleanup()
    {
        // Runs after a failed test as well, so a forced status does not reach the next one.
        hxsim::clearForcedStatuses();
        urls.stop();
    }

    void liveIdentity()
    {
        const auto window = connectToBench();
        QCOMPARE(aboutHardwareRow(window.get(), "Serial Number:"), QStringLiteral("00001234"));
        QCOMPARE(aboutHardwareRow(window.get(), "Revision:"),
                 QStringLiteral("1.2.0 (Product: 1.0.7)"));
        // Model and sub type joined: 8800 and CC give 8800-CC.
        QCOMPARE(aboutHardwareRow(window.get(), "Device Model:"), QStringLiteral("8800-CC"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Tessaro 8800 Soft Front Panel: 127.0.0.1"));
    }

    // The statuses are forced after the bench is loaded and before the window is built. A failed
    // read must leave a placeholder in its row, and the model number stays visible without its sub
    // type.
    void everyIdentityReadFailing()
    {
        QVERIFY(hxsim::loadBench(lxiBench()));
        for (const char *entry :
             {"hx8800_getAttribute", "hx8800_revision_query", "hx8800_getStringAttribute"})
            hxsim::forceStatus(carrier, entry, VI_ERROR_CONN_LOST);
        // The device panel reports its own failed reads while the window is built.
        const auto window = connectWith({"Auto Find", "No"});
        QCOMPARE(aboutHardwareRow(window.get(), "Serial Number:"), QStringLiteral("Not Available"));
        QCOMPARE(aboutHardwareRow(window.get(), "Revision:"),
                 QStringLiteral("Not Available (Product: Not Available)"));
        QCOMPARE(aboutHardwareRow(window.get(), "Device Model:"),
                 QStringLiteral("8800-Not Available"));
    }

    // The forced status is positive, so the serial number read with it still counts and must be
    // shown. OK answers the box that reports the warning.
    void warningsStillGiveTheIdentity()
    {
        QVERIFY(hxsim::loadBench(lxiBench()));
        hxsim::forceStatus(carrier, "hx8800_getAttribute", VI_WARN_UNKNOWN_STATUS);
        const auto window = connectWith({"Auto Find", "OK"});
        QCOMPARE(aboutHardwareRow(window.get(), "Serial Number:"), QStringLiteral("00001234"));
    }

    // The LXI bench is loaded here as well, yet no row may show its values: the serial is
    // 88009481, not 00001234.
    void demoMode()
    {
        QVERIFY(hxsim::loadBench(lxiBench()));
        const auto window = connectWith({"Run In Demo Mode"});
        QCOMPARE(aboutHardwareRow(window.get(), "Serial Number:"),
                 QStringLiteral("88009481 (DEMO)"));
        QCOMPARE(aboutHardwareRow(window.get(), "Revision:"),
                 QStringLiteral("1.0.0 (Product: 1.0.0) (DEMO)"));
        QCOMPARE(aboutHardwareRow(window.get(), "Device Model:"), QStringLiteral("8800"));

        QPushButton *toggle = identifyToggle(window.get());
        // isHidden() is true only for a widget hidden explicitly, so it can be asked although the
        // test never shows the window; isVisible() would need a shown window.
        QVERIFY(!toggle->isHidden());
        toggle->click();
        QCOMPARE(toggle->text(), QStringLiteral("ON"));
        // In demo mode the toggle changes its text without reaching the driver.
        QCOMPARE(hxsim::callCount(carrier, "hx8800_identify"), 0);

        buttonWithText(window.get(), "LXI Web Interface ...")->click();
        QCOMPARE(urls.opened, QStringList{"http://192.168.2.60"});
    }

    void buttons()
    {
        const auto window = connectToBench();
        // In a button text a single & marks the shortcut letter, so the label holds && for one
        // ampersand. The help text below has no such rule and holds one.
        QPushButton *panelButton = buttonWithText(window.get(), "Device Information && Status ...");
        QPushButton *webButton = buttonWithText(window.get(), "LXI Web Interface ...");
        QVERIFY(panelButton && webButton);
        QCOMPARE(panelButton->whatsThis(),
                 QStringLiteral("Opens the Device Information & Status panel."));
        QCOMPARE(panelButton->toolTip(), panelButton->whatsThis());
        QCOMPARE(webButton->whatsThis(),
                 QStringLiteral("Opens the Web Interface in the system default Internet browser."));
        QCOMPARE(webButton->toolTip(), webButton->whatsThis());

        auto *panel = window->findChild<hx8800fp_devConfig *>();
        QVERIFY(panel);
        QCOMPARE(panel->findChild<QLineEdit *>(QStringLiteral("modelName"))->text(),
                 QStringLiteral("8800-CC"));
        bool shownModally = false;
        // Armed before the click, because a modal panel keeps click() from returning until it is
        // closed. The timer fires in the panel's own event loop, notes whether the panel is the
        // modal widget and closes it.
        QTimer::singleShot(100, panel, [&] {
            shownModally = QApplication::activeModalWidget() == panel;
            panel->closePanel();
        });
        panelButton->click();
        QVERIFY(shownModally);

        webButton->click();
        QCOMPARE(urls.opened, QStringList{"http://127.0.0.1"});
    }

    void identify_data()
    {
        QTest::addColumn<ViStatus>("status");
        // %1 stands for the driver's text of the forced status, which identify() fills in.
        QTest::addColumn<QStringList>("reports");
        // Whether the light really changes. A negative forced status skips the call, so the error
        // row expects it dark.
        QTest::addColumn<bool>("lit");
        QTest::newRow("success") << VI_SUCCESS << QStringList() << true;
        QTest::newRow("warning") << VI_WARN_UNKNOWN_STATUS << QStringList{"Warning: [%1]"} << true;
        // A lost connection would disable the toggle for the click after it.
        QTest::newRow("error")
            << VI_ERROR_TMO
            << QStringList{"hx8800_identify(d_vi, state) failed due to [%1]\nDo you want to exit?"}
            << false;
    }
    void identify()
    {
        QFETCH(ViStatus, status);
        QFETCH(QStringList, reports);
        QFETCH(bool, lit);
        const auto window = connectToBench();
        QPushButton *toggle = identifyToggle(window.get());
        hxsim::forceStatus(carrier, "hx8800_identify", status);
        // One list serves all rows: No declines the exit question, OK closes a warning. The
        // reports compared below tell which boxes appeared.
        boxAnswerer answerer({"No", "OK"});
        toggle->click();
        for (QString &report : reports)
            report = report.arg(lxiDriverText(status));
        QCOMPARE(answerer.reports, reports);
        // The toggle stays ON even in the error row, where the light is off.
        QVERIFY(toggle->isChecked());
        QCOMPARE(toggle->text(), QStringLiteral("ON"));
        QCOMPARE(hxsim::identifyOn(carrier), lit);

        // The second click must reach the simulator unhindered, so that the off state is proved by
        // the light itself.
        hxsim::clearForcedStatuses();
        toggle->click();
        QCOMPARE(toggle->text(), QStringLiteral("OFF"));
        QVERIFY(!hxsim::identifyOn(carrier));
    }

    // Runs in a child process only: the exit that Yes requests holds for the rest of the process.
    void identifyErrorAnsweredYes()
    {
        if (qEnvironmentVariableIsEmpty(childVariable))
            QSKIP("runs in the child process of identifyErrorAnsweredYesEndsTheProgram");
        const auto window = connectToBench();
        hxsim::forceStatus(carrier, "hx8800_identify", VI_ERROR_CONN_LOST);
        boxAnswerer answerer({"Yes"});
        // Queued rather than clicked at once: the exit that Yes requests needs the event loop of
        // exec() to be running.
        QTimer::singleShot(0, identifyToggle(window.get()), &QPushButton::click);
        // Ends a run in which Yes had no effect. The code 7 then fails the comparison with 0
        // instead of leaving the process waiting.
        QTimer::singleShot(20000, [] { QCoreApplication::exit(7); });
        QCOMPARE(QApplication::exec(), 0);
    }

    void identifyErrorAnsweredYesEndsTheProgram()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childVariable, QStringLiteral("1"));
        // Lets the child build its window without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        // Qt Test takes the argument as the name of the one test function to run.
        child.start(QCoreApplication::applicationFilePath(), {"identifyErrorAnsweredYes"});
        // Longer than the child's own limit of 20 seconds, so the child normally reports its
        // failure itself.
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAllStandardOutput();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // The exit code alone is not enough, because a skipped test also ends with 0. The PASS
        // line proves that the function ran to its end.
        QVERIFY2(output.contains("PASS   : tst_hx8800fpApp::identifyErrorAnsweredYes()"),
                 output.constData());
    }

    void defaultBenchEndToEnd()
    {
        hxsim::loadDefaultBench();
        const auto window = connectWith({"Auto Find"});
        // The host name and the IP address differ on this bench, so the title must show localhost
        // while the web button opens 127.0.0.1. In lxiBench both have the same text.
        QCOMPARE(window->windowTitle(), QStringLiteral("Tessaro 8800 Soft Front Panel: localhost"));
        QCOMPARE(aboutHardwareRow(window.get(), "Serial Number:"), QStringLiteral("88001481"));
        QCOMPARE(aboutHardwareRow(window.get(), "Revision:"),
                 QStringLiteral("1.2.0 (Product: 1.0.4)"));
        QCOMPARE(aboutHardwareRow(window.get(), "Device Model:"), QStringLiteral("8800-BB"));
        buttonWithText(window.get(), "LXI Web Interface ...")->click();
        QCOMPARE(urls.opened, QStringList{"http://127.0.0.1"});
    }
};

QTEST_MAIN(tst_hx8800fpApp)
#include "tst_hx8800fpApp.moc"
