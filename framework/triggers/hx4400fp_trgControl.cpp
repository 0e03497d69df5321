/*
 * Builds a dialog of three boxes that work on one carrier session: one connects routes, one drives
 * a single line, one shows line states on LEDs. Combo boxes hold the choices: an item carries its
 * group or line number, and the actions read the current items when they run. A change of group
 * runs a slot that refills or relabels what depends on it. Connected routes are kept in a list
 * whose item data lets them be selected or connected again. A timer reads the monitored group
 * while Monitor is checked, and pauses while a status is being reported.
 */
#include "framework/triggers/hx4400fp_trgControl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/shell/driverStatus.h"
#include "framework/triggers/triggerLists.h"
#include "framework/widgets/controlHelp.h"
#include "framework/widgets/fieldWidth.h"
#include "framework/widgets/hx4400fp_led.h"
#include "platform/facts/groupNaming.h"

namespace {
// The help text of the Monitor button states this interval too, so both have to change together.
// The monitor LED changes once per tick, so a full blink takes two ticks, 200 ms.
constexpr int pollIntervalMs = 100;

hx4400fp_led *newLed(QWidget *parent, const QString &name)
{
    auto *led = new hx4400fp_led(QString(), Qt::blue, Qt::magenta, parent);
    led->setObjectName(name);
    return led;
}

bool hasFlag(const hx_triggerGroup &group, ViUInt32 flag)
{
    return (group.flags & flag) != 0;
}

triggerRoute routeOf(const QListWidgetItem *item)
{
    const QVariantList data = item->data(Qt::UserRole).toList();
    return {{data[0].toInt(), data[1].toInt()}, {data[2].toInt(), data[3].toInt()}};
}

// Gives the texts that fillLineList would show for the group, without touching a combo box;
// fitRefilledLists measures with them. A count of 0 gives an empty list.
QStringList lineNames(int group, int count)
{
    QStringList names;
    for (int line = 0; line < count; ++line)
        names << shownLineName(group, line);
    return names;
}
} // namespace

// The combo boxes are created in the initializer list because the box builders place them in
// layouts. The builders create the route list, the LEDs and their labels, so the lists get their
// help and contents only after all three boxes exist: giveListsHelp uses routeList, and
// monGroupChanged uses the LEDs.
hx4400fp_trgControl::hx4400fp_trgControl(QWidget *parent, const carrierSession &session)
    : QDialog(parent), srcGroupList(list("srcGroupList")), srcLineList(list("srcLineList")),
      destGroupList(list("destGroupList")), destLineList(list("destLineList")),
      monGroupList(list("monGroupList")), trgGroupList(list("trgGroupList")),
      trgLineList(list("trgLineList")), d_session(session), pollTimer(new QTimer(this))
{
    setWindowTitle(tr("Triggers Panel"));
    auto *mainLayout = new QVBoxLayout(this);
    // Keeps the user from shrinking the dialog below what its contents need.
    mainLayout->setSizeConstraint(QLayout::SetMinimumSize);
    // The route list takes what the dialog grows by: the other boxes cannot use more room.
    mainLayout->addWidget(configureBox(), 1);
    mainLayout->addWidget(controlBox());
    mainLayout->addWidget(monitorBox());
    mainLayout->addStretch();
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    auto *closeButton = new QPushButton(tr("Close"), this);
    setHelp(closeButton, tr("Closes Triggers Panel"));
    // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter could
    // close the panel.
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    closeRow->addWidget(closeButton);
    mainLayout->addLayout(closeRow);

    // The activated signal comes only from a choice by the user, not from setCurrentIndex or a
    // refill. Code that changes a group itself therefore has to call the matching slot, as the end
    // of this constructor and selectRoute do.
    connect(srcGroupList, &QComboBox::activated, this, &hx4400fp_trgControl::srcGroupChanged);
    connect(destGroupList, &QComboBox::activated, this, &hx4400fp_trgControl::destGroupChanged);
    connect(trgGroupList, &QComboBox::activated, this, &hx4400fp_trgControl::trgGroupChanged);
    connect(monGroupList, &QComboBox::activated, this, &hx4400fp_trgControl::monGroupChanged);

    // Makes the test that fillGroupList asks for each group: offers(hx_TRIGGER_MONITOR) accepts
    // the groups with that flag set. The flag is captured by value because the inner function
    // outlives the call that made it.
    const auto offers = [this](ViUInt32 flag) {
        return [this, flag](int g) { return hasFlag(group(g), flag); };
    };
    fillGroupList(srcGroupList, offers(hx_TRIGGER_SOURCE));
    fillGroupList(trgGroupList, offers(hx_TRIGGER_CONTROL));
    fillGroupList(monGroupList, offers(hx_TRIGGER_MONITOR));
    giveListsHelp();
    fitRefilledLists();
    // A freshly filled combo box shows row 0, so these calls bring the dependent lists and LEDs in
    // step with it. Were a group list empty, its item data would read as 0 and group 0 would be
    // used.
    srcGroupChanged(0);
    trgGroupChanged(0);
    monGroupChanged(0);

    pollTimer->setObjectName(QStringLiteral("pollTimer"));
    connect(pollTimer, &QTimer::timeout, this, &hx4400fp_trgControl::timerCallback);
    pollTimer->start(pollIntervalMs);
}

