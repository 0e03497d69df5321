/*
 * Extends the carrier window with an identify toggle, two bottom buttons and the carrier's
 * identity in About. The device panel is created first, with the current session, and follows
 * later session changes by signal; both buttons lead to it. In demo mode the identity is fixed
 * text and the identify toggle sends nothing to the driver.
 */
#include "lxi/hx8800fp_App.h"

#include <QPushButton>

#include "framework/shell/hx4400fp_About.h"
#include "framework/trace/tracedHx8800.h"
#include "framework/widgets/controlHelp.h"
#include "lxi/hx8800fp_devConfig.h"

namespace {
const QString notAvailable = QStringLiteral("Not Available");

// Identity reads are not reported: a failed one shows "Not Available" in its place.
QString identityText(ViSession vi, ViAttr attribute)
{
    // Zero-filled, so a call that writes nothing gives an empty text; qstrnlen keeps the
    // conversion inside the buffer even without a terminator.
    ViChar text[hx8800_STRING_ATTR_LEN] = {};
    if (traced::hx8800_getStringAttribute(vi, attribute, text) < 0)
        return notAvailable;
    return QString::fromLatin1(text, qstrnlen(text, sizeof text));
}
} // namespace

// The base is constructed before the members, so session() can be passed to the panel here. The
// panel's own constructor already reads the carrier, ahead of the identity reads below.
hx8800fp_App::hx8800fp_App(hx4400fp_genMB *model)
    : hx4400fp_AppMB(model), devConfig(new hx8800fp_devConfig(this, session()))
{
    devConfig->setObjectName(QStringLiteral("devConfig"));
    // Without this the panel would go on using the session it was constructed with.
    connect(this, &hx4400fp_AppMB::sessionReplaced, devConfig, &hx8800fp_devConfig::setSession);
    showIdentify(true);
    noteDemoMode(identifyToggle, d_demo);
    connect(this, &hx4400fp_app::identToggled, this, &hx8800fp_App::idPressed);
    // In a button text && shows as one ampersand, while a single & would mark a shortcut key; the
    // help text needs no doubling.
    QPushButton *panelButton = addBottomButton(
        QStringLiteral("Device Information && Status ..."),
        QStringLiteral("Opens the Device Information & Status panel."), "devConfigButton");
    connect(panelButton, &QPushButton::clicked, devConfig, &hx8800fp_devConfig::showPanel);
    QPushButton *webButton = addBottomButton(
        QStringLiteral("LXI Web Interface ..."),
        QStringLiteral("Opens the Web Interface in the system default Internet browser."),
        "webInterfaceButton");
    connect(webButton, &QPushButton::clicked, devConfig, &hx8800fp_devConfig::openWebInterface);

    if (d_demo) {
        aboutDialog->addHardwareInfo(QStringLiteral("88009481 (DEMO)"),
                                     QStringLiteral("1.0.0 (Product: 1.0.0) (DEMO)"),
                                     QStringLiteral("8800"));
        return;
    }
    // One statement each, so the carrier is asked in this order: serial, revision, model.
    const QString serial = serialText();
    const QString revision = revisionText();
    aboutDialog->addHardwareInfo(serial, revision, modelText());
}

QPushButton *hx8800fp_App::addBottomButton(const QString &text, const QString &help,
                                           const char *name)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    button->setWhatsThis(help);
    button->setToolTip(help);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    addBottomWidget(button);
    return button;
}

void hx8800fp_App::idPressed(bool state)
{
    if (d_demo)
        return;
    // Shares the panel's reporting, so a failure or a warning raises a box that quotes this call.
    hx8800fp_devConfig::reportStatus(traced::hx8800_identify(d_vi, state),
                                     "hx8800_identify(d_vi, state)");
}

QString hx8800fp_App::serialText() const
{
    ViUInt32 serial = 0;
    // Only negative codes count as failure, so a read that ends with a warning still shows its
    // number.
    if (traced::hx8800_getAttribute(d_vi, hx4400_ATTR_SER_NUM, &serial) < 0)
        return notAvailable;
    // Eight hexadecimal digits, padded with zeros: 0x1A2B becomes "00001a2b".
    return QStringLiteral("%1").arg(serial, 8, 16, QLatin1Char('0'));
}

QString hx8800fp_App::revisionText() const
{
    // Only the instrument's revision is wanted, so nullptr stands in the driver revision's place.
    // The two parts fail independently: "1.0.0 (Product: Not Available)" is possible.
    ViChar instrumentRevision[hx8800_REVISION_LEN] = {};
    const QString instrument =
        traced::hx8800_revision_query(d_vi, nullptr, instrumentRevision) < 0
            ? notAvailable
            : QString::fromLatin1(instrumentRevision,
                                  qstrnlen(instrumentRevision, sizeof instrumentRevision));
    const QString product = identityText(d_vi, hx8800_ATTR_PRODUCT_REVISION);
    return QStringLiteral("%1 (Product: %2)").arg(instrument, product);
}

QString hx8800fp_App::modelText() const
{
    return QStringLiteral("8800-%1").arg(identityText(d_vi, hx8800_ATTR_SUB_TYPE));
}
