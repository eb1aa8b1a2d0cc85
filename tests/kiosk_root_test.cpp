#include "route/kiosk_root.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "coro_test.h"
#include "fakes/fake_network.h"
#include "fakes/fake_server.h"
#include "foundation/clock.h"
#include "loopback.h"
#include "platform/device_info.h"
#include "platform/network_interfaces.h"
#include "platform/usb_printer.h"
#include "platform/user32.h"
#include "services/api_client.h"
#include "services/card_sale.h"
#include "services/cart_provider.h"
#include "services/checkout_service.h"
#include "services/image_cache.h"
#include "services/kiosk_services.h"
#include "services/log_helper.h"
#include "services/notifier.h"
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

}  // namespace

// The composition root: what it is given is what its services use, and the lookups answer with
// the newest root alive.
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

  void currentIsTheNewestRoot() {
    KioskRoot outer;
    {
      KioskRoot inner;
      QCOMPARE(&KioskRoot::current(), &inner);
      // The bundle the screens receive holds the root's own parts.
      const KioskServices& services = inner.services();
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
    QCOMPARE(&KioskRoot::current(), &outer);
  }
};

QTEST_GUILESS_MAIN(KioskRootTest)
#include "kiosk_root_test.moc"
