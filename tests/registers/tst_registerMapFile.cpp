// Register descriptions: what is read of each element, where a card's description is found,
// and each refusal with the line and column of the element at fault.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "framework/registers/ipxactNumber.h"
#include "framework/registers/registerAccessText.h"
#include "framework/registers/registerMapFile.h"
#include "framework/registers/registerMapReader.h"

namespace {

// Builds small IP-XACT documents from string pieces and checks the maps and refusals read from
// them. component, block, reg and field nest into a document, and an '@' in it marks where a
// refusal should point; unmarked turns that mark into a line and column. The parallel reading is
// held against the sequential one by comparing the text that everything makes of both maps. The
// folder tests write documents below HX_REGISTER_MAPS and the user's data folder, which
// initTestCase redirects and cleanup empties after each test, so that no row sees the files of
// another.
const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<ipxact:component "
                        "xmlns:ipxact=\"http://www.accellera.org/XMLSchema/IPXACT/1685-2014\">\n";

// head leaves the component element open and this closes it. What is passed in lands inside the
// memoryMap, so a row can also put elements beside the address blocks.
QByteArray component(const QByteArray &blocks)
{
    return head
           + "  <ipxact:name>card</ipxact:name>\n"
             "  <ipxact:memoryMaps>\n"
             "    <ipxact:memoryMap>\n"
           + blocks
           + "    </ipxact:memoryMap>\n"
             "  </ipxact:memoryMaps>\n"
             "</ipxact:component>\n";
}

// The base comes before the registers; text put in front of the registers, such as an access
// element, therefore lands after it in the block.
QByteArray block(const QByteArray &registers, const QByteArray &base = "0")
{
    return "      <ipxact:addressBlock>\n"
           "        <ipxact:baseAddress>"
           + base + "</ipxact:baseAddress>\n" + registers + "      </ipxact:addressBlock>\n";
}

// The mark goes right before the register's start tag, the place a refusal of the whole register
// points at. What is passed as fields follows the size unchecked, so rows also use it for an
// access, a dim or a comment.
QByteArray reg(const QByteArray &name, const QByteArray &offset, const QByteArray &size,
               const QByteArray &fields = {}, const QByteArray &mark = {})
{
    return "        " + mark + "<ipxact:register><ipxact:name>" + name
           + "</ipxact:name>\n"
             "          <ipxact:addressOffset>"
           + offset + "</ipxact:addressOffset><ipxact:size>" + size + "</ipxact:size>\n" + fields
           + "        </ipxact:register>\n";
}

// What is passed as more lands after the bitWidth, inside the field; the mark goes before the
// field's start tag.
QByteArray field(const QByteArray &name, const QByteArray &offset, const QByteArray &width,
                 const QByteArray &more = {}, const QByteArray &mark = {})
{
    return "          " + mark + "<ipxact:field><ipxact:name>" + name
           + "</ipxact:name><ipxact:bitOffset>" + offset + "</ipxact:bitOffset><ipxact:bitWidth>"
           + width + "</ipxact:bitWidth>" + more + "</ipxact:field>\n";
}

// The text with its '@' taken out, and the line and column (from 1) where it was.
struct marked_t
{
    QByteArray xml;
    qint64 line = 0;
    qint64 column = 0;
};

// Takes the first '@' and no other, so the document may not hold one ahead of the mark.
marked_t unmarked(QByteArray xml)
{
    const qsizetype at = xml.indexOf('@');
    const QByteArray before = xml.left(at);
    xml.remove(at, 1);
    return {xml, before.count('\n') + 1, at - (before.lastIndexOf('\n') + 1) + 1};
}

void writeFile(const QString &path, const QByteArray &content)
{
    // The folders do not exist beforehand: the temporary ones start empty and cleanup removes the
    // user's.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failure here is recorded but returns from this helper alone; the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray describing(const QByteArray &name)
{
    // The register sits at 0x10 because firstFolderHoldingTheFileWins looks there for the name
    // that tells which file was read.
    return component(block(reg(name, "0x10", "16")));
}

// Everything a map holds, one line a register or field, to compare two readings of a file.
QString everything(const registerMap_t &map)
{
    // Keeps a missing reset apart from a reset to 0, which would otherwise compare as equal.
    const auto reset = [](const std::optional<quint64> &value) {
        return value ? QString::number(*value, 16) : QStringLiteral("none");
    };
    QStringList lines{map.name, map.description, map.file};
    for (const cardRegister_t &entry : map.registers) {
        // arg fills the lowest-numbered place left, so the calls must follow the order of the
        // numbers. Offsets, resets and masks are written in hexadecimal.
        lines << QStringLiteral("register %1 [%2] at %3, %4 bits, %5, reset %6 of %7")
                     .arg(entry.name, entry.description)
                     .arg(entry.offset, 0, 16)
                     .arg(entry.size)
                     .arg(accessName(entry.access), reset(entry.reset))
                     .arg(entry.resetMask, 0, 16);
        // Fields and their values are written in the order the map holds them, so a difference in
        // order alone makes two maps differ.
        for (const registerField_t &field : entry.fields) {
            QStringList values;
            for (const enumeratedValue_t &value : field.values)
                values << QStringLiteral("%1 [%2] %3")
                              .arg(value.name, value.description)
                              .arg(value.value);
            lines << QStringLiteral("  field %1 [%2] %3+%4, %5, %6, %7, reset %8: %9")
                         .arg(field.name, field.description)
                         .arg(field.bitOffset)
                         .arg(field.bitWidth)
                         .arg(accessName(field.access), modifiedWriteName(field.modifiedWrite),
                              readActionName(field.readAction), reset(field.reset),
                              values.join(u", "));
        }
    }
    return lines.join(u'\n');
}

QByteArray manyRegisters(int count)
{
    QByteArray registers;
    // A 32-bit register takes two 16-bit words, so offsets of 2 * r make neighbours touch without
    // overlapping: R0 covers 0 and 1, R1 covers 2 and 3. The reset value r must fit the 16-bit
    // field LOW, which limits count to 65536.
    for (int r = 0; r < count; ++r)
        registers +=
            reg("R" + QByteArray::number(r), QByteArray::number(2 * r), "32",
                field("LOW", "0", "16",
                      "<ipxact:resets><ipxact:reset><ipxact:value>" + QByteArray::number(r)
                          + "</ipxact:value></ipxact:reset></ipxact:resets>")
                    + field("HIGH", "16", "16", "<ipxact:access>read-only</ipxact:access>"));
    return registers;
}

} // namespace

class tst_registerMapFile : public QObject
{
    Q_OBJECT

