// Installing into a staging folder gives both programs with their desktop entries, icons,
// manual pages, metainfo, README, copyright and changelog where desktops and software centres
// look, the simulator's cards' register descriptions where the programs look for them, and the
// simulator's drop-in libraries in their private folder, where they find each other; the installed
// programs start, and answer --version, --help and a bad option without a display; the Debian
// package holds the same with its dependencies computed, and lintian finds nothing.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "tests/programs/programRun.h"

namespace {

// The install gets DESTDIR as well as this prefix, so a file lands under the staging folder's path
// followed by /usr. staged() builds the same path, and debianPackage() expects ./usr/ in the
// package; all three must change together.
const QString prefix = QStringLiteral("/usr");
// The order counts: installedProgramRunsTheBench_data() pairs each program with the descriptor at
// the same index.
const QStringList programs = {QStringLiteral("hx4400fp"), QStringLiteral("hx8800fp")};
const QString metainfo = QStringLiteral("com.halvorn.tessaro_front_panels.metainfo.xml");

// The libraries in the real ones' names, and the one that holds their common bench.
const QStringList entryLibraries = {QStringLiteral("libvisa.so"), QStringLiteral("libhx4400_64.so"),
                                    QStringLiteral("libhx8800_64.so")};
// The common library is kept out of entryLibraries because simulatorLibrariesFindEachOther() runs
// ldd on each entry library and looks for this one among its dependencies.
const QStringList simulatorLibraries = entryLibraries + QStringList{"libhxsimcore.so"};

// The exit code stays -1 when the command cannot start, crashes or runs out of time, so a check
// for 0 or 1 fails in those cases too. With merged channels, errors stays empty and output holds
// both.
struct Outcome
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// Standard error goes with the output unless the channels are kept apart.
Outcome run(const QString &command, const QStringList &arguments,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
            QProcess::ProcessChannelMode channels = QProcess::MergedChannels)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(channels);
    process.start(command, arguments);
    Outcome outcome;
    // The limit is 240000 ms, four minutes. The exit code means something only after a normal
    // exit, hence the second condition; whatever was printed until then is still collected below
    // for the failure message.
    if (process.waitForFinished(240000) && process.exitStatus() == QProcess::NormalExit)
        outcome.exitCode = process.exitCode();
    outcome.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    outcome.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return outcome;
}

// An installed program run as from a terminal without a display.
Outcome runWithoutDisplay(const QString &program, const QStringList &arguments)
{
    // Qt takes its platform from QT_QPA_PLATFORM as well as from the two display variables. Were
    // it left at a value such as offscreen, the program could open its window with no display at
    // all.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // The channels are kept apart because badOptionWithoutDisplay() wants the message on standard
    // error and nothing on standard output.
    return run(program, arguments, environment, QProcess::SeparateChannels);
}

// The register descriptions of the simulator's cards, as the build tree holds them.
QStringList registerDescriptions()
{
    // The folder is read afresh at each call, so a description added to the build is expected in
    // the installation without a change here. A missing folder gives an empty list, not an error.
    return QDir(QStringLiteral(HX_REGISTER_MAPS_BUILD_DIR))
        .entryList({QStringLiteral("*.xml")}, QDir::Files);
}

// The installed files, relative to the prefix.
QStringList installedFiles()
{
    // The HX_ names are string literals that the compiler joins to the text after them. This list
    // serves both the staging folder and the package, so a newly installed file needs to be added
    // only here to be looked for in both.
    QStringList files = {QStringLiteral(HX_INSTALL_DOCDIR "/README.md"),
                         QStringLiteral(HX_INSTALL_DOCDIR "/copyright"),
                         QStringLiteral(HX_INSTALL_DOCDIR "/changelog.gz"),
                         QStringLiteral(HX_INSTALL_DATADIR "/metainfo/") + metainfo};
    for (const QString &library : simulatorLibraries)
        files << QStringLiteral(HX_SIMULATOR_INSTALL_DIR "/") + library;
    for (const QString &description : registerDescriptions())
        files << QStringLiteral(HX_REGISTER_MAPS_INSTALL_DIR "/") + description;
    for (const QString &program : programs) {
        files << QStringLiteral(HX_INSTALL_BINDIR "/") + program
              << QStringLiteral(HX_INSTALL_MANDIR "/man1/%1.1.gz").arg(program)
              << QStringLiteral(HX_INSTALL_DATADIR "/applications/com.halvorn.%1.desktop")
                     .arg(program);
        // The first arg() fills both %1 marks and the second fills %2: size 48 and hx4400fp give
        // icons/hicolor/48x48/apps/com.halvorn.hx4400fp.png.
        for (const int size : {48, 64, 128, 256})
            files << QStringLiteral(HX_INSTALL_DATADIR
                                    "/icons/hicolor/%1x%1/apps/com.halvorn.%2.png")
                         .arg(size)
                         .arg(program);
    }
    return files;
}

} // namespace

