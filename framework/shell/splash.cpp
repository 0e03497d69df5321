/*
 * Paints a model's name, description, notice and picture over a template pixmap and returns the
 * result. The text heights are measured first, because the boxes below the picture are stacked
 * from them. The picture comes last, from whichever of two image resources has the expected size;
 * without a fitting one the splash is still returned, and a line goes to standard output.
 */
#include "framework/shell/splash.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <cstdio>

#include "framework/shell/hx4400fp_genMB.h"

namespace {

// The picture area of the template, where the model image goes.
const QRect fullImageRegion(67, 38, 453, 199);
const QPoint modelImageCorner(67, 43);
const QSize fullImageSize(520, 400);
const QSize modelImageSize(452, 194);

QFont boldFont(const QFont &base, int pointSize)
{
    QFont font = base;
    font.setBold(true);
    font.setPointSize(pointSize);
    return font;
}

int scaledPointSize(float scale, int pointSize)
{
    // The product is cut, not rounded: scale 1.25 with 18 points gives 22.5 and so 22.
    return static_cast<int>(static_cast<double>(scale) * pointSize);
}

// A full-size BMP lends only its picture area; otherwise a PNG of the model image size is used.
void drawModelImage(QPainter &painter, const QString &number)
{
    const QPixmap full(QStringLiteral(":/hx%1fp_splash.bmp").arg(number));
    // A resource that cannot be loaded gives a null pixmap of size 0 by 0, so this one test covers
    // a missing image and a wrong size.
    if (full.size() == fullImageSize) {
        painter.drawPixmap(fullImageRegion, full.copy(fullImageRegion));
        return;
    }
    const QPixmap image(QStringLiteral(":/hx%1fp_splash.png").arg(number));
    if (image.size() == modelImageSize) {
        painter.drawPixmap(modelImageCorner, image);
        return;
    }
    std::printf("The size of the image of the device, that is to be used in the splash screen, is "
                "not as required!!!\n");
}

} // namespace

QPixmap composeSplash(const hx4400fp_genMB &model, float scale, int margin)
{
    QPixmap splash(QStringLiteral(":/fp_splash.png"));
    QPainter painter(&splash);
    const QFont titleFont = boldFont(painter.font(), scaledPointSize(scale, 18));
    const QFont descriptionFont = boldFont(painter.font(), scaledPointSize(scale, 12));
    const QFont noticeFont = boldFont(painter.font(), 8);
    const int hT = QFontMetrics(titleFont, &splash).height();
    const int hC = QFontMetrics(noticeFont, &splash).height();
    const int left = 67 + margin;
    const int width = 453 - 2 * margin;

    painter.setFont(titleFont);
    painter.drawText(QRect(left, 236 + hT / 2, width, hT), Qt::AlignCenter,
                     QStringLiteral("Tessaro %1").arg(model.modelNumberText()));
    painter.setFont(descriptionFont);
    // The box ends at 400 - 3 * hC, one notice line above the notice. With hT 30 and hC 14 the
    // title takes 251 to 281, this box 296 to 358 and the notice 372 to 386.
    painter.drawText(QRect(left, 236 + 2 * hT, width, 164 - 2 * hT - 3 * hC),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, model.description());
    painter.setFont(noticeFont);
    painter.drawText(QRect(left, 400 - 2 * hC, width, hC), Qt::AlignCenter, model.noticeText());

    drawModelImage(painter, model.modelNumberText());
    painter.end();
    return splash;
}
