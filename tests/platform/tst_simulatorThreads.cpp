// ctest-labels: threads
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/hx4400_64.h"
#include "platform/simulator/hxsim.h"
#include "platform/visa.h"

namespace {

// Opens the carrier and names it when hxsim raises interrupts on it.
const char generic[] = "VXI0::1::INSTR";

// What handlers saw; shared with the driver's interrupt thread.
struct Observed
{
    // Atomic because the test thread polls it while handlers run.
    std::atomic<int> calls{0};
    // Set by slowHandler alone, for the tests that check whether a handler is still running.
    std::atomic<bool> inHandler{false};
    // Guards the three fields below, which are not atomic.
    std::mutex mutex;
    std::thread::id thread;
    void *driverData = nullptr;
    void *context = nullptr;
};

// Global, so that handlers reach it without using their context argument, which is itself under
// test. Only calls is reset between tests; the other fields keep their last values.
Observed observed;

void recordingHandler(void *driverData, void *context)
{
    {
        std::lock_guard lock(observed.mutex);
        observed.thread = std::this_thread::get_id();
        observed.driverData = driverData;
        observed.context = context;
    }
    // Counted after the fields are stored and the lock is released: whoever sees the new count
    // finds the details of that call in place.
    ++observed.calls;
}

// Takes at least 300 microseconds, so that interrupts can be raised faster than they are handled
// and a backlog builds up.
void slowHandler(void *, void *)
{
    observed.inHandler = true;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    ++observed.calls;
    // Cleared last: once this reads false after the final call, that call is already in the count.
    observed.inHandler = false;
}

// Points to a promise local to the test. It must be set before an interrupt can reach
// blockingHandler, and the promise must outlive the first call's wait.
std::promise<void> *release = nullptr;

void blockingHandler(void *, void *)
{
    ++observed.calls;
    // The first call alone waits. A promise gives out its future once, so a second get_future
    // would throw; later calls just count.
    if (observed.calls == 1)
        release->get_future().wait();
}

class OpenCarrier
{
public:
    explicit OpenCarrier(const char *descriptor = generic)
    {
        status = hx4400_init(const_cast<ViRsrc>(descriptor), 1, 1, &vi);
        if (status == VI_SUCCESS)
            viGetAttribute(vi, VI_ATTR_USER_DATA, &record);
    }
    ~OpenCarrier() { close(); }
    // May be called more than once: a test closes early, and the destructor then finds VI_NULL and
    // does nothing. The record pointer is left as it is and must not be used after the close.
    void close()
    {
        if (vi != VI_NULL)
            hx4400_close(vi);
        vi = VI_NULL;
    }
    // Needs a successful opening, since record is null otherwise. The handler is installed for
    // this object's own session.
    ViStatus install(ViUInt16 group, ViUInt16 line, hx_interruptHandler handler, void *context)
    {
        return record->interrupt->installInterruptHandler(record->handle, vi, group, line, handler,
                                                          context);
    }
    ViStatus drive(ViUInt16 group, ViUInt16 line, ViInt32 action)
    {
        return record->trigger->driveTrigger(record->handle, group, line, action, 0.0, 0.0);
    }

    ViStatus status;
    ViSession vi = VI_NULL;
    const hx_carrierRecord *record = nullptr;
};

} // namespace

class tst_simulatorThreads : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        hxsim::loadDefaultBench();
        observed.calls = 0;
    }
    void cleanup()
    {
        // Comes first, so that interrupts still queued are handled now and are not counted in the
        // next test, whose init sets the counter to 0.
        QVERIFY(hxsim::waitForInterrupts());
        QCOMPARE(hxsim::openObjectCount(), 0);
    }

    void interruptReachesHandlerOnItsThread_data();
    void interruptReachesHandlerOnItsThread();
    void burstIsDeliveredWhole_data();
    void burstIsDeliveredWhole();
    void driveTriggerDoesNotWaitForHandlers();
    void noHandlerRunsAfterClose();
    void noHandlerRunsAfterRemoval();
    void waitIsNotProlongedByLaterInterrupts();
    void interruptLineChecks();
    void concurrentProbes();
    void recordDetachedOnce();
    void concurrentDriversAndInterrupts();
};

