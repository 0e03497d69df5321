#pragma once

#include <QList>

#include "platform/visa.h"

// While it lives, the driver statuses the controls report are kept here instead of shown in a box
// each, so that many calls made at once can be told of in one place. GUI thread only; the newest
// collector takes them.
class driverStatusCollector
{
public:
    driverStatusCollector();
    ~driverStatusCollector();
    driverStatusCollector(const driverStatusCollector &) = delete;
    driverStatusCollector &operator=(const driverStatusCollector &) = delete;

    // The nonzero statuses reported since it was made, oldest first.
    const QList<ViStatus> &statuses() const { return d_statuses; }

    // Keeps the status in the newest collector; false when none lives.
    static bool collect(ViStatus status);

private:
    QList<ViStatus> d_statuses;
    driverStatusCollector *const d_outer;
};
