/*
 * Builds and runs the front panel of one carrier: the constructor lets the user choose a module,
 * opens it or falls back to demo mode, then builds the card tabs, the trigger and interrupt
 * dialogs and the controls below them. The handle, the carrier's record and the demo flag are the
 * shared state; session() bundles them for the tabs and dialogs, which hold copies. So the carrier
 * must be opened before any of them is made, and a reconnect must announce the new session to
 * them. User actions call the driver through the record's entries, and the resulting status goes
 * to reportDriverStatus.
 */
#include "framework/carrier/hx4400fp_AppMB.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

#include "framework/carrier/hx4400fp_fcAccess.h"
#include "framework/carrier/panelControls.h"
#include "framework/carrier/panelSetup.h"
#include "framework/connection/carrierIdentification.h"
#include "framework/connection/connectModule.h"
#include "framework/connection/hx4400fp_mbSelect.h"
#include "framework/shell/desktop.h"
#include "framework/shell/driverStatus.h"
#include "framework/shell/exitBeforeShown.h"
#include "framework/shell/hx4400fp_About.h"
#include "framework/shell/hx4400fp_genMB.h"
#include "framework/shell/messageBoxes.h"
#include "framework/shell/modelCaption.h"
#include "framework/trace/tracedRecord.h"
#include "framework/trace/tracedVisa.h"
#include "framework/traceWindow/callTraceButton.h"
#include "framework/triggers/hx4400fp_irqControl.h"
#include "framework/triggers/hx4400fp_trgControl.h"
#include "framework/widgets/hx4400fp_digitCtrl.h"
#include "framework/widgets/intXXL.h"
#include "platform/hx4400_64.h"

namespace {

constexpr int lxiModel = 8800;
// The slot shown when no carrier is open.
constexpr ViInt16 demoSlot = 5;

} // namespace

// The order of the steps matters: openCarrier settles d_demo and d_record, which the later steps
// read; the dialogs must exist before the buttons that show them are connected; and the setup
// comes after the tabs, the selector and the dialogs it is given.
hx4400fp_AppMB::hx4400fp_AppMB(hx4400fp_genMB *model) : d_model(model)
{
    modelCaption = model->modelNumberText();
    auto *mainLayout = new QVBoxLayout;
    setLayout(mainLayout);

    const auto select = std::make_unique<hx4400fp_mbSelect>(model);
    select->setWindowIcon(windowIcon());
    centerOnDesktop(select.get());
    // The user gave up connecting: the program ends before any window shows.
    if (!connectModule(select.get()))
        throw exitBeforeShown();

    const Connection connection = openCarrier(*select);
    // Read only after openCarrier, which turns demo mode on by itself when the live carrier yields
    // no record.
    setDemoMode(d_demo != 0);
    noteDemoMode(resetButton, d_demo);
    showConnection(connection);
    buildAboutDialog();
    buildCardTabs(mainLayout);
    triggerDialog = new hx4400fp_trgControl(this, session());
    interruptDialog = new hx4400fp_irqControl(this, session());
    buildBottomArea(mainLayout);
    buildSetup();
    // Must be made before the first addBottomWidget call, which adds to it unchecked.
    bottomRow = new QHBoxLayout;
    mainLayout->addLayout(bottomRow);
    // Passes a function instead of a copy of the session, so that a call after a reconnect gets
    // the new one.
    addBottomWidget(callTraceButton(this, [this] { return session(); }));
    connect(this, &hx4400fp_app::statusLineClicked, this,
            [this](quint64 sequence) { showCallInTrace(this, sequence); });
    connect(this, &hx4400fp_app::reconnectPressed, this, &hx4400fp_AppMB::reconnect);
    // Slots run in the order they were connected, so a new session reaches the trigger dialog,
    // then the interrupt dialog, then the card tabs.
    connect(this, &hx4400fp_AppMB::sessionReplaced, triggerDialog,
            &hx4400fp_trgControl::setSession);
    connect(this, &hx4400fp_AppMB::sessionReplaced, interruptDialog,
            &hx4400fp_irqControl::setSession);
    // The search goes through all levels of children, which it must, since the tab widget keeps
    // its pages in an inner widget.
    for (auto *tab : cardTabs->findChildren<hx4400fp_fcAccess *>())
        connect(this, &hx4400fp_AppMB::sessionReplaced, tab, &hx4400fp_fcAccess::setSession);
    // Opened without a reset, the carrier may be in any state: the reference level is unknown and
    // the trigger lines have to be read.
    if (!d_demo && !d_resetOnConnect)
        showOpenedState(false);
}