void hx4400fp_trgControl::giveListsHelp()
{
    const std::pair<QWidget *, QString> help[] = {
        {srcGroupList, tr("Selects the group of the trigger source line")},
        {srcLineList, tr("Selects the trigger source line to connect or disconnect")},
        {destGroupList, tr("Selects the group of the destination line\n"
                           "Only the groups the source group can feed are listed")},
        {destLineList, tr("Selects the destination line to connect or disconnect")},
        {trgGroupList, tr("Selects the group of the trigger line to drive")},
        {trgLineList, tr("Selects the trigger line to drive")},
        {monGroupList, tr("Selects the group whose lines the LEDs show")},
        {routeList, tr("The routes this panel has connected: source group and line,\n"
                       "then destination group and line; Reset Device clears them\n"
                       "Selecting a route sets the lists above to it, ready for Disconnect")},
    };
    for (const auto &[control, text] : help)
        setHelp(control, text);
}

// The dialog is only the first parent: once the combo box is in the layout of a group box, that
// box owns it.
QComboBox *hx4400fp_trgControl::list(const char *name)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(QLatin1String(name));
    return combo;
}

// Buttons made here act on each click and keep no state. The slot takes no argument, so Qt drops
// the checked value that the signal carries.
QPushButton *hx4400fp_trgControl::button(const QString &text, const QString &help,
                                         void (hx4400fp_trgControl::*slot)())
{
    auto *pushButton = new QPushButton(text, this);
    setHelp(pushButton, help);
    noteDemoMode(pushButton, d_session.demo);
    connect(pushButton, &QPushButton::clicked, this, slot);
    return pushButton;
}

QGroupBox *hx4400fp_trgControl::configureBox()
{
    auto *box = new QGroupBox(tr("Configure Trigger Lines"), this);
    auto *endpoints = new QHBoxLayout;
    endpoints->addWidget(endpointBox(tr("Source"), srcGroupList, srcLineList));
    endpoints->addWidget(endpointBox(tr("Destination"), destGroupList, destLineList));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button(tr("Connect"),
                              tr("Connects the source line to the destination line\n"
                                 "A failure is reported and changes no route"),
                              &hx4400fp_trgControl::trgConn));
    buttons->addWidget(button(tr("Disconnect"),
                              tr("Disconnects the source line from the destination line\n"
                                 "A route that was not connected is reported as a warning"),
                              &hx4400fp_trgControl::trgDisconn));
    buttons->addStretch();
    routeList = new QListWidget(box);
    routeList->setObjectName(QStringLiteral("routeList"));
    noteCarrierValue(routeList);
    routeList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Five routes at first; the list grows with the dialog.
    routeList->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The ignored size policy discards the list's own size hint, so this value sets its smallest
    // height: 80 pixels for a font 16 pixels high.
    routeList->setMinimumHeight(routeList->fontMetrics().height() * 5);
    // Reacts to the selection rather than to clicks, so choosing a route with the keyboard sets
    // the lists as well.
    connect(routeList, &QListWidget::itemSelectionChanged, this,
            &hx4400fp_trgControl::showSelectedRoute);
    auto *layout = new QVBoxLayout(box);
    layout->addLayout(endpoints);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(tr("Connected routes"), box));
    layout->addWidget(routeList, 1);
    return box;
}

