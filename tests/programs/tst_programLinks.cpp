// The programs link no VISA library and no carrier driver: they load them when they start, from
// where the options or the environment point, or the simulator's own libraries; the scripted user
// reports what the process mapped. The simulator's libraries need no toolkit, so that they load
// none into a client.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "tests/programs/programRun.h"

namespace {

// Two checks run readelf over the built programs and the drop-in libraries and test the names
// found; a third starts the programs with the demo script and compares their "loaded" lines with
// the expected files. initTestCase first copies the drop-in libraries to a second folder, so that
// the paths reported show which of two competing settings won. The runs start from an environment
// stripped of the platform variables, to which a row adds its own.
const QStringList pointedAt{QStringLiteral("--visa"), QStringLiteral(HX_DROPIN_DIR "/libvisa.so"),
                            QStringLiteral("--drivers"), QStringLiteral(HX_DROPIN_DIR)};
// Both the copies and the expected lists are built from these names, so a library the programs
// come to load from this folder has to be added here too.
const QStringList dropInNames{QStringLiteral("libvisa.so"), QStringLiteral("libhx4400_64.so"),
                              QStringLiteral("libhx8800_64.so"), QStringLiteral("libhxsimcore.so")};

// The libraries the binary's dynamic section names (DT_NEEDED), or nothing when readelf fails.
std::optional<QStringList> neededLibraries(const QString &binary)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), binary});
    // waitForFinished is also false when readelf could not be started, so a machine without it
    // gives no list, which fails the tests, rather than an empty one.
    if (!readelf.waitForFinished(30000) || readelf.exitCode() != 0)
        return std::nullopt;
    // Takes the name between the brackets: a NEEDED line ending in [libc.so.6] gives libc.so.6.
    static const QRegularExpression needed(QStringLiteral(R"(\(NEEDED\).*\[(.+)\])"));
    QStringList names;
    for (const QString &line :
         QString::fromLocal8Bit(readelf.readAllStandardOutput()).split('\n')) {
        if (const QRegularExpressionMatch match = needed.match(line); match.hasMatch())
            names << match.captured(1);
    }
    return names;
}

// The libraries a program maps from the folder: the LXI program's driver only for it.
QStringList librariesIn(const QString &folder, bool lxi)
{
    QStringList files;
    for (const QString &name : dropInNames) {
        // canonicalFilePath resolves symbolic links and gives an empty string for a file that does
        // not exist, so a missing library shows up as a mismatch.
        if (lxi || name != QLatin1String("libhx8800_64.so"))
            files << QFileInfo(QDir(folder).filePath(name)).canonicalFilePath();
    }
    // The lists are compared element by element, so order counts.
    files.sort();
    return files;
}

// The environment without any of the variables that say where the platform is.
QProcessEnvironment cleanEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A variable set in the developer's shell would otherwise steer the program away from what the
    // row sets.
    for (const char *name : {"HX_VISA_LIBRARY", "HX_DRIVER_DIR", "HX_SIMULATE", "HX_SIMULATOR_DIR"})
        environment.remove(QLatin1String(name));
    return environment;
}

} // namespace

class tst_programLinks : public QObject
{
    Q_OBJECT

    QTemporaryDir copies; // a simulator folder of its own: copies of the drop-in libraries

private slots:
    void initTestCase()
    {
        QVERIFY(copies.isValid());
        for (const QString &name : dropInNames)
            QVERIFY(QFile::copy(QDir(QStringLiteral(HX_DROPIN_DIR)).filePath(name),
                                copies.filePath(name)));
    }