hx4400fp_AppMB::~hx4400fp_AppMB()
{
    if (!d_demo) {
        // Nobody is left to tell about a failed close while the window goes away.
        const ViStatus status = d_model->close(d_vi);
        Q_UNUSED(status);
    }
}

// A copy of the current values. Whoever keeps one must replace it on sessionReplaced, because a
// reconnect changes both the handle and the record.
carrierSession hx4400fp_AppMB::session() const
{
    return {d_vi, d_record, d_demo != 0};
}

// Equal stretch factors give the widgets of this row equal shares of its width.
void hx4400fp_AppMB::addBottomWidget(QWidget *widget)
{
    bottomRow->addWidget(widget, 132);
}

// Takes over the dialog's choices, then sets d_record either from the live carrier or from the
// model's demo record. The returned slot and interface type serve only the title and module text.
hx4400fp_AppMB::Connection hx4400fp_AppMB::openCarrier(const hx4400fp_mbSelect &select)
{
    d_demo = select.demoMode;
    d_vi = select.session;
    d_descriptor = d_demo ? QString() : select.descriptor;
    d_resetOnConnect = select.resetOnConnect;
    if (!d_demo) {
        // Success shows in d_record, which the call sets as a side effect. Null means that the
        // carrier gave no record, and the panel goes on in demo mode.
        const Connection live = openLiveCarrier(select.descriptor);
        if (d_record)
            return live;
        d_demo = 1;
    }
    d_record = d_model->capabilityDescriptor();
    // The demo of model 8800 is shown as a TCP/IP instrument, that of other models as a VXI card.
    return {demoSlot,
            static_cast<ViUInt16>(d_model->modelNumber == lxiModel ? VI_INTF_TCPIP : VI_INTF_VXI)};
}

hx4400fp_AppMB::Connection hx4400fp_AppMB::openLiveCarrier(const QString &descriptor)
{
    // The selection dialog may hand over a session that is already open; init, and with it the
    // reset choice, is used only when it did not.
    if (d_vi == VI_NULL) {
        QByteArray name = descriptor.toLatin1();
        reportDriverStatus(
            d_model->init(name.data(), VI_FALSE, d_resetOnConnect ? VI_TRUE : VI_FALSE, &d_vi));
    }
    // An attribute that cannot be read counts as 0. That is not VI_INTF_TCPIP, so the panel then
    // shows a slot instead of a host.
    Connection connection{0, 0};
    if (traced::viGetAttribute(d_vi, VI_ATTR_SLOT, &connection.slot) < VI_SUCCESS)
        connection.slot = 0;
    if (traced::viGetAttribute(d_vi, VI_ATTR_INTF_TYPE, &connection.interfaceType) < VI_SUCCESS)
        connection.interfaceType = 0;
    hx_carrierRecord *record = nullptr;
    const ViStatus status = traced::viGetAttribute(d_vi, VI_ATTR_USER_DATA, &record);
    reportDriverStatus(status);
    // An owner of its own for the traced record, so that a reconnect can drop that record while
    // the panel lives on. As a child of the panel it goes with the panel at the latest.
    d_recordOwner = new QObject(this);
    d_record = status < VI_SUCCESS ? nullptr : tracedRecord(record, d_recordOwner);
    return connection;
}

QString hx4400fp_AppMB::hostName() const
{
    if (d_demo)
        return QStringLiteral("192.168.2.60");
    // Zero-filled and measured with a bound: a name that fills all 256 characters without a
    // terminator is not read past the end.
    ViChar host[256] = {};
    if (traced::viGetAttribute(d_vi, VI_ATTR_TCPIP_HOSTNAME, host) < VI_SUCCESS)
        return {};
    return QString::fromLatin1(host, qstrnlen(host, sizeof host));
}

