// The set-up steps of run.sh and test.sh (scripts/prepare.sh) as a log shows them, off a
// terminal: run with fake cmake and apt-get, they tell each step and its time, thin out the
// progress lines, show errors in full and are never quiet for long.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tools the steps call, each doing what HX_FAKE asks of it.
const char fakeCmake[] = R"sh(#!/bin/sh
case "$HX_FAKE" in
many)
    i=1
    while [ $i -le 2000 ]; do echo "[$i/2000] Building CXX object o$i.o"; i=$((i + 1)); done ;;
failing)
    echo "[1/3] Building CXX object a.o"
    echo "FAILED: a.o"
    echo "g++ -c a.cpp -o a.o"
    echo "a.cpp:1:1: error: expected ';' before '}' token" >&2
    echo "ninja: build stopped: subcommand failed."
    exit 1 ;;
quiet)
    echo "[1/2] Linking CXX executable a"
    sleep 2.5
    echo "[2/2] Linking CXX executable b" ;;
esac
)sh";

// Chooses by its arguments and ignores HX_FAKE: " $* " puts a space at both ends, so update or
// install matches as a whole word in any position. The status lines go to stdout and the debconf
// line to stderr, so the test covers both streams.
const char fakeAptGet[] = R"sh(#!/bin/sh
case " $* " in
*" update "*)
    echo "dlstatus:1:100.0000:Retrieving file 1 of 1" ;;
*" install "*)
    echo "dlstatus:1:50.2000:Retrieving file 1 of 2"
    echo "Setting up pkg (1.0) ..."
    echo "pmstatus:pkg:80.0000:Installed pkg (amd64)"
    echo "debconf: delaying package configuration" >&2 ;;
esac
)sh";

