// Built for the system platform, each program loads the VISA library and the carrier drivers
// that the find modules found, as shared libraries when it starts.
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

QString outputOf(const QString &command, const QStringList &arguments)
{
    QProcess process;
    process.start(command, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qWarning("%s failed", qPrintable(command));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The names in the dynamic section entries of a kind, e.g. NEEDED or SONAME.
QStringList dynamicEntries(const QString &file, const QString &kind)
{
    const QRegularExpression entry(QStringLiteral("\\(%1\\).*\\[(.+)\\]").arg(kind));
    QStringList names;
    for (const QString &line : outputOf(QStringLiteral("readelf"), {"-d", file}).split('\n')) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            names << match.captured(1);
    }
    return names;
}

// What the dynamic loader resolves a needed name of the program to.
QString loadedFile(const QString &program, const QString &needed)
{
    const QRegularExpression entry(
        QStringLiteral("^\\s*%1 => (\\S+)").arg(QRegularExpression::escape(needed)));
    for (const QString &line : outputOf(QStringLiteral("ldd"), {program}).split('\n')) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

} // namespace

class tst_programLinks : public QObject
{
    Q_OBJECT

private slots:
    void loadsThePlatformLibrary_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("library");
        const struct
        {
            const char *name, *program, *libraries;
        } programs[] = {{"hx4400fp", HX_GENERIC_PROGRAM, HX_GENERIC_PLATFORM_LIBRARIES},
                        {"hx8800fp", HX_LXI_PROGRAM, HX_LXI_PLATFORM_LIBRARIES}};
        for (const auto &program : programs) {
            for (const QString &library : QString(program.libraries).split('|')) {
                QTest::addRow("%s %s", program.name, qPrintable(QFileInfo(library).fileName()))
                    << program.program << library;
            }
        }
    }

    void loadsThePlatformLibrary()
    {
        QFETCH(QString, program);
        QFETCH(QString, library);
        const QStringList soname = dynamicEntries(library, QStringLiteral("SONAME"));
        const QString needed = soname.isEmpty() ? QFileInfo(library).fileName() : soname.first();
        QVERIFY2(dynamicEntries(program, QStringLiteral("NEEDED")).contains(needed),
                 qPrintable(needed));
        const QString loaded = loadedFile(program, needed);
        QVERIFY2(!loaded.isEmpty(), qPrintable(outputOf(QStringLiteral("ldd"), {program})));
        QCOMPARE(QFileInfo(loaded).canonicalFilePath(), QFileInfo(library).canonicalFilePath());
    }
};

QTEST_GUILESS_MAIN(tst_programLinks)
#include "tst_programLinks.moc"