    QTemporaryDir d_folders;
    QTemporaryDir d_userData; // the test's own, as the user's data folder
    QString folder(const QString &name) const { return d_folders.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(d_folders.isValid());
        QVERIFY(d_userData.isValid());
        // QStandardPaths takes the user's data folder from this variable on Linux. It keeps
        // descriptions the developer has installed out of the results and, above all, turns the
        // removal in cleanup away from the real data folder.
        qputenv("XDG_DATA_HOME", d_userData.path().toLocal8Bit());
    }
    void cleanup()
    {
        // A list left set by one test would be searched first by the next.
        qunsetenv("HX_REGISTER_MAPS");
        // Deletes the whole generic data folder, which is the test's own just because initTestCase
        // has set XDG_DATA_HOME. Do not run this without that setting. writeFile creates the
        // folder again when a test needs it.
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .removeRecursively();
    }

    void readsEveryElement();
    void numbers_data();
    void numbers();
    void refusals_data();
    void refusals();
    void parallelReadingMatchesSequential_data();
    void parallelReadingMatchesSequential();
    void unreadableFile();
    void fileNames_data();
    void fileNames();
    void foldersInOrder();
    void firstFolderHoldingTheFileWins_data();
    void firstFolderHoldingTheFileWins();
    void refusedFileIsNotPassedOver();
    void benchDescriptionsAreInstalledInTheBuildTree_data();
    void benchDescriptionsAreInstalledInTheBuildTree();
};

void tst_registerMapFile::readsEveryElement()
{
    // The order is mixed on purpose: the block at 0x200 comes before the one at 0, DONE before
    // READY, resets before the bitWidth they depend on, and the address unit after the blocks. The
    // reader cannot count on having seen one element before another.
    const QByteArray xml =
        head
        + "  <ipxact:vendor>halvorn.example</ipxact:vendor>\n"
          "  <ipxact:name>DIO-16</ipxact:name>\n"
          "  <ipxact:description>Digital\n     lines.</ipxact:description>\n"
          "  <ipxact:memoryMaps><ipxact:memoryMap><ipxact:name>m</ipxact:name>\n"
          "    <ipxact:addressBlock><ipxact:name>control</ipxact:name>\n"
          "      <ipxact:baseAddress>0x200</ipxact:baseAddress><ipxact:range>16</ipxact:range>\n"
          "      <ipxact:access>read-only</ipxact:access>\n"
          "      <ipxact:register><ipxact:name>STATUS</ipxact:name>\n"
          "        <ipxact:description>Status.</ipxact:description>\n"
          "        <ipxact:addressOffset>'d2</ipxact:addressOffset><ipxact:size>16</ipxact:size>\n"
          "        <ipxact:field><ipxact:name>DONE</ipxact:name>\n"
          "          <ipxact:description>Done.</ipxact:description>\n"
          "          <ipxact:bitOffset>4</ipxact:bitOffset>\n"
          "          <ipxact:resets><ipxact:reset "
          "resetTypeRef=\"SOFT\"><ipxact:value>0</ipxact:value>"
          "</ipxact:reset>\n"
          "            "
          "<ipxact:reset><ipxact:value>1</ipxact:value></ipxact:reset></ipxact:resets>\n"
          "          "
          "<ipxact:bitWidth>1</ipxact:bitWidth><ipxact:access>read-write</ipxact:access>\n"
          "          <ipxact:modifiedWriteValue>oneToClear</ipxact:modifiedWriteValue>\n"
          "        </ipxact:field>\n"
          "        "
          "<ipxact:field><ipxact:name>COUNT</ipxact:name><ipxact:bitOffset>8</ipxact:bitOffset>\n"
          "          <ipxact:resets><ipxact:reset><ipxact:value>0xA5</ipxact:value>"
          "<ipxact:mask>0x0F</ipxact:mask></ipxact:reset></ipxact:resets>\n"
          "          <ipxact:bitWidth>8</ipxact:bitWidth>\n"
          "          <ipxact:readAction>clear</ipxact:readAction>\n"
          "          <vendor:note xmlns:vendor=\"urn:example\">passed over</vendor:note>\n"
          "        </ipxact:field>\n"
          "        "
          "<ipxact:field><ipxact:name>READY</ipxact:name><ipxact:bitOffset>0</ipxact:bitOffset>\n"
          "          <ipxact:bitWidth>1</ipxact:bitWidth></ipxact:field>\n"
          "      </ipxact:register>\n"
          "    </ipxact:addressBlock>\n"
          "    <ipxact:addressBlock><ipxact:baseAddress>16'h0000</ipxact:baseAddress>\n"
          "      <ipxact:register><ipxact:name>CTRL</ipxact:name>\n"
          "        <ipxact:addressOffset>0x10</ipxact:addressOffset><ipxact:size>32</ipxact:size>\n"
          "        <ipxact:access>write-only</ipxact:access>\n"
          "        "
          "<ipxact:field><ipxact:name>MODE</ipxact:name><ipxact:bitOffset>16</ipxact:bitOffset>\n"
          "          <ipxact:bitWidth>2</ipxact:bitWidth>\n"
          "          <ipxact:enumeratedValues>\n"
          "            <ipxact:enumeratedValue><ipxact:name>IDLE</ipxact:name>"
          "<ipxact:description>Stopped.</ipxact:description><ipxact:value>0</ipxact:value>"
          "</ipxact:enumeratedValue>\n"
          "            <ipxact:enumeratedValue><ipxact:name>RUN</ipxact:name>"
          "<ipxact:value>2'b11</ipxact:value></ipxact:enumeratedValue>\n"
          "          </ipxact:enumeratedValues>\n"
          "        </ipxact:field>\n"
          "      </ipxact:register>\n"
          "      <ipxact:register><ipxact:name>TIME</ipxact:name><ipxact:addressOffset>0x20"
          "</ipxact:addressOffset>\n"
          "        <ipxact:size>64</ipxact:size><ipxact:access>read-writeOnce</ipxact:access>\n"
          "      </ipxact:register>\n"
          "    </ipxact:addressBlock>\n"
          "    <ipxact:addressUnitBits>16</ipxact:addressUnitBits>\n"
          "  </ipxact:memoryMap></ipxact:memoryMaps>\n"
          "  <ipxact:vendorExtensions><x/></ipxact:vendorExtensions>\n"
          "</ipxact:component>\n";
    // The document is parsed from memory; the file name is a label that ends up in the map.
    const registerMapResult_t result = parseRegisterMap(xml, QStringLiteral("101.xml"));
    QVERIFY2(!result.refusal, qPrintable(result.refusal ? result.refusal->text() : QString()));
    QVERIFY(result.map);
    const registerMap_t &map = *result.map;
    QCOMPARE(map.name, QStringLiteral("DIO-16"));
    // The line break and the indentation inside the description shrink to one space.
    QCOMPARE(map.description, QStringLiteral("Digital lines."));
    QCOMPARE(map.file, QStringLiteral("101.xml"));
    // In offset order, each at its block's base plus its own offset.
    QCOMPARE(map.registers.size(), 3);
    // CTRL is at 0 + 0x10, TIME at 0 + 0x20 and STATUS at 0x200 + 2, although the file gives
    // STATUS first.
    QCOMPARE(map.registers.at(0).name, QStringLiteral("CTRL"));
    QCOMPARE(map.registers.at(1).name, QStringLiteral("TIME"));
    QCOMPARE(map.registers.at(2).name, QStringLiteral("STATUS"));

    // The block's 0x200 plus the register's 'd2, which is 2 in decimal.
    const cardRegister_t &status = *map.at(0x202);
    QCOMPARE(status.description, QStringLiteral("Status."));
    QCOMPARE(status.size, 16u);
    QCOMPARE(status.access, registerAccess::readOnly); // the block's
    // The hard reset (no resetTypeRef) of each field, on the bits its mask gives.
    QCOMPARE(status.reset, std::optional<quint64>(0x0510));
    // DONE gives 1 at bit 4, so 0x0010 in both value and mask; its SOFT reset to 0 does not count.
    // COUNT gives 0xA5 under the mask 0x0F, so 5 at bit 8: 0x0500 in the value and 0x0F00 in the
    // mask. READY gives no reset, so bit 0 stays out of the mask.
    QCOMPARE(status.resetMask, quint64(0x0F10));
    QCOMPARE(status.fields.size(), 3);
    // The fields come in the order of their bits, 0, 4 and 8, not in the order of the file.
    const registerField_t &ready = status.fields.at(0);
    QCOMPARE(ready.name, QStringLiteral("READY"));
    QCOMPARE(ready.access, registerAccess::readOnly); // the register's
    QCOMPARE(ready.reset, std::nullopt);
    const registerField_t &done = status.fields.at(1);
    QCOMPARE(done.name, QStringLiteral("DONE"));
    QCOMPARE(done.description, QStringLiteral("Done."));
    QCOMPARE(done.bitOffset, 4u);
    QCOMPARE(done.bitWidth, 1u);
    // The field's own access takes precedence over the read-only it would inherit from the block
    // by way of the register.
    QCOMPARE(done.access, registerAccess::readWrite);
    QCOMPARE(done.modifiedWrite, modifiedWriteValue::oneToClear);
    QCOMPARE(done.readAction, readActionValue::none);
    QCOMPARE(done.reset, std::optional<quint64>(1));
    const registerField_t &count = status.fields.at(2);
    // Eight bits from bit 8: 0xFF shifted left by 8.
    QCOMPARE(count.mask(), quint64(0xFF00));
    QCOMPARE(count.readAction, readActionValue::clear);
    QCOMPARE(count.modifiedWrite, modifiedWriteValue::none);

    const cardRegister_t &control = *map.named(QStringLiteral("CTRL"));
    QCOMPARE(control.offset, quint32(0x10));
    QCOMPARE(control.size, 32u);
    QCOMPARE(control.access, registerAccess::writeOnly);
    // With no reset in its fields the register has none, which is not the same as a reset to 0.
    QCOMPARE(control.reset, std::nullopt);
    const registerField_t &mode = control.fields.at(0);
    QCOMPARE(mode.access, registerAccess::writeOnly);
    QCOMPARE(mode.values.size(), 2);
    QCOMPARE(mode.values.at(0).name, QStringLiteral("IDLE"));
    QCOMPARE(mode.values.at(0).description, QStringLiteral("Stopped."));
    // The value was written 2'b11, so it is looked up as 3.
    QCOMPARE(mode.nameOf(3)->name, QStringLiteral("RUN"));

    const cardRegister_t &time = *map.at(0x20);
    QCOMPARE(time.size, 64u);
    QCOMPARE(time.access, registerAccess::readWriteOnce);
    // A register without fields is accepted and simply has an empty list.
    QVERIFY(time.fields.isEmpty());
}

void tst_registerMapFile::numbers_data()
{
    QTest::addColumn<QString>("text");
    // QTest checks the type streamed in against the column's, so the rows have to spell out the
    // optional; a plain 42 would be an int.
    QTest::addColumn<std::optional<quint64>>("value");
    const std::optional<quint64> none;
    QTest::newRow("decimal") << "42" << std::optional<quint64>(42);
    QTest::newRow("spaces around") << " 42\n" << std::optional<quint64>(42);
    QTest::newRow("hexadecimal") << "0x2a" << std::optional<quint64>(42);
    QTest::newRow("upper-case prefix") << "0X2A" << std::optional<quint64>(42);
    QTest::newRow("Verilog, sized") << "16'h002A" << std::optional<quint64>(42);
    QTest::newRow("Verilog, unsized") << "'d42" << std::optional<quint64>(42);
    // The underscore merely groups digits: 0010_1010 is 32 + 8 + 2.
    QTest::newRow("Verilog binary, underscores") << "8'b0010_1010" << std::optional<quint64>(42);
    // Base 8: 5 * 8 + 2 = 42.
    QTest::newRow("Verilog octal") << "'o52" << std::optional<quint64>(42);
    // The s is accepted and leaves the value as it is.
    QTest::newRow("Verilog signed") << "8'sh2A" << std::optional<quint64>(42);
    QTest::newRow("Verilog, upper-case base") << "'H2a" << std::optional<quint64>(42);
    QTest::newRow("largest") << "64'hFFFF_FFFF_FFFF_FFFF" << std::optional<quint64>(~quint64{0});
    QTest::newRow("largest decimal")
        << "18446744073709551615" << std::optional<quint64>(~quint64{0});
    // One more than the largest value: it must be refused, not wrapped round to 0.
    QTest::newRow("beyond 64 bits") << "18446744073709551616" << none;
    QTest::newRow("beyond 64 bits, hexadecimal") << "0x10000000000000000" << none;
    // 0x1F is 31 and needs five bits, while four bits reach 15.
    QTest::newRow("wider than its width") << "4'h1F" << none;
    QTest::newRow("width 0") << "0'h0" << none;
    QTest::newRow("digit of another base") << "'b102" << none;
    QTest::newRow("unknown base") << "16'q10" << none;
    QTest::newRow("no digits") << "0x" << none;
    QTest::newRow("no digits after the base") << "8'h" << none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("negative") << "-1" << none;
    QTest::newRow("trailing letters") << "12abc" << none;
    // An underscore may stand between digits but not before the first.
    QTest::newRow("leading underscore") << "'h_2A" << none;
    // Grouping belongs to the Verilog form; a plain decimal does not take it.
    QTest::newRow("underscore in a decimal") << "1_000" << none;
    // In Verilog an x stands for an unknown digit, which has no value to give.
    QTest::newRow("unknown value") << "4'hx" << none;
    QTest::newRow("an expression") << "0x10 + 2" << none;
    // Arabic-Indic digits four and two: QChar::isDigit takes them for digits, so a test by that
    // alone would let them through.
    QTest::newRow("a non-ASCII digit") << QString::fromUtf8("\u0664\u0662") << none;
}

void tst_registerMapFile::numbers()
{
    QFETCH(QString, text);
    QFETCH(std::optional<quint64>, value);
    QCOMPARE(ipxactNumber(text), value);
}

void tst_registerMapFile::refusals_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reason");
    // Covers the single word 0x10; the rows add registers or blocks around it.
    const QByteArray ctrl = reg("CTRL", "0x10", "16");
    // The mark follows the wrong end tag, since a parser error is reported where reading stopped
    // and not where the element began. The wording of this reason and the next is
    // QXmlStreamReader's own.
    QTest::newRow("malformed XML")
        << component(block("        <ipxact:register><ipxact:name>A</ipxact:name>\n"
                           "        </ipxact:registry>@\n"))
        << "Opening and ending tag mismatch.";
    // With the document cut off, the position is the very end of the text.
    QTest::newRow("truncated") << QByteArray(head + "  <ipxact:name>card</ipxact:name>\n@")
                               << "Premature end of document.";
    QTest::newRow("no component")
        << QByteArray("<?xml version=\"1.0\"?>\n@<spirit:component xmlns:spirit=\"http://www."
                      "spiritconsortium.org/XMLSchema/SPIRIT/1.5\"/>\n")
        << "The file holds no IP-XACT 2014 component (component in the namespace "
           "http://www.accellera.org/XMLSchema/IPXACT/1685-2014) but a spirit:component element.";
    // The mark is at the size element, the one at fault, and not at the register around it.
    QTest::newRow("unknown size")
        << component(block("        <ipxact:register><ipxact:name>A</ipxact:name>\n"
                           "          <ipxact:addressOffset>0</ipxact:addressOffset>"
                           "@<ipxact:size>8</ipxact:size>\n"
                           "        </ipxact:register>\n"))
        << "The register A is 8 bits wide: the carrier's registers are 16, 32 or 64 bits wide.";
    // WIDE covers the words 0x0E and 0x0F, so it just touches CTRL at 0x10. LOW at 0x0F falls on
    // its second word, and the refusal points at LOW.
    QTest::newRow("overlapping registers")
        << component(block(reg("WIDE", "0x0E", "32") + ctrl + reg("LOW", "0x0F", "16", {}, "@")))
        << "The register LOW at 0x000F overlaps the register WIDE at 0x000E.";
    // Overlaps are judged by absolute offset: 0x100 + 0x10 and 0 + 0x110 are the same word.
    QTest::newRow("overlapping registers of two blocks")
        << component(block(ctrl, "0x100") + block(reg("SAME", "0x110", "64", {}, "@")))
        << "The register SAME at 0x0110 overlaps the register CTRL at 0x0110.";
    // MODE takes bits 2, 3 and 4, and GAIN starts at 4.
    QTest::newRow("overlapping fields")
        << component(block(
               reg("CTRL", "0", "16", field("MODE", "2", "3") + field("GAIN", "4", "2", {}, "@"))))
        << "The field GAIN (bits 4 to 5) overlaps the field MODE (bits 2 to 4) of the register "
           "CTRL.";
    // Two bits from bit 31 end at 32, one past the last bit of the register.
    QTest::newRow("field outside its register")
        << component(block(reg("CTRL", "0", "32", field("TOP", "31", "2", {}, "@"))))
        << "The field TOP (bits 31 to 32) lies outside the 32-bit register CTRL.";
    QTest::newRow("bad number") << component(
        block("        <ipxact:register><ipxact:name>A</ipxact:name>\n"
              "          @<ipxact:addressOffset>0xZZ</ipxact:addressOffset>\n"
              "        </ipxact:register>\n"))
                                << "The addressOffset \"0xZZ\" is not a number.";
    QTest::newRow("number wider than its width")
        << component(block(reg("A", "0", "16",
                               "          <ipxact:field><ipxact:name>F</ipxact:name>"
                               "<ipxact:bitOffset>0</ipxact:bitOffset>"
                               "@<ipxact:bitWidth>4'h1F</ipxact:bitWidth></ipxact:field>\n")))
        << "The bitWidth \"4'h1F\" is not a number.";
    QTest::newRow("unknown access")
        << component(block(
               reg("A", "0", "16", "          @<ipxact:access>read-mostly</ipxact:access>\n")))
        << "The access \"read-mostly\" is not one the description format knows.";
    QTest::newRow("unknown modifiedWriteValue")
        << component(block(
               reg("A", "0", "16",
                   field("F", "0", "1",
                         "@<ipxact:modifiedWriteValue>oneToWipe</ipxact:modifiedWriteValue>"))))
        << "The modifiedWriteValue \"oneToWipe\" is not one the description format knows.";
    // Nothing can be pointed at for an element that is absent, so the refusal points at the
    // register that lacks it; the row after this does the same with a field.
    QTest::newRow("register without size")
        << component(block("        @<ipxact:register><ipxact:name>A</ipxact:name>"
                           "<ipxact:addressOffset>0</ipxact:addressOffset></ipxact:register>\n"))
        << "The register A gives no size.";
    QTest::newRow("field without width")
        << component(block(reg("A", "0", "16",
                               "          @<ipxact:field><ipxact:name>F</ipxact:name>"
                               "<ipxact:bitOffset>0</ipxact:bitOffset></ipxact:field>\n")))
        << "The field F gives no bitWidth.";
    // The value 4 needs three bits; a 2-bit field holds 0 to 3.
    QTest::newRow("reset wider than its field")
        << component(block(reg("A", "0", "16",
                               field("F", "0", "2",
                                     "<ipxact:resets>@<ipxact:reset><ipxact:value>4</ipxact:value>"
                                     "</ipxact:reset></ipxact:resets>"))))
        << "The reset value 0x0004 does not fit the 2-bit field F.";
    QTest::newRow("enumerated value wider than its field")
        << component(block(
               reg("A", "0", "16",
                   field("F", "0", "1",
                         "<ipxact:enumeratedValues>@<ipxact:enumeratedValue><ipxact:name>TWO"
                         "</ipxact:name><ipxact:value>2</ipxact:value></ipxact:enumeratedValue>"
                         "</ipxact:enumeratedValues>"))))
        << "The value TWO (0x0002) does not fit the 1-bit field F.";
    QTest::newRow("byte addresses")
        << component(block(ctrl) + "      @<ipxact:addressUnitBits>8</ipxact:addressUnitBits>\n")
        << "The address unit is 8 bits: the card's registers are addressed in 16-bit words.";
    QTest::newRow("register array")
        << component(block(reg("A", "0", "16", "          @<ipxact:dim>4</ipxact:dim>\n")))
        << "Register arrays (dim) are not read: list each register of the array.";
    QTest::newRow("register file")
        << component(block("        @<ipxact:registerFile/>\n"))
        << "Register files are not read: list the registers in the address block itself.";
    // 0xFFFFFFF8 + 0x10 is 0x100000008. Added in 32 bits it would wrap round to 8 and pass for a
    // valid offset.
    QTest::newRow("beyond the address range")
        << component(block(reg("A", "0x10", "16", {}, "@"), "0xFFFFFFF8"))
        << "The register A lies beyond the 32-bit address range.";
}