QGroupBox *hx4400fp_trgControl::endpointBox(const QString &title, QComboBox *groupList,
                                            QComboBox *lineList)
{
    auto *box = new QGroupBox(title, this);
    auto *layout = new QHBoxLayout(box);
    layout->addWidget(new QLabel(tr("Group"), box));
    // Equal stretch on both lists and none on the labels makes the two lists share the spare width
    // evenly.
    layout->addWidget(groupList, 100);
    layout->addWidget(new QLabel(tr("Line"), box));
    layout->addWidget(lineList, 100);
    return box;
}

QGroupBox *hx4400fp_trgControl::controlBox()
{
    auto *box = new QGroupBox(tr("Control Trigger Lines"), this);
    auto *layout = new QHBoxLayout(box);
    layout->addWidget(new QLabel(tr("Group"), box));
    layout->addWidget(trgGroupList, 1);
    layout->addStretch();
    layout->addWidget(new QLabel(tr("Line"), box));
    layout->addWidget(trgLineList, 1);
    layout->addStretch();
    layout->addWidget(button(tr("Assert"), tr("Drives the selected line high until Deassert"),
                             &hx4400fp_trgControl::trgAssert));
    layout->addWidget(button(tr("Deassert"), tr("Releases the selected line"),
                             &hx4400fp_trgControl::trgDeassert));
    layout->addWidget(button(tr("Pulse"), tr("Drives one short pulse on the selected line"),
                             &hx4400fp_trgControl::trgPulse));
    layout->addStretch();
    return box;
}

QGroupBox *hx4400fp_trgControl::monitorBox()
{
    auto *box = new QGroupBox(tr("Monitor Trigger Lines"), this);
    auto *grid = new QGridLayout;
    auto *groupLabel = new QLabel(tr("Group"), box);
    groupLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(groupLabel, 0, 0);
    grid->addWidget(monGroupList, 0, 1);
    // The expanding spacer in row 1 takes the spare height, which keeps the group list at the top
    // and the buttons and LED at the bottom.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0, 1, 2);
    grid->addWidget(button(tr("Update"),
                           tr("Reads the states of the monitored group's lines once\n"
                              "Upper LEDs: lines driven directly; lower LEDs: lines\n"
                              "carried by connected routes"),
                           &hx4400fp_trgControl::trgUpdate),
                    2, 1);
    // Not made by button(), because it holds a state instead of running a slot: timerCallback
    // looks at every tick whether it is checked.
    monitorButton = new QPushButton(tr("Monitor"), box);
    monitorButton->setObjectName(QStringLiteral("monitorButton"));
    monitorButton->setCheckable(true);
    setHelp(monitorButton, tr("While checked, reads the monitored group's lines every 100 ms\n"
                              "and blinks the LED below; a failed read is reported and\n"
                              "ends the monitoring, a warning is reported once"));
    noteDemoMode(monitorButton, d_session.demo);
    // Each start of the monitoring may show one warning again. When reportPoll unchecks the button
    // after an error, this runs with false and leaves the flag alone.
    connect(monitorButton, &QPushButton::toggled, this, [this](bool monitoring) {
        if (monitoring)
            d_pollWarned = false;
    });
    grid->addWidget(monitorButton, 3, 1);
    monitorLed = newLed(box, QStringLiteral("monitorLed"));
    grid->addWidget(monitorLed, 4, 1, Qt::AlignHCenter);

    auto *rows = new QVBoxLayout;
    // A braced list is evaluated from left to right, so the row of sources is built first and
    // stands above the destinations. Both rows exist before the loop body first runs.
    for (QGroupBox *row :
         {ledRowBox(tr("Trigger Sources"), QStringLiteral("src"), srcLeds, srcLabels),
          ledRowBox(tr("Trigger Destinations"), QStringLiteral("dest"), destLeds, destLabels)}) {
        noteCarrierValue(row);
        rows->addWidget(row);
    }
    auto *layout = new QHBoxLayout(box);
    layout->addLayout(grid);
    layout->addLayout(rows);
    return box;
}

// Both arrays must have room for ledCount pointers. They are filled once, here, and the box owns
// the widgets; later code only changes their text, value and visibility.
QGroupBox *hx4400fp_trgControl::ledRowBox(const QString &title, const QString &row,
                                          hx4400fp_led **leds, QLabel **labels)
{
    auto *box = new QGroupBox(title, this);
    auto *layout = new QHBoxLayout(box);
    layout->addStretch();
    for (int i = 0; i < ledCount; ++i) {
        leds[i] = newLed(box, row + QStringLiteral("Led%1").arg(i));
        labels[i] = new QLabel(box);
        labels[i]->setObjectName(row + QStringLiteral("Label%1").arg(i));
        auto *cell = new QVBoxLayout;
        cell->addWidget(leds[i], 0, Qt::AlignHCenter);
        cell->addWidget(labels[i], 0, Qt::AlignHCenter);
        layout->addLayout(cell);
    }
    layout->addStretch();
    return box;
}

