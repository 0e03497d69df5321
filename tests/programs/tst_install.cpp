// Installing into a staging folder gives both programs with their desktop entries, icons,
// metainfo and README where desktops and software centres look, the installed programs start,
// and the Debian package holds the same with its dependencies computed.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/programs/programRun.h"

namespace {

const QString prefix = QStringLiteral("/usr");
const QStringList programs = {QStringLiteral("hx4400fp"), QStringLiteral("hx8800fp")};
const QString metainfo = QStringLiteral("com.halvorn.tessaro_front_panels.metainfo.xml");

struct Outcome
{
    int exitCode = -1;
    QString output;
};

Outcome run(const QString &command, const QStringList &arguments,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command, arguments);
    Outcome outcome;
    if (process.waitForFinished(240000) && process.exitStatus() == QProcess::NormalExit)
        outcome.exitCode = process.exitCode();
    outcome.output = QString::fromLocal8Bit(process.readAll());
    return outcome;
}

// The installed files, relative to the prefix.
QStringList installedFiles()
{
    QStringList files = {QStringLiteral(HX_INSTALL_DOCDIR "/README.md"),
                         QStringLiteral(HX_INSTALL_DATADIR "/metainfo/") + metainfo};
    for (const QString &program : programs) {
        files << QStringLiteral(HX_INSTALL_BINDIR "/") + program
              << QStringLiteral(HX_INSTALL_DATADIR "/applications/com.halvorn.%1.desktop")
                     .arg(program);
        for (const int size : {48, 64, 128, 256})
            files << QStringLiteral(HX_INSTALL_DATADIR
                                    "/icons/hicolor/%1x%1/apps/com.halvorn.%2.png")
                         .arg(size)
                         .arg(program);
    }
    return files;
}

} // namespace

class tst_install : public QObject
{
    Q_OBJECT

    QTemporaryDir staging;

    QString staged(const QString &file) const { return staging.path() + prefix + '/' + file; }

private slots:
    void initTestCase()
    {
        QVERIFY(staging.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), staging.path());
        const Outcome installed = run(QStringLiteral(HX_CMAKE_COMMAND),
                                      {"--install", HX_BUILD_DIR, "--prefix", prefix}, environment);
        QVERIFY2(installed.exitCode == 0, qPrintable(installed.output));
    }

    void filesWhereDesktopsLook()
    {
        for (const QString &file : installedFiles())
            QVERIFY2(QFileInfo::exists(staged(file)), qPrintable(file));
    }

    void desktopEntriesAreValid_data()
    {
        QTest::addColumn<QString>("program");
        for (const QString &program : programs)
            QTest::newRow(qPrintable(program)) << program;
    }

    void desktopEntriesAreValid()
    {
        QFETCH(QString, program);
        const Outcome validated =
            run(QStringLiteral("desktop-file-validate"),
                {staged(QStringLiteral(HX_INSTALL_DATADIR "/applications/com.halvorn.%1.desktop")
                            .arg(program))});
        QCOMPARE(validated.exitCode, 0);
        QCOMPARE(validated.output, QString());
    }

    // The tree check also finds each launchable's desktop entry and its icon.
    void metainfoIsValid()
    {
        const Outcome file =
            run(QStringLiteral("appstreamcli"),
                {"validate", "--no-net", "--pedantic",
                 staged(QStringLiteral(HX_INSTALL_DATADIR "/metainfo/") + metainfo)});
        QVERIFY2(file.exitCode == 0 && !file.output.contains(QLatin1String(": ")),
                 qPrintable(file.output));
        const Outcome tree =
            run(QStringLiteral("appstreamcli"), {"validate-tree", "--no-net", staging.path()});
        QVERIFY2(tree.exitCode == 0, qPrintable(tree.output));
    }

    void installedProgramStartsInDemoMode_data() { desktopEntriesAreValid_data(); }

    void installedProgramStartsInDemoMode()
    {
        QFETCH(QString, program);
        const programRun started(staged(QStringLiteral(HX_INSTALL_BINDIR "/") + program),
                                 QStringLiteral("demo"));
        QVERIFY2(started.exitCode == 0, qPrintable(started.output()));
        QVERIFY2(started.lines.first().startsWith(QLatin1String("shown Tessaro")),
                 qPrintable(started.output()));
    }

    void debianPackage()
    {
        QTemporaryDir packaging;
        const Outcome packed = run(
            QStringLiteral(HX_CPACK_COMMAND),
            {"-G", "DEB", "--config", HX_BUILD_DIR "/CPackConfig.cmake", "-B", packaging.path()});
        QVERIFY2(packed.exitCode == 0, qPrintable(packed.output));
        const QStringList packages = QDir(packaging.path()).entryList({"*.deb"}, QDir::Files);
        QCOMPARE(packages.size(), 1);
        const QString package = packaging.filePath(packages.first());

        const Outcome depends = run(QStringLiteral("dpkg-deb"), {"--field", package, "Depends"});
        QVERIFY2(depends.output.contains(QLatin1String("libqt6widgets6")),
                 qPrintable(depends.output));
        QVERIFY2(depends.output.contains(QLatin1String("libc6")), qPrintable(depends.output));
        const Outcome contents = run(QStringLiteral("dpkg-deb"), {"--contents", package});
        for (const QString &file : installedFiles())
            QVERIFY2(contents.output.contains(QStringLiteral(" ./usr/") + file), qPrintable(file));
    }
};

QTEST_GUILESS_MAIN(tst_install)
#include "tst_install.moc"
