#pragma once

#include "framework/registers/registerMapFile.h"
#include "framework/shell/carrierSession.h"
#include "framework/shell/hx4400fp_app.h"

#include "platform/carrierRecord.h"
#include "platform/visa.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class hx4400fp_digitCtrl;
class hx4400fp_genMB;
class hx4400fp_irqControl;
class hx4400fp_mbSelect;
class hx4400fp_trgControl;
class panelSetup;

// The carrier control panel of both programs: connects to a carrier (or settles demo mode) while
// it is built, then offers one tab per card slot, the trigger and interrupt dialogs, the
// reference voltage, carrier reset and the function card broadcast.
class hx4400fp_AppMB : public hx4400fp_app
{
    Q_OBJECT
public:
    static constexpr int maxReferenceLevels = 32;

    // Throws exitBeforeShown when the user cancels the connection workflow.
    explicit hx4400fp_AppMB(hx4400fp_genMB *model);
    ~hx4400fp_AppMB() override;

    // Adds a model-specific widget to the bottom row.
    void addBottomWidget(QWidget *widget);

    // Applies the setup file to the panel as "Open Setup..." does, with its summary.
    void openSetup(const QString &path);

signals:
    // The panel reopened its carrier: every window that works on it takes the new session.
    void sessionReplaced(const carrierSession &session);

public slots:
    void setVref(int idx);
    void resetDevice();
    void bcast();
    // Opens the same carrier again after a lost connection, resetting it only when asked, and
    // sets up again the routes and handlers of the trigger and interrupt dialogs; reports in one
    // box the ones that failed.
    void reconnect(bool reset);

protected:
    // The connected carrier, or the model's demo record, as the panels are given it.
    carrierSession session() const;

    hx4400fp_genMB *d_model;
    ViSession d_vi = VI_NULL;
    int d_demo = 0;
    const hx_carrierRecord *d_record = nullptr;

private:
    struct Connection
    {
        ViInt16 slot; // VISA answers -1 for an unknown slot
        ViUInt16 interfaceType;
    };

    Connection openCarrier(const hx4400fp_mbSelect &select);
    Connection openLiveCarrier(const QString &descriptor);
    QString hostName() const;
    void showConnection(const Connection &connection);
    void buildAboutDialog();
    void buildCardTabs(QVBoxLayout *mainLayout);
    // The card's register description; a refused one is told in a warning.
    registerMapResult_t describedCard(ViUInt16 cardId);
    void buildBottomArea(QVBoxLayout *mainLayout);
    QHBoxLayout *buildButtonRow();
    QHBoxLayout *buildReferenceRow();
    void buildSetup();
    void fillReferenceLevels();
    QGroupBox *buildBroadcastGroup();
    void showCarrierLevel();
    // What the panel shows of the carrier's state after it was opened: the reset state, or what
    // the carrier reports when it was attached to as it ran.
    void showOpenedState(bool reset);
    void reportUnrestored(const QStringList &failed);

    // A carrier reset (the open resets it too) sets the reference to 0 V.
    static constexpr ViReal64 resetLevel = 0.0;

    int d_levelCount = 0;
    ViReal64 d_levels[maxReferenceLevels] = {};
    // The driver cannot be asked for the level: unknown after an attach without reset.
    std::optional<ViReal64> d_carrierLevel = resetLevel;
    bool d_resetOnConnect = true;
    // Owns the traced copy of the session's record: a reconnect lets the lost session's go.
    QObject *d_recordOwner = nullptr;
    QTabWidget *cardTabs = nullptr;
    hx4400fp_trgControl *triggerDialog = nullptr;
    hx4400fp_irqControl *interruptDialog = nullptr;
    QPushButton *triggersButton = nullptr;
    QPushButton *interruptsButton = nullptr;
    QPushButton *saveSetupButton = nullptr;
    QPushButton *openSetupButton = nullptr;
    panelSetup *d_setup = nullptr;
    QString d_descriptor;
    QComboBox *referenceSelector = nullptr;
    hx4400fp_digitCtrl *broadcastMask = nullptr;
    hx4400fp_digitCtrl *broadcastAddress = nullptr;
    hx4400fp_digitCtrl *broadcastValue = nullptr;
    QPushButton *broadcastButton = nullptr;
    QHBoxLayout *bottomRow = nullptr;
};
