// Loading a register description of 4096 registers with 16 fields each (32-bit registers of
// 2-bit fields, each with a description, an access and a reset value, as exports write them) and
// filling the Registers window's tree from it, up to the first picture of the window: reading the
// file and turning it into the card's register map, then the tree, median and range of 21 runs,
// against the 100 ms allowed for the two together; the load with one thread to read on; and
// QXmlStreamReader alone going through the same text on one thread, as a gauge of how fast the
// machine runs at the time.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "framework/registers/registerMapFile.h"
#include "framework/registersWindow/registersWindow.h"

namespace {

constexpr int registerCount = 4096;
// Sixteen 2-bit fields fill a 32-bit register exactly: field 15 starts at bit 30.
constexpr int fieldsPerRegister = 16;
// An odd count, so that the middle element (index 10 of 21) is the true median.
constexpr int runs = 21;
constexpr double limitMs = 100;

// The first arg fills both places of %1 and the second the bit offset, so field 3 is named F3 and
// starts at bit 6.
QByteArray field(int index)
{
    return QStringLiteral(
               "<ipxact:field><ipxact:name>F%1</ipxact:name>"
               "<ipxact:description>Field %1 of the register.</ipxact:description>"
               "<ipxact:bitOffset>%2</ipxact:bitOffset>"
               "<ipxact:resets><ipxact:reset><ipxact:value>2'b01</ipxact:value></ipxact:reset>"
               "</ipxact:resets><ipxact:bitWidth>2</ipxact:bitWidth>"
               "<ipxact:access>read-write</ipxact:access></ipxact:field>\n")
        .arg(index)
        .arg(2 * index)
        .toUtf8();
}

// Takes a copy, so sorting leaves the caller's times in run order. The list must not be empty.
double medianOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void printTimes(const char *what, const std::vector<double> &times)
{
    std::printf("%s: median %.1f ms (%.1f to %.1f ms, %d runs)\n", what, medianOf(times),
                *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), int(times.size()));
}

// The text of the sixteen fields is the same in each register, so it is built once and appended
// 4096 times.
QByteArray description()
{
    QByteArray fields;
    for (int f = 0; f < fieldsPerRegister; ++f)
        fields += field(f);
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<ipxact:component "
                     "xmlns:ipxact=\"http://www.accellera.org/XMLSchema/IPXACT/1685-2014\">\n"
                     "<ipxact:name>LARGE</ipxact:name><ipxact:memoryMaps><ipxact:memoryMap>"
                     "<ipxact:name>m</ipxact:name><ipxact:addressBlock>"
                     "<ipxact:baseAddress>0</ipxact:baseAddress>\n";
    for (int r = 0; r < registerCount; ++r) {
        // The offset is padded to four hex digits: register 5 is written at 0x000a and the last,
        // 4095, at 0x1ffe.
        xml += QStringLiteral("<ipxact:register><ipxact:name>R%1</ipxact:name>"
                              "<ipxact:addressOffset>0x%2</ipxact:addressOffset>"
                              "<ipxact:size>32</ipxact:size>\n")
                   .arg(r)
                   .arg(2 * r, 4, 16, QLatin1Char('0'))
                   .toUtf8();
        xml += fields;
        xml += "</ipxact:register>\n";
    }
    xml += "</ipxact:addressBlock></ipxact:memoryMap></ipxact:memoryMaps></ipxact:component>\n";
    return xml;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication is made, which picks its platform then. A platform set by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("1001.xml"));
    QFile file(path);
    const QByteArray xml = description();
    // A failed write returns -1 and a short one fewer bytes; either ends the program before
    // anything is timed.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return 1;
    // Closing flushes what QFile still buffers, so that the loads below find the whole text on
    // disk.
    file.close();

    std::vector<double> loadTimes;
    std::vector<double> fillTimes;
    std::vector<double> sums;
    std::vector<double> tokenTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        registerMapResult_t result = readRegisterMap(path);
        loadTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Checked after the time is taken, so the check costs the figure nothing. A map with too
        // few registers would make the tree's figure meaningless.
        if (!result.map || result.map->registers.size() != registerCount) {
            std::fprintf(stderr, "registerMapLoad: the description was not read: %s\n",
                         result.refusal ? qPrintable(result.refusal->text()) : "no map");
            return 1;
        }
        timer.restart();
        {
            // The map is handed on as an rvalue, so its registers can be moved rather than copied
            // inside the timed part.
            registersWindow window(std::make_shared<const registerMap_t>(*std::move(result.map)),
                                   {}, 1, false);
            window.show();
            // Renders the window at once, without waiting for the event loop to paint it.
            window.grab();
            // Taken inside the scope, so that destroying the window does not count.
            fillTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        // Summed run by run: the median printed later is that of whole runs, not the sum of two
        // medians.
        sums.push_back(loadTimes.back() + fillTimes.back());
        timer.restart();
        // Reads the text from memory, so this gauge holds no file access.
        QXmlStreamReader tokens(xml);
        while (!tokens.atEnd())
            tokens.readNext();
        tokenTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("registerMapLoad: %d registers x %d fields, %.1f MiB of IP-XACT, %d threads\n",
                registerCount, fieldsPerRegister, double(xml.size()) / (1024 * 1024),
                QThread::idealThreadCount());
    printTimes("load (read the file, parse, check)", loadTimes);
    printTimes("tree fill (the Registers window up to its first picture)", fillTimes);
    printTimes("load plus tree fill", sums);
    // Judged by the slowest run, not the median: a slowest sum of 85 ms prints 0.85.
    std::printf("limit for load plus tree fill: %.0f ms; the slowest run took %.2f of it\n",
                limitMs, *std::max_element(sums.begin(), sums.end()) / limitMs);
    printTimes("QXmlStreamReader alone through the same text, one thread", tokenTimes);

    // Set only now, so that the runs above had the pool's usual number of threads.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    std::vector<double> aloneTimes;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The result is a temporary that dies with this statement, so freeing the map is part of
        // this time, unlike in the loads above.
        const bool read = readRegisterMap(path).map.has_value();
        aloneTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!read)
            return 1;
    }
    printTimes("load with one thread to read on", aloneTimes);
    return 0;
}
