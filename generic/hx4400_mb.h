/*
 * Supplies the shared carrier panel with the 4400's driver calls, capability record and texts. The
 * class has no fields of its own: init passes on the caller's session pointer, and close is given
 * the session back.
 */
#pragma once

#include "framework/shell/hx4400fp_genMB.h"

// The generic carrier model (4400), served by the hx4400_64 driver.
class hx4400_mb : public hx4400fp_genMB
{
public:
    hx4400_mb();

    ViStatus init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset,
                  ViSession *session) override;
    ViStatus close(ViSession session) override;
    const hx_carrierRecord *capabilityDescriptor() const override;
    QString driverRevision() const override;
    QString description() const override;
    QString libraryRevision() const override;
    QString noticeText() const override;
    virtual QString revision() const;
};
