// Where the loader looks for the platform's libraries, what it says when it cannot load them, and
// the drop-in libraries loaded into a table of the test's own and called through it. Nothing that
// could serve the platform is linked into this test.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

#include "platform/loader/platformLoad.h"
#include "platform/loader/platformPlan.h"

Q_DECLARE_METATYPE(platformOptions)
Q_DECLARE_METATYPE(platformLoad::failure)

namespace {

const QString dropIn = QStringLiteral(HX_DROPIN_DIR);
const QString fixtures = QStringLiteral(HX_LOADER_FIXTURES);
const QString nowhere = QStringLiteral("/nonexistent/hxfrontpanels");

platformEnvironment environmentWith(const QStringList &variables)
{
    std::map<std::string, std::string, std::less<>> values;
    for (const QString &variable : variables)
        values[variable.section('=', 0, 0).toStdString()] = variable.section('=', 1).toStdString();
    return environmentOf(std::move(values));
}

// --visa and --drivers as the command line gives them.
platformOptions placesAt(const QString &visa, const QString &drivers = {})
{
    return {visa.toStdString(), drivers.toStdString(), false};
}

QStringList texts(const std::vector<std::string> &files)
{
    QStringList list;
    for (const std::string &file : files)
        list << QString::fromStdString(file);
    return list;
}

QString canonical(const QString &folder, const QString &name)
{
    return QFileInfo(QDir(folder).filePath(name)).canonicalFilePath();
}

QStringList libraries(const QString &folder, bool lxi)
{
    QStringList files{canonical(folder, QStringLiteral("libvisa.so")),
                      canonical(folder, QStringLiteral("libhx4400_64.so"))};
    if (lxi)
        files << canonical(folder, QStringLiteral("libhx8800_64.so"));
    return files;
}

} // namespace

class tst_platformLoader : public QObject
{
    Q_OBJECT

    QTemporaryDir copies;      // <prefix>/<bindir> empty, the simulator installed below <prefix>
    QTemporaryDir genericOnly; // the generic carrier driver without the LXI one
    QString installed;