// Returns a reference into the session's record, so it must not be kept across setSession. The
// index is not checked: g has to be below hx_TRIGGER_GROUPS. The record is read in demo mode too,
// since the lists are filled from it.
const hx_triggerGroup &hx4400fp_trgControl::group(int g) const
{
    return d_session.record->trigger->groups[g];
}

// Connecting and disconnecting are one driver call that differs in its last argument, 1 or 0;
// route() does the rest for both.
void hx4400fp_trgControl::trgConn()
{
    route(1);
}

void hx4400fp_trgControl::trgDisconn()
{
    route(0);
}

void hx4400fp_trgControl::trgAssert()
{
    drive(hx_TRIGGER_ASSERT);
}

void hx4400fp_trgControl::trgDeassert()
{
    drive(hx_TRIGGER_DEASSERT);
}

void hx4400fp_trgControl::trgPulse()
{
    drive(hx_TRIGGER_PULSE);
}

void hx4400fp_trgControl::route(ViUInt16 connect)
{
    if (d_session.demo)
        return;
    // The numbers come from the item data, not from the rows, because the lists can leave out
    // groups and clock lines. VISA warnings are positive and errors negative, so the test below
    // accepts a warning as done. keepRoute reads the lists again, so they must still show the
    // route that was sent.
    const ViStatus status = d_session.record->trigger->routeTrigger(
        d_session.record->handle, currentItemData(srcGroupList), currentItemData(srcLineList),
        currentItemData(destGroupList), currentItemData(destLineList), connect);
    // A disconnect that warns the route was not connected leaves it not connected as well.
    if (status >= VI_SUCCESS)
        keepRoute(connect != 0);
    report(status);
}

// The route of the lists, listed by its names with its groups and lines as item data.
void hx4400fp_trgControl::keepRoute(bool connected)
{
    // The text serves as the key of a route. Connecting a listed route again adds no second row,
    // and disconnecting one that is not listed finds nothing to delete.
    const QString text = selectedRouteText();
    const QList<QListWidgetItem *> listed = routeList->findItems(text, Qt::MatchExactly);
    if (connected && listed.isEmpty()) {
        // Creating the item with the list as its parent appends it, which keeps the rows in the
        // order of connection.
        auto *item = new QListWidgetItem(text, routeList);
        item->setData(Qt::UserRole,
                      QVariantList{srcGroupList->currentData(), srcLineList->currentData(),
                                   destGroupList->currentData(), destLineList->currentData()});
    }
    // Deleting a QListWidgetItem also removes its row from the list.
    if (!connected)
        qDeleteAll(listed);
}

QString hx4400fp_trgControl::selectedRouteText() const
{
    // The four names are put in by one call, so a percent sign in a name is never taken for a
    // placeholder. keepRoute compares routes by this text, so it has to tell them apart.
    return tr("%1 %2 to %3 %4")
        .arg(srcGroupList->currentText(), srcLineList->currentText(), destGroupList->currentText(),
             destLineList->currentText());
}

void hx4400fp_trgControl::showSelectedRoute()
{
    // The selection also changes when it is emptied; the lists then keep what they show.
    const QList<QListWidgetItem *> selected = routeList->selectedItems();
    if (!selected.isEmpty())
        selectRoute(routeOf(selected.first()));
}

// As the user would choose them: each group first, which refills the lists after it.
bool hx4400fp_trgControl::selectRoute(const triggerRoute &route)
{
    // A number the list does not offer gives -1 from findData, which leaves the list without a
    // current item and makes selectRoute return false. Lists set before that point keep their new
    // choice.
    const auto select = [](QComboBox *list, int data) {
        list->setCurrentIndex(list->findData(data));
        return list->currentIndex();
    };
    const int source = select(srcGroupList, route.source.group);
    if (source < 0)
        return false;
    // Called by hand because setCurrentIndex does not send activated. It refills the source lines
    // and the destination groups, so it has to run before either is searched.
    srcGroupChanged(source);
    if (select(srcLineList, route.source.line) < 0)
        return false;
    const int destination = select(destGroupList, route.destination.group);
    if (destination < 0)
        return false;
    destGroupChanged(destination);
    return select(destLineList, route.destination.line) >= 0;
}

