#pragma once

#include <QtGlobal>

class QPushButton;
class QWidget;

// The "Call Trace ..." button of a panel's bottom row, with the Call Trace window it opens (made
// once, the panel its parent).
QPushButton *callTraceButton(QWidget *panel);

// Opens the panel's Call Trace window at the call with this sequence number.
void showCallInTrace(QWidget *panel, quint64 sequence);
