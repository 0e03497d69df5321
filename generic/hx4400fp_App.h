#pragma once

#include <QWidget>

class hx4400fp_genMB;

// The generic carrier program's window.
class hx4400fp_App : public QWidget
{
    Q_OBJECT
public:
    explicit hx4400fp_App(hx4400fp_genMB *model);
};
