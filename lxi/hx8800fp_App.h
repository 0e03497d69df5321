#pragma once

#include "framework/carrier/hx4400fp_AppMB.h"

class QPushButton;
class hx4400fp_genMB;
class hx8800fp_devConfig;

// The LXI carrier program's window: the carrier control panel with the identify toggle, the
// device information panel, the web interface and the carrier's identity in About.
class hx8800fp_App : public hx4400fp_AppMB
{
    Q_OBJECT
public:
    explicit hx8800fp_App(hx4400fp_genMB *model);

private slots:
    void idPressed(bool state);

private:
    QPushButton *addBottomButton(const QString &text, const QString &help, const char *name);
    QString serialText() const;
    QString revisionText() const;
    QString modelText() const;

    hx8800fp_devConfig *devConfig;
};
