// Runs every outside server of the kiosk on 127.0.0.1 until killed: the local point-of-sale
// server with its print and payment servers on 5000-5002, the cloud API on 5010, the messaging
// service on 5011 and the QR-payment proxy on 5012. Card sales are approved, or as the cents of
// their total say, and QR payments go through, or as the typed code's first two digits say. Every
// picture of the store is served at its own path and, where that path holds backslashes, also with
// them turned into "/", the path the kiosk asks for (the company logo's address comes with a
// backslash); each is drawn when it is first asked for, so a store of many thousand items starts
// at once. With --no-pictures every picture answers 404 (the kiosk's memory without them, for
// measurements).

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "fakes/fake_cloud_api.h"
#include "fakes/fake_images.h"
#include "fakes/fake_local_server.h"
#include "fakes/fake_messaging_service.h"
#include "fakes/fake_payment_server.h"
#include "fakes/fake_print_server.h"
#include "fakes/fake_qr_proxy.h"
#include "foundation/clock.h"

namespace {

QTextStream& out() {
  static QTextStream stream(stdout);
  return stream;
}

// The size of the picture behind an address of the store: attract-screen pictures fill the
// portrait screen, banners span its width, the rest are item photos.
QSize pictureSize(const QUrl& url, const Json& store) {
  const Json setting = store.value("quillFernSetting", Json::object());
  const Json ads =
      setting.is_object() ? setting.value("kioskADImagesList", Json::array()) : Json::array();
  for (const Json& ad : ads) {
    if (!ad.is_object() || ad.value("url", Json()) != url.toString().toStdString()) continue;
    const Json type = ad.value("type", Json());
    if (type == 1) return {1080, 1920};
    if (type == 2) return {1080, 420};
  }
  if (url.path().contains(QLatin1String("logo"), Qt::CaseInsensitive)) return {256, 256};
  return {480, 360};
}

// Watches a server: one line per request, method and path only (bodies may hold card data).
void announce(FakeServer& server, const char* name) {
  server.setRecordLimit(200);
  QObject::connect(&server, &FakeServer::requestReceived, &server, [&server, name] {
    const RecordedRequest& last = server.requests().back();
    out() << name << ": " << last.method << ' ' << last.path << Qt::endl;
  });
}

// All but the last four symbols hidden: the demo's screen shows whom a receipt went to without
// showing the whole number or address.
QString hidden(const QString& text) {
  return QString(std::max<qsizetype>(text.size() - 4, 0), QLatin1Char('*')) + text.right(4);
}

QString textAt(const Json& body, const char* key) {
  const auto it = body.is_object() ? body.find(key) : body.end();
  return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                             : QString();
}

// What a request carried, without the payment code or the whole recipient.
void announceContent(FakeServer& server, const char* name) {
  QObject::connect(&server, &FakeServer::requestReceived, &server, [&server, name] {
    const RecordedRequest& last = server.requests().back();
    const Json body = last.json();
    if (QLatin1String(name) == QLatin1String("qr") && last.path.endsWith(QLatin1String("/pay"))) {
      const QString code = textAt(body, "barcode");
      const auto total = body.is_object() ? body.value("total", Json()) : Json();
      out() << "  qr: a code of " << code.size() << " symbols ("
            << QString::fromStdString(FakeQrProxy::modeOfCode(code.toStdString()) ==
                                              FakeQrProxy::Mode::Success
                                          ? "paid"
                                          : "see the code's first two digits")
            << "), total " << QString::fromStdString(total.dump()) << Qt::endl;
    }
    if (QLatin1String(name) == QLatin1String("messaging"))
      out() << "  messaging: " << textAt(body, "type") << " receipt to "
            << hidden(textAt(body, "to")) << ", " << textAt(body, "message").size() << " symbols"
            << Qt::endl;
  });
}

// The card terminal's rules, one "; "-separated entry each, the rules indented under their
// heading.
QString cardRules() {
  QString rules = QStringLiteral(
      "card sales by the cents of their total, the amount and the tip as the card screen shows "
      "it (a tip of your own sets them):");
  for (const FakePaymentServer::CentsRule& rule : FakePaymentServer::centsRules())
    rules += QStringLiteral(";   .%1 %2")
                 .arg(rule.cents, 2, 10, QLatin1Char('0'))
                 .arg(QLatin1String(rule.outcome));
  return rules + QStringLiteral(
                     ";   other cents: approved with a name on the card; three failed card "
                     "attempts in a row send the customer to the cashier");
}

bool start(FakeServer& server, const char* name) {
  if (!server.listen()) {
    out() << "cannot start the " << name << ": " << server.errorString() << Qt::endl;
    return false;
  }
  out() << name << " on " << server.url().toString() << Qt::endl;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("kiosk_demo_servers"));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Fake outside servers of the kiosk on 127.0.0.1, until killed."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("store"),
                               QStringLiteral("Store download JSON (default: the sample store)."));
  QCommandLineOption user(QStringLiteral("user"),
                          QStringLiteral("The one staff account accepted (default: any)."),
                          QStringLiteral("name"));
  QCommandLineOption password(QStringLiteral("password"),
                              QStringLiteral("Its password (read from KIOSK_DEMO_PASSWORD when "
                                             "not given)."),
                              QStringLiteral("password"));
  QCommandLineOption rewards(QStringLiteral("rewards"),
                             QStringLiteral("Switches the store's rewards on: the loyalty screen "
                                            "comes before the menu."));
  QCommandLineOption noPictures(QStringLiteral("no-pictures"),
                                QStringLiteral("Serves no picture: every one answers 404."));
  parser.addOptions({user, password, rewards, noPictures});
  parser.process(app);

  const QString storePath = parser.positionalArguments().value(0, QStringLiteral(KIOSK_DEMO_STORE));
  const QHostAddress host(QHostAddress::LocalHost);

  SystemClock clock;
  FakeLocalServer local(clock, host, 5000);
  FakePrintServer print(clock, host, 5001);
  FakePaymentServer payment(clock, host, 5002);
  FakeCloudApi cloud(clock, host, 5010);
  FakeMessagingService messaging(clock, host, 5011);
  FakeQrProxy qr(clock, host, 5012);

  QString error;
  if (!local.loadStoreFile(storePath, &error)) {
    out() << error << Qt::endl;
    return 1;
  }
  if (parser.isSet(rewards)) {
    Json store = local.store();
    if (store.is_object() && store.value("quillFernSetting", Json()).is_object())
      store["quillFernSetting"]["enableRewards"] = true;
    local.setStore(std::move(store));
  }
  cloud.useStore(local.store());
  if (parser.isSet(user)) {
    const QString secret = parser.isSet(password) ? parser.value(password)
                                                  : qEnvironmentVariable("KIOSK_DEMO_PASSWORD");
    cloud.setAccount(parser.value(user), secret);
  }
  payment.setMode(FakePaymentServer::Mode::ByCents);
  qr.setMode(FakeQrProxy::Mode::ByCode);

  std::map<int, FakeServer*> byPort = {{5000, &local.server()},     {5001, &print.server()},
                                       {5002, &payment.server()},   {5010, &cloud.server()},
                                       {5011, &messaging.server()}, {5012, &qr.server()}};
  int pictures = 0;
  const bool servePictures = !parser.isSet(noPictures);
  for (const QUrl& url : servePictures ? httpUrlsOnHost(local.store(), QStringLiteral("127.0.0.1"))
                                       : std::vector<QUrl>{}) {
    const auto target = byPort.find(url.port(80));
    if (target == byPort.end() || url.path().size() <= 1) continue;  // not a picture we serve
    // Drawn at the first request, then kept.
    auto made = std::make_shared<FakeReply>();
    const QSize size = pictureSize(url, local.store());
    const auto draw = [made, url, size](const RecordedRequest&) {
      if (made->body.isEmpty()) {
        made->contentType = "image/png";
        made->body = pngBytes(placeholderImage(url.fileName(), size, colourFor(url.path())));
      }
      return *made;
    };
    QString slashed = url.path();
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (slashed != url.path()) target->second->on("GET", slashed, draw);
    target->second->on("GET", url.path(), draw);
    ++pictures;
  }

  bool ok = start(local.server(), "local server") && start(print.server(), "print server") &&
            start(payment.server(), "payment server") && start(cloud.server(), "cloud API") &&
            start(messaging.server(), "messaging service") && start(qr.server(), "QR proxy");
  if (!ok) return 1;
  announce(local.server(), "local");
  announce(print.server(), "print");
  announce(payment.server(), "payment");
  announce(cloud.server(), "cloud");
  announce(messaging.server(), "messaging");
  announce(qr.server(), "qr");
  announceContent(qr.server(), "qr");
  announceContent(messaging.server(), "messaging");

  out() << "store " << storePath << ", " << pictures << " pictures served" << Qt::endl
        << "kiosk settings: localServerIP=127.0.0.1 cloudApiServer=" << cloud.baseUrl().toString()
        << " messageApiServer=" << messaging.url().toString()
        << " qrPaymentProxyServer=" << qr.baseUrl().toString() << Qt::endl
        << "rewards " << (parser.isSet(rewards) ? "on" : "as the store says") << "; "
        << (parser.isSet(user) ? "staff log-in: the account given" : "staff log-in: any account")
        << "; " << cardRules()
        << "; a QR code typed into the kiosk (then Enter) is paid, unless it begins with 02 "
           "(invalid), 05 (declined), 89 (cancelled) or 09 (pending, then paid)"
        << Qt::endl;
  return app.exec();
}
