// The system's proxy, and a system that does not tell.

#include "server/systemproxy.h"

#include "doubles/rohserver.h"
#include "doubles/testuhr.h"
#include "testlauf.h"

#include <optional>
#include <sys/resource.h>

using namespace kalvaro;
using namespace Qt::StringLiterals;

namespace {

const QUrl fern(u"http://cloud.invalid/x"_s);

struct Frage
{
    explicit Frage(Testuhr &uhr, const QUrl &ziel = fern)
    {
        systemproxy(ziel, Sekunden(2), uhr, &besitzer, [this](const Proxyliste &liste) {
            ++rufe;
            antwort = liste;
        });
    }

    QObject besitzer;
    std::optional<Proxyliste> antwort;
    int rufe = 0;
};

const Proxyliste direkt{QNetworkProxy::NoProxy};

} // namespace

class TestSystemproxy final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        qunsetenv("http_proxy");
        qunsetenv("no_proxy");
    }

    void ausDerUmgebung()
    {
        qputenv("http_proxy", "http://name:wort@proxy.invalid:3128");
        Testuhr uhr;
        Frage frage(uhr);
        QVERIFY(!frage.antwort);
        QTRY_VERIFY(frage.antwort);
        const QNetworkProxy proxy = frage.antwort->value(0);
        QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
        QCOMPARE(proxy.hostName(), u"proxy.invalid"_s);
        QCOMPARE(proxy.port(), quint16(3128));
    }

    void ohneProxyGehtEsDirekt()
    {
        Testuhr uhr;
        Frage frage(uhr);
        QTRY_VERIFY(frage.antwort);
        QCOMPARE(*frage.antwort, direkt);
    }

    // It made the cloud unreachable.
    void ausgenommeneNamenGehenDirekt()
    {
        qputenv("http_proxy", "http://proxy.invalid:3128");
        qputenv("no_proxy", "cloud.invalid");
        Testuhr uhr;
        Frage frage(uhr);
        QTRY_VERIFY(frage.antwort);
        QCOMPARE(*frage.antwort, direkt);
    }

    void loopbackFragtNiemanden_data()
    {
        QTest::addColumn<QString>("host");
        for (const auto *host :
             {"localhost", "LOCALHOST", "a.localhost", "127.0.0.1", "127.9.9.9"}) {
            QTest::newRow(host) << QString::fromLatin1(host);
        }
        QTest::newRow("::1") << u"[::1]"_s;
    }
    void loopbackFragtNiemanden()
    {
        QFETCH(const QString, host);
        qputenv("http_proxy", "http://proxy.invalid:3128");
        Testuhr uhr;
        Frage frage(uhr, QUrl(u"http://%1/"_s.arg(host)));
        QTRY_VERIFY(frage.antwort);
        QCOMPARE(*frage.antwort, direkt);
        QCOMPARE(uhr.offen(), 0);
    }

    // A thread for which no descriptor was left ended the program.
    void ohneFreieDeskriptorenWirdNichtGefragt()
    {
        qputenv("http_proxy", "pac+http://127.0.0.1:1/x");
        rlimit vorher = {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &vorher), 0);
        const rlimit knapp{10, vorher.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &knapp), 0);
        Testuhr uhr;
        Frage frage(uhr);
        const bool gekommen = QTest::qWaitFor([&] { return frage.antwort.has_value(); });
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &vorher), 0);
        QVERIFY(gekommen);
        QCOMPARE(*frage.antwort, direkt);
    }

    void werGehtHoertNichts()
    {
        Testuhr uhr;
        {
            const Frage frage(uhr);
        }
        QCOMPARE(uhr.offen(), 0);
        Frage spaeter(uhr);
        QTRY_VERIFY(spaeter.antwort);
    }

    // A script for automatic configuration lies on a server, and that server was silent: the whole
    // program froze for good. Last in this class: the thread that asks stays where it is.
    void einStummerServerDerKonfigurationHaeltNichtsAuf()
    {
        Rohserver stumm;
        stumm.sonst({.bytes = {}, .ende = Rohserver::Ende::Offenlassen});
        qputenv("http_proxy", "pac+" + stumm.adresse().toLatin1() + "/proxy.pac");
        Testuhr uhr;
        Frage erste(uhr);
        QTRY_VERIFY(stumm.befragt() > 0);
        uhr.vor(Sekunden(1.9));
        QVERIFY(!erste.antwort);
        uhr.vor(Sekunden(0.1));
        QTRY_VERIFY(erste.antwort);
        QCOMPARE(*erste.antwort, direkt);

        // While that question is open no other one is asked, and nobody waits for it again.
        uhr.vor(Sekunden(1));
        Frage zweite(uhr);
        QTRY_VERIFY(zweite.antwort);
        QCOMPARE(*zweite.antwort, direkt);
        Frage andere(uhr, QUrl(u"http://anders.invalid/"_s));
        QTRY_VERIFY(andere.antwort);
        QCOMPARE(stumm.befragt(), 1);
        QCOMPARE(erste.rufe, 1);

        // Once the server hangs up the next one may ask.
        stumm.sonst({});
        stumm.trennen();
        QTRY_VERIFY([&] {
            qunsetenv("http_proxy");
            Frage naechste(uhr);
            return QTest::qWaitFor([&] { return naechste.antwort.has_value(); }, 1000) &&
                   uhr.offen() == 0;
        }());
    }
};

KALVARO_TEST(TestSystemproxy)
#include "tst_systemproxy.moc"
