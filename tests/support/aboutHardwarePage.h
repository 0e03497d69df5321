#pragma once

#include <QString>

class QWidget;

// The text beside a row label ("Device Model:", "Revision:", "Serial Number:") of the hardware
// page of a window's About dialog; empty when there is no such row.
QString aboutHardwareRow(const QWidget *window, const QString &rowLabel);