// Chooses between two forms: a TCP/IP carrier is shown by its host name, in the window title too,
// and others by their slot number.
void hx4400fp_AppMB::showConnection(const Connection &connection)
{
    const bool lxi = connection.interfaceType == VI_INTF_TCPIP;
    const QString title =
        QStringLiteral("Tessaro ") + modelCaption + QStringLiteral(" Soft Front Panel");
    if (lxi) {
        const QString host = hostName();
        setWindowTitle(title + QStringLiteral(": ") + host);
        setModuleInfo(
            host, QStringLiteral("Shows which LXI module is connected to the Soft Front Panel"));
    } else {
        setWindowTitle(title);
        setModuleInfo(
            tr("Slot %1").arg(connection.slot),
            QStringLiteral("Shows which VXI module is connected to the Soft Front Panel"));
    }
    setHeaderText(QStringLiteral("<html>Tessaro ") + modelCaption
                  + QStringLiteral("<br><font size='2'>") + d_model->description()
                  + QStringLiteral("</font></html>"));
    setLxiLogo(lxi);
}

void hx4400fp_AppMB::buildAboutDialog()
{
    const QByteArray driverRevision = d_model->driverRevision().toLatin1();
    const QByteArray libraryRevision = d_model->libraryRevision().toLatin1();
    const QByteArray modelText = d_model->modelNumberText().toLatin1();
    const QByteArray notice = d_model->noticeText().toLatin1();
    aboutDialog = new hx4400fp_About(driverRevision.constData(), libraryRevision.constData(),
                                     modelText.constData(), notice.constData(), this, 1);
    aboutDialog->setWindowIcon(windowIcon());
    connect(aboutButton, &QPushButton::clicked, aboutDialog, &QWidget::show);
}

// Makes a tab for each slot, empty ones included. An empty slot has card id 0 and gets no register
// map.
void hx4400fp_AppMB::buildCardTabs(QVBoxLayout *mainLayout)
{
    cardTabs = new QTabWidget;
    cardTabs->setObjectName(QStringLiteral("cardTabs"));
    setHelp(cardTabs, QStringLiteral("One tab for each function card slot of the carrier"));
    mainLayout->addWidget(cardTabs);
    const hx_carrierConfig &config = *d_record->handle->config;
    // A slot count beyond the cardId array is cut to its size, which keeps the index below in
    // range.
    const int slotCount = std::min<int>(config.slotCount, int(std::size(config.cardId)));
    // Looked up once per card id, so that a refused description warns once.
    std::map<ViUInt16, registerMapResult_t> descriptions;
    // Cards count from 1 but the array from 0: card 1 has its id at index 0.
    for (int card = 1; card <= slotCount; ++card) {
        const ViUInt16 cardId = config.cardId[card - 1];
        auto *tab = new hx4400fp_fcAccess(cardTabs, session(), card, cardId);
        if (cardId != 0) {
            // try_emplace tells whether the id is new. Two slots with the same card thus cause one
            // lookup and share its result.
            const auto [found, first] = descriptions.try_emplace(cardId);
            if (first)
                found->second = describedCard(cardId);
            tab->setRegisterMap(found->second);
        }
        const int index = cardTabs->addTab(tab, cardTabTitle(card));
        // The last match wins: with cards in slots 2 and 5 the panel opens on tab 5, and in demo
        // mode on the last tab. With no cards at all the first tab stays current.
        if (d_demo || cardId != 0)
            cardTabs->setCurrentIndex(index);
    }
}

// Warns about a refused description but still returns the result, refusal included, for the tab to
// receive. The id is shown in upper-case hex, so 48879 reads 0xBEEF.
registerMapResult_t hx4400fp_AppMB::describedCard(ViUInt16 cardId)
{
    registerMapResult_t found = registerMapFor(cardId);
    if (found.refusal)
        showWarning(tr("The register description of Function Card ID 0x%1 was refused:\n%2")
                        .arg(QString::number(cardId, 16).toUpper(), found.refusal->text()));
    return found;
}

