/*
 * Marks widgets as carrier controls or carrier values through dynamic properties, then reads those
 * marks when the connection goes or returns. The note functions only set the marks;
 * showConnectionLoss walks a widget tree and applies them. What a loss changes is also kept in
 * properties on the widget itself, so the return of the connection undoes just that and no
 * separate list of widgets has to be maintained.
 */
#include "framework/widgets/controlHelp.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QString>
#include <QWidget>

namespace {
const char reachesCarrier[] = "hxReachesCarrier";
const char showsCarrierValue[] = "hxShowsCarrierValue";
const char disabledByLoss[] = "hxDisabledByLoss";
const char toolTipBeforeLoss[] = "hxToolTipBeforeLoss";

constexpr qreal staleOpacity = 0.45;

QString staleNote()
{
    return QCoreApplication::translate("controlHelp", "Stale: read before the connection was lost");
}

void disableControl(QWidget *control, bool lost)
{
    if (!control->property(reachesCarrier).toBool())
        return;
    // A control that is already disabled gets no disabledByLoss mark, so the return of the
    // connection leaves it disabled.
    if (lost && control->isEnabled()) {
        control->setProperty(disabledByLoss, true);
        control->setEnabled(false);
    } else if (!lost && control->property(disabledByLoss).toBool()) {
        control->setProperty(disabledByLoss, QVariant());
        control->setEnabled(true);
    }
}

// Greyed through an effect, so that a widget painting colours of its own (an LED) greys too, and
// stays enabled, so that its tooltip still shows.
void markStale(QWidget *value, bool lost)
{
    if (!value->property(showsCarrierValue).toBool())
        return;
    const QVariant toolTip = value->property(toolTipBeforeLoss);
    // The saved tooltip doubles as the stale mark: even an empty string makes a valid QVariant,
    // while a missing property gives an invalid one. A second loss therefore never saves the stale
    // note as the original.
    if (lost && !toolTip.isValid()) {
        value->setProperty(toolTipBeforeLoss, value->toolTip());
        value->setToolTip(value->toolTip().isEmpty()
                              ? staleNote()
                              : staleNote() + QLatin1Char('\n') + value->toolTip());
        auto *grey = new QGraphicsOpacityEffect(value);
        grey->setOpacity(staleOpacity);
        value->setGraphicsEffect(grey);
    } else if (!lost && toolTip.isValid()) {
        value->setToolTip(toolTip.toString());
        value->setProperty(toolTipBeforeLoss, QVariant());
        // Clearing the effect also deletes it, since the widget owns it.
        value->setGraphicsEffect(nullptr);
    }
}
} // namespace

void setHelp(QWidget *widget, const QString &text)
{
    widget->setWhatsThis(text);
    widget->setToolTip(text);
}

void noteCarrierControl(QWidget *control)
{
    control->setProperty(reachesCarrier, true);
}

void noteDemoMode(QWidget *control, bool demo)
{
    noteCarrierControl(control);
    const QString note = QCoreApplication::translate("controlHelp", "Does nothing in demo mode");
    // The endsWith test keeps a repeated call from adding the note twice. setHelp replaces the
    // whole tooltip, so it has to come before this call.
    if (demo && !control->toolTip().endsWith(note))
        control->setToolTip(control->toolTip() + QLatin1Char('\n') + note);
}

void noteCarrierValue(QWidget *value)
{
    value->setProperty(showsCarrierValue, true);
}

void showConnectionLoss(QWidget *root, bool lost)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : widgets) {
        disableControl(widget, lost);
        markStale(widget, lost);
    }
}
