// What the trigger and interrupt dialog tests share: reading and choosing in lists, driving a
// dialog's timer slot, and a carrier of the simulator's default bench opened as the panel does.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTest>

#include "carrierDescriptors.h"
#include "hx4400_64.h"
#include "hxsim.h"

namespace triggerTest {

inline const char *const genericResource = "VXI0::1::INSTR";
inline const char *const lxiResource = "TCPIP0::localhost::inst0::INSTR";

inline QStringList texts(const QComboBox *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->itemText(i);
    return result;
}

inline QList<int> itemData(const QComboBox *list)
{
    QList<int> result;
    for (int i = 0; i < list->count(); ++i)
        result << list->itemData(i).toInt();
    return result;
}

inline QList<int> upTo(int count)
{
    QList<int> result;
    for (int i = 0; i < count; ++i)
        result << i;
    return result;
}

// "<prefix> <first>", "<prefix> <first + 1>", ...
inline QStringList lines(const QString &prefix, int first, int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QStringLiteral("%1 %2").arg(prefix).arg(first + i);
    return result;
}

// What a user does to a list: pick an item, which announces its activation.
inline void choose(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    list->setCurrentIndex(index);
    emit list->activated(index);
}

inline void tick(QObject *dialog)
{
    QVERIFY(QMetaObject::invokeMethod(dialog, "timerCallback", Qt::DirectConnection));
}

inline QList<QMessageBox *> visibleMessageBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            boxes << box;
    return boxes;
}

inline QString driverText(ViStatus status)
{
    ViChar message[hx4400_ERROR_MESSAGE_LEN] = {};
    hx4400_error_message(status, message);
    return QString::fromLatin1(message, qstrnlen(message, sizeof message));
}

// The record a dialog is made with: a model's demo record, or the live record of a carrier of
// the default bench opened for the test and closed after it.
class Carrier
{
public:
    // "generic", "lxi", or either with " live".
    explicit Carrier(const QString &name)
    {
        const bool lxi = name.startsWith(QLatin1String("lxi"));
        if (!name.endsWith(QLatin1String(" live"))) {
            record = lxi ? lxiCarrierDescriptor() : genericCarrierDescriptor();
            return;
        }
        descriptor = QLatin1String(lxi ? lxiResource : genericResource);
        QByteArray resource = descriptor.toLatin1();
        if (hx4400_init(resource.data(), 0, 0, &vi) != VI_SUCCESS)
            return;
        void *userData = nullptr;
        if (viGetAttribute(vi, VI_ATTR_USER_DATA, &userData) == VI_SUCCESS)
            record = static_cast<const hx_carrierRecord *>(userData);
        demo = 0;
    }
    ~Carrier()
    {
        if (vi)
            hx4400_close(vi);
    }
    Carrier(const Carrier &) = delete;
    Carrier &operator=(const Carrier &) = delete;

    const hx_carrierRecord *record = nullptr;
    ViSession vi = 0;
    int demo = 1;
    QString descriptor;
};

} // namespace triggerTest