void hx4400fp_AppMB::buildBottomArea(QVBoxLayout *mainLayout)
{
    auto *bottomArea = new QHBoxLayout;
    mainLayout->addLayout(bottomArea);
    auto *column = new QVBoxLayout;
    bottomArea->addLayout(column);
    // Both rows are built first and placed later, because the carrier's capabilities decide the
    // layout. buildReferenceRow also makes the selector that fillReferenceLevels fills.
    QHBoxLayout *buttonRow = buildButtonRow();
    QHBoxLayout *referenceRow = buildReferenceRow();
    fillReferenceLevels();
    // `activated` comes only from a choice by the user. Setting the index in code, as
    // showCarrierLevel does, therefore sends nothing to the carrier.
    connect(referenceSelector, &QComboBox::activated, this, &hx4400fp_AppMB::setVref);
    connect(this, &hx4400fp_app::resetPressed, this, &hx4400fp_AppMB::resetDevice);
    // With the broadcast the rows are stacked to leave room for its group beside them; without it
    // they share one line.
    if (d_record->functionCard->header.capabilities & hx_FC_BROADCAST) {
        column->addLayout(referenceRow);
        column->addLayout(buttonRow);
        bottomArea->addWidget(buildBroadcastGroup());
    } else {
        bottomArea->addStretch();
        bottomArea->addLayout(referenceRow);
        bottomArea->addStretch();
        bottomArea->addLayout(buttonRow);
        bottomArea->addStretch();
    }
}

// Connects to the trigger and interrupt dialogs, so both must exist by now. The setup buttons are
// connected later, in buildSetup.
QHBoxLayout *hx4400fp_AppMB::buildButtonRow()
{
    triggersButton = new QPushButton(QStringLiteral("Triggers..."));
    triggersButton->setObjectName(QStringLiteral("triggersButton"));
    setHelp(triggersButton, QStringLiteral("Opens the Triggers Panel: routes, drives and monitors\n"
                                           "the carrier's trigger lines"));
    connect(triggersButton, &QPushButton::clicked, triggerDialog, &QWidget::show);
    interruptsButton = new QPushButton(QStringLiteral("Interrupts..."));
    interruptsButton->setObjectName(QStringLiteral("interruptsButton"));
    setHelp(interruptsButton,
            QStringLiteral("Opens the Interrupts Panel: installs interrupt handlers\n"
                           "and logs the interrupts they receive"));
    connect(interruptsButton, &QPushButton::clicked, interruptDialog, &QWidget::show);
    saveSetupButton = new QPushButton(QStringLiteral("Save Setup..."));
    saveSetupButton->setObjectName(QStringLiteral("saveSetupButton"));
    setHelp(saveSetupButton,
            QStringLiteral("Saves what is set on this panel to a setup file: each card tab's\n"
                           "fields, the voltage reference, the connected routes and the\n"
                           "installed handlers"));
    openSetupButton = new QPushButton(QStringLiteral("Open Setup..."));
    openSetupButton->setObjectName(QStringLiteral("openSetupButton"));
    // In demo mode it fills the fields; it reaches the carrier only when connected.
    noteCarrierControl(openSetupButton);
    setHelp(openSetupButton,
            QStringLiteral("Sets this panel and the carrier as a setup file says, as the\n"
                           "controls would, and lists what was applied, what failed\n"
                           "and what does not fit this carrier"));
    auto *row = new QHBoxLayout;
    row->addWidget(triggersButton);
    row->addWidget(interruptsButton);
    row->addWidget(saveSetupButton);
    row->addWidget(openSetupButton);
    return row;
}

void hx4400fp_AppMB::buildSetup()
{
    // The model as identification names it; demo mode stands for the program's own.
    const int carrierModel = d_demo ? d_model->modelNumber
                                    : translatedModelCode(d_record->handle->config->hardwareModel);
    // Receives the widgets themselves, so the tabs, the selector and both dialogs must have been
    // made before.
    d_setup = new panelSetup(this, session(), carrierModel, d_descriptor,
                             {cardTabs, referenceSelector, triggerDialog, interruptDialog});
    connect(saveSetupButton, &QPushButton::clicked, d_setup, &panelSetup::save);
    connect(openSetupButton, &QPushButton::clicked, d_setup, &panelSetup::open);
}

void hx4400fp_AppMB::openSetup(const QString &path)
{
    d_setup->openFile(path);
}

