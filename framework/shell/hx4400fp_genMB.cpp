#include "hx4400fp_genMB.h"

#include "splash.h"

hx4400fp_genMB::hx4400fp_genMB(qint32 modelNumber) : modelNumber(modelNumber) {}

hx4400fp_genMB::~hx4400fp_genMB() = default;

QPixmap hx4400fp_genMB::splashPixmap() const
{
    return composeSplash(*this, 1.0f, 20);
}

QString hx4400fp_genMB::modelNumberText() const
{
    return QStringLiteral("%1").arg(modelNumber, 4, 10, QLatin1Char(' '));
}

QString makerNotice()
{
    return QStringLiteral("Copyright \u00A9 2004-2026 Halvorn Instruments. All rights reserved.");
}
