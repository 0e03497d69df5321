#pragma once

#include <QStringList>

// "<prefix> <first>", "<prefix> <first + 1>", ... as the trigger and interrupt lists name lines.
QStringList numberedNames(const QString &prefix, int first, int count);
