// How discovery of the generic program (findModules of the selection dialog) grows with the bench:
// benches of 5000 and 20000 VXI carriers whose opens take no time, so what is measured is the
// bookkeeping per resource. Linear cost quadruples the time; the growth exponent is
// log(time ratio) / log(4), and the target is at most 1.1.
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "framework/connection/hx4400fp_mbSelect.h"
#include "generic/hx4400_mb.h"
#include "platform/simulator/hxsim.h"

namespace {

constexpr int smallBench = 5000;
constexpr int largeBench = 20000;
constexpr int runsPerBench = 5;
constexpr double targetExponent = 1.1;

std::string carriers(int count)
{
    QJsonArray resources;
    for (int address = 1; address <= count; ++address) {
        resources.append(QJsonObject{
            {QStringLiteral("descriptor"), QStringLiteral("VXI0::%1::INSTR").arg(address)},
            {QStringLiteral("carrier"), QJsonObject{{QStringLiteral("model"), 4400}}},
        });
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("resources"), resources}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

// The median time of one discovery in ms, or a negative time when a carrier went missing.
double medianDiscoveryMs(int count)
{
    std::string fault;
    if (!hxsim::loadBench(carriers(count), &fault)) {
        std::fprintf(stderr, "bench refused: %s\n", fault.c_str());
        return -1;
    }
    std::vector<double> times;
    for (int run = 0; run < runsPerBench; ++run) {
        QThreadPool::globalInstance()->waitForDone();
        hx4400_mb model;
        hx4400fp_mbSelect select(&model);
        QElapsedTimer clock;
        clock.start();
        const qint32 found = select.findModules();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (found != count) {
            std::fprintf(stderr, "%d resources: %d carriers listed\n", count, int(found));
            return -1;
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const double small = medianDiscoveryMs(smallBench);
    const double large = medianDiscoveryMs(largeBench);
    if (small <= 0 || large <= 0)
        return 1;
    const double ratio = large / small;
    const double exponent = std::log(ratio) / std::log(double(largeBench) / smallBench);
    std::printf("Discovery with no open delay, median of %d runs\n", runsPerBench);
    std::printf("%9s %10s %14s\n", "resources", "time ms", "us/resource");
    std::printf("%9d %10.1f %14.2f\n", smallBench, small, 1000 * small / smallBench);
    std::printf("%9d %10.1f %14.2f\n", largeBench, large, 1000 * large / largeBench);
    std::printf("time ratio %.2f (linear: %.0f), growth exponent %.2f (target <= %.1f)\n", ratio,
                double(largeBench) / smallBench, exponent, targetExponent);
    return 0;
}
