/*
 * Turns a benchSetup into JSON text and back, and moves that text to and from a file. Writing goes
 * through setupJson and its helpers; reading goes through openSetupFile, readSetup and a
 * setupReader, whose methods mirror the writers key by key, so a key changed on one side has to be
 * changed on the other. The reader does not throw at a fault: it records the first one and goes on
 * with fallback values, and readSetup drops the result if a fault was recorded. Whether the values
 * suit a particular carrier is not decided here.
 */
#include "framework/carrier/setup/setupFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

#include "framework/carrier/hx_accessMode.h"
#include "framework/carrier/workbench/fifoElementFormat.h"
#include "framework/carrier/workbench/fifoPattern.h"
#include "framework/trace/wholeFile.h"
#include "platform/facts/groupNaming.h"

namespace {

// Written as "format" and compared by header() on reading; with another text here, files saved
// before would be refused.
const QString setupFormat = QStringLiteral("Tessaro soft front panel setup");
constexpr int groupCount = 16;
constexpr int lineCount = 16;
// Highest slot number a file may hold. It bounds the parsing; panelSetup::apply compares the
// number with the tabs the carrier has.
constexpr int cardSlots = 175;
// A setup is a few kilobytes; anything far larger is not one, and is not read into memory.
constexpr qint64 largestFile = 4 * 1024 * 1024;

// Numbers of up to 64 bits go out as text because the reader takes JSON numbers as doubles, which
// hold all whole numbers only up to 2^53. There is no padding: 4096 becomes "0x1000" and 0 becomes
// "0x0".
QString hexText(quint64 value)
{
    return QStringLiteral("0x%1").arg(value, 0, 16);
}

QString groupText(int group)
{
    return QLatin1String(groupName(group).name);
}

QJsonObject lineJson(const triggerLine &line)
{
    return {{QStringLiteral("group"), groupText(line.group)}, {QStringLiteral("line"), line.line}};
}

QJsonObject cardJson(const benchSetup::card &card)
{
    QJsonObject json{
        {QStringLiteral("card"), card.card},
        {QStringLiteral("cardId"), hexText(card.cardId)},
        {QStringLiteral("register"),
         QJsonObject{{QStringLiteral("mode"), card.registerMode},
                     {QStringLiteral("address"), hexText(card.address)},
                     {QStringLiteral("value"), hexText(card.value)},
                     {QStringLiteral("addressFormat"), card.addressFormat},
                     {QStringLiteral("valueFormat"), card.valueFormat}}},
        {QStringLiteral("fifo"), QJsonObject{{QStringLiteral("mode"), card.fifoMode},
                                             {QStringLiteral("port"), hexText(card.fifoPort)},
                                             {QStringLiteral("words"), card.words},
                                             {QStringLiteral("valueFormat"), card.elementFormat}}}};
    // Left out altogether when the setup has no workbench; setupReader::card then leaves the
    // optional unset.
    if (card.workbench)
        json.insert(QStringLiteral("workbench"),
                    QJsonObject{{QStringLiteral("format"), card.workbench->format},
                                {QStringLiteral("pattern"), card.workbench->pattern},
                                {QStringLiteral("value"), card.workbench->value},
                                {QStringLiteral("step"), card.workbench->step},
                                {QStringLiteral("seed"), card.workbench->seed}});
    return json;
}

QStringList accessModeNames()
{
    QStringList names;
    for (const hx_accessMode &mode : accessModes)
        names << QLatin1String(mode.text);
    // A carrier offering no mode leaves the selector empty.
    names << QString();
    return names;
}

// Counts through the kinds by number, so fifoPattern's kinds have to run from 0 to kindCount - 1
// without gaps.
QStringList patternNames()
{
    QStringList names;
    for (int kind = 0; kind < fifoPattern::kindCount; ++kind)
        names << fifoPattern::kindName(fifoPattern::Kind(kind));
    return names;
}

// Names the formats one by one; a format added to fifoElementFormat is refused on reading until it
// is listed here as well.
QStringList workbenchFormatNames()
{
    QStringList names;
    for (const auto format :
         {fifoElementFormat::hexadecimal, fifoElementFormat::decimal, fifoElementFormat::binary})
        names << formatName(format);
    return names;
}

// Reads values out of the JSON, keeping the first fault with the place it was found at.
class setupReader
{
public:
    // Empty while all went well; this text is also the flag failed() tests. Once it is set the
    // methods still return something of the right type, so callers can check at the end, but must
    // not use the values before that.
    QString fault;

