#pragma once

#include <QDialog>
#include <QList>

#include <utility>

#include "framework/shell/carrierSession.h"
#include "framework/triggers/triggerRoute.h"
#include "platform/carrierRecord.h"
#include "platform/visa.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class hx4400fp_led;

// The modeless "Triggers Panel": routes, drives and monitors the carrier's trigger lines.
class hx4400fp_trgControl : public QDialog
{
    Q_OBJECT

public:
    hx4400fp_trgControl(QWidget *parent, const carrierSession &session);

    // The carrier was reset: no route of this panel is connected any more.
    void forgetRoutes();
    // The panel reconnected: the dialog works on the new session from now on.
    void setSession(const carrierSession &session);
    // Connects the listed routes again on the session, after a reconnect. Returns one line for
    // each that failed, with its status; a route the carrier refused leaves the list, one cut off
    // by another lost connection stays for the next reconnect.
    QStringList reconnectRoutes();
    // Shows the monitored group's lines as the carrier has them now, reporting a failed read.
    void readLineStates();

    // The routes this panel connected, in the order they were connected.
    QList<triggerRoute> connectedRoutes() const;
    // Selects the route in the lists, as the user would, and connects it as Connect does, with
    // its status reported; false, calling nothing, when the lists do not offer it. `shown` gets
    // the route as the route list names it.
    bool connectRoute(const triggerRoute &route, QString *shown);

private slots:
    void trgConn();
    void trgDisconn();
    void trgAssert();
    void trgDeassert();
    void trgPulse();
    void srcGroupChanged(int idx);
    void destGroupChanged(int idx);
    void trgGroupChanged(int idx);
    void monGroupChanged(int idx);
    void trgUpdate();
    void timerCallback();

private:
    static constexpr int ledCount = 16;

    QGroupBox *configureBox();
    QGroupBox *endpointBox(const QString &title, QComboBox *groupList, QComboBox *lineList);
    QGroupBox *controlBox();
    QGroupBox *monitorBox();
    // `row` names the LEDs and labels ("srcLed3", "destLabel0").
    QGroupBox *ledRowBox(const QString &title, const QString &row, hx4400fp_led **leds,
                         QLabel **labels);
    QPushButton *button(const QString &text, const QString &help,
                        void (hx4400fp_trgControl::*slot)());
    void giveListsHelp();
    void keepRoute(bool connected);
    // Sets the source and destination lists to the selected route.
    void showSelectedRoute();
    // Sets them to the route; false where a list does not offer its group or line.
    bool selectRoute(const triggerRoute &route);
    QString selectedRouteText() const;
    QComboBox *list(const char *name);

    const hx_triggerGroup &group(int g) const;
    QList<std::pair<QString, int>> sourceLines(int g) const;
    void fitRefilledLists();
    // Reads the monitored group's lines, has `reportStatus` report the status and then shows the
    // lines, whatever the status.
    void readMonitoredLines(void (hx4400fp_trgControl::*reportStatus)(ViStatus));
    void route(ViUInt16 connect);
    void drive(ViInt32 action);
    void report(ViStatus status);
    void reportPoll(ViStatus status);

    QComboBox *srcGroupList;
    QComboBox *srcLineList;
    QComboBox *destGroupList;
    QComboBox *destLineList;
    QComboBox *monGroupList;
    hx4400fp_led *srcLeds[ledCount];
    QLabel *srcLabels[ledCount];
    hx4400fp_led *destLeds[ledCount];
    QLabel *destLabels[ledCount];
    hx4400fp_led *monitorLed;
    QPushButton *monitorButton;
    QComboBox *trgGroupList;
    QComboBox *trgLineList;
    carrierSession d_session;
    QTimer *pollTimer;
    // While a driver message of this dialog is open the poll waits, so failures never stack boxes.
    bool d_reportOpen = false;
    // A warning of the poll was shown since the monitoring began.
    bool d_pollWarned = false;
    QListWidget *routeList = nullptr;
};
