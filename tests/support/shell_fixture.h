#pragma once

// A kiosk window on the offscreen platform against a fake local server that serves the sample
// store (its addresses moved to the fake's own address) and its pictures, on the test clock. The
// window's network is in-process (FakeNetwork): no socket is opened, and the one test clock
// (the fixture's, handed to the roots, the network and the fakes) governs time-outs and answers.
// Each test file names its own 127.0.0.N, so that the addresses it prints are its own.

#include <QApplication>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "coro_test.h"
#include "fakes/fake_images.h"
#include "fakes/fake_local_server.h"
#include "fakes/fake_network.h"
#include "generated/json/base/json_text.h"
#include "loopback.h"
#include "network_root.h"
#include "ordering_store.h"
#include "route/app_shell.h"
#include "route/kiosk_root.h"
#include "sample_store.h"
#include "services/cart_provider.h"
#include "services/image_cache.h"
// The root's bundle, from which a screen built by a test picks the parts it names.
#include "route/kiosk_services.h"
#include "services/sp_util.h"
#include "services/translation_service.h"
#include "temp_settings.h"
#include "test_clock.h"
#include "ui/app_fonts.h"
#include "ui/navigator.h"
#include "ui/toast_service.h"

class ShellFixture {
 public:
  explicit ShellFixture(int hostNumber)
      : network_(clock_), host_(testHost(hostNumber)), server_(clock_, host_, 5000) {}

  virtual ~ShellFixture() = default;

  // Once per test file: the reason when the fixture cannot be made, else empty.
  //   void initTestCase() { QCOMPARE(fx_.prepare(), QString()); }
  virtual QString prepare() {
    QStandardPaths::setTestModeEnabled(true);
    AppFonts::install();
    if (!dir_.isValid()) return "no temporary folder";
    settings_.emplace(clock_, settingsFolder_);
    if (!runTask(SpUtil::getInstance())) return "settings store";
    settings_->root().images().setDirectory(dir_.filePath("images"));
    settings_->root().translations().loadTables();
    network_.attach(server_.server());
    resetStore();
    return {};
  }

  // The sample store with its addresses on the fake's host, and its pictures served there.
  Json store() const {
    if (storeHost_ != hostText()) {  // decoded once a host: a copy costs less
      std::string text = sampleStoreText();
      const std::string from = "127.0.0.1:5000", to = hostText().toStdString() + ":5000";
      for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
        text.replace(at, from.size(), to), at += to.size();
      storeOnHost_ = parseJson(text);
      storeHost_ = hostText();
    }
    return storeOnHost_;
  }
  void setStore(Json store) {
    for (const QUrl& url : httpUrlsOnHost(store, hostText())) {
      QString path = url.path();
      path.replace(QLatin1String("%5C"), QLatin1String("/"), Qt::CaseInsensitive)
          .replace('\\', '/');
      QByteArray& picture = pictures_[path];  // made once: encoding takes long
      if (picture.isEmpty()) {
        const bool isAd = path.contains("/ads/");
        const QSize size = isAd ? QSize(540, 960) : QSize(200, 200);
        picture = pngBytes(
            placeholderImage(url.fileName(), fullSizePictures_ ? size : size / 4, colourFor(path)));
      }
      server_.serveImage(path, picture);
    }
    server_.setStore(std::move(store));
  }
  void resetStore() { setStore(store()); }
  // The store's pictures at the size they are shown on a 540 x 960 window, for a test that looks
  // at them; else at a quarter of it each way, which the kiosk decodes and scales in a sixteenth
  // of the time. Before prepare().
  void useFullSizePictures() { fullSizePictures_ = true; }
  // The sample store with its kiosk flags changed.
  void setKioskFlags(bool showStayToGo, bool enableRewards) {
    Json s = store();
    s["quillFernSetting"]["showStayToGo"] = showStayToGo;
    s["quillFernSetting"]["enableRewards"] = enableRewards;
    setStore(std::move(s));
  }

  // Settings of a set-up kiosk: a branch and the fake as its local server.
  // prepare() for a kiosk that is set up (useSetUpKiosk).
  QString prepareSetUpKiosk() {
    QString why = prepare();
    if (why.isEmpty()) useSetUpKiosk();
    return why;
  }
  void useSetUpKiosk(bool withLocalServer = true) {
    SpUtil::putString("branchId", "branch-1");
    SpUtil::putString("companyId", "company-1");
    SpUtil::putString("deviceId", "kiosk-test");
    SpUtil::putString("localServerIP", withLocalServer ? hostText().toStdString() : "");
  }
  void useEmptyKiosk() {
    for (const char* key : {"branchId", "companyId", "deviceId", "localServerIP"})
      SpUtil::putString(key, "");
  }

