// The loyalty screen on the offscreen platform: reached from the start of an order, typed into
// through the on-screen keyboard and number pad, signing in and joining against the fake cloud
// API on the test clock.

#include "pages/join_loyalty_page.h"

#include <QAbstractButton>
#include <QTest>

#include "components/touch_entry_field.h"
#include "fakes/fake_cloud_api.h"
#include "log_capture.h"
#include "model/order_entity.h"
#include "pages/home.h"
#include "pages/home_page.h"
#include "route/kiosk_services.h"
#include "shell_fixture.h"
#include "ui/route_names.h"
#include "widgets/number_key_pad.h"
#include "widgets/virtual_keyboard.h"

class JoinLoyaltyPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { QCOMPARE(fx_.prepare(), QString()); }
  void init() {
    cloudServer_ = std::make_unique<FakeCloudApi>(fx_.clock(), testHost(131), 5010);
    fx_.attach(cloud().server());
    cloud().setSlowDelayMs(2000);
    cloud().addMember({"cust-77", "Alice", "Wong", "alice.wong@example.com", "4155550123", "b"});
    fx_.useSetUpKiosk();
    SpUtil::putString("cloudApiServer", cloud().baseUrl().toString().toStdString());
    SpUtil::putString("customerId", "");
    fx_.setKioskFlags(false, true);
    makeShell();
  }
  void cleanup() {
    fx_.dropShell();
    fx_.resetStore();
    cloudServer_.reset();
  }

  void orderStartOpensTheScreen_data() {
    QTest::addColumn<bool>("showStayToGo");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<int>("orderType");
    QTest::newRow("attract screen, take-out") << false << QString() << 3;
    QTest::newRow("eat-in or take-out screen, eat-in") << true << "stayTile" << 5;
  }
  void orderStartOpensTheScreen() {
    QFETCH(bool, showStayToGo);
    QFETCH(QString, tile);
    QFETCH(int, orderType);
    fx_.dropShell();
    fx_.setKioskFlags(showStayToGo, true);
    makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    fx_.tap(fx_.find("tapArea"));
    if (!tile.isEmpty()) {
      QVERIFY(fx_.settleOn("HomePage"));
      fx_.tap(fx_.find(tile));
    }
    QVERIFY(fx_.settleOn("JoinLoyaltyPage"));
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::joinLoyalty);
    QVERIFY(fx_.root().cart().order());
    QCOMPARE(*fx_.root().cart().order()->orderTypeID, orderType);
    auto* page = loyaltyPage();
    QCOMPARE(page->formMode(), _AuthFormMode::CreateAccount);
    QVERIFY(page->bottomAdSlot()->isVisible());
    QVERIFY(!page->findChild<QWidget*>("keyboardPanel")->isVisible());

    // Back returns to where the order started, with the stack cleared.
    fx_.tap(page->findChild<QWidget*>("backButton"));
    QTRY_COMPARE(fx_.navigator()->currentRouteName(),
                 showStayToGo ? RouteNames::home : RouteNames::start);
    QCOMPARE(fx_.navigator()->depth(), 1);
  }

  void keyboardTypesIntoTheTappedField() {
    JoinLoyaltyPage* page = openScreen();
    QVERIFY(page);
    fx_.tap(fx_.find("firstNameFieldBox"));
    QVERIFY(page->keyboardShown());
    QVERIFY(fx_.find("keyboardPanel")->isVisible());
    QVERIFY(!fx_.find("bottomAdSlot")->isVisible());
    QVERIFY(!fx_.find("NumberKeyPad")->isVisible());

    keys({"key_backspace"});  // nothing on an empty field
    keys({"key_shift", "key_a", "key_l"});
    QVERIFY(page->shiftEnabled());  // latched: both letters capitals
    keys({"key_shift", "key_i", "key_space", "key_return", "key_.com"});
    QCOMPARE(field("firstNameField")->text(), QString("ALi.com"));
    keys({"key_backspace", "key_backspace", "key_backspace", "key_backspace"});
    QCOMPARE(field("firstNameField")->text(), QString("ALi"));

    // Through the keyboard the phone field keeps digits only, in the mask.
    fx_.tap(fx_.find("phoneFieldBox"));
    keys({"key_4", "key_1", "key_q", "key_5", "key_5", "key_-", "key_5", "key_5", "key_0", "key_1",
          "key_2", "key_3", "key_9"});
    QCOMPARE(field("phoneField")->text(), QString("415-555-0123"));
    keys({"key_backspace", "key_backspace", "key_backspace", "key_backspace"});
    QCOMPARE(field("phoneField")->text(), QString("415-555"));
    QCOMPARE(field("firstNameField")->text(), QString("ALi"));
  }

  void numberPadAlwaysTypesThePhone() {
    JoinLoyaltyPage* page = openScreen();
    QVERIFY(page);
    fx_.tap(fx_.find("emailFieldBox"));  // the keyboard shows for the e-mail
    fx_.tap(fx_.find("memberButton"));   // to sign in: the pad of the new mode shows
    QCOMPARE(page->formMode(), _AuthFormMode::SignIn);
    QVERIFY(page->keyboardShown());
    QVERIFY(fx_.find("NumberKeyPad")->isVisible());
    QVERIFY(!fx_.find("keyboardPanel")->isVisible());
    QVERIFY(!fx_.find("emailField")->isVisible());
    digits("4155");
    QCOMPARE(field("phoneField")->text(), QString("415-5"));
    QCOMPARE(field("emailField")->text(), QString());
    digits("550123999");
    QCOMPARE(field("phoneField")->text(), QString("415-555-0123"));
    pad("numberKey_backspace");
    pad("numberKey_backspace");
    pad("numberKey_backspace");
    pad("numberKey_backspace");
    QCOMPARE(field("phoneField")->text(), QString("415-555"));
    // Back to joining keeps the text; the keyboard shows again.
    fx_.tap(fx_.find("memberButton"));
    QCOMPARE(page->formMode(), _AuthFormMode::CreateAccount);
    QVERIFY(fx_.find("keyboardPanel")->isVisible());
    QCOMPARE(field("phoneField")->text(), QString("415-555"));
  }

  void signInMakesTheMemberTheCustomer() {
    LogCapture log;
    JoinLoyaltyPage* page = signInWith("4155550123");
    QVERIFY(page);
    QVERIFY(!page->keyboardShown());  // sign in puts the banner back
    QTRY_COMPARE(fx_.navigator()->currentRouteName(), RouteNames::menu);
    const QList<RecordedRequest> lookups = requests("/quill-fern");
    QCOMPARE(lookups.size(), 1);
    QCOMPARE(lookups[0].method, QByteArray("GET"));
    QCOMPARE(lookups[0].query.queryItemValue("phoneNumber"), QString("4155550123"));
    QCOMPARE(QString::fromStdString(header(lookups[0], "company_id")), QString("company-1"));

    const auto& order = fx_.root().cart().order();
    QVERIFY(order);
    QCOMPARE(order->customerName.value_or(""), std::string("Alice Wong"));
    QCOMPARE(order->customerPhone.value_or(""), std::string("4155550123"));
    QCOMPARE(order->customerEmail.value_or(""), std::string("alice.wong@example.com"));
    QCOMPARE(order->customerID.value_or(""), std::string("cust-77"));
    QCOMPARE(SpUtil::getString("customerId"), std::string("cust-77"));
    // The loyalty screen stays under the menu.
    QCOMPARE(fx_.navigator()->routeNameAt(fx_.navigator()->depth() - 2), RouteNames::joinLoyalty);
    noContactDataIn(log);
  }

  void signInFailuresKeepTheScreen_data() {
    QTest::addColumn<QString>("phone");
    QTest::addColumn<int>("fault");
    QTest::addColumn<std::string>("companyId");
    QTest::addColumn<QString>("toast");
    QTest::newRow("not found") << "4155550999" << int(FakeFault::None) << std::string("company-1")
                               << QString(JoinLoyaltyPage::kPhoneNotFound);
    QTest::newRow("refused") << "4155550123" << int(FakeFault::None) << std::string("other")
                             << "Company not found";
    QTest::newRow("server error") << "4155550123" << int(FakeFault::ServerError)
                                  << std::string("company-1")
                                  << "Please check your network and try again.";
    QTest::newRow("not JSON") << "4155550123" << int(FakeFault::Garbage) << std::string("company-1")
                              << "Please check your network and try again.";
    QTest::newRow("dropped") << "4155550123" << int(FakeFault::Drop) << std::string("company-1")
                             << "Please check your network and try again.";
    QTest::newRow("one digit, sent as it is")
        << "7" << int(FakeFault::None) << std::string("company-1")
        << QString(JoinLoyaltyPage::kPhoneNotFound);
  }
  void signInFailuresKeepTheScreen() {
    QFETCH(QString, phone);
    QFETCH(int, fault);
    QFETCH(std::string, companyId);
    QFETCH(QString, toast);
    LogCapture log;
    cloud().setFault(FakeCloudApi::Route::Lookup, FakeFault(fault));
    SpUtil::putString("companyId", companyId);
    JoinLoyaltyPage* page = signInWith(phone);
    QVERIFY(page);
    QTRY_VERIFY(fx_.root().toasts().isToastShowing());
    QCOMPARE(fx_.root().toasts().toastText(), toast);
    QCOMPARE(fx_.root().toasts().toastOptions().position, ToastPosition::Top);
    QVERIFY(!page->requestRunning());
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::joinLoyalty);
    // One sign-in; the network layer itself may resend a GET once on a dropped connection.
    const int sent = requests("/quill-fern").size();
    QVERIFY(sent == 1 || (sent == 2 && FakeFault(fault) == FakeFault::Drop));
    QCOMPARE(requests("/quill-fern")[0].query.queryItemValue("phoneNumber"), phone);
    QVERIFY(!fx_.root().cart().order()->customerID);
    QCOMPARE(SpUtil::getString("customerId"), std::string());
    // The screen stays usable: a second try goes out.
    cloud().setFault(FakeCloudApi::Route::Lookup, FakeFault::None);
    fx_.tap(fx_.find("actionButton"));
    QTRY_COMPARE(requests("/quill-fern").size(), sent + 1);
    noContactDataIn(log);
  }

  void emptyPhoneSendsNothing() {
    JoinLoyaltyPage* page = openScreen();
    QVERIFY(page);
    fx_.tap(fx_.find("memberButton"));
    fx_.tap(fx_.find("actionButton"));
    QCOMPARE(field("phoneField")->errorText(), QString("This field is required"));
    fx_.clock().advance(1000);
    QCoreApplication::processEvents();
    QVERIFY(requests("/quill-fern").isEmpty());
    QVERIFY(!page->requestRunning());
  }

  void joinMakesTheNewMemberTheCustomer() {
    LogCapture log;
    JoinLoyaltyPage* page = fillJoinForm("Bo", "Li", "4155551234", "bo.li@example.com");
    QVERIFY(page);
    // The cloud answers the member as it keeps it, not as typed: the order takes the answer.
    Json member = {{"customerID", "cust-901"},
                   {"companyID", "company-1"},
                   {"branchID", "branch-1"},
                   {"fName", "BO"},
                   {"lName", "LI-WANG"},
                   {"phone", "415-555-1234"},
                   {"email", "member901@example.com"}};
    cloud().server().answer(
        "POST", "/api/v1/customers/register-quill-fern",
        FakeReply::json({{"code", 0}, {"message", "success"}, {"data", std::move(member)}}));
    fx_.tap(fx_.find("actionButton"));
    QTRY_COMPARE(fx_.navigator()->currentRouteName(), RouteNames::menu);
    const QList<RecordedRequest> sent = requests("/register-quill-fern");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].method, QByteArray("POST"));
    QCOMPARE(QString::fromStdString(header(sent[0], "device_type")), QString("QuillFern"));
    const Json body = sent[0].json();
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it) keys << QString::fromStdString(it.key());
    QCOMPARE(keys, (QStringList{"companyID", "branchID", "FName", "LName", "Email", "Phone",
                                "enableReward"}));
    QVERIFY(body.at("companyID") == Json("company-1"));
    QVERIFY(body.at("branchID") == Json("branch-1"));
    QVERIFY(body.at("FName") == Json("Bo"));
    QVERIFY(body.at("LName") == Json("Li"));
    QVERIFY(body.at("Email") == Json("bo.li@example.com"));
    QVERIFY(body.at("Phone") == Json("4155551234"));
    QVERIFY(body.at("enableReward") == Json(true));

    const auto& order = fx_.root().cart().order();
    QCOMPARE(order->customerName.value_or(""), std::string("BO LI-WANG"));
    QCOMPARE(order->customerPhone.value_or(""), std::string("415-555-1234"));
    QCOMPARE(order->customerEmail.value_or(""), std::string("member901@example.com"));
    QCOMPARE(order->customerID.value_or(""), std::string("cust-901"));
    QCOMPARE(SpUtil::getString("customerId"), std::string("cust-901"));
    noContactDataIn(log);
    for (const char* contact : {"bo.li", "4155551234", "member901", "555-1234"})
      QVERIFY2(!log.mentions(contact), contact);
    Q_UNUSED(page);
  }

  void joinChecksEveryField_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("firstError");
    QTest::addColumn<QString>("emailError");
    QTest::newRow("all empty") << ""
                               << ""
                               << "This field is required"
                               << "This field is required";
    QTest::newRow("bad e-mail") << "Bo"
                                << "bo.li@example"
                                << ""
                                << "Please enter a valid e-mail address";
    QTest::newRow("e-mail without name") << "Bo"
                                         << "@example.com"
                                         << ""
                                         << "Please enter a valid e-mail address";
  }
  void joinChecksEveryField() {
    QFETCH(QString, first);
    QFETCH(QString, email);
    QFETCH(QString, firstError);
    QFETCH(QString, emailError);
    QVERIFY(fillJoinForm(first, "Li", "4155551234", email));
    fx_.tap(fx_.find("actionButton"));
    QCOMPARE(field("firstNameField")->errorText(), firstError);
    QCOMPARE(field("emailField")->errorText(), emailError);
    QCOMPARE(field("lastNameField")->errorText(), QString());
    fx_.clock().advance(1000);
    QCoreApplication::processEvents();
    QVERIFY(requests("/register-quill-fern").isEmpty());
  }

  void refusedJoinShowsTheMessage() {
    QVERIFY(fillJoinForm("Alice", "Wong", "4155550123", "a@example.com"));
    fx_.tap(fx_.find("actionButton"));
    QTRY_VERIFY(fx_.root().toasts().isToastShowing());
    QCOMPARE(fx_.root().toasts().toastText(), QString("Phone number already registered"));
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::joinLoyalty);
    QVERIFY(!fx_.root().cart().order()->customerID);
  }

  void doubleTapActsOnce_data() {
    QTest::addColumn<bool>("join");
    QTest::newRow("sign in") << false;
    QTest::newRow("join") << true;
  }
  void doubleTapActsOnce() {
    QFETCH(bool, join);
    const FakeCloudApi::Route route =
        join ? FakeCloudApi::Route::Register : FakeCloudApi::Route::Lookup;
    const QString path = join ? "/register-quill-fern" : "/quill-fern";
    cloud().setFault(route, FakeFault::Slow);
    JoinLoyaltyPage* page =
        join ? fillJoinForm("Bo", "Li", "4155551234", "bo@example.com") : openScreen();
    QVERIFY(page);
    if (!join) {
      fx_.tap(fx_.find("memberButton"));
      fx_.tap(fx_.find("phoneFieldBox"));
      digits("4155550123");
    }
    fx_.tap(fx_.find("actionButton"));
    fx_.tap(fx_.find("actionButton"));
    QVERIFY(page->requestRunning());
    QTRY_COMPARE(requests(path).size(), 1);
    fx_.tap(fx_.find("actionButton"));
    fx_.clock().advance(2500);
    QTRY_COMPARE(fx_.navigator()->currentRouteName(), RouteNames::menu);
    fx_.clock().advance(5000);
    QCoreApplication::processEvents();
    QCOMPARE(requests(path).size(), 1);
    int menus = 0;
    for (int i = 0; i < fx_.navigator()->depth(); ++i)
      menus += fx_.navigator()->routeNameAt(i) == RouteNames::menu ? 1 : 0;
    QCOMPARE(menus, 1);
    QCOMPARE(cloud().members().size(), std::size_t(join ? 2 : 1));
  }

  void answerAfterSkipIsDropped() {
    cloud().setFault(FakeCloudApi::Route::Lookup, FakeFault::Slow);
    QVERIFY(signInWith("4155550123"));
    QTRY_COMPARE(requests("/quill-fern").size(), 1);
    fx_.tap(fx_.find("skipButton"));
    QTRY_COMPARE(fx_.navigator()->currentRouteName(), RouteNames::menu);
    const int depth = fx_.navigator()->depth();
    fx_.clock().advance(2500);
    QTest::qWait(200);
    QCOMPARE(fx_.navigator()->depth(), depth);
    QVERIFY(!fx_.root().cart().order()->customerID);
    QVERIFY(!fx_.root().cart().order()->customerPhone);
  }

  void answerAfterBackIsDropped() {
    cloud().setFault(FakeCloudApi::Route::Lookup, FakeFault::Slow);
    QVERIFY(signInWith("4155550123"));
    QTRY_COMPARE(requests("/quill-fern").size(), 1);
    fx_.tap(fx_.find("backButton"));
    QTRY_COMPARE(fx_.navigator()->currentRouteName(), RouteNames::start);
    fx_.clock().advance(2500);
    QTest::qWait(200);
    QCOMPARE(fx_.navigator()->currentRouteName(), RouteNames::start);
  }

  void skipOpensTheMenuWithoutACustomer() {
    QVERIFY(openScreen());
    fx_.tap(fx_.find("firstNameFieldBox"));
    fx_.tap(fx_.find("skipButton"));
    QTRY_COMPARE(fx_.navigator()->currentRouteName(), RouteNames::menu);
    QVERIFY(!fx_.root().cart().order()->customerName);
    QVERIFY(requests("/customers/").isEmpty());
  }

 private:
  // The shell with a stand-in menu screen, so the loyalty screen stays below it as it would.
  void makeShell() {
    fx_.makeShell();
    const KioskServices& services = fx_.root().services();
    RouteTable table;
    table.add(RouteNames::menu, [&services](const QVariant&) -> QWidget* {
      return new Page(services.translations, QStringLiteral("MenuStandIn"));
    });
    table.add(RouteNames::home, [&services](const QVariant&) -> QWidget* {
      return new HomePage(services.cart, services.settings, services.translations, services);
    });
    table.add(RouteNames::joinLoyalty,
              [&services, &toasts = fx_.root().toasts()](const QVariant&) -> QWidget* {
                return new JoinLoyaltyPage(services, toasts);
              });
    table.setFallback([&services](const QVariant&) -> QWidget* {
      return new Home(services.translations, services.settings, services.kioskSettings,
                      services.endpoints, services.clock);
    });
    fx_.navigator()->setRoutes(std::move(table));
  }
  JoinLoyaltyPage* loyaltyPage() const {
    return qobject_cast<JoinLoyaltyPage*>(fx_.navigator()->currentPage());
  }
  // The attract screen, a tap, and the loyalty screen with its blocks faded in.
  JoinLoyaltyPage* openScreen() {
    if (!fx_.startOnAttractScreen()) return nullptr;
    fx_.tap(fx_.find("tapArea"));
    if (!fx_.settleOn("JoinLoyaltyPage")) return nullptr;
    fx_.clock().advance(1500);
    return loyaltyPage();
  }
  TouchEntryField* field(const QString& name) const { return fx_.find<TouchEntryField>(name); }
  void keys(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      QWidget* key = fx_.find<VirtualKeyboard>("VirtualKeyboard")->findChild<QWidget*>(name);
      QVERIFY2(key, name);
      fx_.tap(key);
    }
  }
  void pad(const QString& name) {
    QWidget* key = fx_.find<NumberKeyPad>("NumberKeyPad")->findChild<QWidget*>(name);
    QVERIFY2(key, qPrintable(name));
    fx_.tap(key);
  }
  void digits(const QString& text) {
    for (const QChar digit : text) pad(QStringLiteral("numberKey_") + digit);
  }
  void type(const QString& fieldName, const QString& text) {
    fx_.tap(fx_.find(fieldName + "Box"));
    for (const QChar c : text) {
      const QString lower = c.toLower();
      const bool upper = c != lower.at(0);
      if (upper) keys({"key_shift"});
      const std::string name = ("key_" + lower).toStdString();
      keys({name.c_str()});
      if (upper) keys({"key_shift"});
    }
  }
  JoinLoyaltyPage* signInWith(const QString& phone) {
    JoinLoyaltyPage* page = openScreen();
    if (!page) return nullptr;
    fx_.tap(fx_.find("memberButton"));
    fx_.tap(fx_.find("phoneFieldBox"));
    digits(phone);
    fx_.tap(fx_.find("actionButton"));
    return page;
  }
  JoinLoyaltyPage* fillJoinForm(const QString& first, const QString& last, const QString& phone,
                                const QString& email) {
    JoinLoyaltyPage* page = openScreen();
    if (!page) return nullptr;
    type("firstNameField", first);
    type("lastNameField", last);
    type("phoneField", phone);
    type("emailField", email);
    return page;
  }
  QList<RecordedRequest> requests(const QString& suffix) const {
    QList<RecordedRequest> found;
    for (const auto& request : cloud().requests())
      if (request.path.endsWith(suffix) || (suffix.endsWith('/') && request.path.contains(suffix)))
        found << request;
    return found;
  }
  static std::string header(const RecordedRequest& request, const char* name) {
    return request.header(name).toStdString();
  }
  // No log line carries a member's phone, e-mail or name.
  static void noContactDataIn(const LogCapture& log) {
    for (const char* text : {"4155550123", "415-555", "alice", "Alice", "Wong", "example.com"})
      QVERIFY2(!log.mentions(text), text);
  }
  FakeCloudApi& cloud() const { return *cloudServer_; }

  ShellFixture fx_{130};
  std::unique_ptr<FakeCloudApi> cloudServer_;
};

QTEST_MAIN(JoinLoyaltyPageTest)
#include "join_loyalty_page_test.moc"
