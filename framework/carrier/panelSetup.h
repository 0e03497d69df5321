#pragma once

#include <QObject>
#include <QString>

#include "framework/carrier/setup/benchSetup.h"
#include "framework/carrier/setup/setupReport.h"
#include "framework/shell/carrierSession.h"

class QComboBox;
class QTabWidget;
class QWidget;
class hx4400fp_irqControl;
class hx4400fp_trgControl;

// Keeps what the user set on a carrier panel in a setup file and sets a panel as a file says:
// the card tabs' fields first, then the reference, the routes and the handlers, each through the
// control that sets it, so that the carrier gets the calls the user's clicks make. What opening
// applied, what failed (with the status as the boxes name it) and what does not fit this carrier
// is told in one summary.
class panelSetup : public QObject
{
    Q_OBJECT
public:
    struct controls
    {
        QTabWidget *cardTabs;
        QComboBox *referenceSelector;
        hx4400fp_trgControl *triggers;
        hx4400fp_irqControl *interrupts;
    };

    // `carrierModel` is the model number of the carrier as identification names it, `resource`
    // the descriptor the panel connected to (empty in demo mode).
    panelSetup(QWidget *panel, const carrierSession &session, int carrierModel,
               const QString &resource, const controls &controls);

    benchSetup current() const;
    setupReport apply(const benchSetup &setup);

    // Saves the panel's setup; a failure is told in a box.
    bool saveFile(const QString &path);
    // Reads and checks the whole file, then applies it and shows the summary; a file that cannot
    // be read as a setup is refused in a box, and nothing is changed.
    void openFile(const QString &path);

public slots:
    // Ask for the file first.
    void save();
    void open();

private:
    void applyReference(double level, setupReport &report);
    void applyRoutes(const QList<triggerRoute> &routes, setupReport &report);
    void applyHandlers(const QList<triggerLine> &handlers, setupReport &report);
    QString summary(const QString &path, const benchSetup &setup, const setupReport &report) const;

    QWidget *const d_panel;
    const carrierSession d_session;
    const int d_carrierModel;
    const QString d_resource;
    const controls d_controls;
};
