#pragma once

#include <QString>

// Picks the row of this descriptor in the module selection dialog once it shows, and confirms it.
void chooseInSelectionDialog(const QString &descriptor);
