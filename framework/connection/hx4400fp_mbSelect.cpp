#include "framework/connection/hx4400fp_mbSelect.h"

#include <QHBoxLayout>
#include <QProgressDialog>
#include <QPushButton>
#include <QThreadPool>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <cstdio>
#include <memory>

#include "framework/connection/carrierIdentification.h"
#include "framework/connection/carrierTreeModel.h"
#include "framework/connection/connectionIcon.h"
#include "framework/connection/descriptorOrder.h"
#include "framework/connection/progressWait.h"
#include "framework/shell/hx4400fp_genMB.h"
#include "framework/trace/tracedHx4400.h"
#include "framework/trace/tracedVisa.h"
#include "framework/widgets/controlHelp.h"

namespace {
constexpr int maximumProbeThreads = 128;

// Discovery's own threads, kept from search to search so that no search waits for 128 threads to
// start; the global pool stays free for painting. The steps before and after the probes run on a
// pool of their own: a step's thread still winding down would otherwise take a probe's place and
// hold that probe back for a second round.
struct discoveryThreads
{
    // Each side passes a search on when it takes it up and when it is done with it: the steps
    // follow each other through the pools and the futures, whose locks ThreadSanitizer cannot
    // see, but it sees this hand-over. It is made before the pools' threads, so that its own
    // making needs no hand-over.
    std::atomic<int> searchTurns{0};
    QThreadPool steps;
    QThreadPool probes;

    discoveryThreads()
    {
        steps.setMaxThreadCount(1);
        steps.setExpiryTimeout(-1);
        probes.setMaxThreadCount(maximumProbeThreads);
        probes.setExpiryTimeout(-1);
    }
};

discoveryThreads &threads()
{
    static discoveryThreads owner;
    return owner;
}

void passSearch()
{
    threads().searchTurns.fetch_add(1, std::memory_order_acq_rel);
}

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

struct hx4400fp_mbSelect::search
{
    ViSession resourceManager = VI_NULL;
    ViFindList findList = VI_NULL;
    QList<resourceInfo_t> resources;
    carrierTreeModel::groups tree;
    std::unique_ptr<getResourceInfo_params_t[]> records;
    // What the probes map over: it must outlive the map, which keeps only its iterators.
    QList<getResourceInfo_params_t *> sequence;
};

// The resources VISA lists, with the resource manager and the find list left open for the probes;
// none when either cannot be had.
void hx4400fp_mbSelect::findResources(search &found)
{
    if (traced::viOpenDefaultRM(&found.resourceManager) < VI_SUCCESS)
        return;
    ViUInt32 count = 0;
    ViChar name[VI_FIND_BUFLEN] = {};
    if (traced::viFindRsrc(found.resourceManager, "?*INSTR", &found.findList, &count, name)
        < VI_SUCCESS) {
        closeVisaObject(found.resourceManager);
        found.resourceManager = VI_NULL;
        return;
    }
    found.resources = listResources(found.findList, count, name);
}

// Takes in what the probes learnt, sorts the resources into the tree and closes what the search
// opened.
void hx4400fp_mbSelect::finishSearch(search &found)
{
    if (found.resourceManager == VI_NULL)
        return;
    for (qsizetype i = 0; i < found.resources.size(); ++i) {
        if (found.records[size_t(i)].probed.load(std::memory_order_acquire))
            found.resources[i] = found.records[size_t(i)].info;
    }
    sortByDescriptor(found.resources);
    found.tree = carrierTreeModel::groupsOf(found.resources);
    closeVisaObject(found.findList);
    closeVisaObject(found.resourceManager);
}

hx4400fp_mbSelect::hx4400fp_mbSelect(hx4400fp_genMB *model)
    : QDialog(nullptr, Qt::WindowFlags()), okButton(new QPushButton(QStringLiteral("OK"), this)),
      tree(new QTreeView(this)), cancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      session(VI_NULL), model(model), carriers(new carrierTreeModel(this))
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