void tst_registerMapFile::refusals()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, reason);
    // The mark has to come out before parsing: it is not part of the XML and would itself shift or
    // spoil what is read.
    const marked_t marked = unmarked(xml);
    const registerMapResult_t result =
        parseRegisterMap(marked.xml, QStringLiteral("/maps/1001.xml"));
    QVERIFY(!result.map);
    QVERIFY(result.refusal);
    // The parallel reading gives nothing for a faulty file and carries no refusal of its own; the
    // refusal with its position comes from parseRegisterMap.
    QVERIFY(!registerMapReader::readInParallel(marked.xml, QStringLiteral("/maps/1001.xml")));
    QCOMPARE(result.refusal->reason, reason);
    QCOMPARE(
        result.refusal->text(),
        QStringLiteral("/maps/1001.xml:%1:%2: %3").arg(marked.line).arg(marked.column).arg(reason));
}

// The registers parsed apart give the map the file read in one go gives; where the lexical pass
// cannot be sure of the file's layout, the parallel reading gives nothing and the file is read in
// one go.
void tst_registerMapFile::parallelReadingMatchesSequential_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("inParallel");
    const QByteArray ctrl = reg("CTRL", "0x10", "16", field("GO", "0", "1"));
    // The second block gives a base of 0 and then 0x40 between its registers. A and B both have
    // offset 2, so they stay apart only if each takes the base in force where it stands: A covers
    // 2 and 3, B is at 0x42.
    QTest::newRow("blocks of their own base and access") << component(
        block(ctrl, "0x100")
        + block("<ipxact:access>read-only</ipxact:access>" + reg("A", "2", "32")
                + "<ipxact:baseAddress>0x40</ipxact:baseAddress>" + reg("B", "2", "16")))
                                                         << true;
    QTest::newRow("many registers, parsed in several runs")
        << component(block(manyRegisters(3000))) << true;
    // The pass that looks for the ends of registers has to step over comments, or A would be cut
    // off at the end tag inside this one.
    QTest::newRow("end tag in a comment")
        << component(block(reg("A", "0", "16", "<!-- </ipxact:register> -->") + ctrl)) << true;
    QTest::newRow("markup in CDATA")
        << component(block(reg("A", "0", "16",
                               "<ipxact:description><![CDATA[<ipxact:register> & ]]>"
                               "</ipxact:description>")
                           + ctrl))
        << true;
    QTest::newRow("processing instruction")
        << component(block(reg("A", "0", "16", "<?tool </ipxact:register>?>") + ctrl)) << true;
    // Neither sign ends the tag while the quotes are open; taking the "/>" for the end would turn
    // A into an empty element.
    QTest::newRow("'>' and '/>' in an attribute")
        << component(block("<ipxact:register id=\"a/>b>\"><ipxact:name>A</ipxact:name>"
                           "<ipxact:addressOffset>0</ipxact:addressOffset>"
                           "<ipxact:size>16</ipxact:size></ipxact:register>"
                           + ctrl))
        << true;
    // The inner register's end tag must not be taken for the outer one's, and the empty inner
    // register opens nothing that needs closing. Neither may appear in the map.
    QTest::newRow("register nested in a register's extensions")
        << component(block(reg("A", "0", "16",
                               "<ipxact:vendorExtensions><ipxact:register><ipxact:name>X"
                               "</ipxact:name></ipxact:register><ipxact:register/>"
                               "</ipxact:vendorExtensions>")
                           + ctrl))
        << true;
    // X gives neither offset nor size and would be refused if it were read; outside an address
    // block it is passed over.
    QTest::newRow("register outside an address block") << component(
        block(ctrl) + "<ipxact:register><ipxact:name>X</ipxact:name></ipxact:register>")
                                                       << true;
    // The names carry no prefix here, so registers have to be recognised by the prefix bound at
    // the root, which is the empty one.
    QTest::newRow("default namespace")
        << QByteArray("<component xmlns=\"http://www.accellera.org/XMLSchema/IPXACT/1685-2014\">"
                      "<memoryMaps><memoryMap><addressBlock><register><name>A</name>"
                      "<addressOffset>4</addressOffset><size>16</size></register>"
                      "</addressBlock></memoryMap></memoryMaps></component>")
        << true;
    // Within the field the usual prefix means another namespace, so names can no longer be told
    // apart by their prefix alone.
    QTest::newRow("prefix bound in a register")
        << component(block(reg("A", "0", "16",
                               "<ipxact:field xmlns:ipxact=\"urn:other\"><ipxact:name>F"
                               "</ipxact:name></ipxact:field>")
                           + ctrl))
        << false;
    QTest::newRow("prefix bound below the root") << component(
        "<ipxact:addressBlock xmlns:ipxact=\"urn:other\">" + ctrl + "</ipxact:addressBlock>")
                                                 << false;
    // The text up to the first newline of head, the XML declaration, is cut off and written anew,
    // because the DOCTYPE has to stand between the declaration and the root element. The
    // register's name depends on that DOCTYPE, which a register parsed apart would not see.
    QTest::newRow("entity declared")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE c [<!ENTITY n \"A\">]>\n"
                      + component(block(reg("&n;", "0", "16"))).mid(head.indexOf('\n') + 1))
        << false;
    // The byte 0xC4 is a letter in Latin-1, but no valid UTF-8 before the '<' that follows it.
    QTest::newRow("Latin-1") << QByteArray(
        component(block(reg("\xC4", "0", "16")))
            .replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\""))
                             << false;
    // The sequential reading finds no complete document here either; the test then compares the
    // two refusals.
    QTest::newRow("register left open")
        << QByteArray(head + "<ipxact:memoryMaps><ipxact:memoryMap><ipxact:addressBlock>"
                      + "<ipxact:register><ipxact:name>A</ipxact:name>")
        << false;
    QTest::newRow("empty register") << component(block("<ipxact:register/>")) << false;
}

