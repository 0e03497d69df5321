// Both programs as built, started the way a user starts them and worked by the scripted user on
// the default bench: on the simulator's own libraries (--simulate), and on the same libraries
// pointed at as a lab PC's VISA library and carrier drivers (--visa, --drivers), which the
// programs cannot tell from real ones.
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "tests/programs/programRun.h"
#include "tests/programs/scriptedUser.h"

namespace {

const QString exitQuestion = QStringLiteral("box Do you really want to exit?");
const QStringList simulated{QStringLiteral("--simulate")};
const QStringList pointedAt{QStringLiteral("--visa"), QStringLiteral(HX_DROPIN_DIR "/libvisa.so"),
                            QStringLiteral("--drivers"), QStringLiteral(HX_DROPIN_DIR)};

QStringList demoTranscript(const QString &title)
{
    return {QStringLiteral("shown ") + title, QStringLiteral("state Demo mode"),
            QStringLiteral("closing"), exitQuestion};
}

// The LXI program connects without asking when Auto Find finds a single LXI carrier. On the
// simulator the title and the label beside the LED say so.
QStringList benchTranscript(const QString &chosen, const QString &title, bool simulator)
{
    QStringList lines;
    if (!chosen.isEmpty())
        lines << QStringLiteral("chose ") + chosen;
    lines << QStringLiteral("shown ") + title + (simulator ? " (Simulated)" : "");
    if (simulator)
        lines << QStringLiteral("state Simulated bench");
    lines << QStringLiteral("tab FC 1") << QStringLiteral("register 0x10 reads BEEF")
          << QStringLiteral("element 5 edited to 7777")
          << QStringLiteral("element 5 read back as 5")
          << QStringLiteral("box Warning [The FIFO held fewer elements than requested; the rest "
                            "of the buffer is unchanged.]")
          << QStringLiteral("interrupts logged %1").arg(scriptedUser::interruptCount);
    for (int i = 0; i < scriptedUser::interruptCount; ++i)
        lines << QStringLiteral("logged Group FC_A Line FC 1");
    return lines << QStringLiteral("closing") << exitQuestion;
}

// The drop-in libraries a program maps: VISA's, the drivers' and the bench they share.
QStringList dropInLibraries(bool lxi)
{
    QStringList names{QStringLiteral("libvisa.so"), QStringLiteral("libhx4400_64.so"),
                      QStringLiteral("libhxsimcore.so")};
    if (lxi)
        names << QStringLiteral("libhx8800_64.so");
    QStringList files;
    for (const QString &name : names)
        files << QFileInfo(QDir(QStringLiteral(HX_DROPIN_DIR)).filePath(name)).canonicalFilePath();
    files.sort();
    return files;
}

} // namespace

class tst_programsOnBench : public QObject
{
    Q_OBJECT

private slots:
    void transcript_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("libraries");
        const struct
        {
            const char *name;
            QStringList arguments;
            bool simulator;
        } platforms[] = {{"simulated", simulated, true}, {"pointed at", pointedAt, false}};
        for (const auto &platform : platforms) {
            QTest::addRow("hx4400fp demo, %s", platform.name)
                << HX_GENERIC_PROGRAM << platform.arguments << "demo"
                << demoTranscript("Tessaro 4400 Soft Front Panel") << dropInLibraries(false);
            QTest::addRow("hx8800fp demo, %s", platform.name)
                << HX_LXI_PROGRAM << platform.arguments << "demo"
                << demoTranscript("Tessaro 8800 Soft Front Panel: 192.168.2.60")
                << dropInLibraries(true);
            QTest::addRow("hx4400fp on the generic carrier, %s", platform.name)
                << HX_GENERIC_PROGRAM << platform.arguments << "bench VXI0::1::INSTR"
                << benchTranscript("VXI0::1::INSTR", "Tessaro 4400 Soft Front Panel (Tessaro 4400)",
                                   platform.simulator)
                << dropInLibraries(false);
            QTest::addRow("hx8800fp on the LXI carrier, %s", platform.name)
                << HX_LXI_PROGRAM << platform.arguments << "bench TCPIP0::localhost::inst0::INSTR"
                << benchTranscript("", "Tessaro 8800 Soft Front Panel: localhost",
                                   platform.simulator)
                << dropInLibraries(true);
        }
    }

    void transcript()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, libraries);
        const programRun run(program, script, arguments);
        QStringList printed = run.lines;
        printed.removeAll(QString());
        printed.removeIf(
            [](const QString &line) { return line.startsWith(QLatin1String("loaded ")); });
        QCOMPARE(printed, expected);
        QCOMPARE(run.linesAfter(QStringLiteral("loaded ")), libraries);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output()));
    }
};

QTEST_GUILESS_MAIN(tst_programsOnBench)
#include "tst_programsOnBench.moc"
