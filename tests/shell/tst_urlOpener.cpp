/*
 * Checks which addresses get as far as being opened, and in what form. Host texts go through
 * openWebInterfaceAt, which makes http addresses of them, and complete addresses go straight to
 * openUrlInShell. The recorder is started before each data row and stopped after it, and its list
 * is what the tests compare. An empty list means that the address was turned down.
 */
#include <QStringList>
#include <QTest>

#include "framework/shell/urlOpener.h"
#include "tests/support/urlRecorder.h"

class tst_urlOpener : public QObject
{
    Q_OBJECT

    urlRecorder urls;

private slots:
    void init() { urls.start(); }
    void cleanup() { urls.stop(); }

    void webInterfaceAddress_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("address") << "127.0.0.1" << QStringList{"http://127.0.0.1"};
        QTest::newRow("host name") << "localhost" << QStringList{"http://localhost"};
        QTest::newRow("host and port") << "carrier:8080" << QStringList{"http://carrier:8080"};
        QTest::newRow("IPv6 literal") << "[::1]" << QStringList{"http://[::1]"};
        // The UTF-8 bytes spell a name with an umlaut, which must go out in its ASCII (Punycode)
        // form.
        QTest::newRow("international name")
            << QString::fromUtf8("tr\xc3\xa4ger") << QStringList{"http://xn--trger-hra"};
        QTest::newRow("nothing: the scheme alone") << "" << QStringList{"http://"};
        // Whatever follows the host, the address stays an http one and is opened as it is.
        QTest::newRow("another scheme")
            << "file:///etc/passwd" << QStringList{"http://file///etc/passwd"};
        QTest::newRow("a path") << "carrier/../setup.exe"
                                << QStringList{"http://carrier/../setup.exe"};
        QTest::newRow("a user name") << "me@carrier" << QStringList{"http://me@carrier"};
        QTest::newRow("a query") << "carrier?x=1" << QStringList{"http://carrier?x=1"};
        QTest::newRow("a fragment") << "carrier#top" << QStringList{"http://carrier#top"};
        QTest::newRow("unparsable") << "javascript:alert(1)" << QStringList{};
        QTest::newRow("a blank") << "car rier" << QStringList{};
    }
    void webInterfaceAddress()
    {
        QFETCH(QString, host);
        QFETCH(QStringList, expected);
        openWebInterfaceAt(host);
        QCOMPARE(urls.opened, expected);
    }

    void onlyHttpAddressesReachTheOpener_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("http") << "http://192.168.2.60" << true;
        QTest::newRow("https") << "https://192.168.2.60" << false;
        QTest::newRow("file") << "file:///C:/Windows/notepad.exe" << false;
        QTest::newRow("no scheme") << "192.168.2.60" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyHttpAddressesReachTheOpener()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        openUrlInShell(address);
        // An accepted address must arrive once and unchanged.
        QCOMPARE(urls.opened, opens ? QStringList{address} : QStringList{});
    }
};

QTEST_APPLESS_MAIN(tst_urlOpener)
#include "tst_urlOpener.moc"
