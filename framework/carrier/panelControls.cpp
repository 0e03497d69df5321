/*
 * Small helpers for building the carrier panels' controls and reading their bits; shownBits
 * narrows what lowBits returns.
 */
#include "framework/carrier/panelControls.h"

#include <QCoreApplication>
#include <QLabel>
#include <QString>

#include "framework/widgets/hx4400fp_digitCtrl.h"
#include "framework/widgets/intXXL.h"

QString cardTabTitle(int card)
{
    return QCoreApplication::translate("hx4400fp_AppMB", "FC %1").arg(card);
}

QLabel *newLabel(const char *text)
{
    return new QLabel(QString::fromLatin1(text));
}

hx4400fp_digitCtrl *newRegisterControl()
{
    return new hx4400fp_digitCtrl(0x8000, 0x7FFF, 1, true, 16, "%X", nullptr);
}

ViUInt16 shownBits(const hx4400fp_digitCtrl *control)
{
    // The cast cuts off the sign extension: 0x9000 is held as -28672, lowBits gives
    // 0xFFFFFFFFFFFF9000, and 0x9000 remains.
    return static_cast<ViUInt16>(lowBits(control));
}

ViUInt64 lowBits(const hx4400fp_digitCtrl *control)
{
    return static_cast<ViUInt64>(static_cast<qint64>(control->value()));
}