void tst_simulatorThreads::interruptReachesHandlerOnItsThread_data()
{
    QTest::addColumn<bool>("throughRoute");
    QTest::addColumn<int>("action");
    QTest::newRow("asserted") << false << int(hx_TRIGGER_ASSERT);
    QTest::newRow("pulsed") << false << int(hx_TRIGGER_PULSE);
    QTest::newRow("asserted through a route") << true << int(hx_TRIGGER_ASSERT);
    QTest::newRow("pulsed through a route") << true << int(hx_TRIGGER_PULSE);
}

void tst_simulatorThreads::interruptReachesHandlerOnItsThread()
{
    QFETCH(bool, throughRoute);
    QFETCH(int, action);
    OpenCarrier carrier;
    // Its address serves as a value that the handler must get back unchanged.
    int context = 0;
    // FC_A line 1 drives LXI line 2 when routed.
    const ViUInt16 group = throughRoute ? 6 : 0;
    const ViUInt16 line = throughRoute ? 2 : 1;
    QCOMPARE(carrier.install(group, line, recordingHandler, &context), VI_SUCCESS);
    if (throughRoute)
        QCOMPARE(carrier.record->trigger->routeTrigger(carrier.record->handle, 0, 1, 6, 2, 1),
                 VI_SUCCESS);
    // Driven twice to tell the actions apart: the second assert changes nothing on the line,
    // whereas a pulse returns the line to rest and raises an interrupt again.
    QCOMPARE(carrier.drive(0, 1, action), VI_SUCCESS);
    QCOMPARE(carrier.drive(0, 1, action), VI_SUCCESS);
    QVERIFY(hxsim::waitForInterrupts());
    // A line already asserted gives no second interrupt; every pulse gives one.
    QCOMPARE(observed.calls.load(), action == hx_TRIGGER_PULSE ? 2 : 1);
    // The handler's thread wrote these fields under the same mutex.
    std::lock_guard lock(observed.mutex);
    QVERIFY(observed.thread != std::this_thread::get_id());
    QCOMPARE(observed.context, static_cast<void *>(&context));
    // The driver passes the carrier's record as its own data.
    QCOMPARE(observed.driverData, static_cast<const void *>(carrier.record));
}

void tst_simulatorThreads::burstIsDeliveredWhole_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("control API") << 0;
    QTest::newRow("burst register") << 1;
    QTest::newRow("broadcast to the burst register") << 2;
}

// Raises the same 1030 interrupts in three ways and expects one call for each, with none merged or
// lost. In the broadcast, mask 0x4 has bit 2 set and so reaches card 3, the card written directly
// in the second way.
void tst_simulatorThreads::burstIsDeliveredWhole()
{
    QFETCH(int, way);
    OpenCarrier carrier;
    QCOMPARE(carrier.install(0, 2, recordingHandler, nullptr), VI_SUCCESS);
    const hx_functionCardBlock &cards = *carrier.record->functionCard;
    // Card 3 raises its bursts on FC_A line index 2.
    if (way == 0)
        hxsim::raiseInterrupts(generic, 0, 2, 1030);
    else if (way == 1)
        QCOMPARE(cards.writeReg16(carrier.record->handle, 3, 0x7FF0, 1030), VI_SUCCESS);
    else
        QCOMPARE(cards.broadcastReg16(carrier.record->handle, 0x4, 0x7FF0, 1030), VI_SUCCESS);
    QVERIFY(hxsim::waitForInterrupts(30000));
    QCOMPARE(observed.calls.load(), 1030);
}