// True only when the whole text was written and the file made executable, without which the PATH
// lookup would pass it over. The folder must exist already. The file closes on return, which
// matters because Linux refuses to run a program that is still open for writing.
bool writeTool(const QDir &folder, const QString &name, const QByteArray &text)
{
    QFile file(folder.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size()
           && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class tst_setupScripts : public QObject
{
    Q_OBJECT

private slots:
    void stepsAsALogShowsThem_data()
    {
        QTest::addColumn<QString>("commands");
        QTest::addColumn<QString>("fake");
        QTest::addColumn<QString>("progressSeconds");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("lines"); // patterns of lines, in this order
        // Lines that match no pattern are skipped, so this limit on the non-empty stderr lines is
        // what catches a log that shows all 2000 progress lines.
        QTest::addColumn<int>("mostLines");
        const QString build = QStringLiteral("build_targets build");
        QTest::newRow("many progress lines: the first and the last")
            << build << "many"
            << "5" << 0
            << QStringList{"==> Building everything in build/ \\(cmake --build\\)",
                           "    \\d s: \\[1/2000\\] Building CXX object o1.o",
                           "    \\d s: \\[2000/2000\\] Building CXX object o2000.o",
                           "    done in \\d s"}
            << 5;
        // The compiler error goes to stderr and its neighbours to stdout, yet the patterns ask for
        // them in the order written, so the two streams must stay in step.
        QTest::newRow("a failure in full")
            << build << "failing"
            << "5" << 1
            << QStringList{"    \\d s: \\[1/3\\] Building CXX object a.o",
                           "FAILED: a.o",
                           "g\\+\\+ -c a.cpp -o a.o",
                           "a.cpp:1:1: error: expected ';' before '}' token",
                           "ninja: build stopped: subcommand failed.",
                           "The whole output is in build.log.",
                           "    failed after \\d s"}
            << 9;
        // With a one-second interval, the 2.5 s of silence leaves room for repeats at about 1 s
        // and 2 s, hence the same line three times. The step's heading is not among the patterns
        // but counts towards the limit of 8.
        QTest::newRow("a quiet tool: its latest line again")
            << build << "quiet"
            << "1" << 0
            << QStringList{"    \\d s: \\[1/2\\] Linking CXX executable a",
                           "    \\d s: \\[1/2\\] Linking CXX executable a",
                           "    \\d s: \\[1/2\\] Linking CXX executable a",
                           "    \\d s: \\[2/2\\] Linking CXX executable b", "    done in \\d s"}
            << 8;
        // The fake's 50.2000 must appear as 50%. Nine patterns with a limit of 9 leave no room for
        // an extra line, and the trailing echo goes to stdout, which is compared on its own.
        QTest::newRow("packages: apt's status told")
            << "install_missing_packages pkg && echo installed=$hx_installed_packages"
            << ""
            << "0" << 0
            << QStringList{"==> Updating the package lists \\(apt-get update\\)",
                           "    \\d s: Downloading 100%: Retrieving file 1 of 1",
                           "    done in \\d s",
                           "==> Installing pkg \\(apt-get install\\)",
                           "    \\d s: Downloading 50%: Retrieving file 1 of 2",
                           "    \\d s: Setting up pkg \\(1.0\\) ...",
                           "    \\d s: Installing 80%: Installed pkg \\(amd64\\)",
                           "debconf: delaying package configuration",
                           "    done in \\d s"}
            << 9;
    }

    void stepsAsALogShowsThem()
    {
        QFETCH(QString, commands);
        QFETCH(QString, fake);
        QFETCH(QString, progressSeconds);
        QFETCH(int, exitCode);
        QFETCH(QStringList, lines);
        QFETCH(int, mostLines);
        // Also the shell's working directory, so build.log lands here and goes away with the
        // folder.
        const QTemporaryDir folder;
        const QDir tools(folder.path());
        QVERIFY(tools.mkpath(QStringLiteral("bin")));
        const QDir bin(tools.filePath(QStringLiteral("bin")));
        QVERIFY(writeTool(bin, QStringLiteral("cmake"), fakeCmake));
        QVERIFY(writeTool(bin, QStringLiteral("apt-get"), fakeAptGet));
        // Failing for each query makes pkg count as missing, whatever the machine has installed.
        // The fake id prints 0, the user id of root, whoever runs the test.
        QVERIFY(writeTool(bin, QStringLiteral("dpkg-query"), "#!/bin/sh\nexit 1\n"));
        QVERIFY(writeTool(bin, QStringLiteral("id"), "#!/bin/sh\necho 0\n"));

        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The fakes come first and so hide the real tools, while sleep and the other commands are
        // still found in the system's folders.
        environment.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':')
                                                       + environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("HX_FAKE"), fake);
        environment.insert(QStringLiteral("HX_PROGRESS_SECONDS"), progressSeconds);
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(folder.path());
        // With bash -c the argument after the command string becomes $0, so the script's path
        // needs no quoting of its own. Sourcing keeps the script's functions and variables, such
        // as hx_installed_packages, in the shell that runs the commands.
        shell.start(QStringLiteral("bash"),
                    {QStringLiteral("-c"), QStringLiteral("source \"$0\"; ") + commands,
                     QStringLiteral(HX_SOURCE_DIR "/scripts/prepare.sh")});
        QVERIFY(shell.waitForFinished(30000));
        const QString errors = QString::fromLocal8Bit(shell.readAllStandardError());
        QCOMPARE(shell.exitCode(), exitCode);
        const QStringList shown = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(shown.size() <= mostLines, qPrintable(errors));
        // Index of the pattern still waited for. A line that matches it moves on to the next one
        // and other lines are passed over, so the patterns must appear in order but not side by
        // side.
        qsizetype next = 0;
        for (const QString &line : shown) {
            // Anchored, so a pattern must fit the whole line. Once all patterns are met, value()
            // gives an empty string instead of reading past the end.
            const QRegularExpression pattern(
                QRegularExpression::anchoredPattern(lines.value(next)));
            if (next < lines.size() && pattern.match(line).hasMatch())
                ++next;
        }
        QVERIFY2(next == lines.size(),
                 qPrintable(QStringLiteral("not shown: ") + lines.value(next) + "\n" + errors));
        // The fake wrote this error to stderr, so finding it in the log shows that the log takes
        // in both streams.
        if (fake == QLatin1String("failing")) {
            QFile log(tools.filePath(QStringLiteral("build.log")));
            QVERIFY(log.open(QIODevice::ReadOnly));
            QVERIFY(log.readAll().contains("error: expected ';'"));
        }
        // An exact comparison: step messages that strayed to stdout would fail it.
        if (commands.startsWith(QLatin1String("install")))
            QCOMPARE(shell.readAllStandardOutput(), QByteArray("installed=1\n"));
    }
};

QTEST_GUILESS_MAIN(tst_setupScripts)
#include "tst_setupScripts.moc"