QHBoxLayout *hx4400fp_AppMB::buildReferenceRow()
{
    referenceSelector = new QComboBox;
    referenceSelector->setObjectName(QStringLiteral("referenceSelector"));
    referenceSelector->setWhatsThis(QStringLiteral("Sets the output of on-board Voltage Reference "
                                                   "module\nto the selected value (expressed in "
                                                   "Volts)"));
    referenceSelector->setToolTip(
        QStringLiteral("Sets the carrier's voltage reference to the selected "
                       "level\nA refused level is reported and the "
                       "carrier's level shown again"));
    noteDemoMode(referenceSelector, d_demo);
    auto *row = new QHBoxLayout;
    row->addWidget(newLabel("Voltage Ref:"));
    row->addWidget(referenceSelector, 200);
    return row;
}

// Keeps its own copy of the levels, since setVref later looks them up by the selector's index. A
// carrier without a reference, a count or a list leaves the selector empty and disabled.
void hx4400fp_AppMB::fillReferenceLevels()
{
    const hx_referenceBlock *reference = d_record->reference;
    const bool listed = reference && reference->levelCount && reference->levels;
    // A negative count becomes 0 and one above maxReferenceLevels is cut, so the copy stays within
    // d_levels.
    d_levelCount = listed ? std::clamp(*reference->levelCount, 0, maxReferenceLevels) : 0;
    if (d_levelCount > 0)
        std::copy_n(reference->levels, d_levelCount, d_levels);
    referenceSelector->setEnabled(d_levelCount > 0);
    // The text is rounded to four decimals, as 2.5 becomes "2.5000 V", but the item's data holds
    // the exact value, and showCarrierLevel searches by that.
    for (int i = 0; i < d_levelCount; ++i)
        referenceSelector->addItem(QString::asprintf("%5.4f V", d_levels[i]), d_levels[i]);
}

QGroupBox *hx4400fp_AppMB::buildBroadcastGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Function Card Broadcast"));
    broadcastMask = newRegisterControl();
    broadcastMask->setObjectName(QStringLiteral("broadcastMask"));
    setHelp(broadcastMask,
            QStringLiteral("Selects the function cards the broadcast writes to:\n"
                           "bit 0 is card 1, bit 15 card 16; starts with the installed "
                           "cards\nValue should be in hexadecimal format"));
    // Starts with the installed cards: a mask of 0x5 stands for cards 1 and 3.
    broadcastMask->setValue(intXXL(qint64(d_record->handle->config->installedMask)));
    broadcastAddress = newRegisterControl();
    broadcastAddress->setObjectName(QStringLiteral("broadcastAddress"));
    setHelp(broadcastAddress,
            QStringLiteral("Specifies the address of the 16-bit register the broadcast "
                           "writes\nValue should be in hexadecimal format"));
    broadcastValue = newRegisterControl();
    broadcastValue->setObjectName(QStringLiteral("broadcastValue"));
    setHelp(broadcastValue, QStringLiteral("Specifies the 16-bit value the broadcast writes\n"
                                           "Value should be in hexadecimal format"));
    broadcastButton = new QPushButton(QStringLiteral("Write"));
    broadcastButton->setObjectName(QStringLiteral("broadcastButton"));
    setHelp(broadcastButton, QStringLiteral("Writes Value to the register at Address of every\n"
                                            "installed card in FC Mask at once\n"
                                            "A failure is reported; empty slots are passed over"));
    noteDemoMode(broadcastButton, d_demo);
    connect(broadcastButton, &QPushButton::clicked, this, &hx4400fp_AppMB::bcast);

    auto *row = new QHBoxLayout(group);
    row->addWidget(newLabel("FC Mask"));
    row->addWidget(broadcastMask);
    row->addWidget(newLabel("Address"));
    row->addWidget(broadcastAddress);
    row->addWidget(newLabel("Value"));
    row->addWidget(broadcastValue);
    row->addWidget(broadcastButton);
    return group;
}

// Index -1 means no current item and is passed over like an index beyond the list. In demo mode
// only the selector changes.
void hx4400fp_AppMB::setVref(int idx)
{
    if (d_demo || !d_record || !d_record->reference || idx < 0 || idx >= d_levelCount)
        return;
    const ViStatus status = d_record->reference->setReference(d_record->handle, d_levels[idx]);
    // A refused level leaves the carrier where it was, and the selector shows that level again.
    if (status < VI_SUCCESS)
        showCarrierLevel();
    else
        d_carrierLevel = d_levels[idx];
    // Reported last, when the selector already shows the level that holds.
    reportDriverStatus(status);
}

