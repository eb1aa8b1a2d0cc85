#include "route/kiosk_root.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "coro_test.h"
#include "fakes/fake_network.h"
#include "fakes/fake_server.h"
#include "foundation/clock.h"
#include "loopback.h"
#include "model/order_entity.h"
#include "platform/device_info.h"
#include "platform/key_value_store.h"
#include "platform/network_interfaces.h"
#include "platform/usb_printer.h"
#include "platform/user32.h"
#include "recorded_requests.h"
#include "route/kiosk_services.h"
#include "services/api_client.h"
#include "services/card_sale.h"
#include "services/cart_provider.h"
#include "services/checkout_payment.h"
#include "services/checkout_service.h"
#include "services/image_cache.h"
#include "services/kiosk_settings.h"
#include "services/log_helper.h"
#include "services/menu_selection.h"
#include "services/notifier.h"
#include "services/payment_process_result.h"
#include "services/receipt_printer.h"
#include "services/settings_keys.h"
#include "services/settings_provider.h"
#include "services/sp_util.h"
#include "services/translation_service.h"
#include "services/unbooked_journal.h"
#include "test_clock.h"
#include "touch_keyboard_log.h"
#include "ui/toast_service.h"

namespace {

class OtherSystem final : public DeviceInfo {
 public:
  System system() const override { return System::Other; }
};

class NoUsbPrinter final : public UsbPrinter {
 public:
  bool connect(int, int) override { return false; }
  void write(const QByteArray&) override {}
};

// No printer is found; the ones asked for are kept.
class RecordingUsbPrinter final : public UsbPrinter {
 public:
  bool connect(int vendorId, int productId) override {
    connects << std::pair(vendorId, productId);
    return false;
  }
  void write(const QByteArray&) override {}
  QList<std::pair<int, int>> connects;
};

class RecordingNotifier final : public UserNotifier {
 public:
  void toast(const QString& text, Position, int) override { texts << text; }
  QStringList texts;
};

// A root's outside world: the network and the clock given, its files in dir.
KioskRoot::Options givenWorld(QNetworkAccessManager& network, Clock& clock,
                              const QTemporaryDir& dir) {
  KioskRoot::Options options;
  options.network = &network;
  options.clock = &clock;
  options.settingsFile = dir.filePath("settings.json");
  options.imageCacheDir = dir.filePath("images");
  return options;
}

// A settings folder, a test clock and an in-process network with the local server on it.
struct LocalWorld {
  explicit LocalWorld(int host) : local(clock, testHost(host), 5000) { network.attach(local); }
  KioskRoot::Options options() { return givenWorld(network, clock, dir); }

  QTemporaryDir dir;
  TestClock clock;
  FakeNetwork network{clock};
  FakeServer local;
};

// Every part of the bundle, by name.
std::vector<std::pair<const char*, const void*>> partsOf(const KioskServices& s) {
  return {{"clock", &s.clock},
          {"kioskSettings", &s.kioskSettings},
          {"endpoints", &s.endpoints},
          {"api", &s.api},
          {"translations", &s.translations},
          {"notifier", &s.notifier},
          {"settings", &s.settings},
          {"myOrder", &s.myOrder},
          {"leftMenuSelected", &s.leftMenuSelected},
          {"menu", &s.menu},
          {"selectItem", &s.selectItem},
          {"cart", &s.cart},
          {"printer", &s.printer},
          {"checkout", &s.checkout},
          {"cardSale", &s.cardSale},
          {"images", &s.images},
          {"journal", &s.journal},
          {"device", &s.device},
          {"keyboard", &s.keyboard},
          {"processExit", &s.processExit},
          {"interfaces", &s.interfaces},
          {"printerSources", &s.printerSources}};
}

// One kiosk's settings table and its local server's three services on a host of its own, on a
// network that two roots share.
struct KioskSite {
  KioskSite(TestClock& clock, FakeNetwork& network, const QString& file, int host,
            const std::string& name, const char* terminalType)
      : table(file),
        local(clock, testHost(host), 5000),
        print(clock, testHost(host), 5001),
        payment(clock, testHost(host), 5002) {
    table.putText("localServerIP", testHost(host).toString().toStdString());
    table.putText("ccTerminalType", terminalType);
    table.putText("TerminalIp", "192.0.2.50");
    table.putText("branchId", "branch-" + name);
    table.putText("companyId", "company-" + name);
    table.putText("deviceId", "kiosk-" + name);
    for (FakeServer* server : {&local, &print, &payment}) network.attach(*server);
    local.answer("POST", "/api/Orders", FakeReply::json(1001));
    local.answer("GET", "/api/datas/quillfern/*", FakeReply::json(Json::object()));
    local.answer("POST", "/api/log/*", FakeReply::json(true));
    print.answer("POST", "/api/print/*", FakeReply::json({{"code", 0}, {"data", ""}}));
    payment.answer("POST", "/api/*", FakeReply::json({{"message", "declined"}}, 500));
  }
  // A root on this table.
  KioskRoot::Options options(TestClock& clock, FakeNetwork& network) {
    KioskRoot::Options options;
    options.clock = &clock;
    options.network = &network;
    options.settingsTable = &table;
    return options;
  }
  // What reached the services, the log lines left out: those go through the newest log alive.
  QStringList received() const {
    QStringList out;
    for (const FakeServer* server : {&local, &print, &payment})
      for (const RecordedRequest& request : server->requests())
        if (!request.path.startsWith(QLatin1String("/api/log/")))
          out << QStringLiteral("%1 :%2%3")
                     .arg(QString::fromLatin1(request.method))
                     .arg(server->port())
                     .arg(request.path);
    return out;
  }

