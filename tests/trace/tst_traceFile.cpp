// The programs' own options, run in child processes: --trace FILE and HX_TRACE=FILE write every
// call from the start, one CSV line each, holding what the Call Trace window shows, and a file
// that takes no lines never holds the program up; --help lists the options; an unknown option
// ends the run before any window.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplashScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <sys/stat.h>

#include "framework/shell/frontPanelMain.h"
#include "framework/trace/callText.h"
#include "framework/trace/csvText.h"
#include "framework/traceWindow/hx4400fp_callTraceWindow.h"
#include "generic/hx4400_mb.h"
#include "generic/hx4400fp_App.h"
#include "lxi/hx8800_mb.h"
#include "lxi/hx8800fp_App.h"
#include "tests/support/modalButtons.h"
#include "tests/support/moduleChoice.h"

namespace {

// Once the main window shows: one register write, the Call Trace window's rows saved where
// HX_TEST_WINDOW_CSV says, then the window closed and the exit confirmed.
void useMainWindow(QWidget *window)
{
    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("cardTabs"));
    // The button is looked up in the current tab alone. A card without one skips the write and the
    // script goes on.
    if (auto *write =
            tabs->currentWidget()->findChild<QPushButton *>(QStringLiteral("writeButton")))
        write->click();
    // Unset or empty, the variable leaves the Call Trace window unopened, which suits the runs
    // that look only at the file or at the exit code.
    const QString csvPath = qEnvironmentVariable("HX_TEST_WINDOW_CSV");
    if (!csvPath.isEmpty()) {
        window->findChild<QPushButton *>(QStringLiteral("callTraceButton"))->click();
        auto *trace =
            window->findChild<hx4400fp_callTraceWindow *>(QStringLiteral("callTraceWindow"));
        QString error;
        if (!trace->saveCsv(csvPath, &error))
            std::printf("window CSV not saved: %s\n", qPrintable(error));
    }
    // The parent process searches standard output for this word as proof that the main window was
    // reached.
    std::printf("shown\n");
    // Standard output is a pipe here and so buffered in blocks. The flush gets the word out even
    // if the process ends badly later.
    std::fflush(stdout);
    // The close waits until the script's timer handler has returned. Qt does not deliver a timer's
    // event again while its handler still runs, so a confirmation opened by a direct close() would
    // find nobody to answer it.
    QTimer::singleShot(0, window, &QWidget::close);
}

// Plays the user by polling: each timeout answers an open modal dialog or, once, uses the main
// window. The timer's parent is qApp, so the application object must exist before the call.
void scriptUser(const QString &connectChoice)
{
    auto *timer = new QTimer(qApp);
    // The flag lives in the mutable lambda, whose one stored copy serves every timeout, so it
    // keeps its value between them.
    QObject::connect(timer, &QTimer::timeout, [connectChoice, used = false]() mutable {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // The connect choice is tried first. A modal without such a button, as the exit
            // confirmation is, gets "Yes" instead.
            if (!clickButton(modal, connectChoice))
                clickButton(modal, QStringLiteral("Yes"));
            return;
        }
        // Acts only once the splash is gone, when the event loop that the close ends runs.
        const QWidgetList windows = QApplication::topLevelWidgets();
        // The test is for the object, not its visibility: a splash that is hidden but not yet
        // deleted still holds the script back.
        if (std::any_of(windows.cbegin(), windows.cend(),
                        [](QWidget *w) { return qobject_cast<QSplashScreen *>(w) != nullptr; }))
            return;
        for (QWidget *window : windows) {
            // The class is matched by its name as text. A rename would still compile, but the
            // script would then never act and the parent would kill the child after its time
            // limit.
            if (!used && window->isVisible() && window->inherits("hx4400fp_AppMB")) {
                // Set first, because the timer goes on firing until the program ends and would
                // otherwise write and save a second time.
                used = true;
                useMainWindow(window);
            }
        }
    });
    // It repeats instead of firing once, as dialogs come both before the main window and after its
    // close.
    timer->start(20);
}

int runChild(const QString &program, const QString &connectChoice, int argc, char **argv)
{
    // main() comes here without having made an application object, and scriptUser() needs qApp.
    // The zero timer puts the script off until an event loop runs.
    QTimer::singleShot(0, [program, connectChoice] {
        scriptUser(connectChoice);
        if (program == QLatin1String("generic"))
            chooseInSelectionDialog(QStringLiteral("VXI0::1::INSTR"));
    });
    if (program == QLatin1String("generic"))
        return runFrontPanel<hx4400_mb, hx4400fp_App>(argc, argv,
                                                      WindowPlacement::CentreAfterContents);
    // Whatever is not "generic" ends up here, so a misspelt program name runs the LXI panel
    // without complaint.
    return runFrontPanel<hx8800_mb, hx8800fp_App>(argc, argv, WindowPlacement::KeepFramePosition);
}

