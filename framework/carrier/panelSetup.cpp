/*
 * Gathers the fields of a carrier panel's controls into a benchSetup for saving, and drives the
 * same controls from a benchSetup read from a file. Opening goes from openFile through
 * openSetupFile, which checks the file, to apply, which collects one setupReport for the summary
 * box. The bool a trigger or interrupt control returns tells whether the item fits; driver
 * statuses are picked up by applyItem with a driverStatusCollector around the call. A failed item
 * does not stop the ones after it, and nothing already applied is undone.
 */
#include "framework/carrier/panelSetup.h"

#include <QComboBox>
#include <QFileDialog>
#include <QTabWidget>
#include <QWidget>

#include "framework/carrier/hx4400fp_fcAccess.h"
#include "framework/carrier/panelControls.h"
#include "framework/carrier/setup/setupFile.h"
#include "framework/shell/driverStatus.h"
#include "framework/shell/driverStatusCollector.h"
#include "framework/shell/messageBoxes.h"
#include "framework/triggers/hx4400fp_irqControl.h"
#include "framework/triggers/hx4400fp_trgControl.h"
#include "platform/facts/groupNaming.h"

namespace {

const QString fileFilter = QStringLiteral("Setups (*.json);;All files (*)");

QString lineText(const triggerLine &line)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(groupName(line.group).name),
                                       QString::fromStdString(lineName(line.group, line.line)));
}

// Makes one item's calls through `apply` and files the statuses they reported: an error fails the
// item, a warning goes with it. `apply` may name the item as its control shows it, or tell that
// it does not fit and answer false.
template <class Apply>
void applyItem(setupReport &report, QString item, Apply apply)
{
    // Has to exist before apply runs, as it is read afterwards for the statuses reported in
    // between. `item` is taken by value, so apply can rename it without touching the caller's
    // text.
    const driverStatusCollector collector;
    // False means apply has already filed the item as not fitting; going on would list it twice.
    if (!apply(&item))
        return;
    QStringList warnings;
    for (const ViStatus status : collector.statuses()) {
        // VISA errors are negative and warnings positive. The first error ends the item, and
        // warnings gathered before it are dropped.
        if (status < VI_SUCCESS) {
            report.failed(item, driverStatusText(status));
            return;
        }
        warnings << driverStatusText(status);
    }
    report.applied(warnings.isEmpty() ? item : item + QStringLiteral(": ") + warnings.join("; "));
}

} // namespace

panelSetup::panelSetup(QWidget *panel, const carrierSession &session, int carrierModel,
                       const QString &resource, const controls &controls)
    : QObject(panel), d_panel(panel), d_session(session), d_carrierModel(carrierModel),
      d_resource(resource), d_controls(controls)
{ }

benchSetup panelSetup::current() const
{
    benchSetup setup;
    setup.carrierModel = d_carrierModel;
    setup.resource = d_resource;
    // Without a selection the reference stays unset; an empty currentData() would turn into 0.0
    // and be saved as a level of 0 V.
    if (d_controls.referenceSelector->currentIndex() >= 0)
        setup.reference = d_controls.referenceSelector->currentData().toDouble();
    // Relies on the tab widget holding card tabs alone, in slot order: apply looks for slot n at
    // index n - 1.
    for (int tab = 0; tab < d_controls.cardTabs->count(); ++tab)
        setup.cards << qobject_cast<hx4400fp_fcAccess *>(d_controls.cardTabs->widget(tab))->setup();
    setup.routes = d_controls.triggers->connectedRoutes();
    setup.handlers = d_controls.interrupts->installedHandlers();
    return setup;
}

