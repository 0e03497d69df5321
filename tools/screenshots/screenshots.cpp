// Writes docs pictures: both programs' composed splashes and the bare frame window.
// Usage: screenshots <docs folder>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdio>

#include "hx4400_mb.h"
#include "hx4400fp_app.h"
#include "hx8800_mb.h"
#include "modelCaption.h"

namespace {

bool save(const QPixmap &picture, const QDir &folder, const QString &name)
{
    const QString path = folder.filePath(name);
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(path), picture.width(), picture.height());
    return true;
}

// The frame as the generic program fills its banner and status, with an empty content area.
class sampleFrame : public hx4400fp_app
{
public:
    explicit sampleFrame(const hx4400fp_genMB &model)
    {
        modelCaption = model.modelNumberText();
        setWindowTitle(QStringLiteral("Tessaro %1 Soft Front Panel").arg(modelCaption));
        setHeaderText(QStringLiteral("<html>Tessaro %1<br><font size='2'>%2</font></html>")
                          .arg(modelCaption, model.description()));
        setModuleInfo(QStringLiteral("Slot 5"), QString());
        setDemoMode(false);
        auto *content = new QVBoxLayout;
        auto *area = new QLabel(QStringLiteral("content area"));
        area->setAlignment(Qt::AlignCenter);
        area->setMinimumSize(420, 300);
        area->setStyleSheet(QStringLiteral("QLabel { color: #808080; border: 1px dashed #a0a0a0 }"));
        content->addWidget(area);
        setLayout(content);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots <docs folder>\n");
        return 2;
    }
    const QDir docs(QString::fromLocal8Bit(argv[1]));
    hx4400_mb generic;
    hx8800_mb lxi;
    bool written = save(generic.splashPixmap(), docs, QStringLiteral("splash-hx4400fp.png"));
    written = save(lxi.splashPixmap(), docs, QStringLiteral("splash-hx8800fp.png")) && written;
    sampleFrame frame(generic);
    frame.show();
    QApplication::processEvents();
    written = save(frame.grab(), docs, QStringLiteral("frame.png")) && written;
    return written ? 0 : 1;
}