// initTestCase() installs and packs once, and the other tests only look at the result, so they do
// not depend on each other's order. When it fails, Qt Test runs none of them. Both temporary
// folders go away with the object.
class tst_install : public QObject
{
    Q_OBJECT

    QTemporaryDir staging;
    QTemporaryDir packaging;
    QString package;

    QString staged(const QString &file) const { return staging.path() + prefix + '/' + file; }
    QString stagedProgram(const QString &program) const
    {
        return staged(QStringLiteral(HX_INSTALL_BINDIR "/") + program);
    }

private slots:
    // Builds what the other tests look at. A failed check returns at once, so nothing is packed
    // after a failed installation, and the tool's own output is shown as the reason.
    void initTestCase()
    {
        QVERIFY(staging.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // DESTDIR is put in front of the absolute prefix, which lets the test install to /usr
        // without touching the real one or needing root's rights.
        environment.insert(QStringLiteral("DESTDIR"), staging.path());
        const Outcome installed = run(QStringLiteral(HX_CMAKE_COMMAND),
                                      {"--install", HX_BUILD_DIR, "--prefix", prefix}, environment);
        QVERIFY2(installed.exitCode == 0, qPrintable(installed.output));

        // The package is made in a folder of its own, so the staging folder holds only what the
        // installation put there when metainfoIsValid() checks it as a tree. This run gets the
        // plain environment, without the DESTDIR set above.
        const Outcome packed = run(
            QStringLiteral(HX_CPACK_COMMAND),
            {"-G", "DEB", "--config", HX_BUILD_DIR "/CPackConfig.cmake", "-B", packaging.path()});
        QVERIFY2(packed.exitCode == 0, qPrintable(packed.output));
        const QStringList packages = QDir(packaging.path()).entryList({"*.deb"}, QDir::Files);
        // Exactly one package is required: with none, first() would have nothing to return, and
        // with several it would be left open which one the later tests examine.
        QCOMPARE(packages.size(), 1);
        package = packaging.filePath(packages.first());
    }

    void filesWhereDesktopsLook()
    {
        for (const QString &file : installedFiles())
            QVERIFY2(QFileInfo::exists(staged(file)), qPrintable(file));
    }

    // Where the programs find them from their own folder, as the build made them.
    void registerDescriptionsAsBuilt()
    {
        // Without this check an empty build folder would let the loop below pass without comparing
        // anything.
        QVERIFY(registerDescriptions().contains(QStringLiteral("1001.xml")));
        for (const QString &description : registerDescriptions()) {
            QFile built(QStringLiteral(HX_REGISTER_MAPS_BUILD_DIR "/") + description);
            QFile installed(staged(QStringLiteral(HX_REGISTER_MAPS_INSTALL_DIR "/") + description));
            QVERIFY(built.open(QIODevice::ReadOnly));
            QVERIFY2(installed.open(QIODevice::ReadOnly), qPrintable(installed.fileName()));
            // Both files are opened without text translation, so they are compared byte for byte.
            QCOMPARE(installed.readAll(), built.readAll());
        }
    }

    // One row for each program. Other tests that need only the program's name call this function
    // for their own rows, so a column added here reaches them as well.
    void desktopEntriesAreValid_data()
    {
        QTest::addColumn<QString>("program");
        for (const QString &program : programs)
            QTest::newRow(qPrintable(program)) << program;
    }

    void desktopEntriesAreValid()
    {
        QFETCH(QString, program);
        const QString path = staged(
            QStringLiteral(HX_INSTALL_DATADIR "/applications/com.halvorn.%1.desktop").arg(program));
        const Outcome validated = run(QStringLiteral("desktop-file-validate"), {path});
        // The exit code is not enough: the channels are merged, so a mere warning from the
        // validator on either of them makes the output non-empty and fails the test.
        QCOMPARE(validated.exitCode, 0);
        QCOMPARE(validated.output, QString());
        // The toolkit names a program's windows' class after the program.
        QFile entry(path);
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // The file is split so that the whole line must match; a longer class name that only
        // begins with the program's name fails.
        QVERIFY(QString::fromUtf8(entry.readAll())
                    .split(QLatin1Char('\n'))
                    .contains(QStringLiteral("StartupWMClass=") + program));
    }

    // The tree check also finds each launchable's desktop entry and its icon.
    void metainfoIsValid()
    {
        // Exit code 0 still allows lesser remarks. They are printed with a severity letter and a
        // colon, as in "I: ", so the text is searched for a colon and a space too.
        const Outcome file =
            run(QStringLiteral("appstreamcli"),
                {"validate", "--no-net", "--pedantic",
                 staged(QStringLiteral(HX_INSTALL_DATADIR "/metainfo/") + metainfo)});
        QVERIFY2(file.exitCode == 0 && !file.output.contains(QLatin1String(": ")),
                 qPrintable(file.output));
        // This check takes the root of a file tree and looks for usr/share beneath it, so it gets
        // the staging folder itself, not the folder with the prefix.
        const Outcome tree =
            run(QStringLiteral("appstreamcli"), {"validate-tree", "--no-net", staging.path()});
        QVERIFY2(tree.exitCode == 0, qPrintable(tree.output));
    }

    // Each finds the others in its folder, whatever the loader's path.
    void simulatorLibrariesFindEachOther()
    {
        const QString folder = staged(QStringLiteral(HX_SIMULATOR_INSTALL_DIR));
        for (const QString &library : entryLibraries) {
            const Outcome linked = run(QStringLiteral("ldd"), {folder + '/' + library});
            // ldd prints where each dependency was found. The full path is required, so a common
            // library that is "not found", or found in some other folder such as the build tree,
            // fails.
            QVERIFY2(linked.exitCode == 0
                         && linked.output.contains(QStringLiteral("libhxsimcore.so => ") + folder
                                                   + QStringLiteral("/libhxsimcore.so")),
                     qPrintable(linked.output));
        }
    }

    void installedProgramStartsInDemoMode_data() { desktopEntriesAreValid_data(); }

    void installedProgramStartsInDemoMode()
    {
        QFETCH(QString, program);
        const programRun started(staged(QStringLiteral(HX_INSTALL_BINDIR "/") + program),
                                 QStringLiteral("demo"));
        QVERIFY2(started.exitCode == 0, qPrintable(started.output()));
        // The window must be the first thing reported; a message box reported on standard output
        // ahead of it fails the test.
        QVERIFY2(started.lines.first().startsWith(QLatin1String("shown Tessaro")),
                 qPrintable(started.output()));
    }

    // The installed program on the default bench, on the simulator it finds beside it and on the
    // same libraries pointed at as a lab PC's: only the first is marked simulated.
    void installedProgramRunsTheBench_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<bool>("simulator");
        // Matched to programs by index: hx4400fp gets the VXI descriptor and hx8800fp the TCPIP
        // one. With two rows for each program this makes four runs.
        const QStringList descriptors{QStringLiteral("VXI0::1::INSTR"),
                                      QStringLiteral("TCPIP0::localhost::inst0::INSTR")};
        for (int i = 0; i < programs.size(); ++i) {
            QTest::addRow("%s simulated", qPrintable(programs[i]))
                << programs[i] << descriptors[i] << true;
            QTest::addRow("%s pointed at", qPrintable(programs[i]))
                << programs[i] << descriptors[i] << false;
        }
    }