struct Run
{
    // -1 stands for a child that did not start, crashed or ran out of time. No exit code a Unix
    // process returns is negative, so it cannot be mistaken for one.
    int exitCode;
    QString output;
    QString errors;
};

Run run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(program, arguments);
    // The minute is a bound against a hang. It also ends a child whose script never found its
    // window.
    const bool finished = child.waitForFinished(60000);
    if (!finished) {
        child.kill();
        // The second wait lets the killed process end before its output is read and the QProcess
        // is destroyed.
        child.waitForFinished();
    }
    // The exit status is checked as well, since exitCode() means nothing after a crash.
    return {finished && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
            QString::fromLocal8Bit(child.readAllStandardOutput()),
            QString::fromLocal8Bit(child.readAllStandardError())};
}

// Starts this same test binary again with "--child", which main() turns into runChild(). The
// options come last, where main() cuts them off for the program.
Run runChildProcess(
    const QString &program, const QString &choice, const QStringList &options,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    return run(QCoreApplication::applicationFilePath(),
               QStringList{QStringLiteral("--child"), program, choice} + options, environment);
}

// A file that cannot be opened gives no rows, and a parse error is only a warning. The tests
// notice either through their checks on the number and content of the rows.
QList<QStringList> csvRows(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString error;
    const QList<QStringList> rows = readCsv(QString::fromUtf8(file.readAll()), &error);
    if (!error.isEmpty())
        qWarning("%s: %s", qPrintable(path), qPrintable(error));
    return rows;
}

} // namespace

