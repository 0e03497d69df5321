// A program whose VISA library or carrier drivers cannot be loaded says so on standard error and
// in one box that offers the simulated bench, demo mode or quitting, before the connection
// workflow's own questions; the scripted user answers it.
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

#include "tests/programs/programRun.h"

namespace {

// The choices stand in the order the scripted user reports them, joined by bars, and are compared
// as text, so a reordered button fails the test.
const QString allChoices = QStringLiteral("Simulated Bench|Run In Demo Mode|Quit");
const QString demoOrQuit = QStringLiteral("Run In Demo Mode|Quit");
const QString nowhere = QStringLiteral("/nonexistent/hxfrontpanels");
// Expected word for word when neither an argument nor a variable names a library; changing the
// program's message means changing it here.
const QString standardSearch =
    QStringLiteral("No VISA library was found: looked for libvisa.so in the dynamic loader's "
                   "search path (LD_LIBRARY_PATH and the system's library folders).");

// The names are cleared first and the row's variables set afterwards, so a row's own
// HX_SIMULATOR_DIR survives. Each entry is split at its first equals sign: "A=b=c" sets A to
// "b=c".
QProcessEnvironment environmentWith(const QStringList &variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"HX_VISA_LIBRARY", "HX_DRIVER_DIR", "HX_SIMULATE", "HX_SIMULATOR_DIR"})
        environment.remove(QLatin1String(name));
    for (const QString &variable : variables)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    return environment;
}

// The box as the scripted user reported it, one line.
QString boxLine(const QString &message, const QString &choices)
{
    // The sentence follows from the choices: anything but the full set is taken as a box without
    // the simulated bench.
    const QString offer =
        choices == allChoices
            ? QStringLiteral("The simulated bench can stand in for the VISA library and the "
                             "carrier drivers, or the program can run in demo mode.")
            : QStringLiteral("The program can run in demo mode.");
    // arg() with three strings fills all the marks in one pass, so a percent sign within a message
    // is not taken for another mark.
    return QStringLiteral("platform box [%1\n\n%2] %3").arg(message, offer, choices);
}

} // namespace

