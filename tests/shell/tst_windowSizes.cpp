/*
 * Resizes the program's windows to their minimum and to twice their first size, checking that no
 * text is cut and that the extra room goes where the sizings table says. checkWindow() handles one
 * window: it looks up the Sizing, records the sizes of the widgets named there, resizes, and
 * compares. The measuring goes through onEveryPage(), because a tab widget shows only its current
 * page. The first sizes have to be taken before any resize, as all growth is counted from them.
 */
#include <QHash>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "framework/connection/hx4400fp_mbEnterAddress.h"
#include "framework/connection/hx4400fp_mbSelect.h"
#include "generic/hx4400_mb.h"
#include "lxi/hx8800_mb.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/panelUnderTest.h"
#include "tests/support/textVisibility.h"

namespace {

// How a widget's size follows its window along one axis: '=' keeps it, '+' grows, '*' grows by
// as much as the window.
struct Growth
{
    const char *widget; // object name or class name
    char across;
    char down;
};

// Where a window's growth goes; a window grows only the ways something in it can use.
struct Sizing
{
    const char *window; // class name
    // Along these axes the window must take the full doubling; along the others it must keep its
    // first size even when asked for twice as much.
    Qt::Orientations grows;
    QList<Growth> growth;
    // Called by name through the meta-object system, so it has to be a slot or otherwise
    // invokable; null means nothing is called.
    const char *refresh =
        nullptr; // a slot that reads the live values in, as the window's timer does
};

constexpr Qt::Orientations bothWays = Qt::Horizontal | Qt::Vertical;
// Both groups must gain some of the width but all of the height.
const QList<Growth> panelGrowth{
    {"cardTabs", '*', '*'}, {"registerGroup", '+', '*'}, {"fifoGroup", '+', '*'}};

// A window without an entry here fails checkWindow(), so a new window needs a row.
const Sizing sizings[] = {
    {"hx4400fp_App", bothWays, panelGrowth},
    {"hx8800fp_App", bothWays, panelGrowth},
    {"hx4400fp_About", {}, {}},
    {"hx4400fp_trgControl", bothWays, {{"routeList", '*', '*'}}},
    {"hx4400fp_irqControl", bothWays, {{"logArea", '*', '*'}, {"handlerList", '=', '*'}}},
    {"hx8800fp_devConfig",
     Qt::Horizontal,
     {{"tabs", '*', '='}, {"QLineEdit", '+', '='}},
     "tmCallback"},
    {"fifoWorkbench", bothWays, {{"bufferTable", '=', '*'}, {"fifoPlot", '*', '*'}}},
    {"hx4400fp_callTraceWindow", bothWays, {{"callTable", '*', '*'}}},
    {"replayResultDialog", bothWays, {{"replayTable", '*', '*'}}},
    {"hx4400fp_mbSelect", bothWays, {{"tree", '*', '*'}}},
    {"hx4400fp_mbEnterAddress", Qt::Horizontal, {{"comboBox", '*', '='}}},
};

const Sizing *sizingOf(const QWidget *window)
{
    // inherits() also accepts base classes and the first match wins, so a derived class has to
    // stand before its base in the table.
    for (const Sizing &sizing : sizings)
        if (window->inherits(sizing.window))
            return &sizing;
    return nullptr;
}

QList<QWidget *> shownNamed(QWidget *window, const char *name)
{
    // findChildren() also descends into child dialogs; comparing window() leaves their widgets
    // out. A class name matches subclasses too, so "QLineEdit" finds every visible line edit of
    // this window.
    QList<QWidget *> found;
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (widget->isVisible() && widget->window() == window
            && (widget->objectName() == QLatin1String(name) || widget->inherits(name)))
            found << widget;
    return found;
}

// Runs `check` once for every page of the window's tab widgets, each page shown in turn.
template <typename Check>
void onEveryPage(QWidget *window, Check check)
{
    const QList<QTabWidget *> tabWidgets = window->findChildren<QTabWidget *>();
    const auto checkPage = [&] {
        settleLayouts(window);
        check();
    };
    // Without tab widgets the check still runs once, on the window as it is.
    if (tabWidgets.isEmpty())
        checkPage();
    // Tab widgets are walked one after another, not in every combination: two of them with 3 and 2
    // pages give 5 checks, not 6. Each is left on its last page.
    for (QTabWidget *tabs : tabWidgets)
        for (int index = 0; index < tabs->count(); ++index) {
            tabs->setCurrentIndex(index);
            checkPage();
        }
}

QString nameOf(const QWidget *window)
{
    return QLatin1String(window->metaObject()->className());
}

// The labels and values that some page of the window cuts at its present size.
QString cutTexts(QWidget *window, const char *where)
{
    QStringList cut;
    onEveryPage(window, [&] { cut << clippedTexts(window) << clippedCaptions(window); });
    // An empty result means that nothing is cut, which is what checkWindow() tests for.
    return cut.isEmpty()
               ? QString()
               : QStringLiteral("%1 at %2: %3")
                     .arg(nameOf(window), QLatin1String(where), cut.join(QStringLiteral("; ")));
}

using Sizes = QHash<const QWidget *, QSize>;

Sizes sizesOfGrowing(QWidget *window, const Sizing &sizing)
{
    Sizes sizes;
    onEveryPage(window, [&] {
        for (const Growth &growth : sizing.growth)
            for (const QWidget *widget : shownNamed(window, growth.widget))
                sizes.insert(widget, widget->size());
    });
    return sizes;
}

// With a window grown by 400, '=' wants 0, '+' wants at least 1 and '*' wants exactly 400. Where
// the window did not grow along the axis, '+' accepts anything and '*' wants 0.
bool followsAxis(char rule, int grown, int windowGrown)
{
    switch (rule) {
    case '=': return grown == 0;
    case '+': return grown > 0 || windowGrown == 0;
    default: return grown == windowGrown;
    }
}

// The widgets that did not follow the window's growth as the sizing says.
QStringList misplacedGrowth(QWidget *window, const Sizing &sizing, const Sizes &before,
                            QSize windowGrown)
{
    QStringList misplaced;
    onEveryPage(window, [&] {
        for (const Growth &growth : sizing.growth) {
            const QList<QWidget *> widgets = shownNamed(window, growth.widget);
            // This runs for each page, so a name in the table must match a visible widget on every
            // page of the window, not just on one.
            if (widgets.isEmpty())
                misplaced << QStringLiteral("no %1").arg(QLatin1String(growth.widget));
            for (const QWidget *widget : widgets) {
                // A widget that was 300 wide and is now 700 grew by 400, which '*' accepts only if
                // the window grew by 400 too.
                const QSize by = widget->size() - before.value(widget);
                if (!followsAxis(growth.across, by.width(), windowGrown.width())
                    || !followsAxis(growth.down, by.height(), windowGrown.height()))
                    misplaced << QStringLiteral("%1 %2 grew by %3 x %4 of %5 x %6")
                                     .arg(QLatin1String(growth.widget), widget->objectName())
                                     .arg(by.width())
                                     .arg(by.height())
                                     .arg(windowGrown.width())
                                     .arg(windowGrown.height());
            }
        }
    });
    // A widget seen on several pages gives the same message each time.
    misplaced.removeDuplicates();
    return misplaced;
}

} // namespace

