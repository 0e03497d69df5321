#pragma once

#include <QtGlobal>
#include <functional>

#include "framework/shell/carrierSession.h"

class QPushButton;
class QWidget;

// The "Call Trace ..." button of a panel's bottom row, with the Call Trace window it opens (made
// once, the panel its parent), which replays calls on the carrier `carrier` answers at the time.
QPushButton *callTraceButton(QWidget *panel, std::function<carrierSession()> carrier);

// Opens the panel's Call Trace window at the call with this sequence number.
void showCallInTrace(QWidget *panel, quint64 sequence);