  KeyValueStore table;
  FakeServer local;
  FakeServer print;
  FakeServer payment;
};

// Two roots alive side by side on one network, each on a settings table and a local server of its
// own; the newer one was made last.
struct SideBySide {
  QTemporaryDir dir;
  TestClock clock;
  FakeNetwork network{clock};
  KioskSite olderSite{clock, network, dir.filePath("older.json"), 211, "older", "pax"};
  KioskSite newerSite{clock, network, dir.filePath("newer.json"), 212, "newer", "dejavoo"};
  KioskRoot older{olderSite.options(clock, network)};
  KioskRoot newer{newerSite.options(clock, network)};
};

// Parts as a screen names them: some to be read only, and the parts of a screen it opens.
struct OpenedScreenParts {
  const SettingsProvider& settings;
  ImageCache& images;
  Clock& clock;
};
struct ScreenParts {
  CartProvider& cart;
  const Endpoints& endpoints;
  OpenedScreenParts opened;
  const PrinterSources& printerSources;
  KioskSettings& kioskSettings;
};
// The bundle hands no part to be changed that it holds to be read, and none it does not hold.
struct WritableEndpointsParts {
  Endpoints& endpoints;
};
struct UnheldParts {
  CartProvider& cart;
  ToastService& toasts;
};
static_assert(KioskParts::Parts<ScreenParts>);
static_assert(!KioskParts::Parts<WritableEndpointsParts>);
static_assert(!KioskParts::Parts<UnheldParts>);

}  // namespace

