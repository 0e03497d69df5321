/*
 * Calls the slot by name and fails the test when it cannot be invoked.
 */
#include "tests/support/dialogTick.h"

#include <QTest>

void tick(QObject *dialog)
{
    QVERIFY(QMetaObject::invokeMethod(dialog, "timerCallback", Qt::DirectConnection));
}