void tst_registerMapFile::parallelReadingMatchesSequential()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, inParallel);
    const QString file = QStringLiteral("1001.xml");
    // The reading in one go is the reference for both other ways.
    const registerMapResult_t sequential = registerMapReader(xml, file).read();
    const std::optional<registerMap_t> parallel = registerMapReader::readInParallel(xml, file);
    QCOMPARE(parallel.has_value(), inParallel);
    if (parallel) {
        // A parallel map for a file the sequential reading refuses would be an error, and the next
        // line needs the map to be there.
        QVERIFY(sequential.map);
        QCOMPARE(everything(*parallel), everything(*sequential.map));
    }
    const registerMapResult_t parsed = parseRegisterMap(xml, file);
    QCOMPARE(parsed.map.has_value(), sequential.map.has_value());
    // Whichever way parseRegisterMap takes, the refusal must match the reference down to the line
    // and column in its text; two empty strings mean that neither refused.
    QCOMPARE(parsed.refusal ? parsed.refusal->text() : QString(),
             sequential.refusal ? sequential.refusal->text() : QString());
    if (parsed.map)
        QCOMPARE(everything(*parsed.map), everything(*sequential.map));
}

void tst_registerMapFile::unreadableFile()
{
    // Nothing creates this file, so opening it fails.
    const QString path = folder(QStringLiteral("missing.xml"));
    const registerMapResult_t result = readRegisterMap(path);
    QVERIFY(!result.map);
    QVERIFY(result.refusal);
    QCOMPARE(result.refusal->file, path);
    // Just the opening words are compared; what follows the colon is left free.
    QVERIFY(result.refusal->reason.startsWith(QStringLiteral("The file cannot be read: ")));
}