// Only a reset that succeeded changes the panel: the selector goes to the reset level and the
// trigger dialog forgets its routes. After a failure both stay as they were.
void hx4400fp_AppMB::resetDevice()
{
    if (d_demo || !d_record || !d_record->carrier)
        return;
    const ViStatus status = d_record->carrier->resetCarrier(d_record->handle);
    // VISA errors are negative, so a positive status, a warning, still counts as a reset done.
    if (status >= VI_SUCCESS) {
        d_carrierLevel = resetLevel;
        showCarrierLevel();
        triggerDialog->forgetRoutes();
    }
    reportDriverStatus(status);
}

// The driver cannot be asked for the level, so the panel follows what it set; an unknown level,
// or one the selector does not offer, leaves it without a current item.
void hx4400fp_AppMB::showCarrierLevel()
{
    referenceSelector->setCurrentIndex(d_carrierLevel ? referenceSelector->findData(*d_carrierLevel)
                                                      : -1);
}

// Brings the panel in line with a carrier just opened. After a reset the level is known to be
// resetLevel; otherwise it is unknown and the selector is left without a current item.
void hx4400fp_AppMB::showOpenedState(bool reset)
{
    d_carrierLevel = reset ? std::optional<ViReal64>(resetLevel) : std::nullopt;
    showCarrierLevel();
    triggerDialog->readLineStates();
}

// Closes the lost session, opens the same descriptor again and passes the new session to the tabs
// and dialogs before anything is restored through it. If the carrier cannot be opened, d_record
// and its owner stay as they were, and the next attempt begins by closing whatever d_vi then
// holds.
void hx4400fp_AppMB::reconnect(bool reset)
{
    // The lost session goes first: its driver then calls none of its handlers again. It may
    // answer that it is lost, which changes nothing.
    static_cast<void>(d_model->close(d_vi));
    d_vi = VI_NULL;
    QByteArray name = d_descriptor.toLatin1();
    const ViStatus opened = d_model->init(name.data(), VI_FALSE, reset ? VI_TRUE : VI_FALSE, &d_vi);
    hx_carrierRecord *record = nullptr;
    const ViStatus found =
        opened < VI_SUCCESS ? opened : traced::viGetAttribute(d_vi, VI_ATTR_USER_DATA, &record);
    // A session that opens but carries no record is no use to the panel, so it is reported as an
    // error although both calls succeeded.
    if (found < VI_SUCCESS || !record) {
        // Still lost: Reconnect stays offered.
        reportDriverStatus(found < VI_SUCCESS ? found : hx_ERROR_NOT_A_CARRIER);
        return;
    }
    // The old owner is kept until sessionReplaced has been emitted. Deleting it sooner could leave
    // the tabs and dialogs with a record that is gone.
    QObject *lostRecordOwner = std::exchange(d_recordOwner, new QObject(this));
    d_record = tracedRecord(record, d_recordOwner);
    // The receivers live in this thread, so they have all taken the new session when emit returns.
    emit sessionReplaced(session());
    delete lostRecordOwner;
    showConnectionBack();
    reportDriverStatus(opened);
    // Runs before the routes and handlers are restored, so the line states are first read from the
    // carrier as it was found.
    showOpenedState(reset);
    // What either dialog could not restore is joined into one list, so the user gets at most one
    // warning.
    reportUnrestored(triggerDialog->reconnectRoutes() + interruptDialog->reinstallHandlers());
}

void hx4400fp_AppMB::reportUnrestored(const QStringList &failed)
{
    if (failed.isEmpty())
        return;
    showWarning(tr("Reconnected to %1, but these were not set up again:\n%2")
                    .arg(d_descriptor, failed.join(QLatin1Char('\n'))));
}

void hx4400fp_AppMB::bcast()
{
    // The controls exist only where the carrier offers the broadcast.
    if (d_demo || !broadcastMask)
        return;
    // A single driver call reaches all cards in the mask. Mask, address and value are taken from
    // the controls as they stand at the click.
    reportDriverStatus(d_record->functionCard->broadcastReg16(
        d_record->handle, shownBits(broadcastMask), shownBits(broadcastAddress),
        shownBits(broadcastValue)));
}