    bool failed() const { return !fault.isEmpty(); }

    // Later faults are often consequences of the first. If the first card lacks "register",
    // "cards[0].register: must be an object" is kept, and the missing mode, address and value
    // below it add nothing.
    void fail(const QString &where, const QString &what)
    {
        if (fault.isEmpty())
            fault = where + QStringLiteral(": ") + what;
    }

    QJsonObject object(const QJsonValue &value, const QString &where)
    {
        if (!value.isObject())
            fail(where, QStringLiteral("must be an object"));
        return value.toObject();
    }

    // An absent list is an empty one.
    QJsonArray array(const QJsonObject &json, const QString &key)
    {
        // Absent is undefined and passes; an explicit null is neither undefined nor a list and is
        // a fault.
        const QJsonValue value = json.value(key);
        if (!value.isUndefined() && !value.isArray())
            fail(key, QStringLiteral("must be a list"));
        return value.toArray();
    }

    QString text(const QJsonObject &json, const QString &key, const QString &where)
    {
        const QJsonValue value = json.value(key);
        if (!value.isString())
            fail(where + QLatin1Char('.') + key, QStringLiteral("must be a text"));
        return value.toString();
    }

    QString oneOf(const QJsonObject &json, const QString &key, const QString &where,
                  const QStringList &names)
    {
        const QString name = text(json, key, where);
        if (!failed() && !names.contains(name))
            fail(where + QLatin1Char('.') + key,
                 QStringLiteral("\"%1\" is none of \"%2\"").arg(name, names.join("\", \"")));
        return name;
    }

    int integer(const QJsonObject &json, const QString &key, const QString &where, int lowest,
                int highest)
    {
        // Checked as a double before the cast, because converting a double outside int's range is
        // undefined. With limits 1 and 65536, 4096.0 passes while 0, 1.5 and the text "4096" are
        // faults.
        const QJsonValue value = json.value(key);
        const double number = value.toDouble();
        if (!value.isDouble() || number < lowest || number > highest
            || number != std::trunc(number))
            fail(where + QLatin1Char('.') + key,
                 QStringLiteral("must be a whole number from %1 to %2").arg(lowest).arg(highest));
        // A fault recorded earlier, even for another key, also gives the lowest value.
        return failed() ? lowest : int(number);
    }

    quint64 hexadecimal(const QJsonObject &json, const QString &key, const QString &where, int bits)
    {
        const QString value = text(json, key, where);
        bool read = false;
        // Needs a lower-case "0x"; without it `read` stays false and the text is refused, as is
        // "0x" with no digits.
        const quint64 number =
            value.startsWith(QLatin1String("0x")) ? value.mid(2).toULongLong(&read, 16) : 0;
        // Bits left after the shift mean the number is too wide: for 16 bits, 0xffff leaves 0 and
        // 0x10000 leaves 1. A 64-bit field skips the test because shifting by the full width is
        // undefined.
        if (!failed() && (!read || (bits < 64 && number >> bits)))
            fail(where + QLatin1Char('.') + key,
                 QStringLiteral("\"%1\" is not a hexadecimal number of %2 bits (0x...)")
                     .arg(value)
                     .arg(bits));
        return number;
    }

    int group(const QJsonObject &json, const QString &where)
    {
        // The position in the list is the group number, so the names have to be added in order
        // from 0. An unknown name gives -1, with a fault already recorded by oneOf.
        QStringList names;
        for (int g = 0; g < groupCount; ++g)
            names << groupText(g);
        return int(names.indexOf(oneOf(json, QStringLiteral("group"), where, names)));
    }

    triggerLine lineAt(const QJsonValue &value, const QString &where)
    {
        const QJsonObject json = object(value, where);
        triggerLine read;
        read.group = group(json, where);
        read.line = integer(json, QStringLiteral("line"), where, 0, lineCount - 1);
        return read;
    }

