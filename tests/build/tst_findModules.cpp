// The find modules of the system platform: the hint variables lead to the libraries and give
// imported targets, and a machine without them gets one configure error naming what to set.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Configured
{
    // Stays -1 when cmake does not start, crashes or runs out of time, so that none of these looks
    // like a successful configure.
    int exitCode = -1;
    QString output;
};

// Configures the probe project as on a machine whose system folders hold no platform library.
Configured configure(const QString &visaRoot, const QString &driverRoot)
{
    // A fresh folder for each call keeps one run's CMake cache from answering for the next. The
    // process is declared after it and so is destroyed first: a cmake still running after the 60
    // seconds is killed before its folder is removed.
    QTemporaryDir build;
    QProcess cmake;
    // CMake writes status messages and errors to different channels; merged, both can be searched
    // in the one output.
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    // The HX_ macros joined to the options must be string literals, since the compiler
    // concatenates them with the text before them.
    cmake.start(QStringLiteral(HX_CMAKE_COMMAND),
                {"-S", HX_PROBE_PROJECT, "-B", build.path(), "-G", HX_GENERATOR,
                 "-DCMAKE_MAKE_PROGRAM=" HX_MAKE_PROGRAM, "-DCMAKE_MODULE_PATH=" HX_MODULE_PATH,
                 "-DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF",
                 "-DCMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH=OFF", "-DHX_VISA_ROOT=" + visaRoot,
                 "-DHX_DRIVER_ROOT=" + driverRoot});
    Configured configured;
    if (cmake.waitForFinished(60000) && cmake.exitStatus() == QProcess::NormalExit)
        configured.exitCode = cmake.exitCode();
    configured.output = QString::fromLocal8Bit(cmake.readAll());
    return configured;
}

} // namespace

class tst_findModules : public QObject
{
    Q_OBJECT

    QTemporaryDir empty;

private slots:
    void hintsLeadToTheLibraries()
    {
        const Configured configured = configure(HX_DROPIN_DIR, HX_DROPIN_DIR);
        QVERIFY2(configured.exitCode == 0, qPrintable(configured.output));
        // Each expected string is a target's name, a space and the full path of its library, so a
        // target that leads to a library in another folder fails too.
        for (const char *found : {"VISA::VISA " HX_DROPIN_DIR "/libvisa.so",
                                  "HxDrivers::hx4400_64 " HX_DROPIN_DIR "/libhx4400_64.so",
                                  "HxDrivers::hx8800_64 " HX_DROPIN_DIR "/libhx8800_64.so"})
            QVERIFY2(configured.output.contains(QLatin1String(found)), found);
    }

    void missingLibraryNamesItsVariable_data()
    {
        QTest::addColumn<bool>("visaThere");
        QTest::addColumn<bool>("driversThere");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("notNamed");
        // With both missing, only the VISA variable may be named: the configure has to stop at the
        // first missing library and not go on to the drivers.
        QTest::newRow("nothing installed") << false << false << "HX_VISA_ROOT"
                                           << "HX_DRIVER_ROOT";
        QTest::newRow("no VISA") << false << true << "HX_VISA_ROOT"
                                 << "HX_DRIVER_ROOT";
        QTest::newRow("no drivers") << true << false << "HX_DRIVER_ROOT"
                                    << "HX_VISA_ROOT";
    }

    void missingLibraryNamesItsVariable()
    {
        QFETCH(bool, visaThere);
        QFETCH(bool, driversThere);
        QFETCH(QString, named);
        QFETCH(QString, notNamed);
        // The folder exists but is empty, so the hint is a valid path that leads to no library.
        const QString nowhere = empty.path();
        const Configured configured =
            configure(visaThere ? HX_DROPIN_DIR : nowhere, driversThere ? HX_DROPIN_DIR : nowhere);
        QVERIFY(configured.exitCode != 0);
        // A nonzero exit code alone would also fit a cmake that never ran (-1). Exactly one error,
        // with the text below, shows that the find module itself stopped the configure.
        QCOMPARE(configured.output.count(QLatin1String("CMake Error")), 1);
        QVERIFY2(configured.output.contains(QStringLiteral("Set %1 to the folder").arg(named)),
                 qPrintable(configured.output));
        QVERIFY2(!configured.output.contains(notNamed), qPrintable(configured.output));
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_findModules)
#include "tst_findModules.moc"