    void installedProgramRunsTheBench()
    {
        QFETCH(QString, program);
        QFETCH(QString, descriptor);
        QFETCH(bool, simulator);
        // The scripted user reports the files the process has mapped, and the system names those
        // with symbolic links resolved. The path is resolved likewise, or a temporary folder
        // reached through a link would not match the "loaded" line.
        const QString folder =
            QFileInfo(staged(QStringLiteral(HX_SIMULATOR_INSTALL_DIR))).canonicalFilePath();
        const QStringList arguments =
            simulator
                ? QStringList{QStringLiteral("--simulate")}
                : QStringList{QStringLiteral("--visa"), folder + QStringLiteral("/libvisa.so"),
                              QStringLiteral("--drivers"), folder};
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removed so that the row's arguments alone settle which libraries are used, whatever is
        // set where the tests run.
        for (const char *name : {"HX_SIMULATOR_DIR", "HX_SIMULATE", "HX_VISA_LIBRARY",
                                 "HX_DRIVER_DIR", "HX_SIM_BENCH"})
            environment.remove(QString::fromLatin1(name));
        const programRun ran(stagedProgram(program), QStringLiteral("bench ") + descriptor,
                             arguments, environment);
        QVERIFY2(ran.exitCode == 0 && ran.lines.contains(QStringLiteral("closing")),
                 qPrintable(ran.output() + ran.errors));
        // Both kinds of row must load the same installed file, so the difference checked next
        // comes from how the library was chosen, not from which one it is.
        QVERIFY2(ran.lines.contains(QStringLiteral("loaded ") + folder + "/libvisa.so"),
                 qPrintable(ran.output()));
        // This works in both directions: the word must appear somewhere with --simulate and
        // nowhere when the same libraries are named by path.
        QCOMPARE(ran.output().contains(QLatin1String("Simulated")), simulator);
    }

    void versionAndHelpWithoutDisplay_data() { desktopEntriesAreValid_data(); }

