#include "framework/connection/hx4400fp_mbSelect.h"

#include <QHBoxLayout>
#include <QProgressDialog>
#include <QPushButton>
#include <QThreadPool>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "framework/connection/carrierIdentification.h"
#include "framework/connection/connectionIcon.h"
#include "framework/connection/descriptorOrder.h"
#include "framework/connection/progressWait.h"
#include "framework/shell/hx4400fp_genMB.h"
#include "framework/trace/tracedHx4400.h"
#include "framework/trace/tracedVisa.h"
#include "framework/widgets/controlHelp.h"

namespace {
constexpr int maximumProbeThreads = 128;

QString readableText(const ViChar *buffer, std::size_t size)
{
    return QString::fromLatin1(buffer, qstrnlen(buffer, size));
}

// A failed close leaves nothing to undo.
void closeVisaObject(ViObject object)
{
    static_cast<void>(traced::viClose(object));
}

void reportBusy(const char *format, const QByteArray &descriptor)
{
    std::printf(format, descriptor.constData());
    std::fflush(stdout);
}

QStringList networkTexts(ViSession instrument, qint16 modelCode)
{
    ViChar hostName[VI_FIND_BUFLEN] = {};
    ViChar deviceName[VI_FIND_BUFLEN] = {};
    // Without these the row still names the carrier; the texts just stay empty.
    static_cast<void>(traced::viGetAttribute(instrument, VI_ATTR_TCPIP_HOSTNAME, hostName));
    static_cast<void>(traced::viGetAttribute(instrument, VI_ATTR_TCPIP_DEVICE_NAME, deviceName));
    return {readableText(hostName, sizeof hostName), readableText(deviceName, sizeof deviceName),
            QStringLiteral("%1 LXI").arg(modelCode)};
}

QString positionText(ViSession instrument, ViAttr attribute)
{
    ViInt16 value = 0;
    if (traced::viGetAttribute(instrument, attribute, &value) < VI_SUCCESS)
        return QStringLiteral("-");
    return QString::number(value);
}

QStringList mainframeTexts(ViSession instrument, qint16 modelCode)
{
    return {QStringLiteral("Slot %1").arg(positionText(instrument, VI_ATTR_SLOT)),
            positionText(instrument, VI_ATTR_VXI_LA), QStringLiteral("%1 MB").arg(modelCode)};
}

bool programAccepts(qint32 modelNumber, qint16 modelCode)
{
    return modelNumber == modelCode || modelNumber == 0 || modelNumber == 4400;
}

QList<resourceInfo_t> listResources(ViFindList findList, ViUInt32 count, ViChar *name)
{
    QList<resourceInfo_t> resources;
    while (count > 0) {
        resourceInfo_t resource;
        resource.descriptor = readableText(name, VI_FIND_BUFLEN);
        resources.append(resource);
        if (--count == 0 || traced::viFindNext(findList, name) < VI_SUCCESS)
            break;
    }
    return resources;
}

void sortByDescriptor(QList<resourceInfo_t> &resources)
{
    QStringList descriptors;
    for (const resourceInfo_t &resource : resources)
        descriptors.append(resource.descriptor);
    QList<resourceInfo_t> sorted;
    for (qsizetype position : sortedDescriptorOrder(descriptors))
        sorted.append(resources[position]);
    resources.swap(sorted);
}

// Opens the resource, attaches the driver and reads what the carrier's row shows. A resource
// that cannot be opened or attached leaves the record as it was.
void probeResource(getResourceInfo_params_t &params)
{
    resourceInfo_t info = params.info;
    const QByteArray name = info.descriptor.toLatin1();
    ViSession instrument = VI_NULL;
    const ViStatus openStatus =
        traced::viOpen(params.rm, name.constData(), VI_NO_LOCK, VI_TMO_IMMEDIATE, &instrument);
    if (openStatus < VI_SUCCESS) {
        if (openStatus == VI_ERROR_RSRC_BUSY)
            reportBusy("viOpen() for %s failed with VI_ERROR_RSRC_BUSY!\n", name);
        return;
    }
    hx_attachRecord record = attachRecordFor(params.rm);
    const ViStatus attachStatus = traced::hx4400_attach(instrument, &record);
    if (attachStatus < VI_SUCCESS) {
        if (attachStatus == VI_ERROR_RSRC_BUSY)
            reportBusy("hx4400_attach() for %s failed with VI_ERROR_RSRC_BUSY while previous "
                       "viOpen succeeded!\n",
                       name);
        closeVisaObject(instrument);
        return;
    }
    info.modelCode = identifyAttachedCarrier(record);
    info.accepted = false;
    ViUInt16 interfaceType = 0xFFFF;
    if (traced::viGetAttribute(instrument, VI_ATTR_INTF_TYPE, &interfaceType) >= VI_SUCCESS) {
        info.texts = interfaceType == VI_INTF_TCPIP ? networkTexts(instrument, info.modelCode)
                                                    : mainframeTexts(instrument, info.modelCode);
        if (programAccepts(params.model->modelNumber, info.modelCode)) {
            params.model->connectedModel = info.modelCode;
            info.accepted = true;
        }
    }
    // A failed detach leaves nothing to undo.
    static_cast<void>(traced::hx4400_detach(&record));
    closeVisaObject(instrument);
    params.info = info;
}

} // namespace

