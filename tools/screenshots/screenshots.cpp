// Writes the docs pictures: both programs' composed splashes, and the generic program's window
// in demo mode as a user reaches it (the connect question answered with "Run In Demo Mode").
// Usage: screenshots <docs folder>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "frontPanelMain.h"
#include "hx4400_mb.h"
#include "hx4400fp_App.h"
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
    }
    int programArgc = 1;
    QTimer::singleShot(0, playUser);
    runFrontPanel<hx4400_mb, hx4400fp_App>(programArgc, argv, WindowPlacement::CentreAfterContents);
    return written ? 0 : 1;
}
