#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <string_view>

#include "framework/registers/registerMapFile.h"
#include "framework/registers/xmlStreamCursor.h"

struct registerLayout_t;

// Reads one register description, the register subset of an IP-XACT 2014 component (memory
// maps, address blocks, registers, fields and their enumerated values), and refuses it at the
// element where it first goes wrong (its start tag's line and column). Other elements, and elements
// of other namespaces such as vendor extensions, are passed over.
class registerMapReader
{
public:
    registerMapReader(const QByteArray &xml, const QString &file);

    registerMapResult_t read();

    // The same map as read() gives, its registers parsed apart on the thread pool; nothing where
    // the description is refused or its layout leaves any doubt: read() then gives the answer.
    static std::optional<registerMap_t> readInParallel(const QByteArray &xml, const QString &file);

private:
    using position_t = qint64; // where an element's start tag ends, in characters
    struct placedField_t
    {
        registerField_t field;
        position_t at;
        std::optional<quint64> resetMask;
        position_t resetAt;
        QList<position_t> valuesAt;
    };
    struct placedRegister_t
    {
        cardRegister_t entry;
        position_t at;
    };
    // What a register takes from its address block.
    struct registerContext_t
    {
        quint64 base;
        registerAccess access;
    };

    bool readDocument();
    bool readToEnd();
    registerMap_t finishedMap();
    bool readRegistersPlainly(const registerLayout_t &layout, qsizetype first,
                              const QList<registerContext_t> &contexts);
    bool readRegistersAlone(const QList<registerContext_t> &contexts);
    bool readRegisterAlone(const registerContext_t &context);
    bool nextChild() { return d_xml->nextChild(); }
    // Taken as a view of known length, so that a literal name is not measured at each call.
    bool is(std::u16string_view localName) const
    {
        return d_xml->is(QStringView(localName.data(), qsizetype(localName.size())));
    }
    QString text();
    const QString &readWord();
    std::optional<quint64> number();
    template <typename Value, size_t N>
    std::optional<Value> keyword(const std::pair<const char *, Value> (&names)[N]);
    void refuse(position_t at, const QString &reason);
    bool stopped() const { return d_xml->stopped(); }

    void readComponent();
    void readMemoryMaps();
    void readMemoryMap();
    void readAddressBlock();
    void readRegister(quint64 base, registerAccess blockAccess);
    std::optional<placedField_t> readField(registerAccess registerAccess);
    void readResets(placedField_t &field);
    void readEnumeratedValues(placedField_t &field);
    void checkField(const placedField_t &field);
    void checkFieldsOf(const placedRegister_t &placed, QList<placedField_t> &fields);
    static void composeReset(cardRegister_t &entry, const QList<placedField_t> &fields);
    void checkOverlaps();

    const QByteArray d_document;
    xmlStreamCursor d_stream;
    // Where the reading stands: in the stream, or in a register read plainly.
    xmlElementCursor *d_xml = &d_stream;
    QString d_file;
    std::optional<registerMapRefusal_t> d_refusal;
    registerMap_t d_map;
    QList<placedRegister_t> d_registers; // in file order
    QString d_word;
    QList<placedField_t> d_fields; // of the register being read, kept for their room
    // Set when reading a skeleton: its empty registers' contexts, to read them apart.
    std::optional<QList<registerContext_t>> d_skeletonRegisters;
};
