// What the check-up makes of an address of the account.

#include "pruefung/adresslage.h"

#include "testlauf.h"

using namespace kalvaro;
using namespace Qt::StringLiterals;

namespace {

using Antwort = Adresslage::Antwort;
using Name = Adresslage::Name;
using namespace std::chrono_literals;

const QDateTime jetzt(QDate(2026, 11, 21), QTime(12, 0));
const QString umDasNetz =
    u"Prüfe, ob die Cloud läuft und das Netz sie erreicht (Firewall, VPN, Proxy)."_s;

Antwort da(int status, const QByteArray &daten = "{}", const QDateTime &bis = {})
{
    return Netzantwort{status, daten, bis};
}

Antwort fehler(const QString &text)
{
    return tl::unexpected(ZentraleFehler{true, false, text});
}

Antwort zeit()
{
    return tl::unexpected(
        ZentraleFehler{true, true, u"Die Cloud hat nicht rechtzeitig geantwortet."_s});
}

Adresslage ohneAntwort(const QString &adresse, const Antwort &status, Name name = Name::Gefunden)
{
    return {adresse, name, status, 0ms, {}};
}

Adresslage mitStand(const Antwort &stand, const QString &adresse = u"https://cloud"_s)
{
    return {adresse, Name::Gefunden, da(200), 84ms, stand};
}

} // namespace

