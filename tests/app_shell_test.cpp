// The kiosk window from its start: the start-up check, the route tables, the attract screen
// and the eat-in or take-out screen, tapped like a customer on the offscreen platform.

#include <QLabel>
#include <QSignalSpy>

#include "fakes/fake_fault.h"
#include "model/order_entity.h"
#include "pages/home.h"
#include "pages/home_page.h"
#include "pages/start_page.h"
#include "route/inactivity_watchdog.h"
#include "services/detached_task.h"
#include "services/settings_provider.h"
#include "shell_fixture.h"
#include "ui/dialog_layer.h"
#include "widgets/image_carousel.h"

namespace {
QStringList opened(const QSignalSpy& spy) {
  QStringList names;
  for (const auto& arguments : spy) names << arguments.at(0).toString();
  return names;
}
}  // namespace

class AppShellTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { QCOMPARE(fx_.prepare(), QString()); }
  void init() {
    fx_.resetStore();
    fx_.server().setFault(FakeLocalServer::Route::Store, FakeFault::None);
  }
  void cleanup() { fx_.dropShell(); }

  void startDecides_data() {
    QTest::addColumn<bool>("branch");
    QTest::addColumn<bool>("localServer");
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<QString>("route");  // the route the check asks for
    QTest::addColumn<int>("downloads");
    QTest::addColumn<QString>("toast");
    QTest::newRow("empty store: log-in, no request")
        << false << true << false << "/login" << 0 << "";
    QTest::newRow("set up: store refreshed") << true << true << false << "/" << 1 << "";
    QTest::newRow("no local server address") << true << false << false << "/" << 0 << "";
    QTest::newRow("local server failing")
        << true << true << true << "/" << 1 << "Please set local server first.";
  }
  void startDecides() {
    QFETCH(bool, branch);
    QFETCH(bool, localServer);
    QFETCH(bool, serverDown);
    QFETCH(QString, route);
    QFETCH(int, downloads);
    QFETCH(QString, toast);
    if (branch)
      fx_.useSetUpKiosk(localServer);
    else
      fx_.useEmptyKiosk();
    if (serverDown) fx_.server().setFault(FakeLocalServer::Route::Store, FakeFault::ServerError);
    fx_.makeShell();
    QSignalSpy routes(fx_.navigator(), &Navigator::routeOpened);
    Home* home = nullptr;
    fx_.shell()->start();
    home = qobject_cast<Home*>(fx_.navigator()->currentPage());
    QVERIFY(home);  // the check shows first, whatever it decides
    QSignalSpy decided(home, &Home::decided);
    QVERIFY(spinUntil([&] { return decided.count() == 1; }));
    QCOMPARE(decided.at(0).at(0).toString(), route);

    if (route == "/login") {
      QVERIFY(fx_.settleOn("LoginPage"));
      QCOMPARE(opened(routes), QStringList({"/", "/login"}));
      QCOMPARE(fx_.shell()->currentRoute(), QString("/login"));
      QCOMPARE(fx_.navigator()->depth(), 1);  // the stack cleared
    } else {
      QVERIFY(fx_.settleOn("StartPage"));
      // Opened through the router: the route name stays "/", the stack holds only it.
      QCOMPARE(fx_.shell()->currentRoute(), QString("/"));
      QCOMPARE(opened(routes), QStringList({"/"}));
      QCOMPARE(fx_.navigator()->depth(), 1);
    }
    QCOMPARE(fx_.storeRequests(), downloads);
    if (downloads) {
      const RecordedRequest& request = fx_.server().requests().front();
      QCOMPARE(request.path, QString("/api/datas/quillfern/branch-1"));
      QCOMPARE(request.header("company_id"), QByteArray("company-1"));
      QCOMPARE(request.header("pos_id"), QByteArray("kiosk-test"));
    }
    QCOMPARE(fx_.root().toasts().isToastShowing(), !toast.isEmpty());
    if (!toast.isEmpty()) QCOMPARE(fx_.root().toasts().toastText(), toast);
  }

  void routeTablesResolve() {
    fx_.useSetUpKiosk(false);
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    // An unknown name is recorded and builds the check, which leads to the attract screen.
    fx_.navigator()->push("/nowhere");
    QCOMPARE(fx_.navigator()->currentPage()->objectName(), QString("Home"));
    QCOMPARE(fx_.shell()->currentRoute(), QString("/nowhere"));
    QVERIFY(fx_.settleOn("StartPage"));
    QCOMPARE(fx_.shell()->currentRoute(), QString("/nowhere"));
    QCOMPARE(fx_.navigator()->depth(), 1);
    fx_.navigator()->push("/home");
    QVERIFY(qobject_cast<HomePage*>(fx_.navigator()->currentPage()));

    // The navigator's router: "/" is the attract screen, an unknown path the "Invalid URL" page.
    std::unique_ptr<QWidget> start(fx_.navigator()->router().build("/", {}));
    QVERIFY(qobject_cast<StartPage*>(start.get()));
    std::unique_ptr<QWidget> home(fx_.navigator()->router().build("/home", {}));
    QVERIFY(qobject_cast<HomePage*>(home.get()));
    QTest::ignoreMessage(QtWarningMsg, "ERROR====>ROUTE WAS NOT FONUND!!!");
    std::unique_ptr<QWidget> missing(fx_.navigator()->router().build("/combo-option", {}));
    QVERIFY(missing);
    auto* text = missing->findChild<QLabel*>();
    QVERIFY(text);
    QCOMPARE(text->text(), QString("Invalid URL"));
    QCOMPARE(text->textFormat(), Qt::PlainText);
  }

  void attractScreenShowsTypeOneAds_data() {
    QTest::addColumn<QList<int>>("types");  // the types of the store's advertisement images
    QTest::addColumn<int>("slides");
    QTest::newRow("sample store: two of type 1") << QList<int>{} << 2;
    QTest::newRow("one of type 1") << QList<int>{1, 2, 2} << 1;
    QTest::newRow("none of type 1: logo") << QList<int>{2, 3} << 0;
  }
  void attractScreenShowsTypeOneAds() {
    QFETCH(QList<int>, types);
    QFETCH(int, slides);
    Json store = fx_.store();
    Json& ads = store["quillFernSetting"]["kioskADImagesList"];
    QStringList expected;
    if (!types.isEmpty()) {
      Json kept = Json::array();
      for (int i = 0; i < types.size(); ++i) {
        Json ad = ads[std::size_t(i)];
        ad["type"] = types[i];
        kept.push_back(ad);
      }
      ads = kept;
    }
    for (const Json& ad : ads)
      if (ad["type"] == 1) expected << QString::fromStdString(ad["url"].get<std::string>());
    fx_.setStore(store);
    fx_.useSetUpKiosk();
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    auto* page = qobject_cast<StartPage*>(fx_.navigator()->currentPage());
    QCOMPARE(page->adImageUrls(), expected);
    ImageCarousel* carousel = page->carousel();
    QCOMPARE(carousel->isVisible(), slides > 0);
    QCOMPARE(page->logo()->isVisible(), slides == 0);
    if (slides > 0) {
      QCOMPARE(carousel->count(), slides);
      QCOMPARE(carousel->isPlaying(), slides > 1);
      QCOMPARE(carousel->interval(), 3000);
      QCOMPARE(carousel->geometry(), fx_.find("adArea")->rect());
      QVERIFY(
          spinUntil([&] { return carousel->slide(0)->state() == NetworkImage::State::Loaded; }));
      if (slides > 1) {
        fx_.clock().advance(3000 + 300);
        QCOMPARE(carousel->currentIndex(), 1);
        fx_.clock().advance(3000 + 300);
        QCOMPARE(carousel->currentIndex(), 0);  // loops
      }
    } else {
      // The company logo, its backslash turned into "/", 400 x 400 units, centred.
      QCOMPARE(page->logo()->url().path(), QString("/images/logo.png"));
      QCOMPARE(page->logo()->size(), QSize(200, 200));  // at half the design size
      QVERIFY(spinUntil([&] { return page->logo()->state() == NetworkImage::State::Loaded; }));
    }
  }

  void languageSwitch() {
    fx_.useSetUpKiosk();
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    auto* page = qobject_cast<StartPage*>(fx_.navigator()->currentPage());
    auto* invitation = fx_.find("tapArea")->findChild<QLabel*>();
    QCOMPARE(invitation->text(), QString("Tap to Order"));

    fx_.tap(fx_.find("chinese"));
    QCOMPARE(fx_.root().translations().currentLocale(), QString("zh_CH"));
    QCOMPARE(page->languageIndex(), 1);
    QCOMPARE(invitation->text(), QString("点击开始点餐"));
    QVERIFY(!fx_.root().cart().order());  // a language tap starts nothing

    // Chinese stays through a return to the start, where English is highlighted again.
    fx_.navigator()->pushNamedAndRemoveAll("/");
    QVERIFY(fx_.settleOn("StartPage"));
    page = qobject_cast<StartPage*>(fx_.navigator()->currentPage());
    QCOMPARE(page->languageIndex(), 0);
    QCOMPARE(fx_.root().translations().currentLocale(), QString("zh_CH"));

    fx_.tap(fx_.find("english"));
    QCOMPARE(fx_.root().translations().currentLocale(), QString("en_US"));
    QCOMPARE(fx_.find("tapArea")->findChild<QLabel*>()->text(), QString("Tap to Order"));
  }

  // The settings icon asks the shell for the passcode dialog, once per tap, also after the
  // attract screen has come back to the top or been built anew.
  void settingsIconAsksForThePasscode() {
    fx_.useSetUpKiosk();
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    QSignalSpy asked(fx_.shell(), &AppShell::passCodeRequested);
    fx_.tap(fx_.find("settingsIcon"));
    QVERIFY(spinUntil([&] { return asked.count() == 1; }));
    QCOMPARE(fx_.navigator()->depth(), 1);  // nothing else opens
    closePasscodeDialog();

    fx_.navigator()->push("/home");
    QVERIFY(fx_.settleOn("HomePage"));
    QVERIFY(fx_.navigator()->pop());
    QVERIFY(fx_.settleOn("StartPage"));
    fx_.tap(fx_.find("settingsIcon"));
    QVERIFY(spinUntil([&] { return asked.count() == 2; }));
    closePasscodeDialog();

    fx_.navigator()->pushNamedAndRemoveAll("/");
    QVERIFY(fx_.settleOn("StartPage"));
    fx_.tap(fx_.navigator()->currentPage()->findChild<QWidget*>("settingsIcon"));
    QVERIFY(spinUntil([&] { return asked.count() == 3; }));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    QCOMPARE(asked.count(), 3);
  }

  void startTapWithoutChoice_data() {
    QTest::addColumn<bool>("rewards");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("where");  // tap on the invitation or on the advertisements
    QTest::newRow("menu, invitation") << false << "/menu"
                                      << "tapArea";
    QTest::newRow("menu, advertisement") << false << "/menu"
                                         << "adArea";
    QTest::newRow("rewards: loyalty") << true << "/joinLoyalty"
                                      << "tapArea";
  }
  void startTapWithoutChoice() {
    QFETCH(bool, rewards);
    QFETCH(QString, target);
    QFETCH(QString, where);
    fx_.setKioskFlags(false, rewards);
    fx_.useSetUpKiosk();
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    QSignalSpy routes(fx_.navigator(), &Navigator::routeOpened);
    fx_.tap(fx_.find(where));
    fx_.tap(fx_.find(where));  // a double tap opens one screen
    QCOMPARE(opened(routes), QStringList{target});
    QCOMPARE(fx_.shell()->currentRoute(), target);
    const auto& order = fx_.root().cart().order();
    QVERIFY(order);
    QCOMPARE(int(order->orderTypeID.value_or(0)), 3);
    // The menu or the loyalty screen opens on the order just started, and the order stays.
    QVERIFY(fx_.settleOn(target == "/joinLoyalty" ? "JoinLoyaltyPage" : "MenuPage"));
    QVERIFY(fx_.root().cart().order());
  }

  void startTapWithoutSettingsAsksForNetwork() {
    fx_.useSetUpKiosk(false);  // no store download: no kiosk settings
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    QVERIFY(!fx_.root().settings().kioskSetting());
    QSignalSpy routes(fx_.navigator(), &Navigator::routeOpened);
    fx_.tap(fx_.find("tapArea"));
    QVERIFY(fx_.root().toasts().isToastShowing());
    QCOMPARE(fx_.root().toasts().toastText(), QString("Please check your network."));
    QCOMPARE(routes.count(), 0);
    QVERIFY(!fx_.root().cart().order());
  }

  void eatInOrTakeOut_data() {
    QTest::addColumn<QString>("tile");
    QTest::addColumn<bool>("rewards");
    QTest::addColumn<int>("orderType");
    QTest::addColumn<QString>("target");
    QTest::newRow("take-out") << "toGoTile" << false << 3 << "/menu";
    QTest::newRow("eat-in") << "stayTile" << false << 5 << "/menu";
    QTest::newRow("eat-in, rewards") << "stayTile" << true << 5 << "/joinLoyalty";
  }
  void eatInOrTakeOut() {
    QFETCH(QString, tile);
    QFETCH(bool, rewards);
    QFETCH(int, orderType);
    QFETCH(QString, target);
    fx_.setKioskFlags(true, rewards);
    fx_.useSetUpKiosk();
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    fx_.tap(fx_.find("tapArea"));
    QVERIFY(fx_.settleOn("HomePage"));
    QCOMPARE(fx_.shell()->currentRoute(), QString("/home"));
    QVERIFY(!fx_.root().cart().order());  // the choice starts the order
    QCOMPARE(fx_.navigator()->depth(), 2);

    QSignalSpy routes(fx_.navigator(), &Navigator::routeOpened);
    fx_.tap(fx_.find(tile));
    QCOMPARE(opened(routes), QStringList{target});
    const auto& order = fx_.root().cart().order();
    QVERIFY(order);
    QCOMPARE(int(order->orderTypeID.value_or(0)), orderType);
  }

  void eatInOrTakeOutBackReturnsToStart() {
    fx_.useSetUpKiosk();
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    fx_.tap(fx_.find("tapArea"));
    QVERIFY(fx_.settleOn("HomePage"));
    fx_.root().translations().setLocale(u"zh_CH");
    QCOMPARE(fx_.find("backButton")->findChild<QLabel*>()->text(), QString("返回"));
    const int before = fx_.storeRequests();
    fx_.tap(fx_.find("backButton"));
    QCOMPARE(fx_.shell()->currentRoute(), QString("/"));
    QVERIFY(qobject_cast<Home*>(fx_.navigator()->currentPage()));  // the check first
    QVERIFY(fx_.settleOn("StartPage"));
    QCOMPARE(fx_.storeRequests(), before + 1);
    QCOMPARE(fx_.navigator()->depth(), 1);
    QVERIFY(!fx_.root().cart().order());
    QCOMPARE(fx_.root().translations().currentLocale(), QString("zh_CH"));  // kept
  }

  // The store answers while the check still slides in, or only after it is in: either way the
  // attract screen follows, and the check never stays on its spinner.
  void checkDecidesDuringItsSlideIn_data() {
    QTest::addColumn<int>("answerMs");
    QTest::newRow("answered at once") << 0;
    QTest::newRow("answered halfway in") << Navigator::kTransitionMs / 2;
    QTest::newRow("answered after the slide") << Navigator::kTransitionMs * 2;
  }
  void checkDecidesDuringItsSlideIn() {
    QFETCH(int, answerMs);
    fx_.useSetUpKiosk();
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    fx_.tap(fx_.find("tapArea"));
    QVERIFY(fx_.settleOn("HomePage"));
    fx_.server().setSlowDelayMs(answerMs);
    fx_.server().setFault(FakeLocalServer::Route::Store,
                          answerMs > 0 ? FakeFault::Slow : FakeFault::None);
    fx_.tap(fx_.find("backButton"));
    QVERIFY(qobject_cast<Home*>(fx_.navigator()->currentPage()));
    // Only the events and the clock from here on, as in the kiosk.
    for (int ms = 0; ms <= 4 * Navigator::kTransitionMs; ms += 10) {
      fx_.settle();
      fx_.clock().advance(10);
    }
    fx_.settle();
    QWidget* page = fx_.navigator()->currentPage();
    QCOMPARE(page ? page->objectName() : QString(), QString("StartPage"));
    fx_.server().setFault(FakeLocalServer::Route::Store, FakeFault::None);
  }

  // A screen lies over the check when the store answers: the check goes on once it is on top
  // again, and does not sit on its spinner.
  void checkGoesOnOnceOnTopAgain() {
    fx_.useSetUpKiosk();
    fx_.server().setSlowDelayMs(1000);
    fx_.server().setFault(FakeLocalServer::Route::Store, FakeFault::Slow);
    fx_.makeShell();
    fx_.shell()->start();
    auto* home = qobject_cast<Home*>(fx_.navigator()->currentPage());
    QVERIFY(home);
    QSignalSpy decided(home, &Home::decided);
    auto* cover = new QWidget;
    runDetached(nullptr, "cover the check", fx_.navigator()->pushPage(cover));
    fx_.navigator()->finishTransition();
    fx_.settle();
    QCOMPARE(fx_.storeRequests(), 1);
    fx_.clock().advance(1000);  // the store answers under the cover
    fx_.settle();
    QCOMPARE(fx_.navigator()->currentPage(), cover);
    QCOMPARE(decided.count(), 0);
    QVERIFY(fx_.navigator()->pop());
    QVERIFY(fx_.settleOn("StartPage"));
    QCOMPARE(decided.count(), 1);
    QCOMPARE(fx_.storeRequests(), 1);
    fx_.server().setFault(FakeLocalServer::Route::Store, FakeFault::None);
  }

 private:
  // The passcode dialog that a tap on the settings icon opened, closed by its close key.
  void closePasscodeDialog() {
    QVERIFY(spinUntil([&] { return fx_.find("PasscodeDialog") != nullptr; }));
    fx_.clock().advance(500);
    fx_.tap(fx_.find("PasscodeDialog")->findChild<QWidget*>("closeKey"));
    fx_.clock().advance(500);
    QVERIFY(spinUntil([&] { return fx_.shell()->dialogs()->count() == 0; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ShellFixture fx_{60};
};

QTEST_MAIN(AppShellTest)
#include "app_shell_test.moc"
