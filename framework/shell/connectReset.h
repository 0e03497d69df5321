#pragma once

#include <QString>

// Whether opening the carrier resets it. Resetting is the default; --no-reset attaches to a
// running carrier as it is, and so does a reconnect unless the user asks for the reset.
QString resetOnConnectCaption();
QString resetOnConnectHelp();

void requestNoReset(bool noReset);
bool noResetRequested();
