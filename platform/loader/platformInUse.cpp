/*
 * Keeps the process's one entry table and its description; usePlatform() overwrites both in place,
 * so references handed out earlier see the change.
 */
#include "platform/loader/platformInUse.h"

namespace {
constinit platformEntries inUse;

platformInUse &platformState()
{
    static platformInUse state;
    return state;
}
} // namespace

const platformEntries &entryPoints()
{
    return inUse;
}

const platformInUse &currentPlatform()
{
    return platformState();
}

void usePlatform(const platformEntries &entries, const platformInUse &platform)
{
    inUse = entries;
    platformState() = platform;
}
