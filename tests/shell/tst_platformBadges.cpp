// On the simulator's own libraries a connected panel says so: its title ends with "(Simulated)",
// the label beside the LED says "Simulated bench", the LED's help does not speak of real mode and
// About names the bench. Libraries loaded as a lab PC's, and demo mode, show none of it.
#include <QLabel>
#include <QTest>

#include "framework/shell/hx4400fp_app.h"
#include "framework/shell/platformStart.h"
#include "platform/loader/platformInUse.h"
#include "tests/support/panelUnderTest.h"

// Lets a QVariant carry the enum, which the "kind" column and its QFETCH need.
Q_DECLARE_METATYPE(platformKind)

namespace {

const QString realModeHelp = QStringLiteral("Real (not Demo) mode");

QString labelText(const QWidget *panel, const char *name)
{
    const auto *label = panel->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class tst_platformBadges : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row, also a failed one, so that the kind and bench file a row has set
    // do not reach the next row.
    void cleanup() { usePlatform(entryPoints(), {platformKind::linked, {}, {}}); }

    void badges_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<platformKind>("kind");
        QTest::addColumn<QString>("benchFile");
        QTest::addColumn<QString>("bench"); // what About names; empty: no badges
        // Live panels get the badges only with the simulator kind. The demo rows further down use
        // that same kind and still expect none, so the kind alone does not decide.
        for (const char *panel : {"generic live", "lxi live"}) {
            QTest::addRow("%s, simulated, built-in bench", panel)
                << panel << platformKind::simulator << QString() << "built-in bench";
            QTest::addRow("%s, simulated, a bench file", panel)
                << panel << platformKind::simulator << "/tmp/bench.json"
                << "/tmp/bench.json";
            QTest::addRow("%s, loaded", panel)
                << panel << platformKind::loaded << QString() << QString();
        }
        for (const char *panel : {"generic", "lxi"})
            QTest::addRow("%s demo, simulated", panel)
                << panel << platformKind::simulator << QString() << QString();
    }

    void badges()
    {
        QFETCH(QString, panel);
        QFETCH(platformKind, kind);
        QFETCH(QString, benchFile);
        QFETCH(QString, bench);
        panelUnderTest under(panel);
        auto *frame = qobject_cast<hx4400fp_app *>(under.panel());
        QVERIFY(frame);
        // Title and state are read before the platform is set and shown. The checks below can thus
        // tell what showPlatformOn changed, whatever texts the panel started with.
        const QString title = frame->windowTitle();
        const QString state = labelText(frame, "connectionState");
        usePlatform(entryPoints(), {kind, {}, benchFile.toStdString()});
        showPlatformOn(*frame);

        const QString ledHelp =
            frame->findChild<QWidget *>(QStringLiteral("activeLed"))->whatsThis();
        // An empty bench means no badges: title and state are as before, the help still speaks of
        // real mode and About has no "benchValue" label at all.
        if (bench.isEmpty()) {
            QCOMPARE(frame->windowTitle(), title);
            QCOMPARE(labelText(frame, "connectionState"), state);
            QVERIFY2(ledHelp.contains(realModeHelp), qPrintable(ledHelp));
            QCOMPARE(labelText(frame, "benchValue"), QStringLiteral("<none>"));
            return;
        }
        // The suffix must be added exactly once to the earlier title, with nothing else altered.
        QCOMPARE(frame->windowTitle(), title + QStringLiteral(" (Simulated)"));
        QCOMPARE(labelText(frame, "connectionState"), QStringLiteral("Simulated bench"));
        QVERIFY2(!ledHelp.contains(realModeHelp), qPrintable(ledHelp));
        QVERIFY2(ledHelp.contains(QLatin1String("simulated bench")), qPrintable(ledHelp));
        QCOMPARE(labelText(frame, "benchValue"), bench);
    }
};

QTEST_MAIN(tst_platformBadges)
#include "tst_platformBadges.moc"
