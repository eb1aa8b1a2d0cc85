#include "route/kiosk_root.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "coro_test.h"
#include "fakes/fake_network.h"
#include "fakes/fake_server.h"
#include "foundation/clock.h"
#include "loopback.h"
#include "platform/device_info.h"
#include "platform/key_value_store.h"
#include "platform/network_interfaces.h"
#include "platform/usb_printer.h"
#include "platform/user32.h"
#include "services/api_client.h"
#include "services/card_sale.h"
#include "services/cart_provider.h"
#include "services/checkout_payment.h"
#include "services/checkout_service.h"
#include "services/image_cache.h"
#include "services/kiosk_services.h"
#include "services/kiosk_settings.h"
#include "services/log_helper.h"
#include "services/notifier.h"
#include "services/receipt_printer.h"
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
    KioskRoot::Options options;
    options.network = &network;
    options.clock = &clock;
    options.settingsFile = dir.filePath("settings.json");
    options.imageCacheDir = dir.filePath("images");
    KioskRoot root(options);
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
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestClock given;
    FakeNetwork network(given);
    FakeServer local(given, testHost(201), 5000);
    network.attach(local);
    local.answer("POST", "/api/log/info", FakeReply::json(true));
    local.answer("POST", "/api/Orders", FakeReply::silence());
    KioskRoot::Options options;
    options.network = &network;
    options.clock = &given;
    options.settingsFile = dir.filePath("settings.json");
    KioskRoot root(options);
    SpUtil::putString("localServerIP", "127.0.0.201");

    QCOMPARE(root.cart().pricing().now, given.now());
    LogHelper::logInfo("handed over");
    QVERIFY(network.settle());
    QCOMPARE(local.requests().size(), std::size_t(1));
    QCOMPARE(local.requests().front().body, QByteArray(R"("handed over")"));

    // The silent filing ends by its time-out on the given clock.
    root.cart().initOrder(3);
    TaskRun filing(root.checkout()._createOrder(root.cart().order()));
    QVERIFY(network.settle());
    QVERIFY(!filing.done());
    given.advance(ApiTimeouts::filing.receiveMs + 1);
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
    if (road == "card") run.emplace(done(older.checkout().doCCPayment(CheckoutPayment::of(order))));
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
      // The bundle the screens receive holds the root's own parts.
      const KioskServices& services = inner.services();
      QCOMPARE(&services.kioskSettings, &inner.kioskSettings());
      QCOMPARE(&services.endpoints, &inner.endpoints());
      QCOMPARE(&services.api, &inner.api());
      QCOMPARE(&services.cart, &inner.cart());
      QCOMPARE(&services.settings, &inner.settings());
      QCOMPARE(&services.myOrder, &inner.myOrder());
      QCOMPARE(&services.leftMenuSelected, &inner.leftMenuSelected());
      QCOMPARE(&services.menu, &inner.menu());
      QCOMPARE(&services.selectItem, &inner.selectItem());
      QCOMPARE(&services.checkout, &inner.checkout());
      QCOMPARE(&services.cardSale, &inner.cardSale());
      QCOMPARE(&services.images, &inner.images());
      QCOMPARE(&services.journal, &inner.journal());
      QCOMPARE(&services.translations, &inner.translations());
      QCOMPARE(&services.notifier, &inner.notifier());
      QCOMPARE(&services.printer, &inner.printer());
      QCOMPARE(&services.device, &inner.device());
      QCOMPARE(&services.keyboard, &inner.keyboard());
      QCOMPARE(&services.processExit, &inner.processExit());
      QCOMPARE(&services.interfaces, &inner.interfaces());
      QCOMPARE(&services.printerSources, &inner.printerSources());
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
