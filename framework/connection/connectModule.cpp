#include "framework/connection/connectModule.h"

#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <functional>

#include "framework/connection/carrierIdentification.h"
#include "framework/connection/connectionIcon.h"
#include "framework/connection/descriptorHistoryFile.h"
#include "framework/connection/hx4400fp_mbEnterAddress.h"
#include "framework/connection/hx4400fp_mbSelect.h"
#include "framework/connection/progressWait.h"
#include "framework/shell/connectReset.h"
#include "framework/shell/hx4400fp_genMB.h"
#include "framework/shell/messageBoxes.h"
#include "framework/trace/driverMessage.h"
#include "framework/trace/tracedHx4400.h"
#include "framework/trace/tracedVisa.h"
#include "platform/loader/platformInUse.h"

namespace {
// Opens quicker than this show no busy window.
constexpr int busyWindowDelayMs = 500;

// openEntered: open an address the user typed, after reading its model code.
enum class nextStep { ask, open, openEntered, connected, demo, giveUp };

QString questionTitle(const hx4400fp_genMB *model)
{
    return QStringLiteral("Tessaro ") + model->modelNumberText()
           + QStringLiteral(" SFP: Select Module");
}

// A question whose buttons all act and none answers Escape; returns the index of the button
// clicked.
int askWithoutEscape(hx4400fp_mbSelect *select, const QString &text, const QStringList &buttons)
{
    QMessageBox box(QMessageBox::Question, questionTitle(select->model), text,
                    QMessageBox::NoButton, select);
    QList<QPushButton *> added;
    for (const QString &caption : buttons)
        added.append(box.addButton(caption, QMessageBox::ActionRole));
    box.setDefaultButton(added.first());
    box.exec();
    return int(added.indexOf(box.clickedButton()));
}

QString driverErrorText(ViStatus status)
{
    if (std::optional<QString> message = driverMessage(status, traced::hx4400_error_message))
        return *message;
    return QStringLiteral("0x%1").arg(quint32(status), 8, 16, QLatin1Char('0'));
}

// The model code of an entered address, read the way discovery reads it; 0 when it cannot be read.
qint32 enteredModelCode(const QByteArray &resourceName)
{
    ViSession resourceManager = VI_NULL;
    if (traced::viOpenDefaultRM(&resourceManager) < VI_SUCCESS)
        return 0;
    qint32 code = 0;
    ViSession instrument = VI_NULL;
    if (traced::viOpen(resourceManager, resourceName.constData(), VI_NO_LOCK, VI_TMO_IMMEDIATE,
                       &instrument)
        >= VI_SUCCESS) {
        hx_attachRecord record = attachRecordFor(resourceManager);
        if (traced::hx4400_attach(instrument, &record) == VI_SUCCESS) {
            code = identifyAttachedCarrier(record);
            // A failed detach or close leaves nothing to undo.
            static_cast<void>(traced::hx4400_detach(&record));
        }
        static_cast<void>(traced::viClose(instrument));
    }
    static_cast<void>(traced::viClose(resourceManager));
    return code;
}

nextStep autoFind(hx4400fp_mbSelect *select)
{
    const qint32 found = select->findModules();
    if (found >= 2)
        return select->exec() == QDialog::Accepted ? nextStep::open : nextStep::giveUp;
    if (found == 1)
        return nextStep::open;
    const QString text = QStringLiteral("No Tessaro %1 Module found on your system.")
                             .arg(select->model->modelNumberText());
    switch (askWithoutEscape(select, text,
                             {QStringLiteral("Try Again"), QStringLiteral("Run In Demo Mode"),
                              QStringLiteral("Cancel")})) {
    case 0: return nextStep::ask;
    case 1: return nextStep::demo;
    default: return nextStep::giveUp;
    }
}

nextStep enterAddress(hx4400fp_mbSelect *select, hx4400fp_mbEnterAddress &enter)
{
    for (;;) {
        enter.loadHistory();
        if (enter.exec() != QDialog::Accepted)
            return nextStep::giveUp;
        select->descriptor = enter.enteredDescriptor();
        if (!select->descriptor.isEmpty())
            break;
        showWarning(QStringLiteral("You have not entered Instrument Descriptor"));
    }
    return nextStep::openEntered;
}

void runInDemoMode(hx4400fp_mbSelect *select)
{
    select->demoMode = 1;
    select->descriptor = QStringLiteral("VXI0::1::INSTR");
    select->model->connectedModel = 4400;
}

// Runs the opening work on a thread of its own: a carrier may take seconds to answer, and the
// GUI thread keeps painting meanwhile behind a busy window that names the descriptor.
ViStatus openingBehindBusyWindow(hx4400fp_mbSelect *select, const std::function<ViStatus()> &work)
{
    QProgressDialog busy(select);
    busy.setWindowTitle(QStringLiteral("Tessaro %1").arg(select->model->modelNumber));
    busy.setLabelText(QStringLiteral("Opening %1...").arg(select->descriptor));
    busy.setCancelButton(nullptr);
    busy.setRange(0, 0);
    busy.setMinimumDuration(busyWindowDelayMs);
    // Hands the work's results back: everything it wrote is seen once its status is.
    std::atomic<ViStatus> status{VI_SUCCESS};
    QThreadPool opener;
    waitWithProgress(busy, {[&] {
                         return QtConcurrent::run(&opener, [&work, &status] {
                             status.store(work(), std::memory_order_release);
                         });
                     }});
    return status.load(std::memory_order_acquire);
}

// Opens the chosen carrier, reading an entered address's model code first; on failure asks
// whether to try again.
nextStep openCarrier(hx4400fp_mbSelect *select, bool entered)
{
    QByteArray resourceName = select->descriptor.toLatin1();
    const ViStatus status = openingBehindBusyWindow(select, [select, entered, &resourceName] {
        if (entered)
            select->model->connectedModel = enteredModelCode(resourceName);
        return select->model->init(resourceName.data(), VI_TRUE,
                                   select->resetOnConnect ? VI_TRUE : VI_FALSE, &select->session);
    });
    if (status == VI_SUCCESS)
        return nextStep::connected;
    const QString text = QStringLiteral("Selected Tessaro %1 Module is unavailable.\nError: %2")
                             .arg(select->model->modelNumberText(), driverErrorText(status));
    return askWithoutEscape(select, text, {QStringLiteral("Try Again"), QStringLiteral("Cancel")})
                   == 0
               ? nextStep::ask
               : nextStep::giveUp;
}
// The reset choice is kept beside the address history, in the program's own section.
descriptorHistoryFile resetSetting(const hx4400fp_mbEnterAddress &enter)
{
    return descriptorHistoryFile(enter.settingsPath, enter.group, {"ResetOnConnect"});
}

// Unchecked where the user last unchecked it or --no-reset asks so; a file that cannot be read
// counts as the default, which resets.
QCheckBox *resetBox(const hx4400fp_mbEnterAddress &enter)
{
    auto *box = new QCheckBox(resetOnConnectCaption());
    box->setObjectName(QStringLiteral("resetOnConnect"));
    box->setWhatsThis(resetOnConnectHelp());
    box->setToolTip(resetOnConnectHelp());
    const bool remembered = resetSetting(enter).read().constFirst() != QLatin1String("false");
    box->setChecked(remembered && !noResetRequested());
    QObject::connect(box, &QCheckBox::toggled, box, [&enter](bool reset) {
        const QString problem =
            resetSetting(enter).write({reset ? QStringLiteral("true") : QStringLiteral("false")});
        if (!problem.isEmpty())
            showWarning(QCoreApplication::translate("connectModule",
                                                    "Cannot save the reset choice to %1: %2")
                            .arg(QDir::toNativeSeparators(enter.settingsPath), problem));
    });
    return box;
}
} // namespace