setupReport panelSetup::apply(const benchSetup &setup)
{
    setupReport report;
    const int model = d_carrierModel;
    // A different model is reported but does not end the work: what fits this carrier is still
    // applied.
    if (setup.carrierModel != model)
        report.notFitting(tr("Carrier"), tr("the setup is for a Tessaro %1, this is a Tessaro %2")
                                             .arg(setup.carrierModel)
                                             .arg(model));
    const int slotCount = d_controls.cardTabs->count();
    for (const benchSetup::card &card : setup.cards) {
        // Slots count from 1 and tabs from 0. On a carrier with 3 tabs, card 3 goes to widget(2)
        // and card 4 is reported.
        if (card.card > slotCount)
            report.notFitting(cardTabTitle(card.card),
                              tr("this carrier has %1 slots").arg(slotCount));
        else
            qobject_cast<hx4400fp_fcAccess *>(d_controls.cardTabs->widget(card.card - 1))
                ->applySetup(card, report);
    }
    // The card fields above are set without driver calls, so demo mode takes them; the rest needs
    // a carrier and is named in one entry. `setup.reference` tests for presence, so a stored 0 V
    // counts too.
    if (d_session.demo) {
        if (setup.reference || !setup.routes.isEmpty() || !setup.handlers.isEmpty())
            report.notFitting(tr("The reference, routes and handlers"),
                              tr("demo mode reaches no carrier"));
        return report;
    }
    if (setup.reference)
        applyReference(*setup.reference, report);
    applyRoutes(setup.routes, report);
    applyHandlers(setup.handlers, report);
    return report;
}

void panelSetup::applyReference(double level, setupReport &report)
{
    const QString item = tr("Voltage Ref %1").arg(QString::asprintf("%5.4f V", level).trimmed());
    QComboBox *selector = d_controls.referenceSelector;
    const int index = selector->findData(level);
    if (index < 0) {
        report.notFitting(item, tr("not a level this carrier offers"));
        return;
    }
    applyItem(report, item, [selector, index](QString *) {
        selector->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice.
        // Emitting it by hand runs the slots a click would run, even if the level was already the
        // current one.
        emit selector->activated(index);
        return true;
    });
}

void panelSetup::applyRoutes(const QList<triggerRoute> &routes, setupReport &report)
{
    for (const triggerRoute &route : routes) {
        const QString named =
            tr("Route %1 to %2").arg(lineText(route.source), lineText(route.destination));
        // The item starts out named from the file's groups and lines and takes the control's
        // wording once connectRoute has accepted the route. A refusal is thus reported under the
        // file's name.
        applyItem(report, named, [&](QString *item) {
            QString shown;
            if (!d_controls.triggers->connectRoute(route, &shown)) {
                report.notFitting(*item, tr("this carrier does not offer the route"));
                return false;
            }
            *item = tr("Route %1").arg(shown);
            return true;
        });
    }
}

void panelSetup::applyHandlers(const QList<triggerLine> &handlers, setupReport &report)
{
    for (const triggerLine &line : handlers) {
        applyItem(report, tr("Handler %1").arg(lineText(line)), [&](QString *item) {
            QString shown;
            if (!d_controls.interrupts->installHandler(line, &shown)) {
                report.notFitting(*item, tr("this carrier raises no interrupt on the line"));
                return false;
            }
            *item = tr("Handler %1").arg(shown);
            return true;
        });
    }
}

bool panelSetup::saveFile(const QString &path)
{
    QString error;
    if (saveSetupFile(path, current(), &error))
        return true;
    showWarning(tr("The setup was not saved to \"%1\": %2").arg(path, error));
    return false;
}

void panelSetup::openFile(const QString &path)
{
    benchSetup setup;
    QString error;
    if (!openSetupFile(path, &setup, &error)) {
        showWarning(
            tr("The setup \"%1\" was not opened: %2.\nNothing was changed.").arg(path, error));
        return;
    }
    const setupReport report = apply(setup);
    showInformation(summary(path, setup, report));
}

QString panelSetup::summary(const QString &path, const benchSetup &setup,
                            const setupReport &report) const
{
    const QString saved = setup.resource.isEmpty() ? tr("in demo mode") : setup.resource;
    const QString here = d_session.demo ? tr("demo mode") : d_resource;
    const QString text = report.text();
    return tr("Setup \"%1\" (saved on %2) opened on %3.").arg(path, saved, here)
           + QStringLiteral("\n\n") + (text.isEmpty() ? tr("It holds nothing to apply.") : text);
}

void panelSetup::save()
{
    // A dialog object is used because the static getSaveFileName takes no default suffix: a name
    // typed as "bench" becomes "bench.json".
    QFileDialog dialog(d_panel, tr("Save Setup"), {}, fileFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("json"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        saveFile(dialog.selectedFiles().constFirst());
}

void panelSetup::open()
{
    const QString path = QFileDialog::getOpenFileName(d_panel, tr("Open Setup"), {}, fileFilter);
    if (!path.isEmpty())
        openFile(path);
}