  // A fresh composition root and window on the test clock, restarted as new; the first route is
  // not opened yet.
  void makeShell(QSize size = QSize(540, 960)) {
    shell_.reset();  // before the root it runs on
    root_.reset();
    clock_.restart();
    KioskRoot::Options options = options_;
    options.settingsTable = settings_->options().settingsTable;
    options.clock = &clock_;
    options.network = &network_;
    options.imageCacheDir = dir_.filePath("images");
    root_ = std::make_unique<KioskRoot>(options);
    root_->translations().loadTables();
    root_->translations().setLocale(u"en_US");
    server_.server().clearRequests();
    shell_ = std::make_unique<AppShell>(*root_);
    shell_->resize(size);
    shell_->show();
    QVERIFY(QTest::qWaitForWindowExposed(shell_.get()));
  }
  void dropShell() {
    // The cart drops its order here, not in the next test: a card sale left approved is booked
    // as the cart drops it, and that post belongs to this test.
    root().cart().clearCart();
    // Lets fire-and-forget posts (the remote log) finish before the next test or the exit.
    network_.settle();
    root().toasts().dismiss();
    shell_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    endRequests();
    // The closed pictures give up their downloads on the next turns of the event loop.
    spinUntil([this] {
      network_.settle();
      return !root_ || root_->images().running() == 0;
    });
    root_.reset();
    clock_.restart();  // what the window left on it goes with it
  }
  // The program's end with the window as it stands: the window goes, then the root, as main()
  // ends them, with nothing settled or cleared first; then what they left queued runs out.
  void endProgram() {
    shell_.reset();
    root_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    network_.settle();
    clock_.restart();
  }
  // A request still in flight (to a fake that stays silent) ends by its time-out on the clock,
  // so that none outlives its test or reaches the exit.
  void endRequests() { ::endRequests(network_, &clock_, 130); }
  // Processes the events until no request waits for a turn of the event loop: what the fakes
  // answer without the clock has arrived.
  bool settle(const std::function<bool()>& done = {}) { return network_.settle(done); }
  bool requestsEnded(int limitMs = kSpinLimitMs) { return ::requestsEnded(network_, limitMs); }

  // Processes events until the top page has that object name and no transition runs.
  bool settleOn(const QString& pageName) {
    return spinUntil([&] {
      network_.settle();
      navigator()->finishTransition();
      QWidget* page = navigator()->currentPage();
      return page && page->objectName() == pageName;
    });
  }
  // Opens "/" and waits for the attract screen.
  bool startOnAttractScreen() {
    shell_->start();
    return settleOn("StartPage");
  }
  // A new window on the attract screen, the sample store handed to the cart and an order of the
  // given type open, for tests that open the ordering screens directly.
  bool startOrdering(int orderType) {
    makeShell();
    if (!startOnAttractScreen()) return false;
    handStoreToCart(root().services(), store());
    root().cart().initOrder(orderType);
    return true;
  }

  // A finger tap on a widget of the window.
  void tap(QWidget* widget, QPoint at = {}) {
    const QPoint local = at.isNull() ? widget->rect().center() : at;
    QTest::mouseClick(shell_->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(shell_.get(), local));
  }
  template <class W = QWidget>
  W* find(const QString& name) const {
    return shell_->findChild<W*>(name);
  }
  // Store downloads received since the window was made.
  int storeRequests() const {
    int count = 0;
    for (const auto& request : server_.requests())
      if (request.path.startsWith("/api/datas/quillfern/")) ++count;
    return count;
  }

  // The local server on a socket too, for a LAN scan that must find it on its port: on its own
  // address or, when another run holds the port there, on the next free one (hostText() tells).
  // The window's requests still go through the in-process network.
  QString listenToo() {
    network_.detach(server_.server());
    if (!listenOnFreeHost(server_.server())) return server_.server().errorString();
    host_ = server_.server().address();
    network_.attach(server_.server());
    resetStore();
    return {};
  }

  // An empty settings table from now on, or the table read again from its file as a restart
  // reads it; no window may be open.
  void useFreshSettings() { settings_.emplace(clock_, settingsFolder_); }
  // Before prepare(): the settings file, and the unbooked-sales journal beside it, in that
  // folder, which outlives the fixture (for a program whose files are read after its end).
  void keepSettingsIn(QString folder) { settingsFolder_ = std::move(folder); }
  void restartSettings() { settings_->restart(); }

  // What the roots of later makeShell calls are given besides the fixture's clock, network and
  // picture folder: the test's fakes of the machine.
  KioskRoot::Options& options() { return options_; }

  // Serves a fake on the window's network from now on.
  void attach(FakeServer& server) { network_.attach(server); }
  FakeNetwork& network() { return network_; }

  QString hostText() const { return host_.toString(); }
  AppShell* shell() const { return shell_.get(); }
  Navigator* navigator() const { return shell_->navigator(); }
  TestClock& clock() { return clock_; }
  // The window's root; while no window is open, the settings table's.
  KioskRoot& root() const { return root_ ? *root_ : settings_->root(); }
  FakeLocalServer& server() { return server_; }
  QString tempPath(const QString& name) const { return dir_.filePath(name); }

 private:
  TestClock clock_;  // first: everything below runs on it
  FakeNetwork network_;
  std::map<QString, QByteArray> pictures_;  // the store's pictures by path, as served
  bool fullSizePictures_ = false;
  mutable QString storeHost_;  // the host of storeOnHost_, the sample store on it
  mutable Json storeOnHost_;
  QHostAddress host_;
  FakeLocalServer server_;
  QTemporaryDir dir_;
  QString settingsFolder_;                        // empty: a temporary one
  mutable std::optional<TempSettings> settings_;  // its root is the one between windows
  KioskRoot::Options options_;
  std::unique_ptr<KioskRoot> root_;
  std::unique_ptr<AppShell> shell_;
};
