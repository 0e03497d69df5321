#pragma once

#include "framework/widgets/controlHelp.h"
#include "platform/visa.h"

class QLabel;
class QString;
class QWidget;
class hx4400fp_digitCtrl;

// The title of the tab of a card slot, from 1: "FC 1".
QString cardTabTitle(int card);

// A label with a fixed caption.
QLabel *newLabel(const char *text);

// A signed 16-bit numeric entry control in upper-case hexadecimal, as every register-sized field
// of the carrier panels starts.
hx4400fp_digitCtrl *newRegisterControl();

// The 16 bits a 16-bit control shows. Such a control holds 0x8000 and above as negative numbers,
// whose low 32 bits would name a different address or mask than the one on screen.
ViUInt16 shownBits(const hx4400fp_digitCtrl *control);

// The low 64 bits of a control's value.
ViUInt64 lowBits(const hx4400fp_digitCtrl *control);
