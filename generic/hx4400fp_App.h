#pragma once

#include "framework/carrier/hx4400fp_AppMB.h"

class hx4400fp_genMB;

// The generic carrier program's window: the carrier control panel with the connected carrier's
// identity in About, its model in the title and, for an LXI carrier, its web interface.
class hx4400fp_App : public hx4400fp_AppMB
{
    Q_OBJECT
public:
    explicit hx4400fp_App(hx4400fp_genMB *model);

private slots:
    void openWebInterface();

private:
    void addWebInterfaceButton();
    QString serialText() const;
    QString revisionText() const;
};
