#pragma once

#include <QWidget>

class QCheckBox;
class QCloseEvent;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;
class hx4400fp_About;
class hx4400fp_led;

// The top-level frame of every soft front panel: banner, content area and the side column with
// status, optional toggles, acquisition buttons, reset, help, About and Close. Asks before exiting.
class hx4400fp_app : public QWidget
{
    Q_OBJECT
public:
    hx4400fp_app();

    // The "Active" LED is lit in real mode and dark in demo mode, which the label beside it names.
    void setDemoMode(bool demo);
    // Outside demo mode, says that the simulator's libraries serve: the title ends with
    // "(Simulated)", the label beside the LED says "Simulated bench", and About names the bench.
    void showSimulatedBench(const QString &bench);
    // Keeps the label's earlier what's-this help when whatsThis is empty.
    void setModuleInfo(const QString &text, const QString &whatsThis);
    void showIdentify(bool show);
    void setHeaderText(const QString &text);
    // On the frame itself while it is being built, on contentArea afterwards.
    void setLayout(QLayout *layout);
    // true shows the LXI logo; false leaves the logo as it is.
    void setLxiLogo(bool lxi);

signals:
    void autoscaleToggled(bool on);
    void identToggled(bool on);
    void startSingle();
    void breakSingle();
    void startCont();
    void stopCont();
    void resetPressed();
    // "Reconnect" after a lost connection; `reset` asks for the carrier to be reset as it opens.
    void reconnectPressed(bool reset);
    // The status line names the operation with this sequence number in the call trace.
    void statusLineClicked(quint64 sequence);

public slots:
    // The LED turns red and its label says so, the carrier controls are disabled and their values
    // marked stale, and "Reconnect" shows, until showConnectionBack.
    void showConnectionLost();
    void showConnectionBack();
    // The status line: the last operation on the carrier in words, with its time.
    void showOperation(quint64 sequence, const QString &line, bool failed);
    void enterWIT();
    void userBreak();
    void enableStart();

protected:
    void closeEvent(QCloseEvent *event) override;

    QPushButton *helpButton;
    hx4400fp_About *aboutDialog;
    QPushButton *aboutButton;
    QWidget *contentArea;
    bool frameBuilt;
    QLabel *headerLabel;
    QLabel *interfaceLogo;
    QLabel *moduleLabel;
    hx4400fp_led *activeLed;
    QLabel *connectionState;
    QPushButton *closeButton;
    QVBoxLayout *statusLayout;
    QLabel *autoscaleLabel;
    QPushButton *autoscaleToggle;
    QLabel *identifyLabel;
    QPushButton *identifyToggle;
    QPushButton *resetButton;
    QPushButton *singleShotButton;
    QPushButton *repetitiveButton;
    QPushButton *reconnectButton;
    QCheckBox *reconnectReset;
    QPushButton *statusLine;

private slots:
    void autoscaleToggledSlot(bool status);
    void identToggledSlot(bool status);
    void startToggledSlot(bool status);
    void startContToggledSlot(bool status);

private:
    bool demoMode = false;
    bool connectionLost = false;
    QString stateBeforeLoss;
    quint64 shownOperation = 0;

    void buildBanner(QLayout *bannerRow);
    void buildSideColumn(QVBoxLayout *sideColumn);
    void buildReconnect(QHBoxLayout *row);
    void buildStatusLine(QVBoxLayout *mainLayout);
    QPushButton *makeStartButton(const QString &objectName, const QIcon &icon, const QString &help);
};