void tst_simulatorThreads::driveTriggerDoesNotWaitForHandlers()
{
    OpenCarrier carrier;
    std::promise<void> gate;
    // Set before the handler is installed, so that its first call finds the promise.
    release = &gate;
    QCOMPARE(carrier.install(0, 0, blockingHandler, nullptr), VI_SUCCESS);
    QCOMPARE(carrier.drive(0, 0, hx_TRIGGER_PULSE), VI_SUCCESS);
    // Waits until the handler has been entered, as delivery happens on another thread at a time of
    // its own.
    QTRY_COMPARE(observed.calls.load(), 1);
    // The handler now waits for the gate; more interrupts only queue up.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(carrier.drive(0, 0, hx_TRIGGER_PULSE), VI_SUCCESS);
    // Still 1, as the handler's thread is held in the first call. Had driveTrigger waited for
    // handlers, the loop above would never have ended, since the gate opens only below on this
    // same thread.
    QCOMPARE(observed.calls.load(), 1);
    gate.set_value();
    QVERIFY(hxsim::waitForInterrupts());
    // The first call and the five that were queued behind it.
    QCOMPARE(observed.calls.load(), 6);
}

void tst_simulatorThreads::noHandlerRunsAfterClose()
{
    OpenCarrier carrier;
    QCOMPARE(carrier.install(0, 0, slowHandler, nullptr), VI_SUCCESS);
    // At 300 microseconds or more a call, a million interrupts need at least five minutes, so the
    // close is sure to find a large backlog.
    hxsim::raiseInterrupts(generic, 0, 0, 1000000);
    QTRY_VERIFY(observed.calls.load() >= 5);
    carrier.close();
    // The close may return only when a handler call in progress has ended.
    QVERIFY(!observed.inHandler);
    const int calls = observed.calls;
    // Succeeds although most of the million were never handled: the close drops what is still
    // queued, and the wait does not hang on it.
    QVERIFY(hxsim::waitForInterrupts());
    QTest::qWait(50);
    QCOMPARE(observed.calls.load(), calls);
}

void tst_simulatorThreads::noHandlerRunsAfterRemoval()
{
    OpenCarrier carrier;
    QCOMPARE(carrier.install(0, 0, slowHandler, nullptr), VI_SUCCESS);
    hxsim::raiseInterrupts(generic, 0, 0, 1000000);
    QTRY_VERIFY(observed.calls.load() >= 5);
    // The same promise as for a close, with the session left open: a running call is finished
    // first, and queued interrupts no longer reach the handler.
    QCOMPARE(carrier.record->interrupt->removeInterruptHandler(carrier.record->handle, 0, 0),
             VI_SUCCESS);
    QVERIFY(!observed.inHandler);
    const int calls = observed.calls;
    QVERIFY(hxsim::waitForInterrupts());
    QCOMPARE(observed.calls.load(), calls);
    // The line has no handler any more, which is a warning and not an error.
    QCOMPARE(carrier.record->interrupt->removeInterruptHandler(carrier.record->handle, 0, 0),
             hx_WARN_NO_HANDLER);
}

