#pragma once

#include <QDialog>

#include "framework/shell/carrierSession.h"
#include "framework/triggers/hx4400fp_irqLog.h"
#include "framework/triggers/triggerLine.h"
#include "platform/carrierRecord.h"
#include "platform/visa.h"

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTimer;

// The modeless "Interrupts Panel": installs and removes the carrier's interrupt handlers, selects
// its VXI interrupt line where offered, and shows the process-wide interrupt log.
class hx4400fp_irqControl : public QDialog
{
    Q_OBJECT

public:
    hx4400fp_irqControl(QWidget *parent, const carrierSession &session);

    // The lines this panel installed handlers for, in the order they were installed.
    QList<triggerLine> installedHandlers() const;
    // Selects the line in the lists, as the user would, and installs its handler as Install
    // Handler does, with its status reported; false, calling nothing, when the lists do not offer
    // it. `shown` gets the line as the handler list names it.
    bool installHandler(const triggerLine &line, QString *shown);
    // The panel reconnected: the dialog works on the new session from now on.
    void setSession(const carrierSession &session);
    // Installs the listed handlers again on the session, after a reconnect. Returns one line for
    // each that failed, with its status; a handler the carrier refused leaves the list, one cut
    // off by another lost connection stays for the next reconnect.
    QStringList reinstallHandlers();

private slots:
    void irqGroupChanged(int idx);
    void irqInstall();
    void irqUninstall();
    void timerCallback();
    void clearLog();
    void irqLineSelect(int index);

private:
    struct DroppedText
    {
        int lines = 0;
        int characters = 0;
    };

    QGroupBox *handlersBox();
    QHBoxLayout *bottomRow();
    bool raisesInterrupts(int group) const;
    int interruptLines(int group) const;
    QString entryPattern() const;
    void fitLogToEntries();
    void showNewEntries();
    void keepHandler(bool installed);
    ViStatus install(ViUInt16 group, ViUInt16 line);
    // Sets the group and line lists to the selected handler's line.
    void showSelectedHandler();
    // Sets them to the line; false where a list does not offer its group or line.
    bool selectLine(const triggerLine &line);
    QString selectedLineText() const;
    DroppedText appendLines(const QString &lines);
    QString logText() const;

    QComboBox *groupList;
    QComboBox *lineList;
    QPlainTextEdit *logArea;
    QLabel *eventCountLabel;
    QListWidget *handlerList;
    QComboBox *vxiIrqLineList = nullptr;
    carrierSession d_session;
    QTimer *displayTimer;
    // The entries new since the last refresh, copied out of the log under its lock.
    hx4400fp_irqLog::Snapshot d_shown;
};