// Runs every window of each program variant through checkWindow(). The temporary settings
// directory is a member so that it lasts as long as the tests that use it.
class tst_windowSizes : public QObject
{
    Q_OBJECT

    QTemporaryDir settings;

    // The program's two connection dialogs, the selection dialog listing the default bench.
    static std::vector<std::unique_ptr<QWidget>> connectionDialogs(const QString &program)
    {
        // Static, because the returned dialogs were made with a pointer to one of these models and
        // outlive this call.
        static hx4400_mb genericModel;
        static hx8800_mb lxiModel;
        hx4400fp_genMB *model = program.startsWith(QLatin1String("lxi"))
                                    ? static_cast<hx4400fp_genMB *>(&lxiModel)
                                    : &genericModel;
        // The bench has to be loaded before findModules(), which searches it.
        hxsim::loadDefaultBench();
        auto select = std::make_unique<hx4400fp_mbSelect>(model);
        select->findModules();
        auto address = std::make_unique<hx4400fp_mbEnterAddress>(model);
        address->loadHistory();
        std::vector<std::unique_ptr<QWidget>> dialogs;
        dialogs.push_back(std::move(select));
        dialogs.push_back(std::move(address));
        return dialogs;
    }

    // A failing QVERIFY2 returns from this function only, so callers must ask currentTestFailed()
    // before going on.
    static void checkWindow(QWidget *window)
    {
        const Sizing *sizing = sizingOf(window);
        QVERIFY2(sizing, qPrintable(nameOf(window)));
        window->show();
        // Live values are read in before anything is measured, so the text checks see those rather
        // than the initial contents.
        if (sizing->refresh)
            QMetaObject::invokeMethod(window, sizing->refresh);
        // A hidden page takes its fields' widths into account once it is shown.
        onEveryPage(window, [] {});
        const QSize first = window->size();
        const Sizes before = sizesOfGrowing(window, *sizing);

        atMinimumSize(window);
        // The minimum may not exceed the size the window opens with, in either direction.
        QVERIFY2(window->width() <= first.width() && window->height() <= first.height(),
                 qPrintable(nameOf(window)));
        QString cut = cutTexts(window, "its least size");
        QVERIFY2(cut.isEmpty(), qPrintable(cut));

        // Asks for double both ways and lets the window's own limits cut that down. A window first
        // 600 x 400 that grows only horizontally should end up 600 x 0 larger.
        window->resize(2 * first);
        settleLayouts(window);
        const QSize grown = window->size() - first;
        const QSize expected(sizing->grows & Qt::Horizontal ? first.width() : 0,
                             sizing->grows & Qt::Vertical ? first.height() : 0);
        QVERIFY2(grown == expected, qPrintable(QStringLiteral("%1 grew by %2 x %3")
                                                   .arg(nameOf(window))
                                                   .arg(grown.width())
                                                   .arg(grown.height())));
        cut = cutTexts(window, "twice its first size");
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        const QStringList misplaced = misplacedGrowth(window, *sizing, before, grown);
        QVERIFY2(misplaced.isEmpty(), qPrintable(nameOf(window) + QStringLiteral(": ")
                                                 + misplaced.join(QStringLiteral("; "))));
        window->hide();
    }

private slots:
    // Runs before the first test row, so whatever looks under ALLUSERSPROFILE finds the temporary
    // directory and not the machine's real one.
    void initTestCase()
    {
        QVERIFY(settings.isValid());
        qputenv("ALLUSERSPROFILE", QFile::encodeName(settings.path()));
    }

    void everyWindowResizesToItsContent_data()
    {
        QTest::addColumn<QString>("program");
        // The row name is also the program string that panelUnderTest takes.
        for (const char *program : {"generic", "generic live", "lxi", "lxi live"})
            QTest::newRow(program) << QString::fromLatin1(program);
    }

    // At its least size every window shows its labels and values whole, and what it grows by
    // goes to what can use the room.
    void everyWindowResizesToItsContent()
    {
        QFETCH(QString, program);
        {
            const panelUnderTest panel(program);
            for (QWidget *window : panel.windows()) {
                // Leaves out other top-level kinds such as popups and tool tips, which have no
                // sizing.
                if (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog)
                    continue;
                checkWindow(window);
                if (QTest::currentTestFailed())
                    return;
            }
        }
        // The loop keeps the returned vector, and so the dialogs, alive until its last pass.
        for (const std::unique_ptr<QWidget> &dialog : connectionDialogs(program)) {
            checkWindow(dialog.get());
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(tst_windowSizes)
#include "tst_windowSizes.moc"
