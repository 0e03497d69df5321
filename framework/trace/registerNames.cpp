/*
 * Keeps one namer per card slot in a process-wide table behind a mutex. Installing replaces
 * whatever the slot held, removing needs the pointer of the owner that installed it, and a lookup
 * borrows the namer under the lock but runs it afterwards.
 */
#include "framework/trace/registerNames.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

struct installedNamer
{
    // Compared by address in removeRegisterNamer and never dereferenced.
    const void *owner;
    std::shared_ptr<const registerNamer> namer;
};

struct namerRegistry
{
    std::mutex mutex;
    std::map<int, installedNamer> namers;

    // Never destroyed: the trace file's thread may still ask while the process ends.
    static namerRegistry &instance()
    {
        static auto *registry = new namerRegistry;
        return *registry;
    }

    // The returned shared_ptr keeps the namer alive if it is replaced or removed while a caller
    // still runs it.
    std::shared_ptr<const registerNamer> namerOf(int card)
    {
        const std::lock_guard lock(mutex);
        const auto found = namers.find(card);
        return found == namers.end() ? nullptr : found->second.namer;
    }
};

} // namespace

void installRegisterNamer(int card, const void *owner, registerNamer namer)
{
    namerRegistry &registry = namerRegistry::instance();
    const std::lock_guard lock(registry.mutex);
    registry.namers[card] = {owner, std::make_shared<const registerNamer>(std::move(namer))};
}

void removeRegisterNamer(int card, const void *owner)
{
    namerRegistry &registry = namerRegistry::instance();
    const std::lock_guard lock(registry.mutex);
    if (const auto found = registry.namers.find(card);
        found != registry.namers.end() && found->second.owner == owner)
        registry.namers.erase(found);
}

// Asked outside the lock, so that a slow namer holds up no other slot.
std::string registerName(int card, quint32 address)
{
    const std::shared_ptr<const registerNamer> namer = namerRegistry::instance().namerOf(card);
    // The second test catches an installed but empty std::function, whose call would throw.
    return namer && *namer ? (*namer)(address) : std::string();
}
