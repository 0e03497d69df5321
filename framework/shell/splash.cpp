#include "splash.h"

#include "hx4400fp_genMB.h"

QPixmap composeSplash(const hx4400fp_genMB &, float, int)
{
    QPixmap blank(520, 400);
    blank.fill(Qt::white);
    return blank;
}