// The composition root: what it is given is what its services use, each root's parts read its
// own settings, and the static face of the settings answers with the newest root alive.
class KioskRootTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void givenWorldIsUsed() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QNetworkAccessManager network;
    TestClock clock;
    KioskRoot root(givenWorld(network, clock, dir));
    QCOMPARE(&root.network(), &network);
    // The parts run on the given clock: on its time, their timers as it moves.
    clock.setNow(QDateTime(QDate(2027, 1, 2), QTime(3, 4)));
    QCOMPARE(root.clock().now(), clock.now());
    bool fired = false;
    root.clock().schedule(50, nullptr, [&fired] { fired = true; });
    clock.advance(49);
    QVERIFY(!fired);
    clock.advance(1);
    QVERIFY(fired);
    QCOMPARE(SpUtil::storeFilePath(), dir.filePath("settings.json"));
    QCOMPARE(root.images().directory(), dir.filePath("images"));

    // The client and the picture cache both send through the given manager (port 1 refuses).
    QSignalSpy finished(&network, &QNetworkAccessManager::finished);
    TaskRun request(root.api().get(QUrl("http://127.0.0.1:1/api")));
    TaskRun picture(root.images().load(QUrl("http://127.0.0.1:1/a.png")));
    QVERIFY(spinUntil([&] { return finished.count() == 2; }));
    QVERIFY(request.wait());
    QVERIFY(picture.wait());
  }

  // The services are handed the root's clock and network.
  void servicesAreHandedTheGivenWorld() {
    LocalWorld world(201);
    QVERIFY(world.dir.isValid());
    world.local.answer("POST", "/api/log/info", FakeReply::json(true));
    world.local.answer("POST", "/api/Orders", FakeReply::silence());
    KioskRoot root(world.options());
    SpUtil::putString("localServerIP", "127.0.0.201");

    QCOMPARE(root.cart().pricing().now, world.clock.now());
    LogHelper::logInfo("handed over");
    QVERIFY(world.network.settle());
    QCOMPARE(world.local.requests().size(), std::size_t(1));
    QCOMPARE(world.local.requests().front().body, QByteArray(R"("handed over")"));

    // The silent filing ends by its time-out on the given clock.
    root.cart().initOrder(3);
    TaskRun filing(root.checkout()._createOrder(root.cart().order()));
    QVERIFY(world.network.settle());
    QVERIFY(!filing.done());
    world.clock.advance(ApiTimeouts::filing.receiveMs + 1);
    QVERIFY(filing.wait());
    const auto* error = filing.errorAs<ApiError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), ApiError::Kind::Timeout);
  }

  // What a test gives of the machine takes the place of this machine's own, in the root and in
  // what it hands out.
  void givenMachineIsUsed() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const OtherSystem device;
    const auto user32 = makeSystemUser32();
    TouchKeyboardLog panel;
    NoUsbPrinter usb;
    UserNotifier notifier;
    QList<int> exits;
    const NetworkInterfaces interfaces([] { return NetworkInterfaces::List{{testHost(202)}}; });
    KioskRoot::Options options;
    options.settingsFile = dir.filePath("settings.json");
    options.notifier = &notifier;
    options.device = &device;
    options.user32 = user32.get();
    options.keyboardPanel = &panel;
    options.usbPrinter = &usb;
    options.exitProcess = [&exits](int code) { exits << code; };
    options.interfaces = &interfaces;
    options.printerSources.systemPrinters = [] { return QStringList{"Front Counter"}; };
    KioskRoot root(options);

    const KioskServices& services = root.services();
    QCOMPARE(&services.device, static_cast<const DeviceInfo*>(&device));
    QCOMPARE(&services.notifier, &notifier);
    QCOMPARE(&root.user32(), user32.get());
    QCOMPARE(&root.usbPrinter(), static_cast<UsbPrinter*>(&usb));
    services.keyboard.show();
    services.keyboard.close();
    QCOMPARE(panel.take(), QStringList({"show", "hide"}));
    services.processExit.exit(3);
    QCOMPARE(exits, QList<int>{3});
    QCOMPARE(services.interfaces.list(), interfaces.list());
    QCOMPARE(services.printerSources.systemPrinters(), QStringList{"Front Counter"});
    // The sources not given are the system's.
    QVERIFY(services.printerSources.storeDownload);
    QVERIFY(services.printerSources.usbPrinters);
    // No clock given: one of the root's own, on the system's time.
    QVERIFY(qAbs(services.clock.nowMs() - QDateTime::currentMSecsSinceEpoch()) < 60000);
  }

  // Without a window the root's toasts keep what the services show and expire it on the root's
  // clock.
  void toastsKeepTheirStateOnTheRootsClock() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestClock clock;
    KioskRoot::Options options;
    options.clock = &clock;
    options.settingsFile = dir.filePath("settings.json");
    KioskRoot root(options);
    root.notifier().toast(QStringLiteral("Please set local server first."),
                          UserNotifier::Position::Top, 3000);
    QVERIFY(root.toasts().isToastShowing());
    QCOMPARE(root.toasts().toastText(), QString("Please set local server first."));
    QCOMPARE(root.toasts().toastOptions().position, ToastPosition::Top);
    QVERIFY(!root.toasts().overlayWidget());
    clock.advance(2999);
    QVERIFY(root.toasts().isToastShowing());
    clock.advance(1);
    QVERIFY(!root.toasts().isToastShowing());
  }

  // The bundle the screens receive holds the parts the root wired to each other and to the
  // world it was given: each shows it through what another part, or the given world, sees.
  void bundleHoldsTheWiredParts() {
    LocalWorld world(203);
    QVERIFY(world.dir.isValid());
    FakeServer payment(world.clock, testHost(203), 5002);
    world.network.attach(payment);
    world.local.answer("POST", "/api/log/info", FakeReply::json(true));
    world.local.answer("POST", "/api/log/error", FakeReply::json(true));
    world.local.answer("POST", "/api/Orders", FakeReply::json(1001));
    world.local.answer("GET", "/slow", FakeReply::silence());
    payment.answer("POST", "/api/pax/pay", FakeReply::json({{"message", "down"}}, 500));
    RecordingNotifier notifier;
    RecordingUsbPrinter usb;
    KioskRoot::Options options = world.options();
    options.notifier = &notifier;
    options.usbPrinter = &usb;
    KioskRoot root(options);
    SpUtil::putString(SettingsKeys::localServerIP, "127.0.0.203");
    SpUtil::putString(SettingsKeys::ccTerminalType, "pax");
    const KioskServices& services = root.services();

    // notifier: the given one; clock: the root's over the given one, on its time and its timers.
    QCOMPARE(&services.notifier, static_cast<UserNotifier*>(&notifier));
    QCOMPARE(services.clock.nowMs(), world.clock.nowMs());
    bool fired = false;
    services.clock.schedule(10, nullptr, [&fired] { fired = true; });
    world.clock.advance(10);
    QVERIFY(fired);

    // api: sends through the given network and ends by its time-out on the given clock.
    TaskRun silent(services.api.get(QUrl("http://127.0.0.203:5000/slow"), {}, {1000, 2000}));
    QVERIFY(world.network.settle());
    QCOMPARE(requestsTo(world.local.requests(), "GET", "/slow").size(), std::size_t(1));
    world.clock.advance(2001);
    QVERIFY(silent.wait());
    QVERIFY(silent.errorAs<ApiError>());
    QCOMPARE(silent.errorAs<ApiError>()->kind(), ApiError::Kind::Timeout);

    // cart, checkout: the checkout files the bundle's cart's order.
    services.cart.initOrder(3);
    const std::string orderId = services.cart.order()->id.value_or("");
    QVERIFY(!orderId.empty());
    TaskRun filing(services.checkout._createOrder(services.cart.order()));
    QVERIFY(world.network.settle());
    QVERIFY(filing.wait());
    const auto filed = requestsTo(world.local.requests(), "POST", "/api/Orders");
    QCOMPARE(filed.size(), std::size_t(1));
    QCOMPARE(filed.front().json().value("id", std::string()), orderId);

    // cardSale, translations: the sale is the bundle's cart's order, and its failure is told in
    // the language the bundle's translations were switched to.
    QVERIFY(services.translations.loadTables());
    services.translations.setLocale(u"zh_CH");
    const QString failed = services.translations.translate("ccProcessing.somthingWrong");
    QVERIFY(failed != QString("ccProcessing.somthingWrong"));
    TaskRun<PaymentProcessResult> sale(
        services.cardSale.attempt(CheckoutPayment::of(services.cart.order())));
    QVERIFY(world.network.settle());
    QVERIFY(sale.wait());
    QCOMPARE(payment.requests().size(), std::size_t(1));
    QCOMPARE(payment.requests().front().json().value("eCRRefNum", std::string()),
             orderId.substr(0, 16));
    QVERIFY(sale.value() && !sale.value()->success);
    QCOMPARE(sale.value()->message.value_or(QString()), failed);

    // settings: its download goes through the given network, its failure to the given notifier.
    TaskRun download(completed(services.settings.setSetting()));
    QVERIFY(world.network.settle());
    QVERIFY(download.wait());
    QVERIFY(std::any_of(world.local.requests().begin(), world.local.requests().end(),
                        [](const auto& r) { return r.path.startsWith("/api/datas/quillfern/"); }));
    QCOMPARE(notifier.texts, QStringList{"Please set local server first."});

    // printer: prints to the given USB printer and tells of a missing one through the
    // notifier.
    SpUtil::putString(SettingsKeys::androidPrinter, R"({"vendorId":"1208","productId":"514"})");
    TaskRun print(completed(services.printer._printToPrinter(QStringLiteral("iVBORw0KGgo="))));
    QVERIFY(print.wait());
    QCOMPARE(usb.connects, (QList<std::pair<int, int>>{{1208, 514}}));
    QCOMPARE(notifier.texts.size(), 2);
    QCOMPARE(notifier.texts.back(), QString("Printer not found!!!"));

    // journal: what it keeps the root posts again once the root's log has a line taken.
    world.local.answerSequence(
        "POST", "/api/log/error",
        {FakeReply::json({{"message", "busy"}}, 500), FakeReply::json(true)});
    services.journal.record(Json{{"invoiceId", "inv-1"}});
    QVERIFY(world.network.settle());
    QCOMPARE(services.journal.entries().size(), std::size_t(1));  // the first post refused
    LogHelper::logInfo("the local server is back");
    QVERIFY(world.network.settle());
    QVERIFY(services.journal.entries().empty());

    // images: in the given folder, fetched through the given network.
    QCOMPARE(services.images.directory(), world.dir.filePath("images"));
    TaskRun picture(services.images.load(QUrl("http://127.0.0.203:5000/a.png")));
    QVERIFY(world.network.settle());
    QVERIFY(picture.wait());
    QCOMPARE(requestsTo(world.local.requests(), "GET", "/a.png").size(), std::size_t(1));
  }

  // Two roots alive side by side, each on a table of its own: the older one's roads read its own
  // settings (addresses, ids, terminal type) and reach its own servers, whichever root was made
  // last.
  void rootsSideBySideReachTheirOwnServers_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("request");
    QTest::newRow("order filing") << "filing"
                                  << "POST :5000/api/Orders";
    QTest::newRow("card sale by its terminal type")
        << "card"
        << "POST :5000/api/Orders,POST :5002/api/pax/pay";
    QTest::newRow("order slip") << "slip"
                                << "POST :5001/api/print/order/image";
    QTest::newRow("store download with its branch") << "store"
                                                    << "GET :5000/api/datas/quillfern/branch-older";
  }
  void rootsSideBySideReachTheirOwnServers() {
    QFETCH(QString, road);
    QFETCH(QString, request);
    SideBySide kiosks;
    QVERIFY(kiosks.dir.isValid());
    KioskRoot& older = kiosks.older;
    older.cart().initOrder(3);
    const auto order = older.cart().order();
    std::optional<TaskRun<bool>> run;
    const auto done = [](auto task) -> QCoro::Task<bool> {
      co_await std::move(task);
      co_return true;
    };
    if (road == "filing") run.emplace(done(older.checkout()._createOrder(order)));
    if (road == "card") run.emplace(done(older.cardSale().attempt(CheckoutPayment::of(order))));
    if (road == "slip") run.emplace(done(older.printer().printOrderReceipt(order, "p1")));
    if (road == "store") run.emplace(done(older.settings().setSetting()));
    QVERIFY(run);
    QVERIFY(kiosks.network.settle([&] { return run->done(); }));
    QVERIFY(run->wait());
    QCOMPARE(kiosks.olderSite.received().join(','), request);
    QCOMPARE(kiosks.newerSite.received(), QStringList());
  }

  // A write through the newer root leaves the older root's cart with its own ids.
  void rootsSideBySideKeepTheirOwnIds() {
    SideBySide kiosks;
    QVERIFY(kiosks.dir.isValid());
    const KioskRoot& older = kiosks.older;
    const KioskRoot& newer = kiosks.newer;
    QCOMPARE(older.cart().branchId(), std::string("branch-older"));
    QCOMPARE(newer.cart().branchId(), std::string("branch-newer"));

    SpUtil::putString("branchId", "branch-moved");  // the newest root's
    SpUtil::putString("deviceId", "kiosk-moved");
    QCOMPARE(newer.cart().branchId(), std::string("branch-moved"));
    QCOMPARE(newer.cart().posId(), std::string("kiosk-moved"));
    QCOMPARE(older.cart().branchId(), std::string("branch-older"));
    QCOMPARE(older.cart().posId(), std::string("kiosk-older"));
    QCOMPARE(kiosks.olderSite.table.text("branchId"), std::optional<std::string>("branch-older"));
  }

  // The static face of the settings shows the newest root's.
  void settingsFaceIsTheNewestRoots() {
    KioskRoot outer;
    {
      KioskRoot inner;
      QCOMPARE(&SpUtil::notifier(), &inner.kioskSettings().notifier());
      QCOMPARE(SpUtil::storeFilePath(), inner.kioskSettings().storeFilePath());
      // The bundle the screens receive holds the root's own parts: none of them is the outer
      // root's (nor a process-wide one).
      const auto innerParts = partsOf(inner.services());
      const auto outerParts = partsOf(outer.services());
      for (std::size_t i = 0; i < innerParts.size(); ++i)
        QVERIFY2(innerParts[i].second != outerParts[i].second, innerParts[i].first);
      // What a screen writes into the newest root's state stays in that root.
      inner.services().leftMenuSelected.setIndex(4);
      QCOMPARE(inner.services().leftMenuSelected.index(), std::optional<int>(4));
      QCOMPARE(outer.services().leftMenuSelected.index(), std::optional<int>());
    }
    QCOMPARE(&SpUtil::notifier(), &outer.kioskSettings().notifier());
  }

  // A screen's parts picked from the bundle are the root's own, those of the screen it opens too.
  void screenPartsArePickedFromTheRoot() {
    KioskRoot root;
    const ScreenParts parts = root.services();
    QCOMPARE(&parts.cart, &root.cart());
    QCOMPARE(&parts.endpoints, &root.endpoints());
    QCOMPARE(&parts.opened.settings, &root.settings());
    QCOMPARE(&parts.opened.images, &root.images());
    QCOMPARE(&parts.opened.clock, &root.clock());
    QCOMPARE(&parts.printerSources, &root.printerSources());
    QCOMPARE(&parts.kioskSettings, &root.kioskSettings());
  }
};

QTEST_GUILESS_MAIN(KioskRootTest)
#include "kiosk_root_test.moc"
