/* A C client of the VISA library's events, locks, clear and trigger: each function called with a
   valid and an invalid argument on the default bench. A trigger id of a TTL line makes
   viAssertTrigger raise a trigger event on the session itself. Exits non-zero on the first
   unexpected answer. */
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>

#include "platform/visa.h"
#include "tests/portable/clientChecks.h"

/* Both values are atomic because the handler may run on another thread than events(). The handler
   stores the trigger id before it raises this count, so a reader that sees the count at 1 also
   sees the id. */
static atomic_int handled;
static atomic_int handledTriggerId;

/* Returns 0 from the function that uses it, so it fits only where 0 means failure. In main() a 0
   would report success to the shell, which is why main() calls expectStatus itself. */
#define EXPECT(call, expected) \
    do { \
        if (!expectStatus((call), (expected), #call)) \
            return 0; \
    } while (0)

static ViStatus countingHandler(ViSession session, ViEventType eventType, ViEvent context,
                                ViAddr userHandle)
{
    ViInt16 id = 0;
    (void)session;
    (void)eventType;
    (void)userHandle;
    if (viGetAttribute(context, VI_ATTR_RECV_TRIG_ID, &id) == VI_SUCCESS)
        atomic_store(&handledTriggerId, id);
    atomic_fetch_add(&handled, 1);
    return VI_SUCCESS;
}

static int events(ViSession vxi)
{
    ViEventType type = 0;
    ViEvent context = VI_NULL;
    ViUInt16 statusId = 0;
    ViInt16 triggerId = 0;
    int waited;

    EXPECT(viEnableEvent(vxi, VI_EVENT_TRIG, VI_QUEUE, VI_NULL), VI_SUCCESS);
    /* The handler mechanism and its suspended form exclude each other; the refused call leaves the
       queue enabled by the call before. */
    EXPECT(viEnableEvent(vxi, VI_EVENT_TRIG, VI_QUEUE | VI_HNDLR | VI_SUSPEND_HNDLR, VI_NULL),
           VI_ERROR_INV_MECH);
    EXPECT(viSetAttribute(vxi, VI_ATTR_TRIG_ID, VI_TRIG_TTL0 + 2), VI_SUCCESS);
    /* The refused id does not replace the TTL line set above, as the received trigger id of 2
       shows further down. */
    EXPECT(viSetAttribute(vxi, VI_ATTR_TRIG_ID, 42), VI_ERROR_NSUP_ATTR_STATE);
    EXPECT(viAssertTrigger(vxi, VI_TRIG_PROT_DEFAULT), VI_SUCCESS);
    /* A refused protocol raises no event, so the queue holds just the one from the call before. */
    EXPECT(viAssertTrigger(vxi, 99), VI_ERROR_INV_PROT);
    EXPECT(viWaitOnEvent(vxi, VI_EVENT_TRIG, 2000, &type, &context), VI_SUCCESS);
    EXPECT(viGetAttribute(context, VI_ATTR_RECV_TRIG_ID, &triggerId), VI_SUCCESS);
    EXPECT(viGetAttribute(context, VI_ATTR_SIGP_STATUS_ID, &statusId), VI_ERROR_NSUP_ATTR);
    if (type != VI_EVENT_TRIG || triggerId != 2) {
        fprintf(stderr, "FAIL: event 0x%08lX with trigger id %d\n", (unsigned long)type, triggerId);
        return 0;
    }
    /* The caller owns the context it received and closes it once; the handle is invalid
       afterwards. */
    EXPECT(viClose(context), VI_SUCCESS);
    EXPECT(viClose(context), VI_ERROR_INV_OBJECT);
    /* This event type was never enabled, so the answer is an error about that and not a timeout. */
    EXPECT(viWaitOnEvent(vxi, VI_EVENT_VXI_SIGP, 0, &type, &context), VI_ERROR_NENABLED);

    EXPECT(viInstallHandler(vxi, VI_EVENT_TRIG, countingHandler, VI_NULL), VI_SUCCESS);
    EXPECT(viInstallHandler(vxi, VI_EVENT_TRIG, VI_NULL, VI_NULL), VI_ERROR_INV_HNDLR_REF);
    /* Enabling the handler adds to the queue mechanism and does not replace it, so the next
       trigger reaches both. */
    EXPECT(viEnableEvent(vxi, VI_EVENT_TRIG, VI_HNDLR, VI_NULL), VI_SUCCESS);
    EXPECT(viAssertTrigger(vxi, VI_TRIG_PROT_SYNC), VI_SUCCESS);
    /* The queue receives the same event: once it is there, the handler has it too. */
    EXPECT(viWaitOnEvent(vxi, VI_ALL_ENABLED_EVENTS, 2000, VI_NULL, VI_NULL), VI_SUCCESS);
    /* The handler may still be on its way. The queue is already empty, so each call serves as a
       pause of 10 ms, and 200 of them give the handler up to 2 s. */
    for (waited = 0; atomic_load(&handled) == 0 && waited < 200; ++waited)
        viWaitOnEvent(vxi, VI_EVENT_TRIG, 10, VI_NULL, VI_NULL);
    /* Two triggers have been raised, but the handler was enabled only before the second, so it
       must have run exactly once. */
    if (atomic_load(&handled) != 1 || atomic_load(&handledTriggerId) != 2) {
        fprintf(stderr, "FAIL: the handler ran %d times\n", atomic_load(&handled));
        return 0;
    }
    EXPECT(viDisableEvent(vxi, VI_EVENT_TRIG, VI_ALL_MECH), VI_SUCCESS);
    EXPECT(viDisableEvent(vxi, VI_EVENT_TRIG, 0), VI_ERROR_INV_MECH);
    /* Both events were taken out by the waits above, so nothing is left to discard. */
    EXPECT(viDiscardEvents(vxi, VI_EVENT_TRIG, VI_QUEUE), VI_SUCCESS_QUEUE_EMPTY);
    EXPECT(viDiscardEvents(vxi, 0x12345678, VI_QUEUE), VI_ERROR_INV_EVENT);
    EXPECT(viUninstallHandler(vxi, VI_EVENT_TRIG, countingHandler, VI_NULL), VI_SUCCESS);
    EXPECT(viUninstallHandler(vxi, VI_EVENT_TRIG, countingHandler, VI_NULL),
           VI_ERROR_INV_HNDLR_REF);
    return 1;
}

static int locks(ViSession rm, ViSession vxi)
{
    ViSession other = VI_NULL;
    ViChar key[VI_FIND_BUFLEN] = {0};
    ViAccessMode state = VI_NO_LOCK;

    EXPECT(viOpen(rm, "VXI0::1::INSTR", VI_NO_LOCK, 0, &other), VI_SUCCESS);
    /* No key is requested, so the library makes one up and writes it to key; another session needs
       it to share the lock. */
    EXPECT(viLock(vxi, VI_SHARED_LOCK, 0, VI_NULL, key), VI_SUCCESS);
    EXPECT(viLock(vxi, 7, 0, VI_NULL, VI_NULL), VI_ERROR_INV_LOCK_TYPE);
    /* The state is read through the session that holds no lock, as it describes the resource and
       not the session asking. */
    EXPECT(viGetAttribute(other, VI_ATTR_RSRC_LOCK_STATE, &state), VI_SUCCESS);
    if (state != VI_SHARED_LOCK || key[0] == '\0') {
        fprintf(stderr, "FAIL: lock state %lu, key \"%s\"\n", (unsigned long)state, key);
        return 0;
    }
    EXPECT(viClear(other), VI_ERROR_RSRC_LOCKED);
    /* The shared lock of vxi stands in the way and is not released, so the wait ends after its 20
       ms. */
    EXPECT(viLock(other, VI_EXCLUSIVE_LOCK, 20, VI_NULL, VI_NULL), VI_ERROR_TMO);
    /* Handing in the key joins the shared lock, after which the clear refused above succeeds. The
       same buffer serves as requested key and as output. */
    EXPECT(viLock(other, VI_SHARED_LOCK, 0, key, key), VI_SUCCESS);
    EXPECT(viClear(other), VI_SUCCESS);
    EXPECT(viClear(rm), VI_ERROR_NSUP_OPER);
    EXPECT(viUnlock(other), VI_SUCCESS);
    /* One lock was taken on this session and one unlock has undone it, so a second has nothing to
       release. */
    EXPECT(viUnlock(other), VI_ERROR_SESN_NLOCKED);
    EXPECT(viUnlock(vxi), VI_SUCCESS);
    EXPECT(viClose(other), VI_SUCCESS);
    EXPECT(viAssertTrigger(other, VI_TRIG_PROT_DEFAULT), VI_ERROR_INV_SESSION);
    return 1;
}

int main(void)
{
    ViSession rm = VI_NULL;
    ViSession vxi = VI_NULL;
    if (!expectStatus(viOpenDefaultRM(&rm), VI_SUCCESS, "viOpenDefaultRM")
        || !expectStatus(viOpen(rm, "VXI0::1::INSTR", VI_NO_LOCK, 0, &vxi), VI_SUCCESS, "viOpen"))
        return 1;
    if (!events(vxi) || !locks(rm, vxi))
        return 1;
    if (!expectStatus(viClose(rm), VI_SUCCESS, "viClose(rm)"))
        return 1;
    printf("events, locks, clear and trigger answered as expected\n");
    return 0;
}
