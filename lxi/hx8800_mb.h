/*
 * Supplies the shared carrier panel with the 8800's driver calls, capability record and texts, and
 * reports that the LXI driver is in use. It has no fields: the session stays with the caller, who
 * passes it to close.
 */
#pragma once

#include "framework/shell/hx4400fp_genMB.h"

// The LXI carrier model (8800), served by the hx8800_64 driver.
class hx8800_mb : public hx4400fp_genMB
{
public:
    hx8800_mb();

    ViStatus init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset,
                  ViSession *session) override;
    ViStatus close(ViSession session) override;
    const hx_carrierRecord *capabilityDescriptor() const override;
    QString driverRevision() const override;
    QString description() const override;
    QString libraryRevision() const override;
    QString noticeText() const override;
    bool usesLxiDriver() const override;
    virtual QString revision() const;
};
