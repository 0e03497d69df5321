#include "framework/shell/exitRequest.h"

#include <QCoreApplication>

namespace {
bool requested = false; // on the GUI thread only, as the boxes are
} // namespace

void requestExit()
{
    requested = true;
    // Not quit(), which would close the windows and so ask the exit question again.
    QCoreApplication::exit(0);
}

bool exitRequested()
{
    return requested;
}
