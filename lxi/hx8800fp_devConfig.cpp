/*
 * Builds a modal dialog with two tabs that show an LXI carrier's identity, network settings and
 * PTP status. The constructor creates the fields, then fills them with demo texts or reads the
 * instrument values from the carrier. While the dialog is visible, a timer drives refreshPtp,
 * which stops the timer when a reported step fails; showPanel starts it again. Attribute reads use
 * the stored session and pass their status to reportStatus, which quotes the call's text in an
 * error box.
 */
#include "lxi/hx8800fp_devConfig.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "framework/carrier/panelControls.h"
#include "framework/shell/messageBoxes.h"
#include "framework/shell/urlOpener.h"
#include "framework/trace/driverMessage.h"
#include "framework/trace/tracedHx8800.h"
#include "framework/widgets/hx4400fp_valueField.h"

namespace {
using StringAttribute = hx8800fp_devConfig::StringAttribute;

// The call text names the attribute constant and the buffer as the call is written.
// The formatter would take the braces for a class body.
// clang-format off
#define HX_STRING_ATTRIBUTE(attribute, buffer)                                                    \
    StringAttribute { attribute, "hx8800_getStringAttribute(d_vi, " #attribute ", " #buffer ")" }
// clang-format on

const StringAttribute subType = HX_STRING_ATTRIBUTE(hx8800_ATTR_SUB_TYPE, strVal);
// The text here becomes "hx8800_getStringAttribute(d_vi, hx8800_ATTR_ETH_ADDR, strVal)". The #
// operator takes the argument unexpanded, so the constant's name appears even if it is itself a
// macro.
const StringAttribute ethAddr = HX_STRING_ATTRIBUTE(hx8800_ATTR_ETH_ADDR, strVal);
const StringAttribute lxiClassAttribute = HX_STRING_ATTRIBUTE(hx8800_ATTR_LXI_CLASS, strVal);
const StringAttribute descriptionAttribute = HX_STRING_ATTRIBUTE(hx8800_ATTR_DESCRIPTION, strVal);
const StringAttribute assetNo = HX_STRING_ATTRIBUTE(hx8800_ATTR_ASSET_NO, strVal);
const StringAttribute currentHostname = HX_STRING_ATTRIBUTE(hx8800_ATTR_CURRENT_HOSTNAME, strVal);
const StringAttribute currentIpAddr = HX_STRING_ATTRIBUTE(hx8800_ATTR_CURRENT_IPADDR, strVal);
const StringAttribute currentNetmask = HX_STRING_ATTRIBUTE(hx8800_ATTR_CURRENT_NETMASK, strVal);
const StringAttribute currentGateway = HX_STRING_ATTRIBUTE(hx8800_ATTR_CURRENT_GATEWAY, strVal);
const StringAttribute currentDns1 = HX_STRING_ATTRIBUTE(hx8800_ATTR_CURRENT_DNS1, strVal);
const StringAttribute currentDns2 = HX_STRING_ATTRIBUTE(hx8800_ATTR_CURRENT_DNS2, strVal);

// The PTP attributes are read through readPtpText, with its own buffer length. The buffer names
// strVal1 and strVal2 exist only in the message text; the real buffer is local to
// readStringAttribute.
const StringAttribute ptpDomain = HX_STRING_ATTRIBUTE(hx8800_ATTR_PTP_DOMAIN, strVal1);
const StringAttribute ptpMode = HX_STRING_ATTRIBUTE(hx8800_ATTR_PTP_MODE, strVal1);
const StringAttribute ptpDelayAsymmetry =
    HX_STRING_ATTRIBUTE(hx8800_ATTR_PTP_DELAY_ASYMMETRY, strVal1);
const StringAttribute ptpStateAttribute = HX_STRING_ATTRIBUTE(hx8800_ATTR_PTP_STATE, strVal1);
const StringAttribute ptpSyncState = HX_STRING_ATTRIBUTE(hx8800_ATTR_PTP_SYNC_STATE, strVal2);
const StringAttribute ptpGrandmaster =
    HX_STRING_ATTRIBUTE(hx8800_ATTR_PTP_GRANDMASTER_UUID, strVal1);
const StringAttribute ptpParent = HX_STRING_ATTRIBUTE(hx8800_ATTR_PTP_PARENT_UUID, strVal1);
const StringAttribute ptpCurrentTime = HX_STRING_ATTRIBUTE(hx8800_ATTR_PTP_CURRENT_TIME, strVal1);
const StringAttribute ptpUtcTrace = HX_STRING_ATTRIBUTE(hx8800_ATTR_PTP_UTC_TRACE, strVal1);
const StringAttribute ptpMeanPathDelay =
    HX_STRING_ATTRIBUTE(hx8800_ATTR_PTP_MEAN_PATH_DELAY, strVal1);
const StringAttribute ptpOffsetFromMaster =
    HX_STRING_ATTRIBUTE(hx8800_ATTR_PTP_OFFSET_FROM_MASTER, strVal1);
const StringAttribute ptpObservedDrift =
    HX_STRING_ATTRIBUTE(hx8800_ATTR_PTP_OBSERVED_DRIFT, strVal1);
const StringAttribute ptpSyncElapsedTime =
    HX_STRING_ATTRIBUTE(hx8800_ATTR_PTP_SYNC_ELAPSED_TIME, strVal1);

#undef HX_STRING_ATTRIBUTE

// The help texts of the tabs and of the PTP fields spell out 500 ms, so they have to change
// together with this value.
constexpr int refreshIntervalMs = 500;
// Besides being the demo value, this text sets the least width of the description field, in live
// mode as well.
const char demoDescription[] =
    "Halvorn Production Ltd - Tessaro 8800 - 88009481 - LXI Function Card Carrier (DEMO)";

// Reads one string attribute into a local buffer and converts it whatever the status, so the
// caller must check the status before relying on the text. Size is the buffer length:
// hx8800_STRING_ATTR_LEN for instrument values, hx8800_PTP_STRING_ATTR_LEN for PTP values.
template <int Size>
ViStatus readStringAttribute(ViSession vi, ViAttr id, QString *text)
{
    // Zero-filled, so a failed call that wrote nothing gives an empty text. qstrnlen stops at the
    // buffer's end if no terminator is found.
    ViChar buffer[Size] = {};
    const ViStatus status = traced::hx8800_getStringAttribute(vi, id, buffer);
    *text = QString::fromLatin1(buffer, qstrnlen(buffer, sizeof buffer));
    return status;
}

// setLayout gives the layout to the group and makes the widgets in it the group's children. The
// group itself has no parent until the caller adds it to a tab's layout.
QGroupBox *groupOf(const QString &title, QLayout *layout)
{
    auto *group = new QGroupBox(title);
    group->setLayout(layout);
    return group;
}
} // namespace

// The order matters: the tabs are built first because showDemoValues and loadDevInfo write into
// fields that the build methods create. The session is stored before either of them looks at its
// demo flag.
hx8800fp_devConfig::hx8800fp_devConfig(QWidget *parent, const carrierSession &session)
    : QDialog(parent), d_session(session), tabs(new QTabWidget), refreshTimer(new QTimer(this))
{
    if (parent)
        setWindowIcon(parent->windowIcon());
    setWindowTitle(QStringLiteral("Tessaro 8800 Device Information & Status"));
    tabs->setObjectName(QStringLiteral("tabs"));
    refreshTimer->setObjectName(QStringLiteral("refreshTimer"));
    refreshTimer->setInterval(refreshIntervalMs);
    connect(refreshTimer, &QTimer::timeout, this, &hx8800fp_devConfig::tmCallback);
    // Adding the first tab below already emits currentChanged. tabChg ignores it, since the timer
    // has not been started yet.
    connect(tabs, &QTabWidget::currentChanged, this, &hx8800fp_devConfig::tabChg);

    auto *closeButton = new QPushButton(QStringLiteral("Close"));
    closeButton->setObjectName(QStringLiteral("closeButton"));
    setHelp(closeButton, QStringLiteral("Closes Device Information & Status Panel"));
    setHelp(tabs, QStringLiteral(
                      "'Instrument' shows the carrier's identity and network configuration\n"
                      "'PTP' shows its precision time protocol status, refreshed every 500 ms"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    // Wider shows longer values; taller would only add blank rows.
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // The Maximum policy keeps the tabs from growing beyond their preferred height, which together
    // with the layout's size constraint limits the dialog's height.
    tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    layout->addWidget(tabs);
    layout->addWidget(closeButton);

    // Instrument becomes index 0 and PTP index 1, the two indexes that refreshPtp accepts; a
    // further tab would have to be added there to be refreshed.
    tabs->addTab(buildInstrumentTab(), QStringLiteral("Instrument"));
    tabs->addTab(buildPtpTab(), QStringLiteral("PTP"));
    // Live values replace these at once or on the first refresh; a live panel whose reads fail
    // must not show invented figures, so it starts empty.
    if (d_session.demo)
        showDemoValues();
    loadDevInfo();
}

// Creates one read-only field with its object name, help and colour. It comes back without a
// parent; the form layout it is added to gives it one when that layout is installed in a group
// box.
QLineEdit *hx8800fp_devConfig::valueField(const char *name, const QString &help)
{
    // It widens to a longer value, and the panel with it, as far as the screen allows.
    auto *field = new hx4400fp_valueField;
    field->setObjectName(QLatin1String(name));
    setHelp(field, help);
    noteCarrierValue(field);
    // Read-only fields take the window's colour, so they do not look like places to type.
    QPalette look = field->palette();
    look.setColor(QPalette::Base, look.color(QPalette::Window));
    field->setPalette(look);
    // The starting width is that of twenty zeros in the field's font: with digits 8 px wide, 160
    // px. The field widens from there when a longer value arrives.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 20);
    return field;
}

// Each field is assigned to its member inside the addRow call, so from here on the members can be
// written to. The two upper groups stand side by side, with the user data across the full width
// below.
QWidget *hx8800fp_devConfig::buildInstrumentTab()
{
    auto *information = new QFormLayout;
    information->addRow(
        QStringLiteral("Model Name:"),
        modelName = valueField("modelName",
                               QStringLiteral("Shows the carrier's model name, read from the "
                                              "carrier\nEmpty when the driver cannot read it")));
    information->addRow(
        QStringLiteral("LXI Class:"),
        lxiClass =
            valueField("lxiClass", QStringLiteral("Shows the LXI class the carrier conforms "
                                                  "to\nEmpty when the driver cannot read it")));
    information->addRow(
        QStringLiteral("Serial Number:"),
        serialNumber =
            valueField("serialNumber",
                       QStringLiteral("Shows the carrier's serial number in hexadecimal\n00000000 "
                                      "when the driver cannot read it")));
    information->addRow(
        QStringLiteral("MAC Address:"),
        macAddress = valueField(
            "macAddress", QStringLiteral("Shows the Ethernet (MAC) address of the carrier's "
                                         "network port\nEmpty when the driver cannot read it")));

    auto *ipConfiguration = new QFormLayout;
    ipConfiguration->addRow(
        QStringLiteral("Hostname:"),
        hostname = valueField("hostname",
                              QStringLiteral("Shows the host name the carrier uses on the network "
                                             "now\nEmpty when the driver cannot read it")));
    ipConfiguration->addRow(
        QStringLiteral("IP Address:"),
        ipAddress = valueField(
            "ipAddress",
            QStringLiteral("Shows the IP address the carrier uses now\n'LXI Web Interface ...' "
                           "opens the carrier's web interface at this address")));
    ipConfiguration->addRow(
        QStringLiteral("Subnet Mask:"),
        subnetMask =
            valueField("subnetMask", QStringLiteral("Shows the subnet mask the carrier uses "
                                                    "now\nEmpty when the driver cannot read it")));
    ipConfiguration->addRow(
        QStringLiteral("Gateway:"),
        gateway =
            valueField("gateway", QStringLiteral("Shows the default gateway the carrier uses "
                                                 "now\nEmpty when the driver cannot read it")));
    ipConfiguration->addRow(
        QStringLiteral("DNS Servers:"),
        dns1 = valueField("dns1", QStringLiteral("Shows the first DNS server the carrier uses "
                                                 "now\nEmpty when the driver cannot read it")));
    // The empty label lines the second DNS server up under the first, as one entry with two rows.
    ipConfiguration->addRow(
        QString(),
        dns2 = valueField("dns2", QStringLiteral("Shows the second DNS server the carrier uses "
                                                 "now\nEmpty when the driver cannot read it")));

    auto *userData = new QFormLayout;
    userData->addRow(
        QStringLiteral("Description:"),
        description = valueField("description",
                                 QStringLiteral("Shows the description the user stored in the "
                                                "carrier\nEmpty when the driver cannot read it")));
    // Replaces the twenty-digit least width from valueField with the width of the demo description
    // plus two zeros, so that a text of that length fits without the field having to widen.
    const QFontMetrics metrics = description->fontMetrics();
    description->setMinimumWidth(metrics.horizontalAdvance(QLatin1String(demoDescription))
                                 + metrics.horizontalAdvance(QStringLiteral("00")));
    userData->addRow(
        QStringLiteral("Asset Number:"),
        assetNumber = valueField(
            "assetNumber",
            QStringLiteral("Shows the asset number the user stored in the carrier\nEmpty when none "
                           "is stored or the driver cannot read it")));

    auto *row = new QHBoxLayout;
    row->addWidget(groupOf(QStringLiteral("Instrument Information"), information));
    row->addWidget(groupOf(QStringLiteral("Current IP Configuration"), ipConfiguration));
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(row);
    layout->addWidget(groupOf(QStringLiteral("User-Defined Data"), userData));
    // The stretch takes up spare height, so the groups stay together at the top.
    layout->addStretch();
    return tab;
}

// Builds the state line, the status group with its two columns, and the configuration group. The
// state is a QLabel and not a value field, so refreshPtp and showPtpStatusUnavailable set it
// separately from the lists of fields.
QWidget *hx8800fp_devConfig::buildPtpTab()
{
    ptpState = new QLabel;
    ptpState->setObjectName(QStringLiteral("ptpState"));
    QFont bold = ptpState->font();
    bold.setBold(true);
    ptpState->setFont(bold);
    // A stretch on both sides keeps the caption and the state centred as the panel widens.
    auto *stateRow = new QHBoxLayout;
    stateRow->addStretch();
    stateRow->addWidget(new QLabel(QStringLiteral("State:")));
    stateRow->addWidget(ptpState);
    stateRow->addStretch();

    auto *clocks = new QFormLayout;
    clocks->addRow(QStringLiteral("Grandmaster Clock:"),
                   grandmasterClock = valueField(
                       "grandmasterClock",
                       QStringLiteral("Shows the identity of the PTP grandmaster clock\nRefreshed "
                                      "every 500 ms; '-' when the PTP status cannot be acquired")));
    clocks->addRow(QStringLiteral("Parent Clock:"),
                   parentClock = valueField(
                       "parentClock",
                       QStringLiteral("Shows the identity of the PTP parent clock\nRefreshed every "
                                      "500 ms; '-' when the PTP status cannot be acquired")));
    clocks->addRow(QStringLiteral("UTC traceability:"),
                   utcTraceability = valueField(
                       "utcTraceability",
                       QStringLiteral("Shows what the carrier's time is traceable to\nRefreshed "
                                      "every 500 ms; '-' when the PTP status cannot be acquired")));
    clocks->addRow(QStringLiteral("Current time:"),
                   currentTime = valueField(
                       "currentTime",
                       QStringLiteral("Shows the carrier's PTP time in seconds\nRefreshed every "
                                      "500 ms; '-' when the PTP status cannot be acquired")));
    auto *timing = new QFormLayout;
    timing->addRow(
        QStringLiteral("Offset from Master:"),
        offsetFromMaster = valueField(
            "offsetFromMaster",
            QStringLiteral("Shows the offset of the carrier's clock from its master\nRefreshed "
                           "every 500 ms; '-' when the PTP status cannot be acquired")));
    timing->addRow(
        QStringLiteral("Mean Path Delay:"),
        meanPathDelay = valueField(
            "meanPathDelay",
            QStringLiteral("Shows the mean delay of the path to the master clock\nRefreshed every "
                           "500 ms; '-' when the PTP status cannot be acquired")));
    timing->addRow(
        QStringLiteral("Observed Drift:"),
        observedDrift = valueField(
            "observedDrift",
            QStringLiteral("Shows the drift of the carrier's clock against its master\nRefreshed "
                           "every 500 ms; '-' when the PTP status cannot be acquired")));
    timing->addRow(QStringLiteral("Sync Elapsed Time:"),
                   syncElapsedTime = valueField(
                       "syncElapsedTime",
                       QStringLiteral("Shows how long the carrier has been synchronized\nRefreshed "
                                      "every 500 ms; '-' when the PTP status cannot be acquired")));
    auto *status = new QHBoxLayout;
    status->addLayout(clocks);
    status->addLayout(timing);

    // These three fields are loaded before the status is acquired, so they stay current even when
    // the status cannot be had; that is why their help mentions no '-'.
    auto *configuration = new QFormLayout;
    configuration->addRow(
        QStringLiteral("Domain:"),
        domain = valueField("domain",
                            QStringLiteral("Shows the PTP domain the carrier belongs to\nRefreshed "
                                           "every 500 ms while the panel is shown")));
    configuration->addRow(
        QStringLiteral("Mode:"),
        mode = valueField(
            "mode",
            QStringLiteral(
                "Shows the carrier's PTP mode\nRefreshed every 500 ms while the panel is shown")));
    configuration->addRow(
        QStringLiteral("Delay asymmetry:"),
        delayAsymmetry =
            valueField("delayAsymmetry",
                       QStringLiteral("Shows the delay asymmetry the carrier corrects "
                                      "for\nRefreshed every 500 ms while the panel is shown")));

    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(stateRow);
    layout->addWidget(groupOf(QStringLiteral("PTP status"), status));
    layout->addWidget(groupOf(QStringLiteral("PTP configuration"), configuration));
    layout->addStretch();
    return tab;
}

// Fills the fields of both tabs once. Nothing overwrites the values later, because loadDevInfo and
// refreshPtp return at once in demo mode.
void hx8800fp_devConfig::showDemoValues()
{
    const std::pair<QLineEdit *, const char *> values[] = {
        {modelName, "8800-BB"},
        {lxiClass, "Class A"},
        {serialNumber, "88009481"},
        {macAddress, "02:00:00:01:02:03"},
        {hostname, "tessaro8800-88009481"},
        {ipAddress, "192.168.2.60"},
        {subnetMask, "255.255.255.0"},
        {gateway, "192.168.2.1"},
        {dns1, "192.168.2.100"},
        {dns2, "192.168.2.101"},
        {description, demoDescription},
        {assetNumber, ""},
        {grandmasterClock, "00:00:00:00:00:00"},
        {parentClock, "00:00:00:00:00:00"},
        {utcTraceability, "INTERNAL_OSCILLATOR"},
        {currentTime, "1249306483.785179860 s"},
        {offsetFromMaster, "25 ns"},
        {meanPathDelay, "1234 ns"},
        {observedDrift, "-112 ns"},
        {syncElapsedTime, "60 s"},
        {domain, "0"},
        {mode, "Automatic"},
        {delayAsymmetry, "0"},
    };
    for (const auto &[field, text] : values)
        field->setText(QLatin1String(text));
    // Written in the form refreshPtp builds from two attributes: the state, then the
    // synchronisation in brackets.
    ptpState->setText(QStringLiteral("SLAVE [Not Synchronized]"));
}

// Only the stored session changes; the fields keep their texts. The next PTP refresh or web
// interface request uses the new session.
void hx8800fp_devConfig::setSession(const carrierSession &session)
{
    d_session = session;
}

// Returns true for VI_SUCCESS alone. A negative status raises an error box naming the call and a
// positive one a warning box without it, and both return false, so a caller that stops on false
// stops on warnings too.
bool hx8800fp_devConfig::reportStatus(ViStatus status, const char *callText)
{
    if (status == VI_SUCCESS)
        return true;
    // The lookup passes VI_NULL as the session, so reporting needs no panel and no open session;
    // the carrier window uses it this way for its identify call.
    const auto askLxiDriver = [](ViStatus asked, ViChar *message) {
        return traced::hx8800_error_message(VI_NULL, asked, message);
    };
    // If no message is found the box still appears, with nothing between the brackets.
    const QString text = driverMessage(status, askLxiDriver).value_or(QString());
    if (status < 0)
        showError(QStringLiteral("%1 failed due to [%2]").arg(QLatin1String(callText), text));
    else
        showWarning(QStringLiteral("Warning: [%1]").arg(text));
    return false;
}

// The timer has to start first, since exec does not return until the dialog is closed; its ticks
// are delivered by the event loop that exec runs. Starting it here also resumes refreshing after a
// failed step had stopped it. The first tick comes after 500 ms, though a tab change refreshes
// sooner.
void hx8800fp_devConfig::showPanel()
{
    refreshTimer->start();
    exec();
}

void hx8800fp_devConfig::closePanel()
{
    refreshTimer->stop();
    accept();
}

// Demo mode opens the address that showDemoValues displays. Otherwise the address is read again
// from the carrier instead of being taken from the field, which was filled when the panel was
// constructed.
void hx8800fp_devConfig::openWebInterface()
{
    if (d_session.demo) {
        openWebInterfaceAt(QStringLiteral("192.168.2.60"));
        return;
    }
    // Comes before the address is read, as in loadDevInfo. A failure is reported, but the read
    // still follows.
    reportStatus(traced::hx8800_acquireCurrentIPConfig(d_session.vi),
                 "hx8800_acquireCurrentIPConfig(d_vi)");
    openWebInterfaceAt(instrumentText(currentIpAddr));
}

// A failed read is reported and leaves what the buffer holds, normally nothing.
QString hx8800fp_devConfig::instrumentText(const StringAttribute &attribute) const
{
    QString text;
    reportStatus(readStringAttribute<hx8800_STRING_ATTR_LEN>(d_session.vi, attribute.id, &text),
                 attribute.callText);
    return text;
}

// Each field is read and reported separately: a failed read raises its own box and the loop
// carries on with the next field. loadPtpFields, in contrast, stops at the first failure.
void hx8800fp_devConfig::loadInstrumentFields(std::initializer_list<FieldAttribute> fields)
{
    for (const auto &[attribute, field] : fields)
        field->setText(instrumentText(attribute));
}

// A failed read is reported and normally leaves the zero set here, which shows as 00000000.
// Otherwise the number is padded to eight hexadecimal digits: 0x1A2B gives "00001a2b".
QString hx8800fp_devConfig::serialText() const
{
    ViUInt32 serial = 0;
    reportStatus(traced::hx8800_getAttribute(d_session.vi, hx4400_ATTR_SER_NUM, &serial),
                 "hx8800_getAttribute(d_vi, hx4400_ATTR_SER_NUM, &val)");
    return QStringLiteral("%1").arg(serial, 8, 16, QLatin1Char('0'));
}

// Runs once, from the constructor, so its messages can appear before the panel is first opened. No
// step depends on the status of another: each failure is reported and the rest is still read.
void hx8800fp_devConfig::loadDevInfo()
{
    if (d_session.demo)
        return;
    modelName->setText(QStringLiteral("8800-%1").arg(instrumentText(subType)));
    serialNumber->setText(serialText());
    // Upper case gives the address one form whatever the driver returns: "02:00:00:0a:0b:0c" shows
    // as "02:00:00:0A:0B:0C".
    macAddress->setText(instrumentText(ethAddr).toUpper());
    lxiClass->setText(QStringLiteral("Class %1").arg(instrumentText(lxiClassAttribute)));
    // Has to precede the description and the asset number, as the IP configuration call below has
    // to precede the network fields: each group is read after its own load call.
    reportStatus(traced::hx8800_loadDeviceConfig(d_session.vi), "hx8800_loadDeviceConfig(d_vi)");
    loadInstrumentFields({{descriptionAttribute, description}, {assetNo, assetNumber}});
    reportStatus(traced::hx8800_acquireCurrentIPConfig(d_session.vi),
                 "hx8800_acquireCurrentIPConfig(d_vi)");
    loadInstrumentFields({{currentHostname, hostname},
                          {currentIpAddr, ipAddress},
                          {currentNetmask, subnetMask},
                          {currentGateway, gateway},
                          {currentDns1, dns1},
                          {currentDns2, dns2}});
}

void hx8800fp_devConfig::tmCallback()
{
    refreshPtp();
}

// The new index is not needed, because refreshPtp asks the tab widget itself. The refresh at once
// spares the user up to 500 ms of old values.
void hx8800fp_devConfig::tabChg(int)
{
    // A stopped timer means a step failed: no refresh until the panel is shown again.
    if (refreshTimer->isActive())
        refreshPtp();
}

// One pass runs in a fixed order: load the configuration, show it, acquire the status, show it.
// Any step that fails ends the pass, and fields not yet reached keep their earlier texts.
void hx8800fp_devConfig::refreshPtp()
{
    const int tab = tabs->currentIndex();
    // Ticks that arrive while the dialog is hidden cost no driver calls, and demo values are left
    // alone. Both tabs qualify, so the PTP fields are kept current behind the Instrument tab too.
    if (!isVisible() || d_session.demo || (tab != 0 && tab != 1))
        return;
    if (!ptpStepSucceeds(traced::hx8800_load1588Config(d_session.vi),
                         "hx8800_load1588Config(d_vi)"))
        return;
    if (!loadPtpFields({{ptpDomain, domain}, {ptpMode, mode}, {ptpDelayAsymmetry, delayAsymmetry}}))
        return;
    // Unlike the other steps, this one raises no box and leaves the timer running. The fields show
    // '-' and the next tick tries again, so the display recovers by itself once a status can be
    // acquired.
    if (traced::hx8800_acquire1588Status(d_session.vi) != VI_SUCCESS) {
        showPtpStatusUnavailable();
        return;
    }
    // Both texts are read before the label is touched, so it does not combine a new state with an
    // old synchronisation. If the first read fails the second is not tried, which limits the
    // failure to one box.
    QString state;
    QString synchronisation;
    if (!readPtpText(ptpStateAttribute, &state) || !readPtpText(ptpSyncState, &synchronisation))
        return;
    // A synchronisation text that begins with '-' is left out. "SLAVE" with "Not Synchronized"
    // gives "SLAVE [Not Synchronized]", while "SLAVE" with "-" gives just "SLAVE".
    ptpState->setText(synchronisation.startsWith(QLatin1Char('-'))
                          ? state
                          : QStringLiteral("%1 [%2]").arg(state, synchronisation));
    // The result can be ignored because nothing follows; a failed read has already stopped the
    // timer and been reported.
    loadPtpFields({{ptpGrandmaster, grandmasterClock},
                   {ptpParent, parentClock},
                   {ptpCurrentTime, currentTime},
                   {ptpUtcTrace, utcTraceability},
                   {ptpMeanPathDelay, meanPathDelay},
                   {ptpOffsetFromMaster, offsetFromMaster},
                   {ptpObservedDrift, observedDrift},
                   {ptpSyncElapsedTime, syncElapsedTime}});
}

// A failing step ends the refresh until the panel is shown again. The timer stops before the
// message, so neither a tick nor a tab change can raise a second box while this one is open.
bool hx8800fp_devConfig::ptpStepSucceeds(ViStatus status, const char *callText)
{
    // Warnings do not pass here: a positive status also stops the timer, and reportStatus shows it
    // as a warning.
    if (status == VI_SUCCESS)
        return true;
    refreshTimer->stop();
    reportStatus(status, callText);
    return false;
}

// The text is filled in even when the read fails, so callers use it only after a true result.
bool hx8800fp_devConfig::readPtpText(const StringAttribute &attribute, QString *text)
{
    const ViStatus status =
        readStringAttribute<hx8800_PTP_STRING_ATTR_LEN>(d_session.vi, attribute.id, text);
    return ptpStepSucceeds(status, attribute.callText);
}

// Stops at the first failed read and returns false. Fields before it already show their new
// values, while that field and those after it keep the old ones; later reads are skipped, so one
// failure raises one box.
bool hx8800fp_devConfig::loadPtpFields(std::initializer_list<FieldAttribute> fields)
{
    for (const auto &[attribute, field] : fields) {
        QString text;
        if (!readPtpText(attribute, &text))
            return false;
        field->setText(text);
    }
    return true;
}

// Covers the eight status fields and the state label. Domain, mode and delay asymmetry are left
// out because refreshPtp has just loaded them successfully.
void hx8800fp_devConfig::showPtpStatusUnavailable()
{
    std::printf("Error! Cannot acquire PTP status.\n");
    // Output to a pipe or a file is usually buffered, so without the flush the line could appear
    // much later than the failure. It is printed on each failed refresh, up to twice a second from
    // the timer.
    std::fflush(stdout);
    for (QLineEdit *field : {grandmasterClock, parentClock, utcTraceability, currentTime,
                             offsetFromMaster, meanPathDelay, observedDrift, syncElapsedTime})
        field->setText(QStringLiteral("-"));
    ptpState->setText(QStringLiteral("-"));
}
