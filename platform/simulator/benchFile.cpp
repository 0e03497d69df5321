#include "platform/simulator/benchFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/facts/carrierCapabilities.h"
#include "platform/simulator/entryNames.h"
#include "platform/simulator/lxiAttributes.h"
#include "platform/simulator/resourceNames.h"

namespace {

constexpr int longestDescriptor = VI_FIND_BUFLEN - 1;
constexpr int longestText = VI_FIND_BUFLEN - 1;
// Far beyond any bench a person writes, yet a bound for a file that never ends.
constexpr qint64 largestBenchFile = 16 * 1024 * 1024;

struct InterfaceName
{
    const char *name;
    ViUInt16 type;
};

const InterfaceName interfaceNames[] = {{"GPIB-VXI", VI_INTF_GPIB_VXI},
                                        {"GPIB", VI_INTF_GPIB},
                                        {"VXI", VI_INTF_VXI},
                                        {"ASRL", VI_INTF_ASRL},
                                        {"PXI", VI_INTF_PXI},
                                        {"TCPIP", VI_INTF_TCPIP},
                                        {"USB", VI_INTF_USB}};

// Reads one JSON object of the bench, remembering the first fault with where it was found.
class BenchReader
{
public:
    QString fault;

    bool ok() const { return fault.isEmpty(); }

    void fail(const QString &where, const QString &what)
    {
        if (ok())
            fault = where + QStringLiteral(": ") + what;
    }

    void checkKeys(const QString &where, const QJsonObject &object, const QStringList &known)
    {
        for (const QString &key : object.keys()) {
            if (!known.contains(key))
                fail(where, QStringLiteral("unknown key \"%1\"").arg(key));
        }
    }

    // An integer in [low, high], given as a JSON number or as "0x..." text.
    template <typename T>
    void integer(const QString &where, const QJsonObject &object, const char *key, T *target,
                 qint64 low, qint64 high)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return;
        bool valid = false;
        qint64 number = 0;
        if (value.isDouble()) {
            const double d = value.toDouble();
            // Only a value in range may be converted: beyond qint64 the conversion is undefined.
            valid = std::floor(d) == d && d >= double(low) && d <= double(high);
            if (valid)
                number = qint64(d);
        } else if (value.isString() && value.toString().startsWith(QLatin1String("0x"))) {
            number = value.toString().mid(2).toLongLong(&valid, 16);
            if (valid && number > high && low < 0 && number <= 0xFFFFFFFFll)
                number = qint64(qint32(quint32(number))); // a status in its hexadecimal form
            valid = valid && number >= low && number <= high;
        }
        if (!valid) {
            fail(where, QStringLiteral("\"%1\" must be an integer from %2 to %3")
                            .arg(QLatin1String(key))
                            .arg(low)
                            .arg(high));
            return;
        }
        *target = T(number);
    }

    template <typename T>
    void optionalInteger(const QString &where, const QJsonObject &object, const char *key,
                         std::optional<T> *target, qint64 low, qint64 high)
    {
        if (!object.contains(QLatin1String(key)))
            return;
        T value{};
        integer(where, object, key, &value, low, high);
        *target = value;
    }