bool connectModule(hx4400fp_mbSelect *select)
{
    // Nothing serves the platform: demo mode was chosen when it could not be loaded.
    if (currentPlatform().kind == platformKind::none) {
        runInDemoMode(select);
        return true;
    }
    hx4400fp_mbEnterAddress enter(select->model);
    QMessageBox question(QMessageBox::Question, questionTitle(select->model),
                         QStringLiteral("How to connect to Tessaro %1 Module?")
                             .arg(select->model->modelNumberText()),
                         QMessageBox::NoButton, nullptr);
    question.setWindowIcon(connectionIcon());
    QPushButton *autoFindButton =
        question.addButton(QStringLiteral("Auto Find"), QMessageBox::ActionRole);
    QPushButton *demoButton =
        question.addButton(QStringLiteral("Run In Demo Mode"), QMessageBox::ActionRole);
    QPushButton *enterButton =
        question.addButton(QStringLiteral("Enter Address"), QMessageBox::ActionRole);
    question.setEscapeButton(question.addButton(QMessageBox::Cancel));
    question.setCheckBox(resetBox(enter));

    for (;;) {
        question.setDefaultButton(autoFindButton);
        question.exec();
        const QAbstractButton *clicked = question.clickedButton();
        nextStep step = nextStep::giveUp;
        if (clicked == autoFindButton)
            step = autoFind(select);
        else if (clicked == enterButton)
            step = enterAddress(select, enter);
        else if (clicked == demoButton)
            step = nextStep::demo;
        select->resetOnConnect = question.checkBox()->isChecked();
        if (step == nextStep::open || step == nextStep::openEntered)
            step = openCarrier(select, step == nextStep::openEntered);
        if (step == nextStep::demo) {
            runInDemoMode(select);
            return true;
        }
        if (step != nextStep::ask)
            return step == nextStep::connected;
    }
}
