#pragma once

// Whole roads through the real screens from the attract screen: the kiosk window of CheckoutShell
// with the fake payment server (5002) beside the other fakes, the walk from the attract screen
// through the menu and the review to the payment method screen, and the helpers the roads share
// (the clock moved in small steps, taps by object name on the top dialog or page, the requests
// each fake received, the end back at the attract screen with nothing open).

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "checkout_shell_fixture.h"
#include "fakes/fake_payment_server.h"
#include "pages/menu_page.h"
#include "pages/view_order_page.h"
#include "services/settings_keys.h"
#include "widgets/category_list_view.h"
#include "widgets/display_item.h"
#include "widgets/item_grid_view.h"
#include "widgets/page_slider.h"
#include "widgets/signature_pad.h"
#include "widgets/tile_grid_view.h"

class WholeRoadFixture : public CheckoutShell {
 public:
  using PaymentMode = FakePaymentServer::Mode;

  explicit WholeRoadFixture(int hostNumber)
      : CheckoutShell(hostNumber), payment_(clock(), testHost(hostNumber), 5002) {}

  QString prepare() override {
    if (QString why = CheckoutShell::prepare(); !why.isEmpty()) return why;
    attach(payment_.server());
    return {};
  }

  // A checkout kiosk with a PAX card terminal behind the fake payment server.
  void useRoadKiosk() {
    useCheckoutKiosk();
    SpUtil::putString("ccTerminalType", "pax");
    SpUtil::putString("TerminalIp", "127.0.0.99");
    SpUtil::putString("terminalModel", "a920");
    SpUtil::putBool("CreditCardTestingMode", false);
    SpUtil::putBool(SettingsKeys::acceptCreditCardPayment, true);
  }

  // A fresh window with an empty cart and fakes that forgot what they received; the card
  // terminal approves. The routes opened from here on are recorded.
  void makeRoad(QSize size = QSize(540, 960)) {
    makeShell(size);
    resetFakes();
    payment_.server().clearRequests();
    payment_.setMode(PaymentMode::Approve);
    payment_.setNameOnCard("DOE/JANE");
    print().setFault(FakePrintServer::Route::Invoice, FakeFault::None);
    print().server().setDown(false);
    messaging().setFault(FakeFault::None);
    salesBefore_ = payment_.sales().size();
    printedBefore_ = print().printed().size();
    sentBefore_ = messaging().sent().size();
    logsBefore_ = server().logLines().size();
    routes_.clear();
    QObject::connect(navigator(), &Navigator::routeOpened, shell(),
                     [this](const QString& name) { routes_ << name; });
  }

  // ---- The walk from the attract screen to the payment method screen.

