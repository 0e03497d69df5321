#include "generic/hx4400fp_App.h"

#include <QPushButton>

#include "framework/shell/hx4400fp_About.h"
#include "framework/shell/hx4400fp_genMB.h"
#include "framework/shell/urlOpener.h"
#include "framework/trace/tracedHx4400.h"
#include "framework/trace/tracedVisa.h"

namespace {
constexpr qint32 lxiCarrierModel = 8800;
constexpr int hostNameLength = 256;
} // namespace

hx4400fp_App::hx4400fp_App(hx4400fp_genMB *model) : hx4400fp_AppMB(model)
{
    const qint32 connectedModel = d_model->connectedModel;
    if (connectedModel == lxiCarrierModel)
        addWebInterfaceButton();
    if (d_demo) {
        aboutDialog->addHardwareInfo(QStringLiteral("Not Available (DEMO)"),
                                     QStringLiteral("Not Available (DEMO)"),
                                     QStringLiteral("4400 (DEMO)"));
        return;
    }
    // One statement each, so the carrier is asked for the serial before the revision.
    const QString serial = serialText();
    const QString revision = revisionText();
    const QString modelText = QString::number(connectedModel);
    aboutDialog->addHardwareInfo(serial, revision, modelText);
    setWindowTitle(QStringLiteral("%1 (Tessaro %2)").arg(windowTitle(), modelText));
}

void hx4400fp_App::addWebInterfaceButton()
{
    const QString help =
        QStringLiteral("Opens the Web Interface in the system default Internet browser.");
    auto *button = new QPushButton(QStringLiteral("LXI Web Interface ..."), this);
    button->setObjectName(QStringLiteral("webInterfaceButton"));
    button->setWhatsThis(help);
    button->setToolTip(help);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    addBottomWidget(button);
    connect(button, &QPushButton::clicked, this, &hx4400fp_App::openWebInterface);
}

// The carriers' serial-number attribute asked of VISA itself.
QString hx4400fp_App::serialText() const
{
    ViUInt32 serial = 0;
    if (traced::viGetAttribute(d_vi, hx4400_ATTR_SER_NUM, &serial) != VI_SUCCESS)
        return QStringLiteral("Not Available");
    return QStringLiteral("%1").arg(serial, 8, 16, QLatin1Char('0'));
}

// The status is not looked at: a failed query leaves what the driver wrote, or "Not Available".
QString hx4400fp_App::revisionText() const
{
    ViChar driverRevision[hx4400_REVISION_LEN] = "Not Available";
    ViChar instrumentRevision[hx4400_REVISION_LEN] = "Not Available";
    traced::hx4400_revision_query(d_vi, driverRevision, instrumentRevision);
    return QString::fromLatin1(instrumentRevision,
                               qstrnlen(instrumentRevision, sizeof instrumentRevision));
}

// A failed host name query leaves the buffer empty, which opens the bare scheme.
void hx4400fp_App::openWebInterface()
{
    ViChar hostName[hostNameLength] = {};
    traced::viGetAttribute(d_vi, VI_ATTR_TCPIP_HOSTNAME, hostName);
    openWebInterfaceAt(QString::fromLatin1(hostName, qstrnlen(hostName, sizeof hostName)));
}
