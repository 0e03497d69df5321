#pragma once

#include <QWidget>

class QCloseEvent;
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

public slots:
    // The LED turns red and its label says so, until the program ends.
    void showConnectionLost();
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

private slots:
    void autoscaleToggledSlot(bool status);
    void identToggledSlot(bool status);
    void startToggledSlot(bool status);
    void startContToggledSlot(bool status);

private:
    bool demoMode = false;

    void buildBanner(QLayout *bannerRow);
    void buildSideColumn(QVBoxLayout *sideColumn);
    QPushButton *makeStartButton(const QString &objectName, const QIcon &icon, const QString &help);
};
