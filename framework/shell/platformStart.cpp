/*
 * Chooses and loads the platform libraries, with the user deciding what happens when that fails.
 * startPlatform loops over planning, loading and asking until a load succeeds or the user picks
 * demo mode or quits. A successful load is recorded through usePlatform, and showPlatformOn reads
 * that shared record to mark the window, so it has to run after startPlatform.
 */
#include "framework/shell/platformStart.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "framework/shell/hx4400fp_app.h"
#include "framework/shell/hx4400fp_genMB.h"
#include "platform/loader/platformInUse.h"
#include "platform/loader/platformLoad.h"

namespace {

enum class platformChoice { simulate, demo, quit };

// Once the simulator itself has failed, its button is left out, so the box cannot offer the same
// choice again.
platformChoice askAboutPlatform(const QString &message, bool simulatorFailed,
                                const hx4400fp_genMB &model)
{
    QStringList choices;
    QString offer = QStringLiteral("The program can run in demo mode.");
    if (!simulatorFailed) {
        choices << QStringLiteral("Simulated Bench");
        offer = QStringLiteral("The simulated bench can stand in for the VISA library and the "
                               "carrier drivers, or the program can run in demo mode.");
    }
    choices << QStringLiteral("Run In Demo Mode") << QStringLiteral("Quit");
    QMessageBox box(QMessageBox::Warning,
                    QStringLiteral("Tessaro ") + model.modelNumberText()
                        + QStringLiteral(" SFP: Platform"),
                    message + QStringLiteral("\n\n") + offer, QMessageBox::NoButton, nullptr);
    box.setObjectName(QStringLiteral("platformBox"));
    QList<QPushButton *> buttons;
    for (const QString &choice : choices)
        buttons.append(box.addButton(choice, QMessageBox::ActionRole));
    box.setDefaultButton(buttons.first());
    box.setEscapeButton(buttons.last());
    box.exec();
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    // Counts from the end because the first button varies: with three buttons 0 is simulate, 1
    // demo and 2 quit; with two, 0 is demo and 1 quit. An index of -1, no known button, also
    // quits.
    if (chosen < 0 || chosen == buttons.size() - 1)
        return platformChoice::quit;
    return chosen == buttons.size() - 2 ? platformChoice::demo : platformChoice::simulate;
}

} // namespace

bool startPlatform(const platformOptions &options, const hx4400fp_genMB &model)
{
    // A platform already in use is kept, so a repeated call neither loads nor asks again.
    if (currentPlatform().kind != platformKind::none)
        return true;
    const platformEnvironment environment = systemEnvironment();
    const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
    platformPlan plan = planPlatform(options, model.usesLxiDriver(), environment, programFolder);
    for (;;) {
        platformEntries entries;
        const platformLoad load = loadPlatform(plan, entries);
        if (load.ok()) {
            if (plan.simulator)
                usePlatform(entries,
                            {platformKind::simulator, load.files, environment("HX_SIM_BENCH")});
            else
                usePlatform(entries, {platformKind::loaded, load.files, {}});
            return true;
        }
        const QString message = QString::fromStdString(load.message);
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(message));
        std::fflush(stderr);
        switch (askAboutPlatform(message, plan.simulator, model)) {
        case platformChoice::simulate:
            // Drops the caller's options and plans afresh for the simulator; the continue goes to
            // the for loop, which tries the new plan.
            plan = planPlatform({{}, {}, true}, model.usesLxiDriver(), environment, programFolder);
            continue;
        // Returns true without calling usePlatform, so true means that the program may go on, not
        // that libraries are loaded.
        case platformChoice::demo: return true;
        case platformChoice::quit: return false;
        }
    }
}

// Changes the window only for the simulator; an empty bench file name is shown as the built-in
// bench.
void showPlatformOn(hx4400fp_app &window)
{
    const platformInUse &platform = currentPlatform();
    if (platform.kind == platformKind::simulator)
        window.showSimulatedBench(platform.benchFile.empty()
                                      ? QStringLiteral("built-in bench")
                                      : QString::fromStdString(platform.benchFile));
}