class TestAdresslage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void urteil_data()
    {
        QTest::addColumn<Adresslage>("lage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("schritt");
        const auto zeile = [](const char *name, const Adresslage &lage, const QString &text,
                              const QString &schritt = {}) {
            QTest::newRow(name) << lage << text << schritt;
        };
        const QString cloud = u"https://cloud"_s;
        const QDateTime lange = jetzt.addDays(100);

        zeile("good", mitStand(da(200, "{}", lange)),
              u"antwortet in 84 ms, Zertifikat gültig bis 01.03.2027, nimmt den Schlüssel an"_s);
        zeile("good, without TLS", mitStand(da(200), u"http://cloud"_s),
              u"antwortet in 84 ms, ohne Verschlüsselung, nimmt den Schlüssel an"_s);
        zeile("a certificate for 14 days", mitStand(da(200, "{}", jetzt.addDays(14))),
              u"antwortet in 84 ms, Zertifikat gültig bis 05.12.2026, nimmt den Schlüssel an"_s);
        zeile("a certificate for 13 days", mitStand(da(200, "{}", jetzt.addDays(13))),
              u"antwortet in 84 ms, Zertifikat gültig bis 04.12.2026, nimmt den Schlüssel an"_s,
              u"Lass das Zertifikat der Cloud erneuern."_s);
        zeile("the status may be anything, as in the program",
              {cloud, Name::Gefunden, da(500), 1ms, da(200, "{}", lange)},
              u"antwortet in 1 ms, Zertifikat gültig bis 01.03.2027, nimmt den Schlüssel an"_s);
        zeile("a name that only a proxy knows",
              {cloud, Name::Unbekannt, da(200), 1ms, da(200, "{}", lange)},
              u"antwortet in 1 ms, Zertifikat gültig bis 01.03.2027, nimmt den Schlüssel an"_s);

        const QString schluesselschritt = u"Vergleiche „schluessel“ in „/k.json“ mit dem, den die "
                                          "Cloud für dieses Gerät hat."_s;
        zeile("the key is refused",
              mitStand(da(401, R"({"fehler":"Der Schlüssel stimmt nicht."})")),
              u"antwortet in 84 ms, nimmt den Schlüssel aber nicht an: Die Cloud antwortet mit "
              "401: Der Schlüssel stimmt nicht."_s,
              schluesselschritt);
        zeile(
            "the key is forbidden", mitStand(da(403)),
            u"antwortet in 84 ms, nimmt den Schlüssel aber nicht an: Die Cloud antwortet mit 403."_s,
            schluesselschritt);
        zeile("the server repeats the key", mitStand(da(401, R"({"fehler":"geheim ist falsch"})")),
              u"antwortet in 84 ms, nimmt den Schlüssel aber nicht an: Die Cloud antwortet mit "
              "401: ••• ist falsch"_s,
              schluesselschritt);
        zeile("an unknown device", mitStand(da(404)),
              u"antwortet in 84 ms, kennt das Gerät „studio“ aber nicht: Die Cloud antwortet mit "
              "404."_s,
              u"Vergleiche „geraet“ und die Adresse in „/k.json“ mit dem, was die Cloud kennt."_s);
        zeile("led elsewhere", mitStand(da(302)),
              u"antwortet in 84 ms, leitet aber um: Die Cloud antwortet mit 302."_s,
              u"Trage die Adresse ein, zu der sie leitet."_s);
        zeile("an error of the server", mitStand(da(500, R"({"fehler":"kaputt"})")),
              u"antwortet in 84 ms, aber mit einem Fehler: Die Cloud antwortet mit 500: kaputt"_s,
              u"Wende dich an den Betreiber der Cloud."_s);
        for (const auto *inhalt : {"<html>", "", "[]", "5"}) {
            zeile(qPrintable(u"another server: "_s + QLatin1String(inhalt)),
                  mitStand(da(200, inhalt)), u"antwortet in 84 ms, aber nicht wie die Cloud."_s,
                  u"Prüfe die Adresse; in fremden Netzen steht oft eine Anmeldeseite davor."_s);
        }
        zeile("silent at the second question", mitStand(zeit()),
              u"antwortet in 84 ms, dann aber nicht mehr: Die Cloud hat nicht rechtzeitig "
              "geantwortet."_s,
              umDasNetz);

        zeile("refused", ohneAntwort(cloud, fehler(u"Die Verbindung wurde abgelehnt."_s)),
              u"Die Verbindung wurde abgelehnt."_s, umDasNetz);
        zeile("silent", ohneAntwort(cloud, zeit()),
              u"Die Cloud hat nicht rechtzeitig geantwortet."_s, umDasNetz);
        const QString netzschritt =
            u"Prüfe, ob dieser Rechner im Netz ist und sein DNS-Server antwortet."_s;
        zeile("silent while the name is looked up", ohneAntwort(cloud, zeit(), Name::Gesucht),
              u"Die Suche nach dem Namen „cloud“ dauert zu lange."_s, netzschritt);
        zeile("an unknown name",
              ohneAntwort(cloud, fehler(u"Der Server wurde nicht gefunden."_s), Name::Unbekannt),
              u"Der Name „cloud“ ist nicht bekannt."_s,
              u"Prüfe, ob die Adresse richtig geschrieben und dieser Rechner im Netz ist."_s);
        zeile("a proxy that fails, and a name that only it knows",
              ohneAntwort(cloud, fehler(u"Der Proxy-Server ist nicht erreichbar."_s),
                          Name::Unbekannt),
              u"Der Proxy-Server ist nicht erreichbar."_s, umDasNetz);
        zeile("no TLS", ohneAntwort(cloud, fehler(u"Es kam keine sichere Verbindung zustande."_s)),
              u"Es kam keine sichere Verbindung zustande."_s,
              u"Prüfe Datum und Uhrzeit dieses Rechners und lass das Zertifikat der Cloud "
              "prüfen."_s);
        const ZentraleFehler alt{.offline = true,
                                 .meldung = u"Es ist abgelaufen. Erneuere es."_s,
                                 .rat = u"Erneuere es."_s};
        zeile("an old certificate", ohneAntwort(cloud, tl::unexpected(alt)),
              u"Es ist abgelaufen."_s, u"Erneuere es."_s);
        zeile("a fragment",
              ohneAntwort(u"http://cloud/#x"_s, fehler(u"Die Adresse darf kein „#“ enthalten."_s)),
              u"Die Adresse darf kein „#“ enthalten."_s,
              u"Berichtige die Adresse in „/k.json“. Sie darf kein „#“ enthalten."_s);
        zeile("badly written", ohneAntwort(u"https://cloud "_s, fehler(u"ungültige Adresse"_s)),
              u"ungültige Adresse"_s,
              u"Berichtige die Adresse in „/k.json“. Sie beginnt oder endet mit einem "
              "Leerzeichen."_s);
    }
    void urteil()
    {
        QFETCH(const Adresslage, lage);
        QFETCH(const QString, text);
        QFETCH(const QString, schritt);
        QCOMPARE(adressbefund(lage, {u"studio"_s, u"geheim"_s, u"/k.json"_s, jetzt}),
                 (Befund{u"adresse"_s, u"Adresse „"_s + lage.adresse + u'“', text, schritt}));
    }

    void ohneSchluessel()
    {
        QCOMPARE(adressbefund(mitStand(da(200)), {u"studio"_s, {}, {}, jetzt}).text,
                 u"antwortet in 84 ms, ohne Verschlüsselung, verlangt keinen Schlüssel"_s);
    }

    // Where an address is none, a password in it has no fixed place.
    void passwortInEinerVerschriebenenAdresse_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::newRow("no scheme") << u"u:geheim@cloud"_s;
        QTest::newRow("one slash") << u"http:/u:geheim@cloud"_s;
        QTest::newRow("other slashes") << u"http:\\\\u:geheim@cloud"_s;
    }
    void passwortInEinerVerschriebenenAdresse()
    {
        QFETCH(const QString, adresse);
        const Befund b = adressbefund(ohneAntwort(adresse, fehler(u"Grund."_s)),
                                      {u"studio"_s, {}, u"/k.json"_s, jetzt});
        QCOMPARE(b.name, u"Adresse „cloud“"_s);
    }

    void unsendbarerSchluessel()
    {
        const Befund b =
            adressbefund(ohneAntwort(u"https://cloud"_s,
                                     fehler(u"Der Schlüssel enthält unzulässige Zeichen."_s)),
                         {u"studio"_s, u"ge\nheim"_s, u"/k.json"_s, jetzt});
        QCOMPARE(b.schritt, u"Berichtige „schluessel“ in „/k.json“."_s);
    }

    void anmeldungWirdNichtGezeigt()
    {
        for (const QString &adresse : {u"https://ich:wort@cloud"_s, u"https://ich:w@rt@cloud"_s}) {
            const Befund b = adressbefund(ohneAntwort(adresse, zeit()), {});
            QCOMPARE(b.name, u"Adresse „https://cloud“"_s);
        }
    }

    void geschrieben_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("erwartet");
        const QString blank = u"Sie beginnt oder endet mit einem Leerzeichen."_s;
        const QString schema = u"Sie muss mit „http://“ oder „https://“ beginnen."_s;
        const QString form = u"Sie muss lauten wie „https://cloud.example“."_s;
        QTest::newRow("https") << u"https://cloud.example"_s << QString();
        QTest::newRow("http, a port and a path") << u"http://10.0.0.1:8080/a"_s << QString();
        QTest::newRow("upper case") << u"HTTP://cloud"_s << QString();
        QTest::newRow("an IPv6 address") << u"http://[::1]:80"_s << QString();
        QTest::newRow("a blank behind it") << u"http://cloud "_s << blank;
        QTest::newRow("a tab before it") << u"\thttp://cloud"_s << blank;
        QTest::newRow("no scheme") << u"cloud.example"_s << schema;
        QTest::newRow("a host and a port") << u"cloud:8080"_s << schema;
        QTest::newRow("another scheme") << u"ftp://cloud"_s << schema;
        QTest::newRow("one slash") << u"http:/cloud"_s << schema;
        QTest::newRow("nothing") << QString(u""_s) << schema;
        QTest::newRow("no host") << u"http://"_s << form;
        QTest::newRow("a blank in the middle") << u"http://clo ud"_s << form;
        QTest::newRow("a port that is none") << u"http://cloud:x"_s << form;
    }
    void geschrieben()
    {
        QFETCH(const QString, adresse);
        QTEST(schreibmangel(adresse), "erwartet");
    }
};

KALVARO_TEST(TestAdresslage)
#include "tst_adresslage.moc"
