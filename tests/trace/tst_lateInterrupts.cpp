// ctest-labels: threads
// Interrupts the driver's thread delivers while the panel goes and after it is gone: with its
// session closed, and with a close the driver refused, which leaves the handler with the driver.
// Under AddressSanitizer a delivery into the gone panel's traced record shows as a use after free.
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

#include "framework/trace/tracedRecord.h"
#include "framework/triggers/hx4400fp_irqControl.h"
#include "framework/triggers/hx4400fp_irqLog.h"
#include "generic/hx4400_mb.h"
#include "generic/hx4400fp_App.h"
#include "platform/simulator/hxsim.h"
#include "tests/support/boxAnswerer.h"
#include "tests/support/buttonLookup.h"
#include "tests/support/carrierUnderTest.h"
#include "tests/support/concurrentMapSuppressions.h"
#include "tests/support/moduleChoice.h"

namespace {
const char carrier[] = "VXI0::1::INSTR";

// Raises interrupts on the first card's first line, in small bursts, until it goes.
class interruptSource
{
public:
    interruptSource()
        : d_thread([this] {
              while (d_raising.load()) {
                  hxsim::raiseInterrupts(carrier, 0, 0, 20);
                  std::this_thread::yield();
              }
          })
    { }
    ~interruptSource()
    {
        d_raising = false;
        d_thread.join();
    }

private:
    std::atomic<bool> d_raising{true};
    std::thread d_thread;
};

bool deliveredBeyond(quint64 count, int timeoutMs = 5000)
{
    return QTest::qWaitFor([count] { return hxsim::deliveredInterrupts() > count; }, timeoutMs);
}
} // namespace

class tst_lateInterrupts : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        hxsim::clearForcedStatuses();
        hxsim::loadDefaultBench(); // closes what a refused close left open
    }

    void whileAndAfterThePanelGoes_data()
    {
        QTest::addColumn<ViStatus>("closeStatus");
        QTest::newRow("session closed") << VI_SUCCESS;
        QTest::newRow("close refused") << VI_ERROR_CONN_LOST;
    }

    void whileAndAfterThePanelGoes()
    {
        QFETCH(ViStatus, closeStatus);
        hxsim::loadDefaultBench();
        hx4400_mb model;
        chooseInSelectionDialog(carrier);
        boxAnswerer answerer({QStringLiteral("Auto Find")});
        auto panel = std::make_unique<hx4400fp_App>(&model);
        buttonWithText(panel->findChild<hx4400fp_irqControl *>(), QStringLiteral("Install Handler"))
            ->click();
        hxsim::forceStatus(carrier, "hx4400_close", closeStatus);
        const quint64 loggedBefore = hx4400fp_irqLog::instance().eventCount();
        {
            interruptSource source;
            QVERIFY(deliveredBeyond(hxsim::deliveredInterrupts() + 100));
            panel.reset();
            const quint64 logged = hx4400fp_irqLog::instance().eventCount();
            QVERIFY(logged > loggedBefore);
            const quint64 delivered = hxsim::deliveredInterrupts();
            // A refused close leaves the handler with the driver, which goes on calling it.
            QCOMPARE(deliveredBeyond(delivered, 300), closeStatus < VI_SUCCESS);
            QCOMPARE(hx4400fp_irqLog::instance().eventCount(), logged);
        }
        QVERIFY(hxsim::waitForInterrupts());
        QCOMPARE(hxsim::callCount(carrier, "hx4400_close"), 1);
    }

    // A record whose owner is gone while the driver still holds its handler, the session open.
    void handlerOfAGoneOwnerStaysCallable()
    {
        hxsim::loadDefaultBench();
        carrierUnderTest live(QStringLiteral("generic live"));
        QVERIFY(live.record);
        auto owner = std::make_unique<QObject>();
        const hx_carrierRecord *traced = tracedRecord(live.record, owner.get());
        void *context = const_cast<hx_irqContext *>(hx4400fp_irqLog::context(1, 2));
        QCOMPARE(traced->interrupt->installInterruptHandler(traced->handle, live.vi, 1, 2,
                                                            &hx4400fp_irqLog::logCallback, context),
                 VI_SUCCESS);
        owner.reset();
        const quint64 logged = hx4400fp_irqLog::instance().eventCount();
        const quint64 delivered = hxsim::deliveredInterrupts();
        hxsim::raiseInterrupts(live.descriptor, 1, 2, 50);
        QVERIFY(hxsim::waitForInterrupts());
        QCOMPARE(hxsim::deliveredInterrupts(), delivered + 50);
        QCOMPARE(hx4400fp_irqLog::instance().eventCount(), logged);
    }
};

QTEST_MAIN(tst_lateInterrupts)
#include "tst_lateInterrupts.moc"
