#pragma once

class QPushButton;
class QWidget;

// The "Call Trace ..." button of a panel's bottom row, with the Call Trace window it opens (made
// once, the panel its parent).
QPushButton *callTraceButton(QWidget *panel);
