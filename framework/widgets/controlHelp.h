#pragma once

class QString;
class QWidget;

// Gives a control the same What's This help and tooltip.
void setHelp(QWidget *widget, const QString &text);

// A control that reaches the carrier does nothing in demo mode; there its tooltip says so.
void noteDemoMode(QWidget *control, bool demo);
