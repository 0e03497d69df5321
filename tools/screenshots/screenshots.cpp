// Writes the docs pictures: both programs' composed splashes, the FIFO workbench after a block
// round trip on the simulated bench, and the generic program's window in demo mode as a user
// reaches it (the connect question answered with "Run In Demo Mode").
// Usage: screenshots <docs folder>
#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QDir>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTimer>
#include <cstdio>

#include "fifoBuffer.h"
#include "fifoBufferModel.h"
#include "fifoPlot.h"
#include "fifoWorkbench.h"
#include "frontPanelMain.h"
#include "hx4400_mb.h"
#include "hx4400fp_App.h"
#include "hx4400fp_fcAccess.h"
#include "hx8800_mb.h"

namespace {

QDir docs;
bool written = true;

void save(const QPixmap &picture, const QString &name)
{
    const QString path = docs.filePath(name);
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        written = false;
        return;
    }
    std::printf("%s %dx%d\n", qPrintable(path), picture.width(), picture.height());
}

bool clickButton(QWidget *box, const QString &text)
{
    for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
        if (button->text().remove(QLatin1Char('&')) == text) {
            button->click();
            return true;
        }
    }
    return false;
}

// Answers demo mode, photographs the window once it has settled, then closes it with Yes.
void playUser()
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        static int ticksShown = 0;
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (!clickButton(modal, QStringLiteral("Run In Demo Mode")))
                clickButton(modal, QStringLiteral("Yes"));
            return;
        }
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->inherits("hx4400fp_AppMB") && ++ticksShown == 10) {
                save(window->grab(), QStringLiteral("frame.png"));
                QTimer::singleShot(0, window, &QWidget::close);
            }
        }
    });
    timer->start(50);
}

void pressButton(QWidget *parent, const char *name)
{
    parent->findChild<QAbstractButton *>(QLatin1String(name))->click();
}

// Two blocks written, the second with three elements changed, then one read: the read block is
// the first one, so the compare against the last written block finds those three.
void photographWorkbench()
{
    hx8800_mb model;
    QByteArray name("TCPIP0::localhost::inst0::INSTR");
    ViSession vi = VI_NULL;
    hx_carrierRecord *record = nullptr;
    if (model.init(name.data(), VI_FALSE, VI_TRUE, &vi) != VI_SUCCESS
        || viGetAttribute(vi, VI_ATTR_USER_DATA, &record) != VI_SUCCESS) {
        std::fprintf(stderr, "cannot open %s\n", name.constData());
        written = false;
        return;
    }
    {
        hx4400fp_fcAccess tab(nullptr, vi, 0, &model, record, 1, 0x0B01);
        auto *mode = tab.findChild<QComboBox *>(QStringLiteral("fifoMode"));
        mode->setCurrentIndex(mode->findText(QStringLiteral("Double Width")));
        tab.blkModeChanged(mode->currentIndex());
        tab.findChild<QSpinBox *>(QStringLiteral("wordCount"))->setValue(512);
        tab.openWorkbench();
        fifoWorkbench *workbench = tab.findChild<fifoWorkbench *>();
        fifoPattern sine;
        sine.kind = fifoPattern::ramp;
        sine.value = -0x8000;
        sine.step = 0x100;
        workbench->fill(sine, 512);
        pressButton(&tab, "writeBlockButton");
        for (const int index : {5, 9, 300})
            tab.buffer()->setElement(index, tab.buffer()->element(index) ^ 0x40);
        pressButton(&tab, "writeBlockButton");
        pressButton(&tab, "readBlockButton");
        workbench->resize(1100, 640);
        workbench->show();
        workbench->plot()->refresh();
        QApplication::processEvents();
        fifoPlot *plot = workbench->plot();
        const QPointF over = plot->mapFromScene(plot->chart()->mapToScene(
            plot->chart()->mapToPosition(QPointF(300, qreal(tab.buffer()->element(300))))));
        QMouseEvent move(QEvent::MouseMove, over, plot->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(plot->viewport(), &move);
        QApplication::processEvents();
        save(workbench->grab(), QStringLiteral("fifo-workbench.png"));
        const QPointF centre = plot->chart()->mapToPosition(QPointF(300, qreal(tab.buffer()->element(300))));
        const QSizeF size = plot->chart()->plotArea().size() / 8;
        plot->chart()->zoomIn(QRectF(centre - QPointF(size.width(), size.height()) / 2, size));
        QApplication::processEvents();
        save(workbench->plot()->grab(), QStringLiteral("fifo-plot.png"));
    }
    model.close(vi);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots <docs folder>\n");
        return 2;
    }
    docs.setPath(QString::fromLocal8Bit(argv[1]));
    {
        QApplication application(argc, argv);
        save(hx4400_mb().splashPixmap(), QStringLiteral("splash-hx4400fp.png"));
        save(hx8800_mb().splashPixmap(), QStringLiteral("splash-hx8800fp.png"));
        photographWorkbench();
    }
    int programArgc = 1;
    QTimer::singleShot(0, playUser);
    runFrontPanel<hx4400_mb, hx4400fp_App>(programArgc, argv, WindowPlacement::CentreAfterContents);
    return written ? 0 : 1;
}
