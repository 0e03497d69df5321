/*
 * Supplies the parts of a carrier model that are shared by default, while the pure virtual calls
 * are left to each model's subclass.
 */
#include "framework/shell/hx4400fp_genMB.h"

#include "framework/shell/splash.h"
#include "platform/hx4400_64.h"

hx4400fp_genMB::hx4400fp_genMB(qint32 modelNumber) : modelNumber(modelNumber)
{ }

hx4400fp_genMB::~hx4400fp_genMB() = default;

bool hx4400fp_genMB::usesLxiDriver() const
{
    return false;
}

QPixmap hx4400fp_genMB::splashPixmap() const
{
    return composeSplash(*this, 1.0f, 20);
}

QString hx4400fp_genMB::modelNumberText() const
{
    // Pads with leading spaces to four characters: 64 gives "  64", 4400 stays "4400".
    return QStringLiteral("%1").arg(modelNumber, 4, 10, QLatin1Char(' '));
}

QString hx4400fp_genMB::driverLibraryRevision(revisionQuery query)
{
    ViChar buffer[hx4400_REVISION_LEN] = {};
    query(VI_NULL, buffer, nullptr);
    // qstrnlen stops at the buffer's end if the query left no terminator.
    return QString::fromLatin1(buffer, qstrnlen(buffer, sizeof buffer));
}

QString makerNotice()
{
    return QStringLiteral("Copyright \u00A9 2004-2026 Halvorn Instruments. All rights reserved.");
}
