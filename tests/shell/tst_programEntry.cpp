// Both programs' entry function, run start to end in a child process with a scripted user: the
// ways the program ends (Close, a cancelled connection, Yes in an error box) all close the driver
// session and leave the trace file complete.
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplashScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "framework/shell/frontPanelMain.h"
#include "framework/trace/callText.h"
#include "framework/trace/csvText.h"
#include "generic/hx4400_mb.h"
#include "generic/hx4400fp_App.h"
#include "lxi/hx8800_mb.h"
#include "lxi/hx8800fp_App.h"
#include "platform/simulator/hxsim.h"
#include "platform/visa.h"
#include "tests/support/childRun.h"
#include "tests/support/modalButtons.h"
#include "tests/support/moduleChoice.h"

namespace {

const char genericCarrier[] = "VXI0::1::INSTR";
const char lxiCarrier[] = "TCPIP0::localhost::inst0::INSTR";

// How the scripted user ends the program once its window shows: Close and Yes to the exit
// question, or a register read that fails and Yes in its error box. Or, while the window is
// built, Yes in the box of a device panel read that fails (a second failing read follows it).
enum class ending { close, readError, errorWhileBuilt };

ending endingNamed(const QString &name)
{
    if (name == QLatin1String("readError"))
        return ending::readError;
    return name == QLatin1String("errorWhileBuilt") ? ending::errorWhileBuilt : ending::close;
}

bool isErrorBox(QWidget *modal)
{
    auto *box = qobject_cast<QMessageBox *>(modal);
    return box && box->text().endsWith(QLatin1String("\nDo you want to exit?"));
}

// Ends the program the ending's way once the window shows.
void endProgram(QWidget *window, ending how)
{
    if (how == ending::readError) {
        hxsim::forceStatus(genericCarrier, "readReg16", VI_ERROR_CONN_LOST);
        auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("cardTabs"));
        QPushButton *read = tabs->widget(0)->findChild<QPushButton *>(QStringLiteral("readButton"));
        QTimer::singleShot(0, read, &QPushButton::click);
    } else {
        QTimer::singleShot(0, window, &QWidget::close);
    }
}

// Answers the connection question with `connectChoice` and every error box with Yes (telling its
// text), reports the main window's geometry once it is shown and the splash is gone, then ends
// the program the ending's way.
void scriptUser(const QString &connectChoice, ending how)
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [connectChoice, how, ending = false]() mutable {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (isErrorBox(modal)) {
                std::printf("box %s\n",
                            qPrintable(qobject_cast<QMessageBox *>(modal)->text().section(
                                QLatin1Char('\n'), 0, 0)));
                std::fflush(stdout);
                clickButton(modal, QStringLiteral("Yes"));
            } else if (!clickButton(modal, connectChoice)) {
                clickButton(modal, QStringLiteral("Yes"));
            }
            return;
        }
        // Acts on the window only once the splash has finished and is gone, as a user would.
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool splashExists = std::any_of(windows.cbegin(), windows.cend(), [](QWidget *w) {
            return qobject_cast<QSplashScreen *>(w) != nullptr;
        });
        for (QWidget *window : windows) {
            if (!ending && !splashExists && window->isVisible()
                && window->inherits("hx4400fp_AppMB")) {
                ending = true;
                const QRect frame = window->frameGeometry();
                std::printf("shown %d %d %d %d\n", frame.x(), frame.y(), frame.width(),
                            frame.height());
                std::fflush(stdout);
                endProgram(window, how);
            }
        }
    });
    timer->start(20);
}

// Runs the program's entry function, then tells what the program left open on the bench.
int runChild(const QString &program, const QString &connectChoice, ending how, int argc,
             char **argv)
{
    const bool generic = program == QLatin1String("generic");
    const char *const carrier = generic ? genericCarrier : lxiCarrier;
    if (how == ending::errorWhileBuilt) {
        for (const char *entry : {"hx8800_loadDeviceConfig", "hx8800_acquireCurrentIPConfig"})
            hxsim::forceStatus(carrier, entry, VI_ERROR_CONN_LOST);
    }
    QTimer::singleShot(0, [connectChoice, how] { scriptUser(connectChoice, how); });
    if (generic)
        chooseInSelectionDialog(genericCarrier);
    const int exitCode = generic ? runFrontPanel<hx4400_mb, hx4400fp_App>(
                             argc, argv, WindowPlacement::CentreAfterContents)
                                 : runFrontPanel<hx8800_mb, hx8800fp_App>(
                                     argc, argv, WindowPlacement::KeepFramePosition);
    std::printf("closes %d, open objects %d\n",
                hxsim::callCount(carrier, generic ? "hx4400_close" : "hx8800_close"),
                hxsim::openObjectCount());
    return exitCode;
}

} // namespace

