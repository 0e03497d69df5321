// ctest-labels: threads
#include <QTest>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/simulator/hxsim.h"
#include "platform/visa.h"

namespace {

const char generic[] = "VXI0::1::INSTR";
constexpr int fcA = 0;

// What a handler saw; shared with the interrupt thread.
struct Seen
{
    std::atomic<int> calls{0};
    std::atomic<bool> running{false};
    // A status id has 16 bits and is never negative, so -1 means that no handler has stored one
    // yet.
    std::atomic<int> statusId{-1};
    std::atomic<ViStatus> uninstalled{VI_SUCCESS};
};

Seen seen;

// The flag is raised first and cleared last, so a false value after an uninstall or a close means
// that no call is still under way. The 2 ms pause stretches 1000 interrupts to at least 2 s, which
// leaves time to uninstall or close in between.
ViStatus slowHandler(ViSession, ViEventType, ViEvent context, ViAddr)
{
    seen.running = true;
    ViUInt16 statusId = 0;
    if (viGetAttribute(context, VI_ATTR_SIGP_STATUS_ID, &statusId) == VI_SUCCESS)
        seen.statusId = statusId;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ++seen.calls;
    seen.running = false;
    return VI_SUCCESS;
}

// Closes its context and uninstalls itself from the interrupt thread.
ViStatus leavingHandler(ViSession session, ViEventType eventType, ViEvent context, ViAddr)
{
    ++seen.calls;
    viClose(context);
    // The uninstall is made from inside the handler it removes, so it must not wait for that
    // handler to return, or the interrupt thread would wait for itself.
    seen.uninstalled = viUninstallHandler(session, eventType, leavingHandler, VI_NULL);
    return VI_SUCCESS;
}

struct Opened
{
    Opened()
    {
        viOpenDefaultRM(&rm);
        viOpen(rm, generic, VI_NO_LOCK, 0, &vi);
    }
    ~Opened() { viClose(rm); }
    ViSession rm = VI_NULL;
    ViSession vi = VI_NULL;
};

} // namespace

class tst_visaEventThreads : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        hxsim::loadDefaultBench();
        // The record is global and outlives each test, so the counts of the previous test are
        // cleared here.
        seen.calls = 0;
        seen.statusId = -1;
    }
    void cleanup()
    {
        // The interrupts must be finished before the objects are counted, and before the next
        // init() clears a record that a late handler call could still change.
        QVERIFY(hxsim::waitForInterrupts());
        QCOMPARE(hxsim::openObjectCount(), 0);
    }

    void uninstallWaitsForTheRunningHandler()
    {
        Opened opened;
        QCOMPARE(viInstallHandler(opened.vi, VI_EVENT_VXI_SIGP, slowHandler, VI_NULL), VI_SUCCESS);
        QCOMPARE(viEnableEvent(opened.vi, VI_EVENT_VXI_SIGP, VI_HNDLR, VI_NULL), VI_SUCCESS);
        hxsim::raiseInterrupts(generic, fcA, 2, 1000);
        QTRY_VERIFY(seen.calls > 0);
        QCOMPARE(viUninstallHandler(opened.vi, VI_EVENT_VXI_SIGP, slowHandler, VI_NULL),
                 VI_SUCCESS);
        QVERIFY(!seen.running);
        // The count is taken right after the uninstall and compared once the remaining interrupts
        // are through: no further call may arrive. A count below 1000 shows that the uninstall
        // really came in the middle of the series.
        const int calls = seen.calls;
        QVERIFY(hxsim::waitForInterrupts());
        QCOMPARE(seen.calls.load(), calls);
        QVERIFY(calls < 1000);
        // Line index 2 of FC_A above logical address 1.
        QCOMPARE(seen.statusId.load(), 0x0201);
    }

    void closeWaitsForTheRunningHandler()
    {
        Opened opened;
        viInstallHandler(opened.vi, VI_EVENT_VXI_SIGP, slowHandler, VI_NULL);
        viEnableEvent(opened.vi, VI_EVENT_VXI_SIGP, VI_HNDLR, VI_NULL);
        hxsim::raiseInterrupts(generic, fcA, 0, 1000);
        QTRY_VERIFY(seen.calls > 0);
        // Only the instrument session is closed here; the resource manager follows in the
        // destructor of Opened.
        QCOMPARE(viClose(opened.vi), VI_SUCCESS);
        QVERIFY(!seen.running);
    }

    void handlerMayCloseItsContextAndUninstallItself()
    {
        Opened opened;
        viInstallHandler(opened.vi, VI_EVENT_VXI_SIGP, leavingHandler, VI_NULL);
        viEnableEvent(opened.vi, VI_EVENT_VXI_SIGP, VI_HNDLR, VI_NULL);
        hxsim::raiseInterrupts(generic, fcA, 0, 5);
        QVERIFY(hxsim::waitForInterrupts());
        // Five interrupts are raised, but the first call removes the handler, so the other four
        // find none.
        QCOMPARE(seen.calls.load(), 1);
        QCOMPARE(seen.uninstalled.load(), VI_SUCCESS);
    }

    void waitOnEventWakesForAnInterruptAndForAClose()
    {
        Opened opened;
        // The queue is enabled before the interrupt is raised, so the event is kept even if the
        // other thread has not reached its wait yet. The waits pass VI_NULL for the context, so
        // there is no context for the test to close.
        viEnableEvent(opened.vi, VI_EVENT_VXI_SIGP, VI_QUEUE, VI_NULL);
        auto waiting = std::async(std::launch::async, [&] {
            ViEventType type = 0;
            return viWaitOnEvent(opened.vi, VI_EVENT_VXI_SIGP, VI_TMO_INFINITE, &type, VI_NULL);
        });
        hxsim::raiseInterrupts(generic, fcA, 1, 1);
        QCOMPARE(waiting.get(), VI_SUCCESS);
        auto abandoned = std::async(std::launch::async, [&] {
            return viWaitOnEvent(opened.vi, VI_EVENT_VXI_SIGP, VI_TMO_INFINITE, VI_NULL, VI_NULL);
        });
        // The first wait took the only event, so this one has nothing to return. The pause gives
        // its thread time to be inside viWaitOnEvent when the session is closed.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        viClose(opened.vi);
        QCOMPARE(abandoned.get(), VI_ERROR_INV_SESSION);
    }

    void lockWaitsForTheHolderToUnlock()
    {
        Opened first;
        Opened second;
        QCOMPARE(viLock(first.vi, VI_EXCLUSIVE_LOCK, 0, VI_NULL, VI_NULL), VI_SUCCESS);
        // The lock belongs to the session and not to the thread that asked for it, so the main
        // thread can later release it by closing second.
        auto waiting = std::async(std::launch::async, [&] {
            return viLock(second.vi, VI_EXCLUSIVE_LOCK, VI_TMO_INFINITE, VI_NULL, VI_NULL);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QCOMPARE(viUnlock(first.vi), VI_SUCCESS);
        QCOMPARE(waiting.get(), VI_SUCCESS);
        // The first session is now the one shut out, which shows that the lock has passed to the
        // second.
        QCOMPARE(viClear(first.vi), VI_ERROR_RSRC_LOCKED);
        // Closing the holder frees the resource.
        viClose(second.vi);
        QCOMPARE(viClear(first.vi), VI_SUCCESS);
    }
};

QTEST_GUILESS_MAIN(tst_visaEventThreads)
#include "tst_visaEventThreads.moc"