void tst_registerMapFile::fileNames_data()
{
    QTest::addColumn<int>("cardId");
    QTest::addColumn<QString>("name");
    QTest::newRow("0x1001") << 0x1001 << "1001.xml";
    // The name is the card's number in upper-case hexadecimal without leading zeros, so 0x0A12
    // gives A12 and not 0A12.
    QTest::newRow("0x0A12") << 0x0A12 << "A12.xml";
    QTest::newRow("0x0101") << 0x0101 << "101.xml";
    QTest::newRow("0xFFFF") << 0xFFFF << "FFFF.xml";
}

void tst_registerMapFile::fileNames()
{
    QFETCH(int, cardId);
    QFETCH(QString, name);
    QCOMPARE(registerMapFileName(quint16(cardId)), name);
}

void tst_registerMapFile::foldersInOrder()
{
    // The doubled separator leaves an empty entry between the two folders, which must be dropped
    // and not searched as a folder.
    const QString listed =
        folder("a") + QDir::listSeparator() + QDir::listSeparator() + folder("b");
    qputenv("HX_REGISTER_MAPS", listed.toLocal8Bit());
    const QStringList folders = registerMapFolders();
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         + QStringLiteral("/hxfrontpanels/registers");
    // The listed folders come first, in the order given, and the user's after them.
    QCOMPARE(folders.mid(0, 3), QStringList({folder("a"), folder("b"), user}));
    // Found relative to the program, so that a build tree and an installation work alike;
    // cleanPath takes the ".." out so that the paths compare equal.
    QCOMPARE(folders.at(3), QDir::cleanPath(QCoreApplication::applicationDirPath()
                                            + "/../share/hxfrontpanels/registers"));
    QVERIFY(QFileInfo::exists(folders.last() + QStringLiteral("/1001.xml")));
}

