/*
 * Keeps one process-wide flag, whether the carrier is to be opened without a reset, and the texts
 * of the check box that offers the choice.
 */
#include "framework/shell/connectReset.h"

#include <QCoreApplication>

namespace {
// Starts false, so resetting stays the default until requestNoReset() says otherwise.
bool noReset = false;
}

QString resetOnConnectCaption()
{
    return QCoreApplication::translate("connectReset", "Reset the carrier on connect");
}

QString resetOnConnectHelp()
{
    return QCoreApplication::translate("connectReset",
                                       "Checked, the carrier is reset to its default state when "
                                       "it is opened\nUnchecked, the panel attaches to the "
                                       "carrier as it runs and reads\nwhat it shows from it");
}

void requestNoReset(bool requested)
{
    noReset = requested;
}

bool noResetRequested()
{
    return noReset;
}
