// Both programs' entry function, run start to end in a child process with a scripted user.
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSplashScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "framework/shell/frontPanelMain.h"
#include "generic/hx4400_mb.h"
#include "generic/hx4400fp_App.h"
#include "lxi/hx8800_mb.h"
#include "lxi/hx8800fp_App.h"
#include "tests/support/modalButtons.h"

namespace {

// Answers the connection question with `connectChoice`, reports the main window's geometry once
// it is shown and the splash is gone, closes it and confirms the exit question.
void scriptUser(const QString &connectChoice)
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [connectChoice, closing = false]() mutable {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (!clickButton(modal, connectChoice))
                clickButton(modal, QStringLiteral("Yes"));
            return;
        }
        // Acts on the window only once the splash has finished and is gone, as a user would.
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool splashExists = std::any_of(windows.cbegin(), windows.cend(), [](QWidget *w) {
            return qobject_cast<QSplashScreen *>(w) != nullptr;
        });
        for (QWidget *window : windows) {
            if (!closing && !splashExists && window->isVisible()
                && window->inherits("hx4400fp_AppMB")) {
                closing = true;
                const QRect frame = window->frameGeometry();
                std::printf("shown %d %d %d %d\n", frame.x(), frame.y(), frame.width(),
                            frame.height());
                std::fflush(stdout);
                QTimer::singleShot(0, window, &QWidget::close);
            }
        }
    });
    timer->start(20);
}

int runChild(const QString &program, const QString &connectChoice, int argc, char **argv)
{
    QTimer::singleShot(0, [connectChoice] { scriptUser(connectChoice); });
    if (program == QLatin1String("generic"))
        return runFrontPanel<hx4400_mb, hx4400fp_App>(argc, argv,
                                                      WindowPlacement::CentreAfterContents);
    return runFrontPanel<hx8800_mb, hx8800fp_App>(argc, argv, WindowPlacement::KeepFramePosition);
}

} // namespace

class tst_programEntry : public QObject
{
    Q_OBJECT

    struct Run
    {
        int exitCode;
        QString output;
    };

    static Run runEntry(const QString &program, const QString &choice)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--entry"), program, choice});
        const bool finished = child.waitForFinished(30000);
        if (!finished) {
            child.kill();
            child.waitForFinished();
        }
        return {finished && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
                QString::fromLocal8Bit(child.readAllStandardOutput())};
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
        const Run run = runEntry(program, QStringLiteral("Run In Demo Mode"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QLatin1String("shown")), qPrintable(run.output));
    }

    void genericWindowIsCentred()
    {
        const Run run = runEntry(QStringLiteral("generic"), QStringLiteral("Run In Demo Mode"));
        const QStringList fields =
            run.output.section(QLatin1String("shown "), 1).split(QLatin1Char(' '));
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
        const Run run = runEntry(program, QStringLiteral("Cancel"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(!run.output.contains(QLatin1String("shown")), qPrintable(run.output));
    }
};

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--entry") == 0) {
        const QString program = QString::fromLatin1(argv[2]);
        const QString choice = QString::fromLatin1(argv[3]);
        int childArgc = 1;
        return runChild(program, choice, childArgc, argv);
    }
    QApplication application(argc, argv);
    tst_programEntry test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programEntry.moc"
