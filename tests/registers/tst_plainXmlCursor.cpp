// The plain cursor reads what QXmlStreamReader reads of the elements it takes on, and leaves
// to QXmlStreamReader everything else: what it does not read, and what QXmlStreamReader refuses.
#include <QTest>

#include "framework/registers/plainXmlCursor.h"
#include "framework/registers/xmlStreamCursor.h"

namespace {

// Gives one XML element to both cursors and compares what they make of it. readsAsTheStreamReader
// wraps the element in a component that declares the prefixes and reads it with xmlStreamCursor,
// then gives the bare element to plainXmlCursor with the same prefixes as lists. walk drives
// either one through the xmlElementCursor interface and writes what it sees as a string. The two
// flags of a row say whether the plain cursor should get through and whether the stream reader
// should stay free of errors; the strings are compared when the plain cursor is expected to
// succeed.
const QList<QByteArray> ipxactPrefixes{"ipxact"};
// These two lists must agree with the xmlns declarations in readsAsTheStreamReader, or the cursors
// would resolve the same name differently.
const QList<QByteArray> otherPrefixes{"v"};

// What a reading of the element's children sees: each element's name, a '*' for an IP-XACT one,
// an '@' where it has a resetTypeRef, and the text of those whose text the description reader
// takes; vendor extensions are skipped.
QString walk(xmlElementCursor &cursor)
{
    // An element not listed is walked as a container, so the 0 of a bitOffset leaves no trace in
    // the result, while an ipxact:name holding CTRL gives ipxact:name*=CTRL between angle
    // brackets.
    static const QStringList texts{QStringLiteral("name"), QStringLiteral("description"),
                                   QStringLiteral("value"), QStringLiteral("access")};
    QString seen;
    // nextChild turns false at the end of the current element, which ends a recursive call and
    // lets the caller go on with the next sibling. For that to hold, each branch below has to use
    // up the child it was given.
    while (cursor.nextChild()) {
        seen += u'<' + cursor.qualifiedName();
        // The local name matches itself, so the namespace alone decides: ipxact:name gets the
        // star, v:name and a bare name do not.
        if (cursor.is(cursor.localName()))
            seen += u'*';
        if (cursor.hasAttribute(QLatin1StringView("resetTypeRef")))
            seen += u'@';
        if (cursor.localName() == u"vendorExtensions")
            cursor.skipElement();
        else if (texts.contains(cursor.localName()))
            seen += u'=' + cursor.text();
        else
            seen += walk(cursor);
        seen += u'>';
    }
    return seen;
}

} // namespace

class tst_plainXmlCursor : public QObject
{
    Q_OBJECT

private slots:
    void readsAsTheStreamReader_data();
    void readsAsTheStreamReader();
};