QList<triggerRoute> hx4400fp_trgControl::connectedRoutes() const
{
    QList<triggerRoute> routes;
    for (int row = 0; row < routeList->count(); ++row)
        routes << routeOf(routeList->item(row));
    return routes;
}

// True means that the lists offered the route and Connect ran, not that the driver accepted it;
// connectedRoutes tells whether it is listed. When the result is false, `shown` is left untouched.
bool hx4400fp_trgControl::connectRoute(const triggerRoute &route, QString *shown)
{
    if (!selectRoute(route))
        return false;
    *shown = selectedRouteText();
    trgConn();
    return true;
}

void hx4400fp_trgControl::forgetRoutes()
{
    routeList->clear();
}

void hx4400fp_trgControl::setSession(const carrierSession &session)
{
    d_session = session;
}

// Calls the driver directly instead of through route(), which would use the lists' selection and
// report each status at once. It works on the session held now, so setSession has to come first
// after a reconnect.
QStringList hx4400fp_trgControl::reconnectRoutes()
{
    const hx_carrierRecord &record = *d_session.record;
    return setUpListedAgain(routeList, tr("Route %1: %2"), [&record](const QVariantList &route) {
        return record.trigger->routeTrigger(
            record.handle, ViUInt16(route[0].toUInt()), ViUInt16(route[1].toUInt()),
            ViUInt16(route[2].toUInt()), ViUInt16(route[3].toUInt()), 1);
    });
}

void hx4400fp_trgControl::readLineStates()
{
    trgUpdate();
}

void hx4400fp_trgControl::drive(ViInt32 action)
{
    if (d_session.demo)
        return;
    const hx_carrierRecord &record = *d_session.record;
    // The row can stand for the line here because fillLineList adds lines from 0 up without gaps.
    // That would not hold for srcLineList, where clock lines may be left out.
    report(record.trigger->driveTrigger(record.handle, currentItemData(trgGroupList),
                                        ViUInt16(trgLineList->currentIndex()), action, 0.0, 0.0));
}

// The index is a row, not a group number. If only groups 0 and 4 were sources, row 1 would be
// group 4, which is why the number is taken from the item data.
void hx4400fp_trgControl::srcGroupChanged(int idx)
{
    const int g = srcGroupList->itemData(idx).toInt();
    srcLineList->clear();
    for (const auto &[text, line] : sourceLines(g))
        srcLineList->addItem(text, line);
    // Bit g of a destination's source mask says whether group g can feed it. For source group 3
    // the bit is 0x8, so a destination with mask 0x9 is listed and one with mask 0x6 is not.
    fillGroupList(destGroupList, [this, g](int d) {
        return hasFlag(group(d), hx_TRIGGER_DESTINATION) && (group(d).sourceMask & (1u << g));
    });
    // The refilled group list shows its first row again, so the destination lines have to follow
    // it.
    destGroupChanged(0);
}

QList<std::pair<QString, int>> hx4400fp_trgControl::sourceLines(int g) const
{
    const hx_triggerGroup &source = group(g);
    QList<std::pair<QString, int>> lines;
    for (int i = 0; i < source.lineCount; ++i) {
        if (g == hx_CLOCK_GROUP) {
            // Six clock lines have names; the source mask says which of them the carrier has.
            if (i < hx_CLOCK_LINES && (source.sourceMask & (1u << i)))
                lines.append({QLatin1String(hx_clockLineNames[i]), i});
        } else if (g == hx_ALARM_GROUP) {
            lines.append({tr("Alarm %1").arg(i), i});
        } else {
            lines.append({shownLineName(g, i), i});
        }
    }
    return lines;
}