void tst_registerMapFile::firstFolderHoldingTheFileWins_data()
{
    QTest::addColumn<QStringList>("holders"); // a, b (HX_REGISTER_MAPS), user
    QTest::addColumn<QString>("winner");      // the name of the register it describes
    QTest::newRow("second listed folder") << QStringList{"b", "user"} << "B";
    QTest::newRow("first listed folder") << QStringList{"a", "b"} << "A";
    QTest::newRow("user's folder") << QStringList{"user"} << "USER";
    // With no file written, the search goes on to the installed 1001.xml, whose register at 0x10
    // has this name.
    QTest::newRow("installed") << QStringList{} << "SCRATCH";
}

void tst_registerMapFile::firstFolderHoldingTheFileWins()
{
    QFETCH(QStringList, holders);
    QFETCH(QString, winner);
    // A fresh folder for each row, so that a file written for one row cannot win in the next.
    QTemporaryDir folders;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         + QStringLiteral("/hxfrontpanels/registers");
    // Both folders are listed whatever the row writes. Where a or b has not been created, the
    // search must pass over it.
    qputenv("HX_REGISTER_MAPS",
            (folders.filePath("a") + QDir::listSeparator() + folders.filePath("b")).toLocal8Bit());
    for (const QString &holder : holders) {
        const QString place = holder == QLatin1String("user") ? user : folders.filePath(holder);
        // The register is named after its folder, so b gives a register B and the name found shows
        // which file was read.
        writeFile(place + QStringLiteral("/1001.xml"), describing(holder.toUpper().toUtf8()));
    }
    const registerMapResult_t result = registerMapFor(0x1001);
    QVERIFY(result.map);
    QCOMPARE(result.map->at(0x10)->name, winner);
}