    benchSetup::card card(const QJsonValue &value, const QString &where)
    {
        const QJsonObject json = object(value, where);
        benchSetup::card card;
        card.card = integer(json, QStringLiteral("card"), where, 1, cardSlots);
        card.cardId = int(hexadecimal(json, QStringLiteral("cardId"), where, 16));
        const QString registerWhere = where + QStringLiteral(".register");
        const QJsonObject registerJson =
            object(json.value(QStringLiteral("register")), registerWhere);
        card.registerMode =
            oneOf(registerJson, QStringLiteral("mode"), registerWhere, accessModeNames());
        card.address =
            quint16(hexadecimal(registerJson, QStringLiteral("address"), registerWhere, 16));
        card.value = hexadecimal(registerJson, QStringLiteral("value"), registerWhere, 64);
        // The format names are read as plain text and not compared with a list, unlike the modes;
        // naming what the tab does not offer is left to its applySetup.
        card.addressFormat = text(registerJson, QStringLiteral("addressFormat"), registerWhere);
        card.valueFormat = text(registerJson, QStringLiteral("valueFormat"), registerWhere);
        const QString fifoWhere = where + QStringLiteral(".fifo");
        const QJsonObject fifoJson = object(json.value(QStringLiteral("fifo")), fifoWhere);
        card.fifoMode = oneOf(fifoJson, QStringLiteral("mode"), fifoWhere, accessModeNames());
        card.fifoPort = quint32(hexadecimal(fifoJson, QStringLiteral("port"), fifoWhere, 16));
        // The upper limit equals hx4400fp_fcAccess::fifoElements, the size of the tab's transfer
        // buffer in elements.
        card.words = integer(fifoJson, QStringLiteral("words"), fifoWhere, 1, 65536);
        card.elementFormat = text(fifoJson, QStringLiteral("valueFormat"), fifoWhere);
        if (json.contains(QStringLiteral("workbench")))
            card.workbench = workbench(json.value(QStringLiteral("workbench")),
                                       where + QStringLiteral(".workbench"));
        return card;
    }

    benchSetup::workbench workbench(const QJsonValue &value, const QString &where)
    {
        const QJsonObject json = object(value, where);
        benchSetup::workbench workbench;
        workbench.format = oneOf(json, QStringLiteral("format"), where, workbenchFormatNames());
        workbench.pattern = oneOf(json, QStringLiteral("pattern"), where, patternNames());
        workbench.value = text(json, QStringLiteral("value"), where);
        workbench.step = text(json, QStringLiteral("step"), where);
        workbench.seed = text(json, QStringLiteral("seed"), where);
        return workbench;
    }

    void header(const QJsonObject &json)
    {
        // Sets the fault without fail(), which works because nothing has been read before. Coming
        // first also means that a foreign JSON file is refused for what it is and not for some
        // missing key.
        if (json.value(QStringLiteral("format")).toString() != setupFormat) {
            fault = QStringLiteral("it is not a front panel setup (it lacks \"format\": \"%1\")")
                        .arg(setupFormat);
            return;
        }
        // The upper limit is left open so that version 2, say, reaches the message about a newer
        // program below and not a range error.
        const int version = integer(json, QStringLiteral("version"), QStringLiteral("setup"), 1,
                                    std::numeric_limits<int>::max());
        if (!failed() && version > benchSetup::version)
            fault = QStringLiteral("it was written by a newer program (setup version %1; this "
                                   "program reads up to version %2)")
                        .arg(version)
                        .arg(benchSetup::version);
    }