hx4400fp_mbSelect::hx4400fp_mbSelect(hx4400fp_genMB *model)
    : QDialog(nullptr, Qt::WindowFlags()), okButton(new QPushButton(QStringLiteral("OK"), this)),
      tree(new QTreeWidget(this)), cancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      session(VI_NULL), model(model)
{
    okButton->setObjectName(QStringLiteral("okButton"));
    tree->setObjectName(QStringLiteral("tree"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    setHelp(tree, QStringLiteral("The carriers Auto Find found, by interface\n"
                                 "Choose one and click OK, or double-click it"));
    setHelp(okButton, QStringLiteral("Connects to the chosen carrier"));
    setHelp(cancelButton, QStringLiteral("Gives up connecting: the program ends"));
    setWindowTitle(QStringLiteral("Tessaro ") + model->modelNumberText()
                   + QStringLiteral(" SFP: Select Module"));
    setWindowIcon(connectionIcon());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tree);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    tree->setColumnCount(3);
    tree->setHeaderLabels(
        {QStringLiteral("System"), QStringLiteral("Log Addr"), QStringLiteral("Module")});
    const int lineHeight = fontMetrics().height();
    tree->setMinimumWidth(24 * lineHeight);
    tree->setMinimumHeight(14 * lineHeight);
    tree->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

    connect(tree, &QTreeWidget::itemDoubleClicked, this, &hx4400fp_mbSelect::dblClick);
    connect(okButton, &QPushButton::clicked, this, &hx4400fp_mbSelect::okPressed);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    demoMode = 0;
    adjustSize();
}

void hx4400fp_mbSelect::dblClick(QTreeWidgetItem *item)
{
    if (!item || !(item->flags() & Qt::ItemIsSelectable))
        return;
    tree->setCurrentItem(item);
    okPressed();
}

void hx4400fp_mbSelect::okPressed()
{
    const QTreeWidgetItem *item = tree->currentItem();
    if (!item || !(item->flags() & Qt::ItemIsSelectable)) {
        qDebug(
            "%s",
            "Select one available motherboard and then click \"OK\" \nor click \"Cancel\" to quit");
        return;
    }
    descriptor = item->data(0, Qt::StatusTipRole).toString();
    model->connectedModel = item->data(1, Qt::StatusTipRole).toInt();
    accept();
}

qint32 hx4400fp_mbSelect::findModules()
{
    tree->clear();
    ViSession resourceManager = VI_NULL;
    if (traced::viOpenDefaultRM(&resourceManager) < VI_SUCCESS)
        return 0;
    ViFindList findList = VI_NULL;
    ViUInt32 count = 0;
    ViChar name[VI_FIND_BUFLEN] = {};
    if (traced::viFindRsrc(resourceManager, "?*INSTR", &findList, &count, name) < VI_SUCCESS) {
        closeVisaObject(resourceManager);
        return 0;
    }
    qint32 selectable = 0;
    if (count > 0) {
        QList<resourceInfo_t> resources = listResources(findList, count, name);
        probeAll(resourceManager, resources);
        sortByDescriptor(resources);
        selectable = fillTree(resources);
    }
    closeVisaObject(findList);
    closeVisaObject(resourceManager);
    return selectable;
}

void hx4400fp_mbSelect::probeAll(ViSession resourceManager, QList<resourceInfo_t> &resources)
{
    const std::size_t count = std::size_t(resources.size());
    const auto records = std::make_unique<getResourceInfo_params_t[]>(count);
    QList<getResourceInfo_params_t *> sequence;
    for (std::size_t i = 0; i < count; ++i) {
        records[i].model = model;
        records[i].rm = resourceManager;
        records[i].info = resources[qsizetype(i)];
        records[i].probed.store(false, std::memory_order_release);
        sequence.append(&records[i]);
    }

    // One thread per probe up to the cap, and none still winding down from a search before: a
    // thread busy elsewhere would hold a probe back for a second round.
    probes.waitForDone();
    probes.setMaxThreadCount(int(std::min<qsizetype>(sequence.size(), maximumProbeThreads)));

    QProgressDialog progress(this);
    progress.setWindowTitle(QStringLiteral("Tessaro %1").arg(model->modelNumber));
    progress.setLabelText(QStringLiteral("Searching..."));
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(0);
    // Only the end of the map closes it: the watcher may report a value against a range not set
    // yet.
    progress.setAutoReset(false);
    waitWithProgress(progress, QtConcurrent::map(&probes, sequence, getResourceInfo));

    for (std::size_t i = 0; i < count; ++i) {
        if (records[i].probed.load(std::memory_order_acquire))
            resources[qsizetype(i)] = records[i].info;
    }
}

qint32 hx4400fp_mbSelect::fillTree(const QList<resourceInfo_t> &resources)
{
    qint32 selectable = 0;
    QTreeWidgetItem *group = nullptr;
    for (const resourceInfo_t &resource : resources) {
        const QString prefix = resource.descriptor.section(QLatin1Char(':'), 0, 0);
        if (!group || group->text(0) != prefix)
            group = addGroup(prefix);
        if (resource.texts.isEmpty())
            continue;
        auto *row = new QTreeWidgetItem(group, resource.texts);
        row->setData(0, Qt::StatusTipRole, resource.descriptor);
        row->setData(1, Qt::StatusTipRole, int(resource.modelCode));
        row->setExpanded(true);
        if (resource.accepted) {
            row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            ++selectable;
            descriptor = resource.descriptor;
        } else {
            row->setFlags(Qt::ItemIsEnabled);
        }
    }
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
    return selectable;
}

QTreeWidgetItem *hx4400fp_mbSelect::addGroup(const QString &prefix)
{
    auto *group = new QTreeWidgetItem(tree, QStringList{prefix});
    group->setExpanded(true);
    group->setFlags(Qt::ItemIsEnabled);
    return group;
}

void hx4400fp_mbSelect::getResourceInfo(getResourceInfo_params_t *params)
{
    if (params->probed.load(std::memory_order_acquire))
        return; // each record is probed once
    probeResource(*params);
    params->probed.store(true, std::memory_order_release);
}