// Each run is a process of its own, so no trace, window or application object carries over from
// one test to the next. What the tests share is only the system environment, which they copy
// before adding to it.
class tst_traceFile : public QObject
{
    Q_OBJECT

private slots:
    void traceFileHoldsWhatTheWindowShows_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("driver");
        // The first value picks the program in runChild(), the second is the prefix of the
        // driver's entries in the trace.
        QTest::newRow("hx4400fp") << "generic"
                                  << "hx4400";
        QTest::newRow("hx8800fp") << "lxi"
                                  << "hx8800";
    }

    void traceFileHoldsWhatTheWindowShows()
    {
        QFETCH(QString, program);
        QFETCH(QString, driver);
        const QTemporaryDir folder;
        const QString tracePath = folder.filePath(QStringLiteral("trace.csv"));
        const QString windowPath = folder.filePath(QStringLiteral("window.csv"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HX_TEST_WINDOW_CSV"), windowPath);
        const Run child = runChildProcess(program, QStringLiteral("Auto Find"),
                                          {QStringLiteral("--trace"), tracePath}, environment);
        QCOMPARE(child.exitCode, 0);
        QVERIFY2(child.output.contains(QLatin1String("shown")), qPrintable(child.output));

        const QList<QStringList> file = csvRows(tracePath);
        const QList<QStringList> window = csvRows(windowPath);
        // The title and at least ten calls: with an empty window file the comparison of the first
        // rows below would hold for any trace.
        QVERIFY(window.size() > 10);
        QCOMPARE(file.first(), callColumnTitles());
        // Only the beginning of the file is compared, since the trace goes on after the window's
        // rows were saved. With 40 rows saved, the file's first 40 must equal them.
        QCOMPARE(file.mid(0, window.size()), window);

        QStringList calls;
        for (const QStringList &row : file.mid(1))
            calls.append(row.at(int(callColumn::call)));
        QVERIFY(calls.first().startsWith(QLatin1String("viOpenDefaultRM() -> rm ")));
        const auto has = [&calls](const QString &prefix) {
            return std::any_of(calls.begin(), calls.end(),
                               [&prefix](const QString &call) { return call.startsWith(prefix); });
        };
        QVERIFY(has(driver + QStringLiteral("_init(\"")));
        QVERIFY(has(QStringLiteral("writeReg16(card ")));
        // The window goes and closes the session after the window's rows were saved.
        QVERIFY(calls.last().startsWith(driver + QStringLiteral("_close(")));
        QVERIFY(file.size() > window.size());
    }

    void fileThatTakesNoLinesCostsThemNotAWait_data()
    {
        QTest::addColumn<QString>("target"); // a FIFO made for the run, or a path
        QTest::addColumn<QString>("why");
        // The two ways to take nothing: this device opens but fails each write at once, while a
        // FIFO without a reader reports no error, so only a time limit can end the wait for it.
        QTest::newRow("full device") << "/dev/full"
                                     << "No space left on device";
        QTest::newRow("FIFO with no reader") << "FIFO"
                                             << "the file did not take them in time";
    }

    // The program runs as ever, and tells once on standard error how many lines were lost.
    void fileThatTakesNoLinesCostsThemNotAWait()
    {
        QFETCH(QString, target);
        QFETCH(QString, why);
        const QTemporaryDir folder;
        QString path = target;
        // "FIFO" is a mark, not a path. The real one is made before the child starts, so that the
        // program finds a FIFO there.
        if (target == QLatin1String("FIFO")) {
            path = folder.filePath(QStringLiteral("fifo"));
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        const Run child = runChildProcess(QStringLiteral("generic"), QStringLiteral("Auto Find"),
                                          {QStringLiteral("--trace"), path});
        QCOMPARE(child.exitCode, 0);
        QVERIFY2(child.output.contains(QLatin1String("shown")), qPrintable(child.output));
        const QString report = QStringLiteral("Call trace file \"%1\": ").arg(path);
        QCOMPARE(child.errors.count(report), 1);
        // The path and the reason are escaped because their dots and parentheses would otherwise
        // act as pattern syntax. The one group left captures the count.
        const QRegularExpressionMatch told =
            QRegularExpression(QRegularExpression::escape(report)
                               + QStringLiteral("(\\d+) lines lost ")
                               + QRegularExpression::escape(u'(' + why + u')'))
                .match(child.errors);
        QVERIFY2(told.hasMatch(), qPrintable(child.errors));
        // The count must cover the run's calls, not just the first line that failed.
        QVERIFY(told.captured(1).toInt() > 10);
    }

    void environmentNamesTheFileUnlessTheOptionDoes()
    {
        const QTemporaryDir folder;
        const QString fromEnvironment = folder.filePath(QStringLiteral("environment.csv"));
        const QString fromOption = folder.filePath(QStringLiteral("option.csv"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HX_TRACE"), fromEnvironment);
        QCOMPARE(runChildProcess(QStringLiteral("generic"), QStringLiteral("Run In Demo Mode"), {},
                                 environment)
                     .exitCode,
                 0);
        const QList<QStringList> rows = csvRows(fromEnvironment);
        QVERIFY(rows.size() > 1);
        QCOMPARE(rows.first(), callColumnTitles());

        // The first run's file goes, so that a file found there after the second run could only
        // come from the second.
        QFile::remove(fromEnvironment);
        QCOMPARE(runChildProcess(QStringLiteral("generic"), QStringLiteral("Run In Demo Mode"),
                                 {QStringLiteral("--trace"), fromOption}, environment)
                     .exitCode,
                 0);
        QVERIFY(csvRows(fromOption).size() > 1);
        QVERIFY(!QFile::exists(fromEnvironment));
    }

    void helpListsTheOptions_data()
    {
        QTest::addColumn<QString>("program");
        // The real programs are started here, not this binary's child path: --help ends before any
        // dialog, so no script is needed.
        QTest::newRow("hx4400fp") << HX_GENERIC_PROGRAM;
        QTest::newRow("hx8800fp") << HX_LXI_PROGRAM;
    }

    void helpListsTheOptions()
    {
        QFETCH(QString, program);
        const Run help = run(program, {QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.output.contains(QLatin1String("--trace <file>")), qPrintable(help.output));
        QVERIFY(help.output.contains(QLatin1String("--help")));
        QVERIFY(help.output.contains(QLatin1String("Soft Front Panel")));
    }

    void refusesAnUnknownOption()
    {
        const Run unknown = runChildProcess(
            QStringLiteral("lxi"), QStringLiteral("Run In Demo Mode"), {QStringLiteral("--bogus")});
        QCOMPARE(unknown.exitCode, 1);
        QVERIFY2(unknown.errors.contains(QLatin1String("Unknown option 'bogus'.")),
                 qPrintable(unknown.errors));
        QVERIFY2(!unknown.output.contains(QLatin1String("shown")), qPrintable(unknown.output));
    }

    void startsDespiteAnUnwritableFile()
    {
        const QString unwritable = QStringLiteral("/nonexistent-folder/trace.csv");
        const Run refused =
            runChildProcess(QStringLiteral("lxi"), QStringLiteral("Run In Demo Mode"),
                            {QStringLiteral("--trace"), unwritable});
        QCOMPARE(refused.exitCode, 0);
        // Here the file cannot even be opened, and the message is looked for on standard output,
        // unlike the report of lost lines, which comes on standard error.
        QVERIFY2(refused.output.contains(
                     QStringLiteral("Cannot write the call trace to \"%1\"").arg(unwritable)),
                 qPrintable(refused.output));
        QVERIFY(refused.output.contains(QLatin1String("shown")));
    }
};

int main(int argc, char **argv)
{
    // Decided before the QApplication below is made, because a process may hold only one and the
    // child path leaves that to the front panel. Four arguments are needed for argv[3] to exist.
    if (argc >= 4 && qstrcmp(argv[1], "--child") == 0) {
        const QString program = QString::fromLatin1(argv[2]);
        const QString choice = QString::fromLatin1(argv[3]);
        // The program sees its own name and the options after the script's.
        argv[3] = argv[0];
        // For "tst --child lxi choice --bogus" argc is 5, so the program gets 2 arguments: its
        // name, now in argv[3], and "--bogus".
        int childArgc = argc - 3;
        return runChild(program, choice, childArgc, argv + 3);
    }
    QApplication application(argc, argv);
    tst_traceFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_traceFile.moc"