class tst_programEntry : public QObject
{
    Q_OBJECT

    static childRun runEntry(const QString &program, const QString &choice,
                             const QString &ending = QStringLiteral("close"),
                             const QStringList &options = {})
    {
        return runThisProgram(QStringList{QStringLiteral("--entry"), program, choice, ending}
                              + options);
    }

private slots:
    void demoModeThenExit_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("hx4400fp") << "generic";
        QTest::newRow("hx8800fp") << "lxi";
    }

    void demoModeThenExit()
    {
        QFETCH(QString, program);
        const childRun run = runEntry(program, QStringLiteral("Run In Demo Mode"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QLatin1String("shown")), qPrintable(run.output));
    }

    void genericWindowIsCentred()
    {
        const childRun run =
            runEntry(QStringLiteral("generic"), QStringLiteral("Run In Demo Mode"));
        const QStringList fields = run.output.section(QLatin1String("shown "), 1)
                                       .section(QLatin1Char('\n'), 0, 0)
                                       .split(QLatin1Char(' '));
        QVERIFY2(fields.size() >= 4, qPrintable(run.output));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const int width = fields[2].toInt(), height = fields[3].toInt();
        QVERIFY(qAbs(fields[0].toInt() - (screen.width() - width) / 2) <= 8);
        QVERIFY(qAbs(fields[1].toInt() - (screen.height() - height) / 2) <= 32);
    }

    void cancelAtTheFirstQuestionShowsNoWindow_data() { demoModeThenExit_data(); }

    void cancelAtTheFirstQuestionShowsNoWindow()
    {
        QFETCH(QString, program);
        const childRun run = runEntry(program, QStringLiteral("Cancel"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(!run.output.contains(QLatin1String("shown")), qPrintable(run.output));
        // The entry function returned, with nothing left open.
        QVERIFY2(run.output.contains(QLatin1String("closes 0, open objects 0")),
                 qPrintable(run.output));
    }

    void endsAsCloseDoes_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("box");
        QTest::newRow("hx4400fp, Close") << "generic"
                                         << "close" << true << "";
        QTest::newRow("hx4400fp, Yes in an error box")
            << "generic"
            << "readError" << true << "box Function Call failed due to [";
        QTest::newRow("hx8800fp, Yes in an error box while the window is built")
            << "lxi"
            << "errorWhileBuilt" << false << "box hx8800_loadDeviceConfig(d_vi) failed due to [";
    }

    // The driver session is closed and the trace file holds every call up to that close; after
    // Yes no other box shows and the window, unless it had shown already, never does.
    void endsAsCloseDoes()
    {
        QFETCH(QString, program);
        QFETCH(QString, ending);
        QFETCH(bool, shown);
        QFETCH(QString, box);
        const QTemporaryDir folder;
        const QString tracePath = folder.filePath(QStringLiteral("trace.csv"));
        const childRun run = runEntry(program, QStringLiteral("Auto Find"), ending,
                                      {QStringLiteral("--trace"), tracePath});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QLatin1String("closes 1, open objects 0")),
                 qPrintable(run.output));
        QCOMPARE(run.output.contains(QLatin1String("shown")), shown);
        const QStringList boxes =
            run.output.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^box ")));
        QCOMPARE(boxes.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QVERIFY2(boxes.first().startsWith(box), qPrintable(boxes.first()));

        QFile file(tracePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        QString error;
        const QList<QStringList> rows = readCsv(text, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(rows.first(), callColumnTitles());
        const QString driver = program == QLatin1String("generic") ? QStringLiteral("hx4400")
                                                                   : QStringLiteral("hx8800");
        QVERIFY2(rows.last().at(int(callColumn::call)).startsWith(driver + "_close("),
                 qPrintable(rows.last().join(QLatin1Char(','))));
    }
};

int main(int argc, char **argv)
{
    // --entry <program> <connect choice> <ending> [the program's options...]
    if (argc >= 5 && qstrcmp(argv[1], "--entry") == 0) {
        const QString program = QString::fromLatin1(argv[2]);
        const QString choice = QString::fromLatin1(argv[3]);
        const ending how = endingNamed(QString::fromLatin1(argv[4]));
        argv[4] = argv[0];
        int childArgc = argc - 4;
        return runChild(program, choice, how, childArgc, argv + 4);
    }
    QApplication application(argc, argv);
    tst_programEntry test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programEntry.moc"
