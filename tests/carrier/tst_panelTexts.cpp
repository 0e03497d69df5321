/*
 * Opens the window of each of the two programs, once in demo and once in live mode, and checks at
 * its least size that no text is cut off. build() constructs the program while a helper answers
 * its opening question. The test then goes through the tabs, the digit controls outside them and
 * the trigger dialog, and puts the widest values and choices into each. A failed check only
 * returns from the helper it stands in, so the loops over tabs and trigger lists ask
 * QTest::currentTestFailed() before they go on.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "framework/carrier/hx4400fp_fcAccess.h"
#include "framework/triggers/hx4400fp_trgControl.h"
#include "framework/widgets/hx4400fp_digitCtrl.h"
#include "generic/hx4400_mb.h"
#include "generic/hx4400fp_App.h"
#include "lxi/hx8800_mb.h"
#include "lxi/hx8800fp_App.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/boxAnswerer.h"
#include "tests/support/moduleChoice.h"
#include "tests/support/textVisibility.h"
#include "tests/support/urlRecorder.h"
#include "tests/support/widestValues.h"
#include "tests/support/widgetInput.h"

namespace {

// The first line edit found below the control. checkEveryValue dereferences the result, so a digit
// control must contain one.
QLineEdit *field(const QWidget *control)
{
    return control->findChild<QLineEdit *>();
}

// Starts at the widget itself and climbs through its parents. A control outside such a tab gives
// null, which widthList passes on as "no mode list".
hx4400fp_fcAccess *tabOf(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget())
        if (auto *tab = qobject_cast<hx4400fp_fcAccess *>(widget))
            return tab;
    return nullptr;
}

// The tab's access mode list that sets the width of this control; none for a fixed width.
QComboBox *widthList(hx4400fp_digitCtrl *control)
{
    hx4400fp_fcAccess *tab = tabOf(control);
    if (!tab)
        return nullptr;
    if (control->objectName() == QLatin1String("registerValue"))
        return tab->findChild<QComboBox *>(QStringLiteral("registerMode"));
    if (control->objectName() == QLatin1String("elementValue"))
        return tab->findChild<QComboBox *>(QStringLiteral("fifoMode"));
    return nullptr;
}

// "Single Width" 16 bits, "Double ..." 32, "Quadro ..." 64.
int widthOf(const QComboBox *modes)
{
    // Takes the text before the first space, so "Double Width" gives "Double". Any first word
    // other than "Single" and "Double" counts as 64 bits.
    const QString size = modes->currentText().section(QLatin1Char(' '), 0, 0);
    return size == QLatin1String("Single") ? 16 : size == QLatin1String("Double") ? 32 : 64;
}

void expectNoClippedText(const QWidget *window)
{
    // All clipped texts go into one message, so a single failure names every one of them.
    const QStringList clipped = clippedTexts(window);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
}

} // namespace

class tst_panelTexts : public QObject
{
    Q_OBJECT

    urlRecorder urls;
    // The models are members because the windows get only their addresses: they have to outlive
    // the window, which is local to the test function.
    hx4400_mb genericModel;
    hx8800_mb lxiModel;

    std::unique_ptr<QWidget> build(const QString &program, bool live)
    {
        hxsim::loadDefaultBench();
        // Lives until build() returns, so it covers the questions asked while the program is being
        // constructed. The button named here decides between live and demo mode.
        boxAnswerer answerer(
            {live ? QStringLiteral("Auto Find") : QStringLiteral("Run In Demo Mode")});
        if (program == QLatin1String("lxi"))
            return std::make_unique<hx8800fp_App>(&lxiModel);
        // Has to come before the constructor call below, during which the selection is made. The
        // lxi program has already returned and goes without it.
        if (live)
            chooseInSelectionDialog(QStringLiteral("VXI0::1::INSTR"));
        return std::make_unique<hx4400fp_App>(&genericModel);
    }

    // Every format of the control, at each width its tab offers, with the widest values.
    void checkEveryValue(QWidget *window, hx4400fp_digitCtrl *control)
    {
        QComboBox *modes = widthList(control);
        const QList<QAction *> formats = control->findChild<QMenu *>()->actions();
        // A control without a mode list still gets one pass, with an empty mode name and 16 bits.
        for (const QString &mode : modes ? itemTexts(modes) : QStringList{QString()}) {
            if (modes)
                choose(modes, mode);
            const int bits = modes ? widthOf(modes) : 16;
            for (QAction *format : formats) {
                format->trigger();
                // Repeated after each change of format, because the values have to be measured at
                // the least size that goes with that format.
                atMinimumSize(window);
                for (const intXXL value : widestValueCandidates(bits)) {
                    control->setValue(value);
                    const int hidden = hiddenTextWidth(field(control));
                    // The four texts go in with one arg() call, so a percent sign inside one of
                    // them is not filled by the next. The pixel count then takes %5.
                    const QString where = QStringLiteral("%1 %2 %3: \"%4\" cut by %5 px")
                                              .arg(control->objectName(), mode, format->text(),
                                                   field(control)->text())
                                              .arg(hidden);
                    QVERIFY2(hidden == 0, qPrintable(where));
                }
                expectNoClippedText(window);
            }
        }
    }

    // The controls below `area` that the window shows now.
    void checkControlsIn(QWidget *window, QWidget *area)
    {
        // The most words first: they make the index range the widest.
        for (QSpinBox *box : area->findChildren<QSpinBox *>(QStringLiteral("wordCount")))
            box->setValue(box->maximum());
        // Reads the maxima of the remaining boxes only now, after the word counts have been
        // raised.
        for (QSpinBox *box : area->findChildren<QSpinBox *>())
            box->setValue(box->maximum());
        atMinimumSize(window);
        expectNoClippedText(window);
        for (hx4400fp_digitCtrl *control : area->findChildren<hx4400fp_digitCtrl *>())
            if (control->isVisible())
                checkEveryValue(window, control);
    }

    // Tries every pair of source and destination group, then each trigger and monitor group by
    // itself. The destination texts are read again for each source, so a list that changes with
    // the source is followed.
    void checkTriggerLists(QWidget *window)
    {
        auto *dialog = window->findChild<hx4400fp_trgControl *>();
        dialog->show();
        auto *sources = dialog->findChild<QComboBox *>(QStringLiteral("srcGroupList"));
        auto *destinations = dialog->findChild<QComboBox *>(QStringLiteral("destGroupList"));
        for (const QString &source : itemTexts(sources)) {
            choose(sources, source);
            for (const QString &destination : itemTexts(destinations)) {
                choose(destinations, destination);
                atMinimumSize(dialog);
                expectNoClippedText(dialog);
                if (QTest::currentTestFailed())
                    return;
            }
        }
        for (const char *name : {"trgGroupList", "monGroupList"}) {
            auto *groups = dialog->findChild<QComboBox *>(QLatin1String(name));
            for (const QString &group : itemTexts(groups)) {
                choose(groups, group);
                atMinimumSize(dialog);
                expectNoClippedText(dialog);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

private slots:
    // Qt Test calls init() and cleanup() around each data row, so the recorder is started and
    // stopped once per window.
    void init() { urls.start(); }
    void cleanup() { urls.stop(); }

    void everyControlShowsItsWidestText_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("live");
        QTest::newRow("generic demo") << "generic" << false;
        QTest::newRow("generic live") << "generic" << true;
        QTest::newRow("lxi demo") << "lxi" << false;
        QTest::newRow("lxi live") << "lxi" << true;
    }

    // At the window's least size every field shows the widest text it can hold whole.
    void everyControlShowsItsWidestText()
    {
        QFETCH(QString, program);
        QFETCH(bool, live);
        const std::unique_ptr<QWidget> window = build(program, live);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("cardTabs"));
        for (int tab = 0; tab < tabs->count(); ++tab) {
            // The tab must be current before its controls are checked: those on the other pages
            // are not visible and would be skipped.
            tabs->setCurrentIndex(tab);
            checkControlsIn(window.get(), tabs->widget(tab));
            if (QTest::currentTestFailed())
                return;
        }
        // The digit controls outside the tab widget are left for one pass here. isAncestorOf()
        // keeps out those that the loop over the tabs has dealt with.
        for (hx4400fp_digitCtrl *control : window->findChildren<hx4400fp_digitCtrl *>())
            if (control->isVisible() && !tabs->isAncestorOf(control))
                checkEveryValue(window.get(), control);
        if (QTest::currentTestFailed())
            return;
        checkTriggerLists(window.get());
    }
};

QTEST_MAIN(tst_panelTexts)
#include "tst_panelTexts.moc"
