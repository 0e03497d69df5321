#pragma once

#include <QWidget>

class hx4400fp_genMB;

// The LXI carrier program's window.
class hx8800fp_App : public QWidget
{
    Q_OBJECT
public:
    explicit hx8800fp_App(hx4400fp_genMB *model);
};
