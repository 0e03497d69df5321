/*
 * Keeps the locks that sessions hold on resources: one exclusive holder with a nesting count, and
 * a shared key with a count per sharing session. Locking does not wait; it reports Blocked and
 * leaves retrying to the caller. An entry stays in d_locks only while some lock is held, because
 * unlock and forget erase it when the last one goes and a refused request adds none. state relies
 * on that.
 */
#include "platform/simulator/simLockTable.h"

#include <cstring>

const simLockTable::Locks *simLockTable::locksOf(int resource) const
{
    const auto found = d_locks.find(resource);
    return found == d_locks.end() ? nullptr : &found->second;
}

bool simLockTable::othersShare(const Locks &locks, const simSession *session)
{
    // Asked for A, sharers A and B give 2 > 1, so others share; A alone gives 1 > 1, so none do.
    return locks.sharedCounts.size() > (locks.sharedCounts.contains(session) ? 1u : 0u);
}

simLockTable::Outcome simLockTable::lockExclusive(int resource, const simSession *session)
{
    Locks &locks = d_locks[resource];
    if (locks.exclusiveHolder == session) {
        ++locks.exclusiveCount;
        return Outcome::Nested;
    }
    if (locks.exclusiveHolder || othersShare(locks, session))
        return Outcome::Blocked;
    locks.exclusiveHolder = session;
    locks.exclusiveCount = 1;
    return Outcome::Granted;
}

simLockTable::Outcome simLockTable::lockShared(int resource, const simSession *session,
                                               const char *requestedKey, std::string *key)
{
    // Tested before d_locks is touched, so a bad key leaves no empty entry.
    if (requestedKey && (*requestedKey == '\0' || std::strlen(requestedKey) >= VI_FIND_BUFLEN))
        return Outcome::InvalidKey;
    Locks &locks = d_locks[resource];
    const auto own = locks.sharedCounts.find(session);
    if (own != locks.sharedCounts.end()) {
        if (requestedKey && locks.sharedKey != requestedKey)
            return Outcome::InvalidKey;
        ++own->second;
        *key = locks.sharedKey;
        return Outcome::Nested;
    }
    // The exclusive holder may add a shared lock to its own.
    if (locks.exclusiveHolder && locks.exclusiveHolder != session)
        return Outcome::Blocked;
    // The first sharer sets the key; a later session has to present the same one and is blocked
    // without it.
    if (locks.sharedCounts.empty())
        locks.sharedKey = requestedKey ? requestedKey : "hxsim-key-" + std::to_string(++d_keysMade);
    else if (!requestedKey || locks.sharedKey != requestedKey)
        return Outcome::Blocked;
    locks.sharedCounts[session] = 1;
    *key = locks.sharedKey;
    return Outcome::Granted;
}

ViStatus simLockTable::unlock(int resource, const simSession *session)
{
    const auto found = d_locks.find(resource);
    if (found == d_locks.end())
        return VI_ERROR_SESN_NLOCKED;
    Locks &locks = found->second;
    const auto shared = locks.sharedCounts.find(session);
    // The exclusive lock goes first. With one exclusive and one shared lock held, the first unlock
    // returns VI_SUCCESS_NESTED_SHARED and the second VI_SUCCESS.
    if (locks.exclusiveHolder == session) {
        if (--locks.exclusiveCount == 0)
            locks.exclusiveHolder = nullptr;
    } else if (shared != locks.sharedCounts.end()) {
        if (--shared->second == 0)
            locks.sharedCounts.erase(shared);
    } else {
        return VI_ERROR_SESN_NLOCKED;
    }
    // Read before the erase below, which destroys what locks refers to.
    const bool stillExclusive = locks.exclusiveHolder == session;
    const bool stillShared = locks.sharedCounts.contains(session);
    if (!locks.exclusiveHolder && locks.sharedCounts.empty())
        d_locks.erase(found);
    return stillExclusive ? VI_SUCCESS_NESTED_EXCLUSIVE
           : stillShared  ? VI_SUCCESS_NESTED_SHARED
                          : VI_SUCCESS;
}

void simLockTable::forget(int resource, const simSession *session)
{
    const auto found = d_locks.find(resource);
    if (found == d_locks.end())
        return;
    Locks &locks = found->second;
    // Drops the session's locks whatever their nesting counts.
    if (locks.exclusiveHolder == session) {
        locks.exclusiveHolder = nullptr;
        locks.exclusiveCount = 0;
    }
    locks.sharedCounts.erase(session);
    if (!locks.exclusiveHolder && locks.sharedCounts.empty())
        d_locks.erase(found);
}

void simLockTable::clear()
{
    d_locks.clear();
}

ViAccessMode simLockTable::state(int resource) const
{
    const Locks *locks = locksOf(resource);
    if (!locks)
        return VI_NO_LOCK;
    // An entry without an exclusive holder has at least one sharer.
    return locks->exclusiveHolder ? VI_EXCLUSIVE_LOCK : VI_SHARED_LOCK;
}

bool simLockTable::permits(int resource, const simSession *session) const
{
    const Locks *locks = locksOf(resource);
    if (!locks || locks->exclusiveHolder == session)
        return true;
    // A shared lock lets its sharers in and keeps the rest out.
    return !locks->exclusiveHolder && locks->sharedCounts.contains(session);
}
