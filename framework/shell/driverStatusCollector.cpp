/*
 * Chains the living collectors through d_outer, with the newest one receiving the statuses.
 */
#include "framework/shell/driverStatusCollector.h"

namespace {
driverStatusCollector *newest = nullptr;
} // namespace

driverStatusCollector::driverStatusCollector() : d_outer(newest)
{
    newest = this;
}

driverStatusCollector::~driverStatusCollector()
{
    // Right only when collectors end in reverse order of their making, as locals do.
    newest = d_outer;
}

bool driverStatusCollector::collect(ViStatus status)
{
    if (!newest)
        return false;
    newest->d_statuses.append(status);
    return true;
}
