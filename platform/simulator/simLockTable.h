#pragma once

#include <map>
#include <string>

#include "platform/visa.h"

struct simSession;

// The VISA locks on the bench's resources. A resource is locked exclusively by one session, or
// shared by the sessions that gave its key, or both when the exclusive holder also shares; each
// holder counts its nested locks of each kind. Not locked itself: the bench calls it under its
// lock.
class simLockTable
{
public:
    // What a request came to; `Blocked` while another session's lock stands in the way.
    enum class Outcome { Granted, Nested, Blocked, InvalidKey };

    Outcome lockExclusive(int resource, const simSession *session);
    // requestedKey null: a key is made when the resource is not shared yet. On success `key` is
    // the resource's shared key.
    Outcome lockShared(int resource, const simSession *session, const char *requestedKey,
                       std::string *key);
    // VI_SUCCESS, VI_SUCCESS_NESTED_EXCLUSIVE / _SHARED while the session keeps a lock of that
    // kind, VI_ERROR_SESN_NLOCKED when it held none. An exclusive lock goes first.
    ViStatus unlock(int resource, const simSession *session);
    void forget(int resource, const simSession *session);
    void clear();

    ViAccessMode state(int resource) const;
    bool permits(int resource, const simSession *session) const;

private:
    struct Locks
    {
        const simSession *exclusiveHolder = nullptr;
        int exclusiveCount = 0;
        std::string sharedKey;
        std::map<const simSession *, int> sharedCounts;
    };

    const Locks *locksOf(int resource) const;
    static bool othersShare(const Locks &locks, const simSession *session);

    std::map<int, Locks> d_locks; // by bench index, resources with a lock only
    unsigned d_keysMade = 0;
};
