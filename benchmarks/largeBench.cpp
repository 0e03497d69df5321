// Auto Find of the generic program on a bench file of 20 000 VXI carriers, in-process and
// offscreen, as a user runs it: the bench is named by HX_SIM_BENCH and read at the first VISA call.
// A 5 ms timer on the GUI thread notes its longest gap from the click on Auto Find to the filled
// selection dialog, against the target of 100 ms; the median and worst of several runs, each in
// a fresh process so that each reads the bench anew.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/connection/connectModule.h"
#include "framework/connection/hx4400fp_mbSelect.h"
#include "generic/hx4400_mb.h"

namespace {

constexpr int carriers = 20000;
constexpr int tickMs = 5;
constexpr double targetGapMs = 100;
constexpr int runs = 5;
const char runArgument[] = "--one-run";

QByteArray benchText()
{
    QJsonArray resources;
    for (int address = 1; address <= carriers; ++address) {
        resources.append(QJsonObject{
            {QStringLiteral("descriptor"), QStringLiteral("VXI0::%1::INSTR").arg(address)},
            {QStringLiteral("interface"), QStringLiteral("VXI")},
            {QStringLiteral("logicalAddress"), address},
            {QStringLiteral("carrier"), QJsonObject{{QStringLiteral("model"), 4400}}},
        });
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("resources"), resources}})
        .toJson(QJsonDocument::Compact);
}

// Clicks Auto Find in the question, then notes the gaps until the selection dialog is up, and
// cancels it.
class gapWatch : public QObject
{
public:
    gapWatch()
    {
        connect(&d_ticker, &QTimer::timeout, this, &gapWatch::tick);
        d_clock.start();
        d_ticker.start(tickMs);
    }

    double longestGapMs = 0;
    double untilFilledMs = 0;
    int rows = -1;

private:
    void tick()
    {
        const double now = double(d_clock.nsecsElapsed()) / 1e6;
        if (d_measuring)
            longestGapMs = std::max(longestGapMs, now - d_last);
        d_last = now;
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *select = qobject_cast<hx4400fp_mbSelect *>(modal)) {
            if (d_measuring)
                noteFilled(select, now);
            select->reject();
        } else if (auto *question = qobject_cast<QMessageBox *>(modal)) {
            answer(question, now);
        }
    }

    // Auto Find the first time; Cancel to what follows when discovery listed nothing.
    void answer(QMessageBox *question, double now)
    {
        const QString caption = d_clicked ? QStringLiteral("Cancel") : QStringLiteral("Auto Find");
        for (QAbstractButton *button : question->buttons()) {
            if (button->text() != caption)
                continue;
            d_measuring = !d_clicked;
            d_clicked = true;
            d_start = now;
            button->click();
            return;
        }
    }

    void noteFilled(hx4400fp_mbSelect *select, double now)
    {
        d_measuring = false;
        untilFilledMs = now - d_start;
        const QAbstractItemModel *model =
            select->findChild<QTreeView *>(QStringLiteral("tree"))->model();
        rows = model->rowCount(model->index(0, 0));
    }

    QTimer d_ticker;
    QElapsedTimer d_clock;
    double d_last = 0;
    double d_start = 0;
    bool d_clicked = false;
    bool d_measuring = false;
};

// One Auto Find; prints "gap filled rows" for the parent.
int oneRun(int argc, char **argv)
{
    QApplication application(argc, argv);
    hx4400_mb model;
    hx4400fp_mbSelect select(&model);
    gapWatch watch;
    connectModule(&select);
    std::printf("%.3f %.3f %d\n", watch.longestGapMs, watch.untilFilledMs, watch.rows);
    return watch.rows == carriers ? 0 : 1;
}

struct Run
{
    double gapMs;
    double filledMs;
};

bool runChild(const QString &program, const QString &benchPath, Run *run)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HX_SIM_BENCH"), benchPath);
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QString::fromLatin1(runArgument)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::fprintf(stderr, "run failed: %s\n", child.readAllStandardOutput().constData());
        return false;
    }
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    *run = {figures.value(0).toDouble(), figures.value(1).toDouble()};
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], runArgument) == 0)
        return oneRun(argc, argv);
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString benchPath = folder.filePath(QStringLiteral("bench.json"));
    QFile file(benchPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(benchText()) < 0 || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(benchPath));
        return 1;
    }
    file.close();
    std::vector<double> gaps;
    std::vector<double> filled;
    for (int i = 0; i < runs; ++i) {
        Run run{};
        if (!runChild(QCoreApplication::applicationFilePath(), benchPath, &run))
            return 1;
        gaps.push_back(run.gapMs);
        filled.push_back(run.filledMs);
    }
    const double worst = *std::max_element(gaps.begin(), gaps.end());
    std::printf("Auto Find on a bench file of %d carriers, %d runs: longest gap of the GUI "
                "thread's %d ms timer from the click to the filled selection dialog\n",
                carriers, runs, tickMs);
    std::printf("%12s %12s %14s %16s %18s\n", "median gap", "worst gap", "target", "worst/target",
                "click to dialog");
    std::printf("%9.1f ms %9.1f ms %11.0f ms %16.2f %15.0f ms\n", median(gaps), worst, targetGapMs,
                worst / targetGapMs, median(filled));
    return 0;
}
