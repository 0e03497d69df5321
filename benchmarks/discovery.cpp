// Discovery of the generic program (findModules of the selection dialog) on simulated benches of
// VXI carriers whose opens all take the same delay. The probes run at most 128 at once, so the
// ideal time is ceil(n / 128) delays; each bench prints its time against that and against the
// sum of all delays, which is what probing one resource after another would take.
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/connection/hx4400fp_mbSelect.h"
#include "generic/hx4400_mb.h"
#include "platform/simulator/hxsim.h"

namespace {

constexpr int probesAtOnce = 128;
constexpr int runsPerBench = 20;
constexpr double targetRatio = 1.3;

struct Bench
{
    int resources;
    int openDelayMs;
};
constexpr Bench benches[] = {{128, 200}, {200, 50}, {300, 50}, {1000, 20}};

// One generic carrier per logical address, each open taking the bench's delay.
std::string benchText(const Bench &shape)
{
    QJsonArray resources;
    for (int address = 1; address <= shape.resources; ++address) {
        resources.append(QJsonObject{
            {QStringLiteral("descriptor"), QStringLiteral("VXI0::%1::INSTR").arg(address)},
            {QStringLiteral("interface"), QStringLiteral("VXI")},
            {QStringLiteral("logicalAddress"), address},
            {QStringLiteral("openDelayMs"), shape.openDelayMs},
            {QStringLiteral("carrier"), QJsonObject{{QStringLiteral("model"), 4400}}},
        });
    }
    const QJsonObject bench{{QStringLiteral("resources"), resources}};
    return QJsonDocument(bench).toJson(QJsonDocument::Compact).toStdString();
}

struct Run
{
    double elapsedMs = 0;
    int concurrentOpens = 0;
    bool complete = false;
};

// A fresh bench, so that the concurrency record covers this run only. Runs follow each other at
// once, as a user's Try Again would.
Run discover(const std::string &bench, int expectedCarriers)
{
    std::string fault;
    if (!hxsim::loadBench(bench, &fault)) {
        std::fprintf(stderr, "bench refused: %s\n", fault.c_str());
        return {};
    }
    hx4400_mb model;
    hx4400fp_mbSelect select(&model);
    QElapsedTimer clock;
    clock.start();
    const qint32 found = select.findModules();
    Run run;
    run.elapsedMs = double(clock.nsecsElapsed()) / 1e6;
    run.concurrentOpens = hxsim::mostConcurrentOpens();
    run.complete = found == expectedCarriers;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool measure(const Bench &bench)
{
    const std::string text = benchText(bench);
    const double sequential = double(bench.resources) * bench.openDelayMs;
    const int waves = (bench.resources + probesAtOnce - 1) / probesAtOnce;
    const double ideal = double(waves) * bench.openDelayMs;
    std::vector<double> times;
    double worst = 0;
    int overTarget = 0;
    int mostAtOnce = 0;
    int fewestAtOnce = bench.resources;
    for (int i = 0; i < runsPerBench; ++i) {
        const Run run = discover(text, bench.resources);
        if (!run.complete) {
            std::fprintf(stderr, "%d x %d ms: not every carrier was listed\n", bench.resources,
                         bench.openDelayMs);
            return false;
        }
        times.push_back(run.elapsedMs);
        worst = std::max(worst, run.elapsedMs);
        overTarget += run.elapsedMs > targetRatio * ideal ? 1 : 0;
        mostAtOnce = std::max(mostAtOnce, run.concurrentOpens);
        fewestAtOnce = std::min(fewestAtOnce, run.concurrentOpens);
    }
    const double time = median(times);
    std::printf("%9d %8d %10.1f %10.1f %12.0f %8.0f %12.4f %10.3f %11.3f %5d %4d..%d\n",
                bench.resources, bench.openDelayMs, time, worst, sequential, ideal,
                time / sequential, time / ideal, worst / ideal, overTarget, fewestAtOnce,
                mostAtOnce);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::printf("Discovery, median and worst of %d runs per bench (times in ms; target: "
                "time/ideal <= %.1f;\nover: runs above the target; at once: fewest..most opens in "
                "progress together in a run)\n",
                runsPerBench, targetRatio);
    std::printf("%9s %8s %10s %10s %12s %8s %12s %10s %11s %5s %9s\n", "resources", "delay", "time",
                "worst", "sequential", "ideal", "time/seq", "time/ideal", "worst/ideal", "over",
                "at once");
    bool measured = true;
    for (const Bench &bench : benches)
        measured = measure(bench) && measured;
    return measured ? 0 : 1;
}
