#pragma once

#include <QPixmap>
#include <QString>
#include <atomic>

#include "platform/carrierRecord.h"
#include "platform/visa.h"

// The carrier model: everything model-specific that the shared framework reaches.
class hx4400fp_genMB
{
public:
    explicit hx4400fp_genMB(qint32 modelNumber);
    virtual ~hx4400fp_genMB();
    hx4400fp_genMB(const hx4400fp_genMB &) = delete;
    hx4400fp_genMB &operator=(const hx4400fp_genMB &) = delete;

    virtual ViStatus init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset,
                          ViSession *session) = 0;
    virtual ViStatus close(ViSession session) = 0;
    virtual const hx_carrierRecord *capabilityDescriptor() const = 0;
    virtual QString driverRevision() const = 0;
    virtual QString description() const = 0;
    virtual QString libraryRevision() const = 0;
    virtual QString noticeText() const = 0;
    // Whether the model's program needs the LXI carrier driver besides the generic one.
    virtual bool usesLxiDriver() const;

    QPixmap splashPixmap() const;
    QString modelNumberText() const;

    // Written by connection and discovery, also from discovery's worker threads.
    std::atomic<qint32> connectedModel{0};
    const qint32 modelNumber;

protected:
    using revisionQuery = ViStatus (*)(ViSession, ViChar *, ViChar *);
    // The driver revision a model driver's revision query reports without a session; empty when
    // it writes nothing. The status is not looked at.
    static QString driverLibraryRevision(revisionQuery query);
};

// The maker's notice, the same for every model.
QString makerNotice();