void tst_plainXmlCursor::readsAsTheStreamReader_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<bool>("plain");       // whether the plain cursor reads it
    QTest::addColumn<bool>("streamReads"); // whether QXmlStreamReader reads it without an error

    QTest::newRow("register and fields")
        << QByteArray("<ipxact:register><ipxact:name>CTRL</ipxact:name>\n"
                      "  <ipxact:field><ipxact:name>GO</ipxact:name>"
                      "<ipxact:bitOffset>0</ipxact:bitOffset></ipxact:field>\n"
                      "</ipxact:register>")
        << true << true;
    // The five entities XML predefines, then a decimal and two hexadecimal references: 65 is A,
    // 0x42 is B and 0x20AC the euro sign.
    QTest::newRow("references") << QByteArray(
        "<ipxact:register><ipxact:description>a &lt; b &amp;&amp; c &gt; "
        "&quot;d&apos; &#65;&#x42;&#x20AC;</ipxact:description></ipxact:register>")
                                << true << true;
    QTest::newRow("white space simplified")
        << QByteArray("<ipxact:register><ipxact:description>\n  two\t\tlines\r\n  of text "
                      "</ipxact:description><ipxact:name> A </ipxact:name></ipxact:register>")
        << true << true;
    // Sequences of two, three and four bytes; the last becomes a surrogate pair in a QString. Two
    // of the characters are no-break spaces, which QChar::isSpace counts as white space.
    QTest::newRow("beyond ASCII") << QByteArray(
        "<ipxact:register><ipxact:description>10 \xC2\xB5s, 5 \xE2\x80\xAF"
        "V\xC2\xA0 &amp; \xF0\x9F\x94\x8C</ipxact:description></ipxact:register>")
                                  << true << true;
    // A comment inside a text must not cut it short, and the shortest comment has nothing between
    // its dashes.
    QTest::newRow("comments") << QByteArray(
        "<ipxact:register><!-- a - b --><ipxact:name>A<!-- x -->B</ipxact:name>"
        "<!----></ipxact:register>")
                              << true << true;
    QTest::newRow("empty elements and spaces in tags")
        << QByteArray("<ipxact:register ><ipxact:name/><ipxact:description />"
                      "<ipxact:field></ipxact:field ><ipxact:resets\n/></ipxact:register>")
        << true << true;
    // A '>' inside quotes does not end the tag; single quotes and spaces around '=' are allowed as
    // well.
    QTest::newRow("attributes") << QByteArray(
        "<ipxact:register id=\"r>1\"><ipxact:reset resetTypeRef='soft' a = \"1\">"
        "<ipxact:value>1</ipxact:value></ipxact:reset><ipxact:reset id=\"x\"/>"
        "</ipxact:register>") << true
                                << true;
    // The same local name in three namespaces: IP-XACT's, the vendor's and none. The name inside
    // the extensions must not appear, since walk skips them.
    QTest::newRow("other namespaces and none")
        << QByteArray("<ipxact:register><v:name>V</v:name><name>N</name><ipxact:vendorExtensions>"
                      "<v:x><v:y a=\"1\">t</v:y><ipxact:name>X</ipxact:name></v:x>"
                      "</ipxact:vendorExtensions></ipxact:register>")
        << true << true;
    QTest::newRow("text between elements")
        << QByteArray("<ipxact:register>stray &amp; text<ipxact:name>A</ipxact:name>more"
                      "</ipxact:register>")
        << true << true;

    // From here the XML is sound but the plain cursor has to give it up, so that the stream reader
    // can take over.
    QTest::newRow("CDATA") << QByteArray("<ipxact:register><ipxact:name><![CDATA[A]]>"
                                         "</ipxact:name></ipxact:register>")
                           << false << true;
    QTest::newRow("processing instruction")
        << QByteArray("<ipxact:register><?tool x?><ipxact:name>A</ipxact:name></ipxact:register>")
        << false << true;
    // Characters beyond ASCII are read in a text, but not in a comment or a name.
    QTest::newRow("comment beyond ASCII")
        << QByteArray("<ipxact:register><!-- \xC2\xB5 --></ipxact:register>") << false << true;
    QTest::newRow("name beyond ASCII")
        << QByteArray("<ipxact:register><v:\xC3\xA9>x</v:\xC3\xA9></ipxact:register>") << false
        << true;
    QTest::newRow("reference in an attribute")
        << QByteArray("<ipxact:register id=\"&amp;\"/>") << false << true;
    QTest::newRow("prefixed attribute")
        << QByteArray("<ipxact:register v:id=\"1\"/>") << false << true;
    // From here both must refuse; a plain cursor that got through would hide an error. This row is
    // well-formed XML: the error comes from asking for the text of an element that has a child.
    QTest::newRow("element in a text")
        << QByteArray("<ipxact:register><ipxact:name>A<v:b/></ipxact:name></ipxact:register>")
        << false << false;

    QTest::newRow("end tag of another element")
        << QByteArray("<ipxact:register><ipxact:name>A</ipxact:nam></ipxact:register>") << false
        << false;
    QTest::newRow("left open") << QByteArray("<ipxact:register><ipxact:name>A</ipxact:name>")
                               << false << false;
    QTest::newRow("attribute given twice")
        << QByteArray("<ipxact:register id=\"1\" id=\"2\"/>") << false << false;
    QTest::newRow("attributes run together")
        << QByteArray("<ipxact:register a=\"1\"b=\"2\"/>") << false << false;
    QTest::newRow("attribute unquoted") << QByteArray("<ipxact:register a=1/>") << false << false;
    QTest::newRow("'<' in an attribute")
        << QByteArray("<ipxact:register a=\"<\"/>") << false << false;
    // XML forbids this sequence in character data even where no CDATA section is open.
    QTest::newRow("']]>' in a text")
        << QByteArray("<ipxact:register><ipxact:name>a]]>b</ipxact:name></ipxact:register>")
        << false << false;
    QTest::newRow("control character")
        << QByteArray("<ipxact:register><ipxact:name>a\x01</ipxact:name></ipxact:register>")
        << false << false;
    // The byte 0xC3 opens a two-byte sequence, and '(' cannot continue it.
    QTest::newRow("broken UTF-8") << QByteArray(
        "<ipxact:register><ipxact:name>a\xC3(</ipxact:name></ipxact:register>")
                                  << false << false;
    QTest::newRow("reference to no character")
        << QByteArray("<ipxact:register><ipxact:name>&#0;</ipxact:name></ipxact:register>") << false
        << false;
    // An entity of HTML; XML knows it only if a DTD declares it.
    QTest::newRow("undeclared entity")
        << QByteArray("<ipxact:register><ipxact:name>&nbsp;</ipxact:name></ipxact:register>")
        << false << false;
    QTest::newRow("bare '&'") << QByteArray(
        "<ipxact:register><ipxact:name>a & b</ipxact:name></ipxact:register>")
                              << false << false;
    QTest::newRow("'--' in a comment")
        << QByteArray("<ipxact:register><!-- a -- b --></ipxact:register>") << false << false;
    // The prefix w is missing from the wrapper's declarations and from both prefix lists.
    QTest::newRow("undeclared prefix")
        << QByteArray("<ipxact:register><w:name>A</w:name></ipxact:register>") << false << false;
    QTest::newRow("two colons") << QByteArray("<ipxact:register><v:a:b>A</v:a:b></ipxact:register>")
                                << false << false;
    QTest::newRow("space after '<'")
        << QByteArray("<ipxact:register>< ipxact:name>A</ipxact:name></ipxact:register>") << false
        << false;
}