// Interrupts keep coming faster than the handler takes them, so the queue never runs dry; the
// wait ends once those raised before it are delivered.
void tst_simulatorThreads::waitIsNotProlongedByLaterInterrupts()
{
    OpenCarrier carrier;
    QCOMPARE(carrier.install(0, 0, slowHandler, nullptr), VI_SUCCESS);
    // These five are queued before the wait begins, so they are the ones it must see delivered.
    hxsim::raiseInterrupts(generic, 0, 0, 5);
    std::atomic<bool> raising{true};
    std::thread raiser([&raising] {
        // One interrupt about every 100 microseconds against 300 for the handler. The upper bound
        // ends the thread even if raising is never cleared.
        for (int i = 0; raising && i < 100000; ++i) {
            hxsim::raiseInterrupts(generic, 0, 0, 1);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    const bool delivered = hxsim::waitForInterrupts();
    // The raiser is stopped and joined before anything is verified: a failing QVERIFY returns at
    // once, and destroying a thread that is still joinable ends the program.
    raising = false;
    raiser.join();
    QVERIFY(delivered);
    QVERIFY(observed.calls >= 5);
}

void tst_simulatorThreads::interruptLineChecks()
{
    OpenCarrier carrier;
    // VXI_TTL cannot raise interrupts on the generic carrier; FC_A has eight lines.
    QCOMPARE(carrier.install(4, 0, recordingHandler, nullptr), hx_ERROR_NOT_INTERRUPT_LINE);
    QCOMPARE(carrier.install(0, 8, recordingHandler, nullptr), hx_ERROR_INVALID_LINE);
    // A null handler is refused; it does not serve as a way to remove one.
    QCOMPARE(carrier.install(0, 0, nullptr, nullptr), VI_ERROR_INV_PARAMETER);
    // Passes a session number other than the one the record belongs to.
    QCOMPARE(carrier.record->interrupt->installInterruptHandler(
                 carrier.record->handle, carrier.vi + 1, 0, 0, recordingHandler, nullptr),
             VI_ERROR_INV_SESSION);
    // After the refusals, a valid line in another group still takes a handler and delivers to it.
    QCOMPARE(carrier.install(8, 7, recordingHandler, nullptr), VI_SUCCESS);
    hxsim::raiseInterrupts(generic, 8, 7, 3);
    QVERIFY(hxsim::waitForInterrupts());
    QCOMPARE(observed.calls.load(), 3);
}

void tst_simulatorThreads::concurrentProbes()
{
    constexpr int probes = 128;
    // Builds a bench of 128 carriers, each slow to open and with a hardware code of its own, 4001
    // to 4128, by which a mixed-up result would be recognised.
    std::string bench = R"({"resources": [)";
    for (int i = 1; i <= probes; ++i) {
        bench += std::string(i > 1 ? "," : "") + R"({"descriptor": "VXI0::)" + std::to_string(i)
                 + R"(::INSTR", "openDelayMs": 500, "carrier": {"hardwareCode": )"
                 + std::to_string(4000 + i) + "}}";
    }
    QVERIFY(hxsim::loadBench(bench + "]}"));
    ViSession rm = VI_NULL;
    QCOMPARE(viOpenDefaultRM(&rm), VI_SUCCESS);
    // Holds the threads until all have arrived, so that their opens start together and overlap
    // within the 500 ms delay.
    std::latch start(probes);
    // Each thread writes its own element and the vector is not resized, so no lock is needed. A
    // probe that fails leaves its 0, which the comparison after the join reports.
    std::vector<int> codes(probes, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < probes; ++i) {
        threads.emplace_back([&, i] {
            const QByteArray descriptor = "VXI0::" + QByteArray::number(i + 1) + "::INSTR";
            start.arrive_and_wait();
            ViSession vi = VI_NULL;
            if (viOpen(rm, descriptor.constData(), VI_NO_LOCK, 0, &vi) != VI_SUCCESS)
                return;
            ViUInt16 type = 0;
            // This and the next call make up the two viGetAttribute calls counted for each
            // descriptor below; the values read are not used.
            viGetAttribute(vi, VI_ATTR_INTF_TYPE, &type);
            viGetAttribute(vi, VI_ATTR_SLOT, &type);
            hx_attachRecord record{};
            record.resourceManager = rm;
            if (hx4400_attach(vi, &record) == VI_SUCCESS) {
                // Identification runs before the hardware model is read from the handle's
                // configuration.
                record.identifyResult = record.handle->identify(0, 1);
                codes[size_t(i)] = record.handle->config->hardwareModel;
                hx4400_detach(&record);
            }
            viClose(vi);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    // Calls made side by side are each counted once.
    for (int i = 0; i < probes; ++i) {
        // Index 0 belongs to descriptor 1, whose code is 4000 + 1.
        QCOMPARE(codes[size_t(i)], 4001 + i);
        const std::string descriptor = "VXI0::" + std::to_string(i + 1) + "::INSTR";
        QCOMPARE(hxsim::callCount(descriptor, "viGetAttribute"), 2);
        QCOMPARE(hxsim::callCount(descriptor, "hx4400_detach"), 1);
    }
    // All 128 opens were under way at the same time, so none waited for another to finish.
    QCOMPARE(hxsim::mostConcurrentOpens(), probes);
    // Only the resource manager is left.
    QCOMPARE(hxsim::openObjectCount(), 1);
    QCOMPARE(viClose(rm), VI_SUCCESS);
}

// Copies of one record detached at once: one detach succeeds, every other finds it gone.
void tst_simulatorThreads::recordDetachedOnce()
{
    constexpr int copies = 16;
    QVERIFY(
        hxsim::loadBench(R"({"resources": [{"descriptor": "VXI0::1::INSTR", "carrier": {}}]})"));
    ViSession rm = VI_NULL;
    QCOMPARE(viOpenDefaultRM(&rm), VI_SUCCESS);
    ViSession vi = VI_NULL;
    QCOMPARE(viOpen(rm, "VXI0::1::INSTR", VI_NO_LOCK, 0, &vi), VI_SUCCESS);
    hx_attachRecord attached{};
    attached.resourceManager = rm;
    QCOMPARE(hx4400_attach(vi, &attached), VI_SUCCESS);
    std::latch start(copies);
    std::vector<ViStatus> statuses(copies, VI_SUCCESS);
    std::vector<std::thread> threads;
    for (int i = 0; i < copies; ++i) {
        threads.emplace_back([&, i] {
            // Each thread detaches a copy of its own, so nothing one detach changes in its record
            // can warn the others; the driver itself has to know that the handle is gone.
            hx_attachRecord copy = attached;
            start.arrive_and_wait();
            statuses[size_t(i)] = hx4400_detach(&copy);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    // One success and 15 refusals account for all 16 copies.
    QCOMPARE(std::count(statuses.begin(), statuses.end(), VI_SUCCESS), 1);
    QCOMPARE(std::count(statuses.begin(), statuses.end(), hx_ERROR_INVALID_HANDLE), copies - 1);
    // Takes the session vi with it, which is why the count is zero right after.
    QCOMPARE(viClose(rm), VI_SUCCESS);
    QCOMPARE(hxsim::openObjectCount(), 0);
}

void tst_simulatorThreads::concurrentDriversAndInterrupts()
{
    constexpr int lines = 8;
    constexpr int pulses = 200;
    OpenCarrier carrier;
    for (ViUInt16 line = 0; line < lines; ++line)
        QCOMPARE(carrier.install(1, line, recordingHandler, nullptr), VI_SUCCESS);
    std::vector<std::thread> threads;
    // Worker threads count failures instead of using QCOMPARE, which on failure would merely
    // return from the lambda; the test thread checks the total after the join.
    std::atomic<int> failures{0};
    for (ViUInt16 line = 0; line < lines; ++line) {
        threads.emplace_back([&, line] {
            for (int i = 0; i < pulses; ++i) {
                ViUInt32 first = 0, second = 0;
                // Eight threads pulse their own lines and read the whole group's states through
                // one shared handle, while the handlers run on yet another thread.
                if (carrier.drive(1, line, hx_TRIGGER_PULSE) != VI_SUCCESS
                    || carrier.record->trigger->readTriggerStates(carrier.record->handle, 1, &first,
                                                                  &second)
                           != VI_SUCCESS)
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
    QVERIFY(hxsim::waitForInterrupts());
    // 8 lines with 200 pulses each make 1600 calls, with none lost between the threads.
    QCOMPARE(observed.calls.load(), lines * pulses);
}

QTEST_GUILESS_MAIN(tst_simulatorThreads)

#include "tst_simulatorThreads.moc"
