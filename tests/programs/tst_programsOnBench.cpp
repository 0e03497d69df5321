// Both programs as built, started the way a user starts them and worked by the scripted user on
// the default bench, through whichever VISA library and carrier drivers they were linked with.
#include <QTest>

#include "tests/programs/programRun.h"
#include "tests/programs/scriptedUser.h"

namespace {

const QString exitQuestion = QStringLiteral("box Do you really want to exit?");

QStringList demoTranscript(const QString &title)
{
    return {QStringLiteral("shown ") + title, QStringLiteral("closing"), exitQuestion};
}

// The LXI program connects without asking when Auto Find finds a single LXI carrier.
QStringList benchTranscript(const QString &chosen, const QString &title)
{
    QStringList lines;
    if (!chosen.isEmpty())
        lines << QStringLiteral("chose ") + chosen;
    lines << QStringLiteral("shown ") + title << QStringLiteral("tab FC 1")
          << QStringLiteral("register 0x10 reads BEEF")
          << QStringLiteral("element 5 edited to 7777")
          << QStringLiteral("element 5 read back as 5")
          << QStringLiteral("box Warning [The FIFO held fewer elements than requested; the rest "
                            "of the buffer is unchanged.]")
          << QStringLiteral("interrupts logged %1").arg(scriptedUser::interruptCount);
    for (int i = 0; i < scriptedUser::interruptCount; ++i)
        lines << QStringLiteral("logged Group FC_A Line FC 1");
    return lines << QStringLiteral("closing") << exitQuestion;
}

} // namespace

class tst_programsOnBench : public QObject
{
    Q_OBJECT

private slots:
    void transcript_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("hx4400fp demo")
            << HX_GENERIC_PROGRAM << "demo" << demoTranscript("Tessaro 4400 Soft Front Panel");
        QTest::newRow("hx8800fp demo")
            << HX_LXI_PROGRAM << "demo"
            << demoTranscript("Tessaro 8800 Soft Front Panel: 192.168.2.60");
        QTest::newRow("hx4400fp on the generic carrier")
            << HX_GENERIC_PROGRAM << "bench VXI0::1::INSTR"
            << benchTranscript("VXI0::1::INSTR", "Tessaro 4400 Soft Front Panel (Tessaro 4400)");
        QTest::newRow("hx8800fp on the LXI carrier")
            << HX_LXI_PROGRAM << "bench TCPIP0::localhost::inst0::INSTR"
            << benchTranscript("", "Tessaro 8800 Soft Front Panel: localhost");
    }

    void transcript()
    {
        QFETCH(QString, program);
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        const programRun run(program, script);
        QStringList printed = run.lines;
        printed.removeAll(QString());
        QCOMPARE(printed, expected);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output()));
    }
};

QTEST_GUILESS_MAIN(tst_programsOnBench)
#include "tst_programsOnBench.moc"