class tst_platformBox : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    // Path of a file that exists under the library's name but cannot be loaded, which must give
    // another message than a missing file.
    QString textFile;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        textFile = folder.filePath(QStringLiteral("libvisa.so"));
        QFile text(textFile);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // The file is flushed and closed when text goes out of scope, before any program is
        // started on it.
        text.write("A text file under the VISA library's name.\n");
    }

    // Each row starts one program: boxes lists the platform boxes expected, and shown is the title
    // of the window expected after them, empty when no window may appear.
    void answered_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("shown");
        const QString missing = nowhere + QStringLiteral("/libvisa.so");
        const QStringList visaMissing{QStringLiteral("--visa"), missing};
        const QString missingMessage =
            QStringLiteral("No VISA library was found: looked for %1 (--visa).").arg(missing);
        const QString noSimulator =
            QStringLiteral("No simulated VISA library was found: looked for %1/libvisa.so "
                           "(HX_SIMULATOR_DIR).")
                .arg(nowhere);
        const QString simulatorNowhere = QStringLiteral("HX_SIMULATOR_DIR=") + nowhere;
        const QString genericDemo = QStringLiteral("Tessaro 4400 Soft Front Panel");

        // The rows without arguments rely on the machine having no VISA library; answered() skips
        // them where it has one.
        QTest::newRow("no VISA library at all: demo mode")
            << HX_GENERIC_PROGRAM << QStringList() << QStringList() << "demo"
            << QStringList{boxLine(standardSearch, allChoices)} << genericDemo;
        // Choosing the simulated bench in the box must lead to a connected window, with the host
        // and "(Simulated)" in its title.
        QTest::newRow("no VISA library at all: the simulated bench")
            << HX_LXI_PROGRAM << QStringList() << QStringList()
            << "bench TCPIP0::localhost::inst0::INSTR"
            << QStringList{boxLine(standardSearch, allChoices)}
            << "Tessaro 8800 Soft Front Panel: localhost (Simulated)";
        // Quitting is a regular end: the exit code must still be 0, and the empty title says that
        // no window was shown.
        QTest::newRow("no VISA library at all: quit")
            << HX_GENERIC_PROGRAM << QStringList() << QStringList() << "quit"
            << QStringList{boxLine(standardSearch, allChoices)} << QString();
        QTest::newRow("--visa names a missing file")
            << HX_LXI_PROGRAM << visaMissing << QStringList() << "demo"
            << QStringList{boxLine(missingMessage, allChoices)}
            << "Tessaro 8800 Soft Front Panel: 192.168.2.60";
        QTest::newRow("--visa names a text file")
            << HX_GENERIC_PROGRAM << QStringList{QStringLiteral("--visa"), textFile}
            << QStringList() << "demo"
            << QStringList{boxLine(
                   QStringLiteral("The VISA library %1 (--visa) is no shared library.")
                       .arg(textFile),
                   allChoices)}
            << genericDemo;
        // The VISA library named here is one that loads, so the search gets as far as the carrier
        // driver, and the box must tell of that instead.
        QTest::newRow("the drivers' folder lacks the driver")
            << HX_GENERIC_PROGRAM
            << QStringList{QStringLiteral("--visa"), QStringLiteral(HX_DROPIN_DIR "/libvisa.so"),
                           QStringLiteral("--drivers"), nowhere}
            << QStringList() << "demo"
            << QStringList{boxLine(QStringLiteral("No generic carrier driver was found: looked for "
                                                  "%1/libhx4400_64.so (--drivers).")
                                       .arg(nowhere),
                                   allChoices)}
            << genericDemo;
        // The simulator itself is what is missing here, so the box must not offer it again.
        QTest::newRow("no simulator: demo mode")
            << HX_GENERIC_PROGRAM << QStringList{QStringLiteral("--simulate")}
            << QStringList{simulatorNowhere} << "demo"
            << QStringList{boxLine(noSimulator, demoOrQuit)} << genericDemo;
        // The script picks the simulated bench in the first box, which fails in turn. The second
        // box no longer offers it, so the scripted user takes demo mode and the window is the demo
        // one.
        QTest::newRow("no VISA library, and the simulated bench chosen is missing too")
            << HX_GENERIC_PROGRAM << visaMissing << QStringList{simulatorNowhere}
            << "bench VXI0::1::INSTR"
            << QStringList{boxLine(missingMessage, allChoices), boxLine(noSimulator, demoOrQuit)}
            << genericDemo;
    }

    void answered()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, variables);
        QFETCH(QString, script);
        QFETCH(QStringList, boxes);
        QFETCH(QString, shown);
        // Without arguments the program searches as the dynamic loader does, and so does this
        // probe. If it finds a library, the expected box would not appear.
        if (arguments.isEmpty() && QLibrary(QStringLiteral("visa")).load())
            QSKIP("This machine has a VISA library of its own.");
        const programRun run(program, script, arguments, environmentWith(variables));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output()));
        const QString name = QString(program).section('/', -1);
        for (const QString &box : boxes) {
            // Takes the message back out of the expected box: the text after the first bracket, up
            // to the blank line before the offer. The program must also print it on a line of its
            // own, after its file name and a colon.
            const QString message = box.section('[', 1).section(QLatin1String("\n\n"), 0, 0);
            QVERIFY2(run.errors.contains(name + QStringLiteral(": ") + message + '\n'),
                     qPrintable(run.errors));
        }
        // The count catches a box too many, which the search for each expected box below would
        // miss.
        QCOMPARE(run.errors.count(QLatin1String("platform box [")), boxes.size());
        // The line end is part of the match, so a further choice after the expected ones fails.
        for (const QString &box : boxes)
            QVERIFY2(run.errors.contains(box + '\n'), qPrintable(run.errors));
        const QStringList shownLines = run.linesAfter(QStringLiteral("shown "));
        // The lists are compared whole: exactly one window with this title, or none at all when
        // the row's title is empty.
        QCOMPARE(shownLines, shown.isEmpty() ? QStringList() : QStringList{shown});
    }
};

QTEST_GUILESS_MAIN(tst_platformBox)
#include "tst_platformBox.moc"