  enum class OrderType { TakeOut, EatIn };
  // The attract screen, its tap, the order type tile (when the store shows them) and the menu
  // with its download done.
  void toMenu(OrderType type = OrderType::TakeOut) {
    QVERIFY(startOnAttractScreen());
    tapNamed("tapArea");
    QVERIFY(until([&] { return onPageNow("HomePage") || onPageNow("MenuPage"); }));
    if (onPageNow("HomePage")) {
      QVERIFY(onPage("HomePage"));
      tapNamed(type == OrderType::EatIn ? "stayTile" : "toGoTile");
    }
    QVERIFY(onPage("MenuPage"));
    QVERIFY(until([&] { return menu() && !menu()->isLoading(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
  MenuPage* menu() const { return qobject_cast<MenuPage*>(navigator()->currentPage()); }

  // Taps the tile of a menu item in the menu's first category that holds it.
  void tapItem(std::int64_t id) {
    MenuPage* page = menu();
    QVERIFY(page);
    for (int category = 0; category < int(page->categoryList()->categories().size()); ++category) {
      page->_categoryOnChanged(category);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      ItemGridView* grid = page->itemGrid();
      for (int i = 0; i < grid->tileCount(); ++i) {
        if (grid->tile(i).item->id != id) continue;
        tap(grid->grid()->viewport(), DisplayItem::cardRect(grid->tileRect(i)).center());
        return;
      }
    }
    QFAIL(qPrintable(QStringLiteral("no tile of item %1").arg(id)));
  }
  // An item without options: one line more in the cart, still on the menu.
  void addPlainItem(std::int64_t id) {
    const std::size_t lines = root().cart().cartLines().size();
    tapItem(id);
    QCOMPARE(root().cart().cartLines().size(), lines + 1);
    QCOMPARE(navigator()->currentRouteName(), RouteNames::menu);
  }
  // An item with options through the option wizard with its first choices: "next" on each page
  // until it returns to the menu.
  void addItemThroughTheWizard(std::int64_t id) {
    tapItem(id);
    QVERIFY(onPage("OptionPage"));
    for (int page = 0; page < 8 && !onPageNow("MenuPage"); ++page) {
      tapNamed("nextButton");
      clock().advance(PageSlider::kSlideMs);  // the wizard takes taps again once its step is in
      until([&] { return onPageNow("MenuPage") || onPageNow("OptionPage"); });
      navigator()->finishTransition();
    }
    QVERIFY(onPage("MenuPage"));
  }
  // The review from the menu's footer.
  void toReview() {
    tapNamed("viewOrderButton");
    QVERIFY(onPage("ViewOrderPage"));
  }
  // Check-out on the review.
  void checkOut() { tapNamed("checkOutButton"); }
  // The whole walk: an item without options and one through the wizard, the review (where
  // onReview() looks at it), check-out and the payment method screen.
  void toPaymentMethod(OrderType type = OrderType::TakeOut, bool withOptions = true,
                       const std::function<void()>& onReview = {}) {
    toMenu(type);
    if (QTest::currentTestFailed()) return;
    addPlainItem(kPlainItem);
    if (withOptions && !QTest::currentTestFailed()) addItemThroughTheWizard(kItemWithOptions);
    if (QTest::currentTestFailed()) return;
    toReview();
    if (onReview && !QTest::currentTestFailed()) onReview();
    if (QTest::currentTestFailed()) return;
    checkOut();
    QVERIFY(onPage("PaymentMethodPage"));
  }
  static constexpr std::int64_t kPlainItem = 103;
  static constexpr std::int64_t kItemWithOptions = 101;

  // ---- Driving the screens.

  // Moves the clock a little at a time until done() holds; before each step the requests in
  // flight get every answer that does not wait on the clock.
  bool until(const std::function<bool()>& done, int stepMs = 100, int steps = 400) {
    for (int step = 0; step < steps; ++step) {
      navigator()->finishTransition();
      if (done()) return true;
      settle(done);
      if (done()) return true;
      clock().advance(stepMs);
    }
    return done();
  }
  bool onPageNow(const QString& name) const {
    QWidget* page = navigator()->currentPage();
    return page && page->objectName() == name;
  }
  // Waits for the page and lets it slide in and lay out, so that taps land where it shows.
  bool onPage(const QString& name) {
    const bool there = until([&] { return onPageNow(name); });
    navigator()->finishTransition();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return there;
  }
  // Where the road stands, for a failed wait: the top page, and the top dialog's texts if any.
  QString whereNow() const {
    QWidget* page = navigator()->currentPage();
    QString where = QStringLiteral("on ") + (page ? page->objectName() : QStringLiteral("no page"));
    if (QWidget* dialog = dialogs() ? dialogs()->topContent() : nullptr) {
      QStringList texts;
      for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
      where += QStringLiteral(", dialog ") + dialog->objectName() + ": " + texts.join(" | ");
    }
    return where;
  }
  bool onRoute(const QString& name) {
    return until([&] { return navigator()->currentRouteName() == name; });
  }
  DialogLayer* dialogs() const { return shell()->dialogs(); }
  template <class T>
  T* topDialog() const {
    return dialogs() ? qobject_cast<T*>(dialogs()->topContent()) : nullptr;
  }
  // The visible control of that name: on the top dialog, on the top page, or anywhere.
  template <class T = QWidget>
  T* named(const QString& name) const {
    QList<QWidget*> places;
    if (dialogs() && dialogs()->topContent()) places << dialogs()->topContent();
    if (navigator()->currentPage()) places << navigator()->currentPage();
    places << shell();
    for (QWidget* place : places)
      for (T* widget : place->findChildren<T*>(name))
        if (widget->isVisible()) return widget;
    return find<T>(name);
  }
  void tapNamed(const QString& name) {
    QWidget* widget = named(name);
    QVERIFY2(widget && widget->isVisible(), qPrintable(name));
    tap(widget);
  }
  // A stroke across the signature pad of the signature screen.
  void sign() {
    auto* pad = named<SignaturePad>("signaturePad");
    QVERIFY(pad);
    navigator()->finishTransition();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(navigator()->currentPage()->pos(), QPoint(0, 0));
    const QPoint from = pad->mapTo(shell(), QPoint(20, pad->height() / 2));
    QTest::mousePress(shell()->windowHandle(), Qt::LeftButton, {}, from);
    QTest::mouseMove(shell()->windowHandle(), from + QPoint(80, 20));
    QTest::mouseRelease(shell()->windowHandle(), Qt::LeftButton, {}, from + QPoint(160, -10));
    QVERIFY(!pad->isEmpty());
  }
  // The text on the order's total bar of the screen on view.
  QString totalBarText() const {
    QWidget* bar = named("topTotalView");
    return bar ? bar->accessibleName() : QString();
  }

  // ---- What the fakes received.

  std::vector<RecordedRequest> localRequests(QByteArrayView method, const QString& path) {
    return requestsTo(server().requests(), method, path);
  }
  int orderCreations() { return orderPosts(); }
  // Updates of the cart's order.
  int orderUpdates() {
    const auto& order = root().cart().order();
    const QString id = order ? QString::fromStdString(order->id.value_or("")) : QString();
    return int(localRequests("PUT", "/api/Orders/" + id).size());
  }
  // Every order update, whichever order.
  int anyOrderUpdates() {
    int n = 0;
    for (const auto& r : server().requests())
      if (r.method == "PUT" && r.path.startsWith("/api/Orders/")) ++n;
    return n;
  }
  int cardSales() const { return int(payment_.sales().size() - salesBefore_); }
  // Tickets the print server printed since makeRoad() on that route.
  int printed(FakePrintServer::Route route) {
    int n = 0;
    for (std::size_t i = printedBefore_; i < print().printed().size(); ++i)
      if (print().printed()[i].route == route) ++n;
    return n;
  }
  int slipsPrinted() { return printed(FakePrintServer::Route::Order); }
  int receiptsPrinted() { return printed(FakePrintServer::Route::Invoice); }
  int messagesSent() { return int(messaging().sent().size() - sentBefore_); }
  // The kiosk's log lines since makeRoad(), as text.
  std::vector<std::string> logTexts() {
    std::vector<std::string> out;
    const auto& lines = server().logLines();
    for (std::size_t i = logsBefore_; i < lines.size(); ++i)
      out.push_back(lines[i].message.is_string() ? lines[i].message.get<std::string>()
                                                 : lines[i].message.dump());
    return out;
  }
  int logCount(const std::string& prefix) {
    int n = 0;
    for (const auto& text : logTexts())
      if (text.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  // The routes opened since makeRoad(), in order.
  const QStringList& routesPassed() const { return routes_; }

  // ---- The end of a road.

  // Back at the attract screen with the order cleared and no dialog left, not even a closing
  // one's frame (it goes with its deferred delete).
  void expectStartWithNothingOpen() {
    QVERIFY(until([&] {
      const QString name = navigator()->currentRouteName();
      return name == RouteNames::start || name == QLatin1String("/");
    }));
    QVERIFY(!root().cart().order());
    QVERIFY(until([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return dialogs()->count() == 0;
    }));
    QVERIFY(onPage("StartPage"));
  }

  FakePaymentServer& payment() { return payment_; }

 private:
  FakePaymentServer payment_;
  std::size_t salesBefore_ = 0, printedBefore_ = 0, sentBefore_ = 0, logsBefore_ = 0;
  QStringList routes_;
};