// The lists that are refilled as groups change get room for the longest text any group puts in
// them, so that neither a text is cut nor the dialog changes size while the user works.
void hx4400fp_trgControl::fitRefilledLists()
{
    QStringList sourceLineTexts;
    QStringList destinationGroups;
    // An empty destination group list shows the lines of group 0.
    QStringList destinationLineTexts = lineNames(0, group(0).lineCount);
    QStringList controlLineTexts;
    // Uses the same functions that supply the lists' texts, so the widths match what can appear.
    // The flags are tested separately since one group may have several of them.
    for (int g = 0; g < hx_TRIGGER_GROUPS; ++g) {
        if (hasFlag(group(g), hx_TRIGGER_SOURCE))
            for (const auto &line : sourceLines(g))
                sourceLineTexts << line.first;
        if (hasFlag(group(g), hx_TRIGGER_DESTINATION)) {
            destinationGroups << QLatin1String(groupName(g).name);
            destinationLineTexts << lineNames(g, group(g).lineCount);
        }
        if (hasFlag(group(g), hx_TRIGGER_CONTROL))
            controlLineTexts << lineNames(g, group(g).lineCount);
    }
    fitToTexts(srcLineList, sourceLineTexts);
    fitToTexts(destGroupList, destinationGroups);
    fitToTexts(destLineList, destinationLineTexts);
    fitToTexts(trgLineList, controlLineTexts);
}

void hx4400fp_trgControl::destGroupChanged(int idx)
{
    const int g = destGroupList->itemData(idx).toInt();
    fillLineList(destLineList, g, group(g).lineCount);
}

void hx4400fp_trgControl::trgGroupChanged(int idx)
{
    const int g = trgGroupList->itemData(idx).toInt();
    fillLineList(trgLineList, g, group(g).lineCount);
}

void hx4400fp_trgControl::monGroupChanged(int idx)
{
    const int g = monGroupList->itemData(idx).toInt();
    // There are LEDs for 16 lines at most: a group with 20 lines shows its first 16, and one with
    // 8 hides LEDs 8 to 15.
    const int lines = std::clamp(group(g).lineCount, 0, ledCount);
    for (int i = 0; i < ledCount; ++i) {
        const bool used = i < lines;
        if (used) {
            srcLabels[i]->setText(shownLineName(g, i));
            destLabels[i]->setText(shownLineName(g, i));
        }
        srcLeds[i]->setVisible(used);
        srcLabels[i]->setVisible(used);
        destLeds[i]->setVisible(used);
        destLabels[i]->setVisible(used);
    }
}

void hx4400fp_trgControl::trgUpdate()
{
    // Each press reports its status in full, repeated warnings included, whereas the poll goes
    // through reportPoll.
    readMonitoredLines(&hx4400fp_trgControl::report);
}

void hx4400fp_trgControl::readMonitoredLines(void (hx4400fp_trgControl::*reportStatus)(ViStatus))
{
    if (d_session.demo)
        return;
    // Starting from 0 makes the LEDs go dark when the driver stores nothing, as a failed read may
    // do.
    ViUInt32 sources = 0;
    ViUInt32 destinations = 0;
    const ViStatus status = d_session.record->trigger->readTriggerStates(
        d_session.record->handle, currentItemData(monGroupList), &sources, &destinations);
    (this->*reportStatus)(status);
    // Bit n belongs to line n, so a value of 0x5 lights LEDs 0 and 2. Hidden LEDs are set as well,
    // which does no harm.
    for (int n = 0; n < ledCount; ++n) {
        srcLeds[n]->setValue((sources >> n) & 1);
        destLeds[n]->setValue((destinations >> n) & 1);
    }
}

void hx4400fp_trgControl::timerCallback()
{
    // Timer ticks can still arrive while a message waits for the user; such a tick neither reads
    // nor blinks.
    if (d_reportOpen)
        return;
    if (monitorButton->isChecked()) {
        monitorLed->toggleValue();
        readMonitoredLines(&hx4400fp_trgControl::reportPoll);
    } else if (monitorLed->value()) {
        // Unchecking may leave the LED lit in mid-blink; the next tick puts it out.
        monitorLed->setValue(0);
    }
}

// A failing read (a carrier gone) would fail and open its box again at every tick: its first box
// ends the monitoring. A warning leaves the lines readable: it is shown once, and the monitoring
// goes on.
void hx4400fp_trgControl::reportPoll(ViStatus status)
{
    // With a warning at every tick, the first sets the flag and is shown, and the later ones
    // return here. An error skips this block, so it is reported even after a warning.
    if (status > VI_SUCCESS) {
        if (d_pollWarned)
            return;
        d_pollWarned = true;
    }
    report(status);
    if (status < VI_SUCCESS)
        monitorButton->setChecked(false);
}

void hx4400fp_trgControl::report(ViStatus status)
{
    // The flag has to be set before the call and cleared only after it returns, since
    // timerCallback tests it in between.
    d_reportOpen = true;
    reportDriverStatus(status);
    d_reportOpen = false;
}