    void text(const QString &where, const QJsonObject &object, const char *key, QByteArray *target,
              int longest)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return;
        if (!value.isString()) {
            fail(where, QStringLiteral("\"%1\" must be text").arg(QLatin1String(key)));
            return;
        }
        const QByteArray bytes = value.toString().toLatin1();
        if (bytes.size() > longest) {
            fail(where, QStringLiteral("\"%1\" is longer than %2 characters")
                            .arg(QLatin1String(key))
                            .arg(longest));
            return;
        }
        *target = bytes;
    }

    void boolean(const QString &where, const QJsonObject &object, const char *key, bool *target)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return;
        if (!value.isBool())
            fail(where, QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        *target = value.toBool();
    }

    QJsonObject object(const QString &where, const QJsonObject &parent, const char *key)
    {
        const QJsonValue value = parent.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isObject())
            fail(where, QStringLiteral("\"%1\" must be an object").arg(QLatin1String(key)));
        return value.toObject();
    }

    void faults(const QString &where, const QJsonObject &parent, QMap<QString, ViStatus> *target)
    {
        const QJsonObject faults = object(where, parent, "faults");
        const QString inside = where + QStringLiteral(".faults");
        for (const QString &entry : faults.keys()) {
            if (!simEntryNames().contains(entry)) {
                fail(inside, QStringLiteral("unknown entry \"%1\"").arg(entry));
                continue;
            }
            ViStatus status = 0;
            integer(inside, faults, entry.toLatin1().constData(), &status,
                    std::numeric_limits<ViStatus>::min(), std::numeric_limits<ViStatus>::max());
            (*target)[entry] = status;
        }
    }

    simLxiSetup lxi(const QString &where, const QJsonObject &object)
    {
        simLxiSetup lxi;
        QStringList known = {"serial", "offsetNs", "meanPathDelayNs", "driftNs", "jitterNs"};
        for (const simLxiTextField &field : lxiTextFields()) {
            known << QLatin1String(field.key);
            text(where, object, field.key, &(lxi.*field.member),
                 lxiAttributeTextLimit(field.attribute));
        }
        checkKeys(where, object, known);
        integer(where, object, "serial", &lxi.serial, 0, 0xFFFFFFFFll);
        const qint64 second = 1000000000;
        integer(where, object, "offsetNs", &lxi.offsetNs, -second, second);
        integer(where, object, "meanPathDelayNs", &lxi.meanPathDelayNs, -second, second);
        integer(where, object, "driftNs", &lxi.driftNs, -second, second);
        integer(where, object, "jitterNs", &lxi.jitterNs, 0, second);
        return lxi;
    }

    simCarrierSetup carrier(const QString &where, const QJsonObject &object, simResource *resource)
    {
        simCarrierSetup carrier;
        checkKeys(where, object,
                  {"model", "hardwareCode", "slots", "cards", "revision", "faults", "lxi"});
        integer(where, object, "model", &carrier.model, 0, 65535);
        if (const carrierCapabilities *model = carrierCapabilitiesOf(carrier.model))
            carrier.slotCount = model->slotCount;
        else
            fail(where, QStringLiteral("\"model\" must be 4400 or 8800"));
        carrier.hardwareCode = ViUInt16(carrier.model);
        integer(where, object, "hardwareCode", &carrier.hardwareCode, 0, 65535);
        integer(where, object, "slots", &carrier.slotCount, 0, 16);
        text(where, object, "revision", &carrier.revision, longestText);
        const QJsonObject cards = this->object(where, object, "cards");
        const QString cardsWhere = where + QStringLiteral(".cards");
        for (const QString &slotText : cards.keys()) {
            bool isNumber = false;
            const int slot = slotText.toInt(&isNumber);
            if (!isNumber || slot < 1 || slot > carrier.slotCount) {
                fail(cardsWhere, QStringLiteral("\"%1\" is not a slot from 1 to %2")
                                     .arg(slotText)
                                     .arg(carrier.slotCount));
                continue;
            }
            ViUInt16 id = 0;
            integer(cardsWhere, cards, slotText.toLatin1().constData(), &id, 0, 65535);
            carrier.cards[slot] = id;
        }
        faults(where, object, &resource->faults);
        carrier.lxi = lxi(where + QStringLiteral(".lxi"), this->object(where, object, "lxi"));
        return carrier;
    }

    void interface(const QString &where, const QJsonObject &object, const simResourceName &name,
                   simResource *resource)
    {
        resource->interfaceNumber = name.board;
        QByteArray given = name.interfaceName.toLatin1();
        text(where, object, "interface", &given, longestText);
        for (const InterfaceName &known : interfaceNames) {
            if (given.toUpper() == known.name) {
                resource->interfaceType = known.type;
                return;
            }
        }
        fail(where, QStringLiteral("\"interface\" must be one of VXI, GPIB-VXI, GPIB, PXI, ASRL, "
                                   "TCPIP, USB"));
    }

    void addresses(const QString &where, const QJsonObject &object, const simResourceName &name,
                   simResource *resource)
    {
        const ViUInt16 type = resource->interfaceType;
        if (type == VI_INTF_VXI || type == VI_INTF_GPIB_VXI || type == VI_INTF_PXI) {
            bool isNumber = false;
            const int address = name.address.value(0).toInt(&isNumber);
            resource->slot = ViInt16(-1);
            resource->logicalAddress = ViInt16(isNumber ? address : -1);
        }
        if (type == VI_INTF_TCPIP) {
            resource->hostname = name.address.value(0).toLatin1();
            resource->deviceName = name.address.value(1).toLatin1();
            resource->tcpipAddress = "127.0.0.1";
        }
        optionalInteger(where, object, "slot", &resource->slot, -1, 32767);
        optionalInteger(where, object, "logicalAddress", &resource->logicalAddress, -1, 32767);
        text(where, object, "hostname", &resource->hostname, longestText);
        text(where, object, "deviceName", &resource->deviceName, longestText);
        text(where, object, "tcpipAddress", &resource->tcpipAddress, longestText);
    }

    simResource resource(const QString &where, const QJsonObject &object)
    {
        simResource resource;
        checkKeys(where, object,
                  {"descriptor", "interface", "slot", "logicalAddress", "hostname", "deviceName",
                   "tcpipAddress", "openDelayMs", "busy", "vanishAfterMs", "serialAttribute",
                   "faults", "carrier"});
        const QJsonValue descriptor = object.value(QLatin1String("descriptor"));
        resource.descriptor = descriptor.toString();
        if (!descriptor.isString() || resource.descriptor.isEmpty()) {
            fail(where, QStringLiteral("\"descriptor\" is missing"));
            return resource;
        }
        if (resource.descriptor.toLatin1().size() > longestDescriptor)
            fail(where, QStringLiteral("\"descriptor\" is longer than %1 characters")
                            .arg(longestDescriptor));
        simResourceName name;
        if (parseResourceName(resource.descriptor, &name) < VI_SUCCESS)
            fail(where, QStringLiteral("\"descriptor\" is not a VISA resource name"));
        interface(where, object, name, &resource);
        addresses(where, object, name, &resource);
        integer(where, object, "openDelayMs", &resource.openDelayMs, 0, 600000);
        boolean(where, object, "busy", &resource.busy);
        integer(where, object, "vanishAfterMs", &resource.vanishAfterMs, 0, 86400000);
        optionalInteger(where, object, "serialAttribute", &resource.serialAttribute, 0,
                        0xFFFFFFFFll);
        faults(where, object, &resource.faults);
        if (object.contains(QLatin1String("carrier")))
            resource.carrier = carrier(where + QStringLiteral(".carrier"),
                                       this->object(where, object, "carrier"), &resource);
        return resource;
    }
};

