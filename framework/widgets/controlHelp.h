#pragma once

class QString;
class QWidget;

// Gives a control the same What's This help and tooltip.
void setHelp(QWidget *widget, const QString &text);

// A control that reaches the carrier: disabled while the connection is lost (showConnectionLoss).
void noteCarrierControl(QWidget *control);

// A carrier control (noteCarrierControl) that does nothing in demo mode, where its tooltip says so.
void noteDemoMode(QWidget *control, bool demo);

// A widget that shows what was read from the carrier: greyed while the connection is lost, its
// tooltip saying the value is stale.
void noteCarrierValue(QWidget *value);

// Disables the carrier controls among `root` and its descendants and marks their carrier values
// stale (`lost`), or gives back what a loss took. Controls that were disabled for reasons of their
// own stay so. Marking again what is marked changes nothing.
void showConnectionLoss(QWidget *root, bool lost);