    void noPlatformLibraryIsLinked_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("hx4400fp") << HX_GENERIC_PROGRAM;
        QTest::newRow("hx8800fp") << HX_LXI_PROGRAM;
    }

    void noPlatformLibraryIsLinked()
    {
        QFETCH(QString, program);
        const std::optional<QStringList> needed = neededLibraries(program);
        // An empty list would pass the next check without proving anything, so it fails here.
        QVERIFY(needed && !needed->isEmpty());
        const QString names = needed->join(QLatin1Char(' '));
        QVERIFY2(!names.contains(QRegularExpression(QStringLiteral("lib(visa|hx)"))),
                 qPrintable(names));
    }

    void dropInLibrariesNeedNoToolkit_data()
    {
        QTest::addColumn<QString>("library");
        for (const QString &name : dropInNames)
            QTest::newRow(qPrintable(name)) << QDir(QStringLiteral(HX_DROPIN_DIR)).filePath(name);
    }

    void dropInLibrariesNeedNoToolkit()
    {
        QFETCH(QString, library);
        const std::optional<QStringList> needed = neededLibraries(library);
        // Finding the C library shows that the reading worked; without that, the absence of Qt
        // would mean nothing.
        QVERIFY(needed && needed->contains(QLatin1String("libc.so.6")));
        const QString names = needed->join(QLatin1Char(' '));
        QVERIFY2(!names.contains(QLatin1String("Qt")), qPrintable(names));
    }

    void loadsWhatItIsPointedAt_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("folder");
        const QString dropIn = QStringLiteral(HX_DROPIN_DIR);
        const QString own = QStringLiteral("HX_SIMULATOR_DIR=") + copies.path();
        const struct
        {
            const char *name;
            QStringList arguments, variables;
            QString folder;
        } ways[] = {
            {"--visa and --drivers", pointedAt, {}, dropIn},
            {"HX_VISA_LIBRARY and HX_DRIVER_DIR",
             {},
             {QStringLiteral("HX_VISA_LIBRARY=") + copies.filePath("libvisa.so"),
              QStringLiteral("HX_DRIVER_DIR=") + copies.path()},
             copies.path()},
            {"--visa over HX_VISA_LIBRARY",
             pointedAt,
             {QStringLiteral("HX_VISA_LIBRARY=") + copies.filePath("libvisa.so"),
              QStringLiteral("HX_DRIVER_DIR=") + copies.path()},
             dropIn},
            {"--simulate, from the build tree", {QStringLiteral("--simulate")}, {}, dropIn},
            {"HX_SIMULATE=1", {}, {QStringLiteral("HX_SIMULATE=1")}, dropIn},
            {"HX_SIMULATOR_DIR", {QStringLiteral("--simulate")}, {own}, copies.path()},
            {"--visa over HX_SIMULATE", pointedAt, {QStringLiteral("HX_SIMULATE=1"), own}, dropIn},
        };
        // Seven ways for two programs make fourteen rows; where two settings compete they point at
        // different folders, and the row's folder is the winner's.
        for (const auto &way : ways) {
            QTest::addRow("hx4400fp, %s", way.name)
                << HX_GENERIC_PROGRAM << way.arguments << way.variables << way.folder;
            QTest::addRow("hx8800fp, %s", way.name)
                << HX_LXI_PROGRAM << way.arguments << way.variables << way.folder;
        }
    }

    void loadsWhatItIsPointedAt()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, variables);
        QFETCH(QString, folder);
        QProcessEnvironment environment = cleanEnvironment();
        // Splits at the first '=' and keeps the rest whole, so a folder with '=' in its path
        // survives.
        for (const QString &variable : variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        const programRun run(program, QStringLiteral("demo"), arguments, environment);
        // Checked before the libraries, so that a program that failed shows its output and not
        // just a list that differs.
        QVERIFY2(run.exitCode == 0, qPrintable(run.output()));
        // Three files are expected of hx4400fp and four of hx8800fp, with none left over.
        QCOMPARE(run.linesAfter(QStringLiteral("loaded ")),
                 librariesIn(folder, program == QLatin1String(HX_LXI_PROGRAM)));
    }
};

QTEST_GUILESS_MAIN(tst_programLinks)
#include "tst_programLinks.moc"
