// The way to the server: addresses and proxies.

#include "doubles/rohserver.h"
#include "testlauf.h"

#include "netzwelt.h"

#include <QHostAddress>

#include <sys/resource.h>

using namespace kalvaro;
using namespace Qt::StringLiterals;

class TestNetztransportWege final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        stellvertreter = std::make_unique<Rohserver>();
        qputenv("http_proxy", stellvertreter->adresse().toLatin1());
        qputenv("https_proxy", stellvertreter->adresse().toLatin1());
        qunsetenv("no_proxy");
    }

    void init() { vorher = stellvertreter->verbindungen(); }

    void ipv6()
    {
        Rohserver server(QHostAddress::LocalHostIPv6);
        Netzwelt welt;
        QVERIFY(welt.holen(get(server.adresse() + u"/x"_s)));
        QVERIFY(server.empfangen().at(0).contains(
            "\r\nHost: [::1]:" + QByteArray::number(server.port()) + "\r\n"));
    }

    void ohneWeg_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("text");
        const QString schema = u"Die Adresse beginnt weder mit „http://“ noch mit „https://“."_s;
        const QString niemand = u"Der Server wurde nicht gefunden."_s;
        QTest::newRow("ftp") << u"ftp://127.0.0.1/x"_s << schema;
        QTest::newRow("file") << u"file:///etc/hostname"_s << schema;
        QTest::newRow("data") << u"data:application/json,{}"_s << schema;
        QTest::newRow("qrc") << u"qrc:/x"_s << schema;
        QTest::newRow("no scheme") << u"127.0.0.1/x"_s << schema;
        QTest::newRow("name and port for a scheme") << u"cloud.example:8080/x"_s << schema;
        QTest::newRow("nothing but a path") << u"/api/status"_s << schema;
        QTest::newRow("no host") << u"http:///api/status"_s << niemand;
        QTest::newRow("refused") << u"http://127.0.0.1:1/x"_s
                                 << u"Die Verbindung wurde abgelehnt."_s;
        QTest::newRow("refused, IPv6")
            << u"http://[::1]:1/x"_s << u"Die Verbindung wurde abgelehnt."_s;
    }
    void ohneWeg()
    {
        QFETCH(QString, adresse);
        QFETCH(QString, text);
        Netzwelt welt;
        welt.holen(get(adresse));
        QCOMPARE(welt.fehler(), text);
        QCOMPARE(stellvertreter->verbindungen(), vorher);
    }

    void ohneFreieDeskriptorenGibtEsEinenSatz_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("an address") << u"127.0.0.1"_s;
        QTest::newRow("a name") << u"localhost"_s;
        QTest::newRow("a name that must be looked up") << u"gibt-es-nicht.invalid"_s;
    }
    void ohneFreieDeskriptorenGibtEsEinenSatz()
    {
        QFETCH(const QString, host);
        const Rohserver server;
        rlimit grenze = {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &grenze), 0);
        const rlimit nichts{3, grenze.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &nichts), 0);
        Netzwelt welt;
        welt.holen(get(u"http://%1:%2/"_s.arg(host).arg(server.port())));
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &grenze), 0);
        QCOMPARE(welt.fehler(), u"Dieser Rechner lässt gerade keine weitere Verbindung zu."_s);
        QCOMPARE(server.verbindungen(), 0);
    }

    void unbekannterName()
    {
        qunsetenv("http_proxy");
        Netzwelt welt;
        welt.holen(get(u"http://gibt-es-nicht.invalid/x"_s));
        qputenv("http_proxy", stellvertreter->adresse().toLatin1());
        QCOMPARE(welt.fehler(), u"Der Server wurde nicht gefunden."_s);
    }

    void nameUndWortDerAdresseGehenAlsAnmeldungMit()
    {
        Rohserver server;
        Netzwelt welt;
        QVERIFY(welt.holen(get(u"http://d%C3%A4n:ge%3Aheim@127.0.0.1:%1/x"_s.arg(server.port()))));
        const QByteArray bytes = server.empfangen().at(0);
        QVERIFY(bytes.contains("\r\nAuthorization: Basic " + u"dän:ge:heim"_s.toUtf8().toBase64() +
                               "\r\n"));
        QVERIFY(bytes.startsWith("GET /x HTTP/1.1\r\n"));
        QVERIFY(!bytes.contains('@'));
    }

    void einWortMitSteuerzeichenGehtNichtMit()
    {
        Rohserver server;
        Netzwelt welt;
        welt.holen(get(u"http://n:a%00b@127.0.0.1:"_s + QString::number(server.port())));
        QCOMPARE(welt.fehler(), u"ungültige Adresse"_s);
        QCOMPARE(server.verbindungen(), 0);
    }

    // It would not be sent, and with it the path behind it.
    void eineAdresseMitFragmentWirdNichtGefragt()
    {
        Rohserver server;
        Netzwelt welt;
        welt.holen(get(server.adresse() + u"/#/api/status"_s));
        QCOMPARE(welt.fehler(), u"Die Adresse darf kein „#“ enthalten."_s);
        QCOMPARE(server.verbindungen(), 0);
    }

    void einPfadBleibtWieErDasteht()
    {
        Rohserver server;
        Netzwelt welt;
        QVERIFY(welt.holen(get(server.adresse() + u"/a/../b/./c?x=%20&y=ä"_s)));
        QVERIFY(server.empfangen().at(0).startsWith("GET /a/../b/./c?x=%20&y=%C3%A4 HTTP/1.1\r\n"));
    }

    // A header value that would bring header lines of its own never leaves.
    void zeilenumbruchImSchluessel_data()
    {
        QTest::addColumn<QByteArray>("wert");
        QTest::newRow("line feed") << QByteArray("geheim\nX-Mehr: 1");
        QTest::newRow("carriage return and line feed") << QByteArray("geheim\r\nX-Mehr: 1");
        QTest::newRow("carriage return") << QByteArray("geheim\rX-Mehr: 1");
        QTest::newRow("at the end") << QByteArray("geheim\n");
        QTest::newRow("zero") << QByteArray("geheim\0", 7);
        QTest::newRow("delete") << QByteArray("geheim\x7f");
    }
    void zeilenumbruchImSchluessel()
    {
        QFETCH(QByteArray, wert);
        Rohserver server;
        Netzanfrage anfrage = get(server.adresse());
        anfrage.kopf = {Kopfzeile{"X-Schluessel", wert}};
        Netzwelt welt;
        welt.holen(anfrage);
        QCOMPARE(welt.fehler(), u"Der Schlüssel enthält unzulässige Zeichen."_s);
        anfrage.kopf = {Kopfzeile{wert, "x"}};
        Netzwelt zweite;
        QVERIFY(!zweite.holen(anfrage));
        QCOMPARE(server.verbindungen(), 0);
    }

    void umlauteImSchluesselSindUtf8()
    {
        Rohserver server;
        Netzanfrage anfrage = get(server.adresse());
        anfrage.kopf = {Kopfzeile{"X-Schluessel", u"schlüssel\tä"_s.toUtf8()}};
        Netzwelt welt;
        QVERIFY(welt.holen(anfrage));
        QVERIFY(
            server.empfangen().at(0).contains(u"\r\nX-Schluessel: schlüssel\tä\r\n"_s.toUtf8()));
    }

    void proxyFuerFremdeNamen()
    {
        Netzwelt welt;
        QVERIFY(welt.holen(get(u"http://cloud.invalid/x"_s)));
        QCOMPARE(stellvertreter->verbindungen(), vorher + 1);
        QVERIFY(stellvertreter->empfangen().last().startsWith(
            "GET http://cloud.invalid/x HTTP/1.1\r\n"));
    }

    void proxyTunneltTls()
    {
        stellvertreter->dann("HTTP/1.1 502 x\r\nContent-Length: 0\r\n\r\n");
        Netzwelt welt;
        QVERIFY(!welt.holen(get(u"https://cloud.invalid/x"_s)));
        QVERIFY(stellvertreter->empfangen().last().startsWith(
            "CONNECT cloud.invalid:443 HTTP/1.1\r\n"));
        QVERIFY(!stellvertreter->empfangen().last().contains("/x"));
    }

    void einProxyDerAblehntSagtEs_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("403") << 403 << u"Der Proxy-Server lässt die Verbindung nicht zu (403)."_s;
        QTest::newRow("502") << 502 << u"Der Proxy-Server lässt die Verbindung nicht zu (502)."_s;
        QTest::newRow("407") << 407 << u"Der Proxy-Server verlangt eine Anmeldung."_s;
    }
    void einProxyDerAblehntSagtEs()
    {
        QFETCH(const int, status);
        stellvertreter->dann(Rohserver::antwort(status));
        Netzwelt welt;
        welt.holen(post(u"https://cloud.invalid/x"_s));
        QTEST(welt.fehler(), "text");
        QVERIFY(!stellvertreter->empfangen().last().contains("geheim"));
    }

    void einProxyDerFehltSagtEs_data()
    {
        QTest::addColumn<QByteArray>("proxy");
        QTest::addColumn<QString>("text");
        QTest::newRow("refuses") << QByteArray("http://127.0.0.1:1")
                                 << u"Der Proxy-Server ist nicht erreichbar."_s;
        QTest::newRow("has no address") << QByteArray("http://proxy.invalid:3128")
                                        << u"Der Proxy-Server wurde nicht gefunden."_s;
    }
    void einProxyDerFehltSagtEs()
    {
        QFETCH(const QByteArray, proxy);
        qputenv("http_proxy", proxy);
        Netzwelt welt;
        welt.holen(get(u"http://cloud.invalid/x"_s));
        qputenv("http_proxy", stellvertreter->adresse().toLatin1());
        QTEST(welt.fehler(), "text");
    }

    void einProxyMitIpv6()
    {
        Rohserver hier(QHostAddress::LocalHostIPv6);
        qputenv("http_proxy", hier.adresse().toLatin1());
        Netzwelt welt;
        QVERIFY(welt.holen(get(u"http://cloud.invalid/x"_s)));
        qputenv("http_proxy", stellvertreter->adresse().toLatin1());
        QVERIFY(hier.empfangen().at(0).startsWith("GET http://cloud.invalid/x HTTP/1.1\r\n"));
    }

    // The proxy of the last place does not keep anybody off in this one.
    void ohneDenProxyGehtEsDirekt()
    {
        qputenv("http_proxy", "http://127.0.0.1:1");
        Rohserver server(QHostAddress::AnyIPv4);
        Netzwelt welt;
        // This machine by an address that is none of loopback's.
        welt.holen(get(u"http://0.0.0.0:%1/x"_s.arg(server.port())));
        qputenv("http_proxy", stellvertreter->adresse().toLatin1());
        QCOMPARE(welt.fehler(), u"(status 200)"_s);
    }

    // With http_proxy set, a host that no_proxy names could not be reached at all.
    void noProxyGehtDirekt()
    {
        qputenv("no_proxy", "gibt-es-nicht.invalid");
        Netzwelt welt;
        welt.holen(get(u"http://gibt-es-nicht.invalid/x"_s));
        qunsetenv("no_proxy");
        QCOMPARE(welt.fehler(), u"Der Server wurde nicht gefunden."_s);
        QCOMPARE(stellvertreter->verbindungen(), vorher);
    }

    void proxyVerlangtAnmeldung()
    {
        stellvertreter->dann(
            Rohserver::antwort(407, {}, "Proxy-Authenticate: Basic realm=\"x\"\r\n"));
        Netzwelt welt;
        welt.holen(get(u"http://cloud.invalid/x"_s));
        QCOMPARE(welt.fehler(), u"Der Proxy-Server verlangt eine Anmeldung."_s);
        QCOMPARE(stellvertreter->verbindungen(), vorher + 1);
    }

    void proxyWegErreichtIhnNurEinmal()
    {
        stellvertreter->dann(QByteArray());
        Netzwelt welt;
        const qsizetype befragt = stellvertreter->befragt();
        welt.holen(post(u"http://cloud.invalid/x"_s));
        QCOMPARE(welt.fehler(), u"Die Verbindung wurde unterbrochen."_s);
        QCOMPARE(stellvertreter->befragt(), befragt + 1);
    }

    void keinProxyFuerLoopback_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("127.0.0.1") << u"127.0.0.1"_s;
        QTest::newRow("elsewhere in 127/8") << u"127.1.2.3"_s;
        QTest::newRow("localhost") << u"localhost"_s;
        QTest::newRow("LOCALHOST") << u"LOCALHOST"_s;
    }
    void keinProxyFuerLoopback()
    {
        QFETCH(QString, host);
        Rohserver server(QHostAddress::AnyIPv4);
        Netzwelt welt;
        QVERIFY(welt.holen(get(u"http://%1:%2/x"_s.arg(host).arg(server.port()))));
        QCOMPARE(server.verbindungen(), 1);
        QCOMPARE(stellvertreter->verbindungen(), vorher);
    }

private:
    std::unique_ptr<Rohserver> stellvertreter;
    qsizetype vorher = 0;
};

KALVARO_TEST(TestNetztransportWege)
#include "tst_netztransport_wege.moc"