    benchSetup setup(const QJsonObject &json)
    {
        benchSetup setup;
        // Reading goes on after a fault in the header; that fault is kept, and `each` then reads
        // no items.
        header(json);
        const QJsonObject carrier =
            object(json.value(QStringLiteral("carrier")), QStringLiteral("carrier"));
        setup.carrierModel = integer(carrier, QStringLiteral("model"), QStringLiteral("carrier"), 0,
                                     std::numeric_limits<int>::max());
        setup.resource = text(carrier, QStringLiteral("resource"), QStringLiteral("carrier"));
        // An absent key leaves the level unset, while null or a text is a fault. The level is not
        // compared with what a carrier offers; applyReference does that.
        const QJsonValue reference = json.value(QStringLiteral("reference"));
        if (reference.isDouble())
            setup.reference = reference.toDouble();
        else if (!reference.isUndefined())
            fail(QStringLiteral("reference"), QStringLiteral("must be a number of volts"));
        // Stops before the next item once a fault is there. Places count from 0, so the third
        // route is named "routes[2]".
        const auto each = [this](const QJsonArray &items, const QString &key, auto read) {
            for (qsizetype i = 0; i < items.size() && !failed(); ++i)
                read(items.at(i), QStringLiteral("%1[%2]").arg(key).arg(i));
        };
        each(array(json, QStringLiteral("cards")), QStringLiteral("cards"),
             [&](const QJsonValue &value, const QString &where) {
                 setup.cards << card(value, where);
             });
        each(array(json, QStringLiteral("routes")), QStringLiteral("routes"),
             [&](const QJsonValue &value, const QString &where) {
                 const QJsonObject route = object(value, where);
                 setup.routes << triggerRoute{lineAt(route.value(QStringLiteral("source")),
                                                     where + QStringLiteral(".source")),
                                              lineAt(route.value(QStringLiteral("destination")),
                                                     where + QStringLiteral(".destination"))};
             });
        each(array(json, QStringLiteral("handlers")), QStringLiteral("handlers"),
             [&](const QJsonValue &value, const QString &where) {
                 setup.handlers << lineAt(value, where);
             });
        return setup;
    }
};

} // namespace

QByteArray setupJson(const benchSetup &setup)
{
    QJsonObject json{
        {QStringLiteral("format"), setupFormat},
        {QStringLiteral("version"), benchSetup::version},
        {QStringLiteral("carrier"), QJsonObject{{QStringLiteral("model"), setup.carrierModel},
                                                {QStringLiteral("resource"), setup.resource}}}};
    if (setup.reference)
        json.insert(QStringLiteral("reference"), *setup.reference);
    QJsonArray cards;
    for (const benchSetup::card &card : setup.cards)
        cards.append(cardJson(card));
    QJsonArray routes;
    for (const triggerRoute &route : setup.routes)
        routes.append(QJsonObject{{QStringLiteral("source"), lineJson(route.source)},
                                  {QStringLiteral("destination"), lineJson(route.destination)}});
    QJsonArray handlers;
    for (const triggerLine &handler : setup.handlers)
        handlers.append(lineJson(handler));
    // The lists are written even when empty. QJsonObject sorts its keys, so the order of these
    // inserts does not show in the file.
    json.insert(QStringLiteral("cards"), cards);
    json.insert(QStringLiteral("routes"), routes);
    json.insert(QStringLiteral("handlers"), handlers);
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

bool readSetup(const QByteArray &json, benchSetup *setup, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("it is not valid JSON: %2 at byte %1 (as a file cut short is not)")
                     .arg(parseError.offset)
                     .arg(parseError.errorString());
        return false;
    }
    if (!document.isObject()) {
        *error = QStringLiteral("it is not a front panel setup (its JSON is no object)");
        return false;
    }
    setupReader reader;
    // Read into a local, so that *setup keeps its old content unless the whole document was
    // accepted.
    benchSetup read = reader.setup(document.object());
    if (reader.failed()) {
        *error = reader.fault;
        return false;
    }
    *setup = std::move(read);
    return true;
}

bool saveSetupFile(const QString &path, const benchSetup &setup, QString *error)
{
    *error = saveWholeFile(path, setupJson(setup));
    return error->isEmpty();
}

bool openSetupFile(const QString &path, benchSetup *setup, QString *error)
{
    // A FIFO would hold the open until something writes to it.
    const QFileInfo info(path);
    // A missing file passes this test, so that open() below fails and supplies the system's
    // reason. A directory is refused here.
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("it is not a regular file");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // Read, not sized: a pipe or a device tells no size.
    const QByteArray text = file.read(largestFile + 1);
    // One byte more than the limit was asked for: exactly 4194304 bytes pass, while 4194305 prove
    // the file too large without reading the rest.
    if (text.size() > largestFile) {
        *error = QStringLiteral("it is not a front panel setup (more than %1 bytes; a setup is "
                                "far smaller)")
                     .arg(largestFile);
        return false;
    }
    return readSetup(text, setup, error);
}