// The text on one line: control characters and line separators written as escapes (\n, \t,
// \x00, \u2028), so that a fault reads as one line whatever the file holds.
QString oneLine(const QString &text)
{
    QString line;
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        const bool latin1 = c.unicode() <= 0xFF;
        if (c == u'\n')
            line += QStringLiteral("\\n");
        else if (c == u'\r')
            line += QStringLiteral("\\r");
        else if (c == u'\t')
            line += QStringLiteral("\\t");
        else if (category == QChar::Other_Control || category == QChar::Separator_Line
                 || category == QChar::Separator_Paragraph)
            line += (latin1 ? QStringLiteral("\\x") : QStringLiteral("\\u"))
                    + QString::number(c.unicode(), 16).rightJustified(latin1 ? 2 : 4, u'0');
        else
            line += c;
    }
    return line;
}

// The bytes of a bench file; nothing, and the fault, for anything but a regular file of at most
// largestBenchFile bytes (a device or a FIFO may never end, or block the first open).
std::optional<QByteArray> benchFileText(const QString &path, QString *fault)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        *fault = QStringLiteral("not a regular file");
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *fault = file.errorString();
        return std::nullopt;
    }
    QByteArray text = file.read(largestBenchFile + 1);
    if (file.error() != QFileDevice::NoError) {
        *fault = file.errorString();
        return std::nullopt;
    }
    if (text.size() > largestBenchFile) {
        *fault = QStringLiteral("larger than %1 MiB").arg(largestBenchFile / (1024 * 1024));
        return std::nullopt;
    }
    return text;
}

} // namespace