void tst_plainXmlCursor::readsAsTheStreamReader()
{
    QFETCH(QByteArray, element);
    QFETCH(bool, plain);
    QFETCH(bool, streamReads);

    xmlStreamCursor stream("<ipxact:component "
                           "xmlns:ipxact=\"http://www.accellera.org/XMLSchema/IPXACT/1685-2014\" "
                           "xmlns:v=\"urn:vendor\">"
                           + element + "</ipxact:component>");
    // False when the start tag itself is malformed, as with an attribute given twice; there is
    // then nothing to walk.
    const bool entered = stream.nextChild();
    const QString streamed = entered ? walk(stream) : QString();
    // QXmlStreamReader finds errors as it advances, so hasError means something only after the
    // walk.
    QCOMPARE(entered && !stream.reader().hasError(), streamReads);

    // The view does not own its bytes: element has to outlive the cursor.
    plainXmlCursor cursor(std::string_view(element.constData(), size_t(element.size())),
                          ipxactPrefixes, otherPrefixes);
    const QString read = walk(cursor);
    // Both conditions count: a cursor that stopped early without doubting would otherwise pass as
    // having read the element.
    QCOMPARE(!cursor.doubted() && cursor.atEnd(), plain);
    // After a doubt the string holds just what was seen up to that point, so it is not compared.
    if (plain)
        QCOMPARE(read, streamed);
}

QTEST_GUILESS_MAIN(tst_plainXmlCursor)
#include "tst_plainXmlCursor.moc"