    void versionAndHelpWithoutDisplay()
    {
        QFETCH(QString, program);
        const Outcome version = runWithoutDisplay(stagedProgram(program), {"--version"});
        QCOMPARE(version.exitCode, 0);
        // The whole output is compared, so a Qt warning on standard output or a missing line end
        // would fail, while text on standard error would not.
        QCOMPARE(version.output, program + QStringLiteral(" " HX_VERSION "\n"));

        const Outcome help = runWithoutDisplay(stagedProgram(program), {"--help"});
        QCOMPARE(help.exitCode, 0);
        for (const char *listed : {"Usage: ", "--version", "--help-all", "--trace <file>"})
            QVERIFY2(help.output.contains(QLatin1String(listed)), qPrintable(help.output));
        // Qt's own options belong to --help-all only. The two checks on --platform, here and
        // below, hold the two lists apart.
        QVERIFY2(!help.output.contains(QLatin1String("--platform")), qPrintable(help.output));

        const Outcome all = runWithoutDisplay(stagedProgram(program), {"--help-all"});
        QCOMPARE(all.exitCode, 0);
        // section() with 0 and 1 gives the first two lines, so both helps must open with the same
        // usage line and the line after it.
        QVERIFY2(all.output.startsWith(help.output.section(QLatin1Char('\n'), 0, 1)),
                 qPrintable(all.output));
        QVERIFY2(all.output.contains(QLatin1String("--platform <platformName[:options]>")),
                 qPrintable(all.output));
    }

    void badOptionWithoutDisplay_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        for (const QString &program : programs) {
            QTest::addRow("%s unknown", qPrintable(program))
                << program << QStringList{"--bogus"}
                << program + QStringLiteral(": Unknown option 'bogus'.");
            // --trace is the last argument here, so nothing follows that could be taken as its
            // file.
            QTest::addRow("%s no value", qPrintable(program))
                << program << QStringList{"--trace"}
                << program + QStringLiteral(": Missing value after '--trace'.");
        }
    }

    void badOptionWithoutDisplay()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const Outcome refused = runWithoutDisplay(stagedProgram(program), arguments);
        // The code must be exactly 1, which also rules out a crash, since run() reports that as
        // -1.
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.output, QString());
        QVERIFY2(refused.errors.contains(error), qPrintable(refused.errors));
    }

    // A Qt option means the window is meant to open: without a display Qt refuses to start,
    // rather than the window opening where nobody can see it.
    void qtOptionWithoutDisplay_data() { desktopEntriesAreValid_data(); }

    void qtOptionWithoutDisplay()
    {
        QFETCH(QString, program);
        const Outcome refused = runWithoutDisplay(stagedProgram(program), {"-reverse"});
        // Only a code other than 0 is asked for: Qt aborts when it finds no usable platform, which
        // is no normal exit, so run() leaves -1. The check on the message below shows that the
        // display was the reason.
        QVERIFY(refused.exitCode != 0);
        QVERIFY2(refused.errors.contains(QLatin1String("platform")), qPrintable(refused.errors));
    }

    void debianPackage()
    {
        const Outcome depends = run(QStringLiteral("dpkg-deb"), {"--field", package, "Depends"});
        // Only part of the name is matched, so a distribution's variant such as libqt6widgets6t64
        // passes as well.
        QVERIFY2(depends.output.contains(QLatin1String("libqt6widgets6")),
                 qPrintable(depends.output));
        QVERIFY2(depends.output.contains(QLatin1String("libc6")), qPrintable(depends.output));
        const Outcome contents = run(QStringLiteral("dpkg-deb"), {"--contents", package});
        // dpkg-deb lists paths from the package's root as ./usr/..., and the space before them
        // ties the match to the start of a path.
        for (const QString &file : installedFiles())
            QVERIFY2(contents.output.contains(QStringLiteral(" ./usr/") + file), qPrintable(file));
    }

    void lintianFindsNothing()
    {
        // A missing lintian skips the test instead of failing it, so a passing run tells about the
        // package only when this test was not skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
            QSKIP("lintian is not installed (scripts/prepare.sh installs it): the package is "
                  "not checked");
        // Its tags go to standard output; standard error may say it runs as root.
        const Outcome checked =
            run(QStringLiteral("lintian"), {package}, QProcessEnvironment::systemEnvironment(),
                QProcess::SeparateChannels);
        // lintian can exit with 0 and still print tags, so its standard output must be empty too.
        QVERIFY2(checked.exitCode == 0 && checked.output.isEmpty(),
                 qPrintable(checked.output + checked.errors));
    }
};

// The test itself needs no display: the programs run as processes of their own.
QTEST_GUILESS_MAIN(tst_install)
#include "tst_install.moc"
