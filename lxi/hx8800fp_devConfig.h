#pragma once

#include <QDialog>
#include <QString>
#include <initializer_list>
#include <utility>

#include "framework/shell/carrierSession.h"
#include "platform/visa.h"

class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;

// The LXI carrier's identity, current network configuration and PTP status and configuration,
// read from the LXI driver; fixed demo values in demo mode.
class hx8800fp_devConfig : public QDialog
{
    Q_OBJECT
public:
    hx8800fp_devConfig(QWidget *parent, const carrierSession &session);

    // The panel reconnected: the panel reads the new session from now on.
    void setSession(const carrierSession &session);

    // The LXI windows' report of a driver status: 0 silent, negative "<call> failed due to [...]"
    // with the offer to exit, positive "Warning: [...]". Returns whether the status was 0.
    static bool reportStatus(ViStatus status, const char *callText);

    // A text attribute and how its read is written in messages.
    struct StringAttribute
    {
        ViAttr id;
        const char *callText;
    };

public slots:
    void showPanel();
    void closePanel();
    void openWebInterface();
    void loadDevInfo();
    void tmCallback();
    void tabChg(int index);

protected:
    carrierSession d_session;
    QTabWidget *tabs;
    QTimer *refreshTimer;

    QLineEdit *modelName;
    QLineEdit *lxiClass;
    QLineEdit *serialNumber;
    QLineEdit *macAddress;
    QLineEdit *hostname;
    QLineEdit *ipAddress;
    QLineEdit *subnetMask;
    QLineEdit *gateway;
    QLineEdit *dns1;
    QLineEdit *dns2;
    QLineEdit *description;
    QLineEdit *assetNumber;

    QLabel *ptpState;
    QLineEdit *grandmasterClock;
    QLineEdit *parentClock;
    QLineEdit *utcTraceability;
    QLineEdit *currentTime;
    QLineEdit *offsetFromMaster;
    QLineEdit *meanPathDelay;
    QLineEdit *observedDrift;
    QLineEdit *syncElapsedTime;
    QLineEdit *domain;
    QLineEdit *mode;
    QLineEdit *delayAsymmetry;

private:
    using FieldAttribute = std::pair<StringAttribute, QLineEdit *>;

    QWidget *buildInstrumentTab();
    QWidget *buildPtpTab();
    QLineEdit *valueField(const char *name, const QString &help);
    void showDemoValues();

    QString instrumentText(const StringAttribute &attribute) const;
    void loadInstrumentFields(std::initializer_list<FieldAttribute> fields);
    QString serialText() const;

    void refreshPtp();
    bool ptpStepSucceeds(ViStatus status, const char *callText);
    bool readPtpText(const StringAttribute &attribute, QString *text);
    bool loadPtpFields(std::initializer_list<FieldAttribute> fields);
    void showPtpStatusUnavailable();
};
