#pragma once

#include <QIcon>

// The 16 x 16 window icon of the connection dialogs.
QIcon connectionIcon();