    void copy(const QString &folder, const QStringList &names)
    {
        QVERIFY(QDir().mkpath(folder));
        for (const QString &name : names)
            QVERIFY(QFile::copy(QDir(dropIn).filePath(name), QDir(folder).filePath(name)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(copies.isValid() && genericOnly.isValid());
        QVERIFY(QDir().mkpath(copies.filePath(QStringLiteral(HX_INSTALL_BINDIR))));
        installed = copies.filePath(QStringLiteral(HX_SIMULATOR_INSTALL_DIR));
        copy(installed, {"libvisa.so", "libhx4400_64.so", "libhx8800_64.so", "libhxsimcore.so"});
        copy(genericOnly.path(), {"libhx4400_64.so", "libhxsimcore.so"});
    }

    void failure_data()
    {
        QTest::addColumn<platformOptions>("options");
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<platformLoad::failure>("failure");
        QTest::addColumn<QString>("message");
        using enum platformLoad::failure;
        const QString missing = nowhere + QStringLiteral("/libvisa.so");
        const QString text = fixtures + QStringLiteral("/text/libvisa.so");
        const QString partial = fixtures + QStringLiteral("/partial");
        const QString visa = dropIn + QStringLiteral("/libvisa.so");
        QTest::newRow("no VISA library at --visa")
            << placesAt(missing) << QStringList() << notFound
            << QStringLiteral("No VISA library was found: looked for %1 (--visa).").arg(missing);
        QTest::newRow("no VISA library at HX_VISA_LIBRARY")
            << platformOptions{} << QStringList{"HX_VISA_LIBRARY=" + missing} << notFound
            << QStringLiteral("No VISA library was found: looked for %1 (HX_VISA_LIBRARY).")
                   .arg(missing);
        QTest::newRow("--visa over HX_VISA_LIBRARY")
            << placesAt(missing) << QStringList{"HX_VISA_LIBRARY=" + visa} << notFound
            << QStringLiteral("No VISA library was found: looked for %1 (--visa).").arg(missing);
        QTest::newRow("a text file for the VISA library")
            << placesAt(text) << QStringList() << notALibrary
            << QStringLiteral("The VISA library %1 (--visa) is no shared library.").arg(text);
        QTest::newRow("a folder for the VISA library")
            << placesAt(fixtures) << QStringList() << notALibrary
            << QStringLiteral("The VISA library %1 (--visa) is no shared library.").arg(fixtures);
        QTest::newRow("a VISA library lacking an entry point")
            << placesAt(partial + "/libvisa.so") << QStringList() << missingEntries
            << QStringLiteral("The VISA library %1/libvisa.so (--visa) lacks the entry point "
                              "viGetAttribute.")
                   .arg(partial);
        QTest::newRow("no generic carrier driver in --drivers")
            << placesAt(visa, nowhere) << QStringList() << notFound
            << QStringLiteral("No generic carrier driver was found: looked for "
                              "%1/libhx4400_64.so (--drivers).")
                   .arg(nowhere);
        QTest::newRow("a generic carrier driver lacking every entry point")
            << placesAt(visa, partial) << QStringList() << missingEntries
            << QStringLiteral("The generic carrier driver %1/libhx4400_64.so (--drivers) lacks "
                              "the entry points hx4400_library_revision, hx4400_attach, "
                              "hx4400_detach, hx4400_error_message, hx4400_init, "
                              "hx4400_revision_query and hx4400_close.")
                   .arg(partial);
        QTest::newRow("no LXI carrier driver in HX_DRIVER_DIR")
            << placesAt(visa) << QStringList{"HX_DRIVER_DIR=" + genericOnly.path()} << notFound
            << QStringLiteral("No LXI carrier driver was found: looked for %1/libhx8800_64.so "
                              "(HX_DRIVER_DIR).")
                   .arg(genericOnly.path());
        QTest::newRow("no simulator in HX_SIMULATOR_DIR")
            << platformOptions{{}, {}, true} << QStringList{"HX_SIMULATOR_DIR=" + nowhere}
            << notFound
            << QStringLiteral("No simulated VISA library was found: looked for %1/libvisa.so "
                              "(HX_SIMULATOR_DIR).")
                   .arg(nowhere);
        QTest::newRow("no VISA library where the system keeps it")
            << platformOptions{} << QStringList() << notFound
            << QStringLiteral("No VISA library was found: looked for libvisa.so in the dynamic "
                              "loader's search path (LD_LIBRARY_PATH and the system's library "
                              "folders).");
    }

    void failure()
    {
        QFETCH(platformOptions, options);
        QFETCH(QStringList, variables);
        QFETCH(platformLoad::failure, failure);
        QFETCH(QString, message);
        if (variables.isEmpty() && options.visa.empty() && QLibrary(QStringLiteral("visa")).load())
            QSKIP("This machine has a VISA library of its own.");
        const platformPlan plan =
            planPlatform(options, true, environmentWith(variables), copies.path().toStdString());
        platformEntries entries;
        const platformLoad load = loadPlatform(plan, entries);
        QCOMPARE(QString::fromStdString(load.message), message);
        QCOMPARE(load.failed, failure);
        QVERIFY(load.files.empty());
        // Nothing was put into the table.
        ViSession resourceManager = VI_NULL;
        QCOMPARE(entries.viOpenDefaultRM(&resourceManager), VI_ERROR_LIBRARY_NFOUND);
        QCOMPARE(entries.hx4400_close(VI_NULL), VI_ERROR_LIBRARY_NFOUND);
    }

    void loaded_data()
    {
        QTest::addColumn<platformOptions>("options");
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<bool>("lxi");
        QTest::addColumn<bool>("simulator");
        QTest::addColumn<QStringList>("files");
        const QString visa = dropIn + QStringLiteral("/libvisa.so");
        const QString program = copies.filePath(QStringLiteral(HX_INSTALL_BINDIR));
        QTest::newRow("--visa and --drivers") << placesAt(visa, dropIn) << QStringList() << program
                                              << true << false << libraries(dropIn, true);
        QTest::newRow("HX_VISA_LIBRARY and HX_DRIVER_DIR, the generic driver alone")
            << platformOptions{}
            << QStringList{"HX_VISA_LIBRARY=" + visa, "HX_DRIVER_DIR=" + dropIn} << program << false
            << false << libraries(dropIn, false);
        QTest::newRow("--simulate, installed beside the program")
            << platformOptions{{}, {}, true} << QStringList() << program << true << true
            << libraries(installed, true);
        QTest::newRow("HX_SIMULATE=1, from the build tree")
            << platformOptions{} << QStringList{"HX_SIMULATE=1"} << nowhere << true << true
            << libraries(dropIn, true);
        QTest::newRow("HX_SIMULATOR_DIR over the installed folder")
            << platformOptions{{}, {}, true} << QStringList{"HX_SIMULATOR_DIR=" + dropIn} << program
            << false << true << libraries(dropIn, false);
        QTest::newRow("--drivers over HX_SIMULATE=1")
            << placesAt(visa, dropIn) << QStringList{"HX_SIMULATE=1"} << program << false << false
            << libraries(dropIn, false);
        QTest::newRow("HX_SIMULATE=0 asks for nothing")
            << placesAt(visa, dropIn) << QStringList{"HX_SIMULATE=0"} << program << false << false
            << libraries(dropIn, false);
    }

    void loaded()
    {
        QFETCH(platformOptions, options);
        QFETCH(QStringList, variables);
        QFETCH(QString, programFolder);
        QFETCH(bool, lxi);
        QFETCH(bool, simulator);
        QFETCH(QStringList, files);
        const platformPlan plan =
            planPlatform(options, lxi, environmentWith(variables), programFolder.toStdString());
        QCOMPARE(plan.simulator, simulator);
        platformEntries entries;
        const platformLoad load = loadPlatform(plan, entries);
        QVERIFY2(load.ok(), load.message.c_str());
        QCOMPARE(texts(load.files), files);
        // The table calls into the loaded simulator.
        ViSession resourceManager = VI_NULL;
        QCOMPARE(entries.viOpenDefaultRM(&resourceManager), VI_SUCCESS);
        ViChar revision[hx4400_LIBRARY_REVISION_LEN] = {};
        QCOMPARE(entries.hx4400_library_revision(revision), VI_SUCCESS);
        QCOMPARE(QByteArray(revision), QByteArray("1.5.0.812"));
        QCOMPARE(entries.viClose(resourceManager), VI_SUCCESS);
        QCOMPARE(entries.hx8800_close(VI_NULL) == VI_ERROR_LIBRARY_NFOUND, !lxi);
    }
};

QTEST_GUILESS_MAIN(tst_platformLoader)
#include "tst_platformLoader.moc"