std::optional<simBenchSetup> parseBench(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    BenchReader reader;
    if (parseError.error != QJsonParseError::NoError)
        reader.fail(QStringLiteral("not valid JSON at offset %1").arg(parseError.offset),
                    parseError.errorString());
    else if (!document.isObject())
        reader.fail(QStringLiteral("bench"), QStringLiteral("the top level must be an object"));
    simBenchSetup bench;
    const QJsonObject top = document.object();
    reader.checkKeys(QStringLiteral("bench"), top, {"resources", "faults"});
    if (!top.value(QLatin1String("resources")).isArray()
        && top.contains(QLatin1String("resources")))
        reader.fail(QStringLiteral("bench"), QStringLiteral("\"resources\" must be an array"));
    reader.faults(QStringLiteral("bench"), top, &bench.faults);
    const QJsonArray resources = top.value(QLatin1String("resources")).toArray();
    QSet<QString> seen;
    for (qsizetype i = 0; i < resources.size() && reader.ok(); ++i) {
        const QString where = QStringLiteral("resources[%1]").arg(i);
        if (!resources.at(i).isObject()) {
            reader.fail(where, QStringLiteral("must be an object"));
            break;
        }
        simResource resource = reader.resource(where, resources.at(i).toObject());
        const QString key = canonicalResourceName(resource.descriptor);
        if (seen.contains(key))
            reader.fail(where, QStringLiteral("\"%1\" is listed twice").arg(resource.descriptor));
        seen.insert(key);
        bench.resources.push_back(std::move(resource));
    }
    if (!reader.ok()) {
        if (error)
            *error = oneLine(reader.fault);
        return std::nullopt;
    }
    return bench;
}

QByteArray defaultBenchJson()
{
    return R"({ "resources": [
  { "descriptor": "ASRL1::INSTR", "interface": "ASRL" },
  { "descriptor": "ASRL2::INSTR", "interface": "ASRL" },
  { "descriptor": "VXI0::1::INSTR", "interface": "VXI", "slot": 5, "logicalAddress": 1,
    "serialAttribute": 1140852757,
    "carrier": { "model": 4400, "slots": 8, "revision": "2.1.0",
                 "cards": { "1": 257, "3": 2578, "6": 4097 } } },
  { "descriptor": "VXI0::2::INSTR", "interface": "VXI", "slot": 6, "logicalAddress": 2,
    "carrier": { "model": 4400, "hardwareCode": 2753, "slots": 8, "revision": "1.4.2",
                 "cards": { "1": 257, "2": 2578 } } },
  { "descriptor": "TCPIP0::localhost::inst0::INSTR", "interface": "TCPIP",
    "hostname": "localhost", "deviceName": "inst0", "serialAttribute": 2281706625,
    "carrier": { "model": 8800, "slots": 4, "revision": "1.2.0",
                 "cards": { "1": 2817, "2": 2818 } } }
] })";
}

simBenchSetup benchFromFile(const QString &path, QString *error)
{
    QString fault;
    const std::optional<QByteArray> text = benchFileText(path, &fault);
    std::optional<simBenchSetup> bench;
    if (text)
        bench = parseBench(*text, &fault);
    if (bench)
        return *bench;
    if (error)
        *error = QStringLiteral("bench file \"%1\": %2").arg(oneLine(path), oneLine(fault));
    return {};
}

simBenchSetup benchFromEnvironment()
{
    const QString path = qEnvironmentVariable("HX_SIM_BENCH");
    if (path.isEmpty())
        return *parseBench(defaultBenchJson(), nullptr);
    QString error;
    simBenchSetup bench = benchFromFile(path, &error);
    if (!error.isEmpty())
        std::fprintf(stderr, "hx simulator: %s; the bench is empty\n", qPrintable(error));
    return bench;
}