// The warning tells of the file the user put first; a description further down is not taken
// in its place.
void tst_registerMapFile::refusedFileIsNotPassedOver()
{
    QTemporaryDir folders;
    qputenv("HX_REGISTER_MAPS",
            (folders.filePath("a") + QDir::listSeparator() + folders.filePath("b")).toLocal8Bit());
    // Taking out the end tags of the names leaves XML that is not well-formed, so the first file
    // is found but refused.
    writeFile(folders.filePath("a/A12.xml"), describing("A").replace("</ipxact:name>", ""));
    writeFile(folders.filePath("b/A12.xml"), describing("B"));
    const registerMapResult_t result = registerMapFor(0x0A12);
    // A map here would mean that the search had gone on to the sound file in b.
    QVERIFY(!result.map);
    QVERIFY(result.refusal);
    QCOMPARE(result.refusal->file, folders.filePath("a/A12.xml"));
}

void tst_registerMapFile::benchDescriptionsAreInstalledInTheBuildTree_data()
{
    QTest::addColumn<int>("cardId");
    for (const int id : {0x0101, 0x0A12, 0x1001, 0x0B01, 0x0B02})
        QTest::addRow("0x%04X", id) << id;
}

void tst_registerMapFile::benchDescriptionsAreInstalledInTheBuildTree()
{
    QFETCH(int, cardId);
    // With no list set and the user's folder empty, the search ends at the descriptions installed
    // with the build.
    const registerMapResult_t result = registerMapFor(quint16(cardId));
    // Comes before the check of the map, so that a refused file shows its reason and position.
    QVERIFY2(!result.refusal, qPrintable(result.refusal ? result.refusal->text() : QString()));
    QVERIFY(result.map);
    const cardRegister_t *id = result.map->named(QStringLiteral("ID"));
    QVERIFY(id);
    QCOMPARE(id->access, registerAccess::readOnly);
    // The ID register resets to the card's own number, so a description installed under another
    // card's file name fails here.
    QCOMPARE(id->reset, std::optional<quint64>(cardId));
}

QTEST_GUILESS_MAIN(tst_registerMapFile)
#include "tst_registerMapFile.moc"