    tree->setModel(carriers);
    // Every row is one line high: the view need not measure each of a large bench's rows.
    tree->setUniformRowHeights(true);
    const int lineHeight = fontMetrics().height();
    tree->setMinimumWidth(24 * lineHeight);
    tree->setMinimumHeight(14 * lineHeight);
    tree->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

    connect(tree, &QTreeView::doubleClicked, this, &hx4400fp_mbSelect::dblClick);
    connect(okButton, &QPushButton::clicked, this, &hx4400fp_mbSelect::okPressed);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    demoMode = 0;
    adjustSize();
}

void hx4400fp_mbSelect::dblClick(const QModelIndex &index)
{
    if (!(index.flags() & Qt::ItemIsSelectable))
        return;
    tree->setCurrentIndex(index);
    okPressed();
}

void hx4400fp_mbSelect::okPressed()
{
    const QModelIndex current = tree->currentIndex();
    if (!(current.flags() & Qt::ItemIsSelectable)) {
        qDebug(
            "%s",
            "Select one available motherboard and then click \"OK\" \nor click \"Cancel\" to quit");
        return;
    }
    descriptor = current.siblingAtColumn(0).data(Qt::StatusTipRole).toString();
    model->connectedModel = current.siblingAtColumn(1).data(Qt::StatusTipRole).toInt();
    accept();
}

qint32 hx4400fp_mbSelect::findModules()
{
    carriers->clear();
    search found;
    QProgressDialog progress(this);
    progress.setWindowTitle(QStringLiteral("Tessaro %1").arg(model->modelNumber));
    progress.setLabelText(QStringLiteral("Searching..."));
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(0);
    // Only the end of the search closes it: the watcher may report a value against a range not
    // set yet.
    progress.setAutoReset(false);
    waitWithProgress(progress, {[&] { return onStepThread(found, findResources); },
                                [&] { return probeAll(found); },
                                [&] { return onStepThread(found, finishSearch); }});
    passSearch();
    return fillTree(std::move(found.tree));
}

QFuture<void> hx4400fp_mbSelect::onStepThread(search &found, void (*step)(search &))
{
    passSearch();
    return QtConcurrent::run(&threads().steps, [&found, step] {
        passSearch();
        step(found);
        passSearch();
    });
}

QFuture<void> hx4400fp_mbSelect::probeAll(search &found)
{
    passSearch();
    const std::size_t count = std::size_t(found.resources.size());
    found.records = std::make_unique<getResourceInfo_params_t[]>(count);
    found.sequence.clear();
    for (std::size_t i = 0; i < count; ++i) {
        getResourceInfo_params_t &record = found.records[i];
        record.model = model;
        record.rm = found.resourceManager;
        record.info = found.resources[qsizetype(i)];
        record.probed.store(false, std::memory_order_release);
        found.sequence.append(&record);
    }
    return QtConcurrent::map(&threads().probes, found.sequence, getResourceInfo);
}

qint32 hx4400fp_mbSelect::fillTree(carrierTreeModel::groups groups)
{
    qint32 selectable = 0;
    for (const carrierTreeModel::group &group : groups) {
        for (const resourceInfo_t &row : group.rows) {
            if (row.accepted) {
                ++selectable;
                descriptor = row.descriptor;
            }
        }
    }
    carriers->show(std::move(groups));
    tree->expandAll();
    columnsToFit = true;
    if (isVisible())
        fitColumns();
    return selectable;
}

void hx4400fp_mbSelect::fitColumns()
{
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
    columnsToFit = false;
}

void hx4400fp_mbSelect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (columnsToFit)
        fitColumns();
}

void hx4400fp_mbSelect::getResourceInfo(getResourceInfo_params_t *params)
{
    if (params->probed.load(std::memory_order_acquire))
        return; // each record is probed once
    probeResource(*params);
    params->probed.store(true, std::memory_order_release);
}
