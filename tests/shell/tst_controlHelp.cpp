/*
 * Checks that the controls a user can reach in the carrier panels and the connection dialogs
 * explain themselves. withoutHelp() walks the widgets of each window, picks the controls with
 * isControl() and isPartOfControl(), and returns a line for each one that lacks a tooltip or a
 * What's This text; the tests print those lines and then fail if there are some. The panel tests
 * run once for each of four panel names, where the ending " live" tells real mode from demo mode.
 * In demo mode the controls whose tooltip carries the demo note must match a fixed list exactly.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include "framework/connection/hx4400fp_mbEnterAddress.h"
#include "framework/connection/hx4400fp_mbSelect.h"
#include "generic/hx4400_mb.h"
#include "lxi/hx8800_mb.h"
#include "tests/support/panelUnderTest.h"

namespace {

bool isControl(const QWidget *widget)
{
    // qobject_cast also accepts subclasses, so a push button or a check box counts through
    // QAbstractButton. A header view is an item view too and has to be excluded by name.
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
           || qobject_cast<const QPlainTextEdit *>(widget)
           || (qobject_cast<const QAbstractItemView *>(widget)
               && !qobject_cast<const QHeaderView *>(widget))
           || qobject_cast<const QTabBar *>(widget);
}

// A control inside another control (a spin box's field, a combo box's list, a tab bar's arrows)
// is part of that one and shares its help.
bool isPartOfControl(const QWidget *widget)
{
    // Starts at the parent, so that a control isn't taken for a part of itself, and stops at the
    // window, which is not tested. A scroll bar above also counts, although isControl() doesn't
    // accept one.
    for (const QWidget *above = widget->parentWidget(); above && !above->isWindow();
         above = above->parentWidget())
        if (isControl(above) || qobject_cast<const QScrollBar *>(above))
            return true;
    return false;
}

QString pathOf(const QWidget *widget)
{
    QStringList names;
    // Prepending puts the outermost name first, and the window is the last widget visited. An
    // unnamed button "Update" in a box "irq" of a window "panel" gives: panel/irq/QPushButton
    // "Update".
    for (const QWidget *at = widget; at; at = at->isWindow() ? nullptr : at->parentWidget())
        names.prepend(at->objectName().isEmpty()
                          ? QString::fromLatin1(at->metaObject()->className())
                          : at->objectName());
    // A widget without a text property gives empty quotes. arg() applies to the literal alone,
    // before the joining, so a percent sign in a name is left as it is.
    return names.join(u'/') + QStringLiteral(" \"%1\"").arg(widget->property("text").toString());
}

// The enabled controls a user can reach in these windows that lack a tooltip or What's This.
QStringList withoutHelp(const QList<QWidget *> &windows)
{
    QStringList missing;
    for (QWidget *window : windows)
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            // findChildren() also descends into windows owned by this one, and the first test
            // drops their widgets. isVisibleTo() asks whether the widget would show if the window
            // did, so windows that were never shown can be checked too.
            if (widget->window() != window || !isControl(widget) || isPartOfControl(widget)
                || !widget->isEnabled() || !widget->isVisibleTo(window))
                continue;
            // A tab widget's help serves its tab bar.
            const QWidget *helped =
                qobject_cast<const QTabBar *>(widget)
                        && qobject_cast<const QTabWidget *>(widget->parentWidget())
                    ? widget->parentWidget()
                    : widget;
            if (helped->toolTip().isEmpty() || helped->whatsThis().isEmpty())
                missing << window->windowTitle() + QStringLiteral(": ") + pathOf(widget);
        }
    return missing;
}

} // namespace

class tst_controlHelp : public QObject
{
    Q_OBJECT

private slots:
    void everyControlHasHelp_data()
    {
        QTest::addColumn<QString>("panel");
        for (const char *name : {"generic", "generic live", "lxi", "lxi live"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyControlHasHelp()
    {
        QFETCH(QString, panel);
        panelUnderTest under(panel);
        QVERIFY(under.panel());
        const QStringList missing = withoutHelp(under.windows());
        // Prints the whole list before failing, so that one run names every control that needs a
        // text.
        for (const QString &m : missing)
            qWarning("MISSING %s", qPrintable(m));
        QVERIFY2(missing.isEmpty(), "controls without help");
    }

    // The controls that reach the carrier say in demo mode that they do nothing there, and only
    // in demo mode.
    void demoModeTooltips_data() { everyControlHasHelp_data(); }

    void demoModeTooltips()
    {
        QFETCH(QString, panel);
        panelUnderTest under(panel);
        QSet<QString> noted;
        for (QWidget *window : under.windows())
            for (QWidget *widget : window->findChildren<QWidget *>())
                if (widget->toolTip().endsWith(QLatin1String("\nDoes nothing in demo mode")))
                    noted << (widget->objectName().isEmpty() ? widget->property("text").toString()
                                                             : widget->objectName());
        const bool demo = !panel.endsWith(QLatin1String(" live"));
        QSet<QString> inert{"readButton",
                            "writeButton",
                            "resetCardButton",
                            "readBlockButton",
                            "writeBlockButton",
                            "broadcastButton",
                            "referenceSelector",
                            "resetButton",
                            "Connect",
                            "Disconnect",
                            "Assert",
                            "Deassert",
                            "Pulse",
                            "Update",
                            "monitorButton",
                            "Install Handler",
                            "Uninstall Handler",
                            "vxiIrqLineList",
                            "replayButton"};
        if (panel.startsWith(QLatin1String("lxi")))
            inert << QStringLiteral("identifyToggle");
        // Sets are compared for equality: a control that lacks the note fails the test as much as
        // one that has it without being listed. A live panel must have none.
        QCOMPARE(noted, demo ? inert : QSet<QString>());
    }

    void connectionDialogsHaveHelp()
    {
        hx4400_mb generic;
        hx8800_mb lxi;
        // The casts give both pointers the one type that a braced list needs. The dialogs live
        // inside the loop and so are gone before the models they point to.
        for (hx4400fp_genMB *model :
             {static_cast<hx4400fp_genMB *>(&generic), static_cast<hx4400fp_genMB *>(&lxi)}) {
            hx4400fp_mbSelect select(model);
            hx4400fp_mbEnterAddress address(model);
            const QStringList missing = withoutHelp({&select, &address});
            for (const QString &m : missing)
                qWarning("MISSING %s", qPrintable(m));
            QVERIFY2(missing.isEmpty(), "controls without help");
        }
    }
};

QTEST_MAIN(tst_controlHelp)
#include "tst_controlHelp.moc"
