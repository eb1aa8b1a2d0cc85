// The first start of a kiosk on the offscreen platform, against the fake cloud and local server
// on the test clock: the branch choice's ways out, the store settings loaded on that road, and
// the secrets of the road kept out of the log and off the screen.

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "components/branch.h"
#include "components/login_field.h"
#include "fakes/fake_cloud_api.h"
#include "log_capture.h"
#include "pages/login_page.h"
#include "pages/start_page.h"
#include "services/log_categories.h"
#include "services/settings_keys.h"
#include "services/store_download.h"
#include "shell_fixture.h"
#include "ui/dialog_layer.h"
#include "widgets/list_view.h"

namespace {
constexpr int kShellHost = 126, kCloudHost = 127;
const QString kPassword = QStringLiteral("pw-Secret-981");
}  // namespace

class FirstStartTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { QCOMPARE(fx_.prepare(), QString()); }
  void init() {
    cloud_ = std::make_unique<FakeCloudApi>(fx_.clock(), testHost(kCloudHost), 5010);
    fx_.attach(cloud_->server());
    SpUtil::putString("cloudApiServer", cloud_->baseUrl().toString().toStdString());
    fx_.useEmptyKiosk();
    // The local server is known before the set-up (as the demo's first start has it).
    SpUtil::putString("localServerIP", fx_.hostText().toStdString());
    fx_.makeShell();
  }
  void cleanup() {
    fx_.dropShell();
    cloud_.reset();
  }

  void emptyBranchListLeadsBackToTheLogIn_data();
  void emptyBranchListLeadsBackToTheLogIn();
  void failedConfirmationSaysSo();
  void branchChoiceLoadsTheStoreSettings();
  void secretsStayOutOfTheLogAndOffTheScreen();
  void branchIdIsOnePathSegment();

 private:
  LoginPage* openLogIn() {
    fx_.shell()->start();
    if (!fx_.settleOn("LoginPage")) return nullptr;
    fx_.clock().advance(3000);
    return qobject_cast<LoginPage*>(fx_.navigator()->currentPage());
  }
  Branch* branchDialog() const { return fx_.find<Branch>("Branch"); }
  Branch* logIn(LoginPage* page) {
    QTest::keyClicks(page->userNameField()->edit(), "staff@example.com");
    QTest::keyClicks(page->passwordField()->edit(), kPassword);
    fx_.tap(fx_.find("logInButton"));
    if (!spinUntil([&] { return branchDialog() != nullptr; })) return nullptr;
    fx_.clock().advance(1000);
    return branchDialog();
  }
  void tapRow(Branch* branch, int row) {
    fx_.tap(branch->list()->viewport(), branch->list()->rowRect(row).center());
  }

  ShellFixture fx_{kShellHost};
  std::unique_ptr<FakeCloudApi> cloud_;
};

void FirstStartTest::emptyBranchListLeadsBackToTheLogIn_data() {
  QTest::addColumn<bool>("absent");
  QTest::newRow("empty list") << false;
  QTest::newRow("no list at all") << true;
}

void FirstStartTest::emptyBranchListLeadsBackToTheLogIn() {
  QFETCH(bool, absent);
  cloud_->setBranches(Json::array());
  if (absent) {
    // A log-in answer whose data carries no branch list.
    cloud_->server().on(
        "POST", QStringLiteral("/api/v1/login/quill-fern/pre"), [](const RecordedRequest&) {
          return FakeReply::json({{"code", 0},
                                  {"message", "success"},
                                  {"data", {{"companyID", "company-1"}, {"token", "t-1"}}}});
        });
  }
  LoginPage* page = openLogIn();
  QVERIFY(page);
  Branch* branch = logIn(page);
  QVERIFY(branch);
  QCOMPARE(branch->rowCount(), 0);
  QWidget* back = branch->findChild<QWidget*>("branchBackButton");
  QVERIFY(back && back->isVisible());
  fx_.tap(back);
  fx_.clock().advance(1000);
  QVERIFY(spinUntil([&] { return fx_.shell()->dialogs()->count() == 0; }));
  QCOMPARE(fx_.navigator()->currentPage(), page);
  QCOMPARE(page->userNameField()->text(), QString("staff@example.com"));  // the form as typed
  QVERIFY(SpUtil::getString(SettingsKeys::branchId).empty());
}

void FirstStartTest::failedConfirmationSaysSo() {
  LoginPage* page = openLogIn();
  QVERIFY(page);
  Branch* branch = logIn(page);
  QVERIFY(branch);
  cloud_->setFault(FakeCloudApi::Route::Confirm, FakeFault::ServerError);
  tapRow(branch, 0);
  QVERIFY(spinUntil([this] { return fx_.root().toasts().isToastShowing(); }));
  QCOMPARE(fx_.root().toasts().toastText(), QString("Please check your network."));
  QCOMPARE(fx_.root().toasts().toastOptions().position, ToastPosition::Top);
  QVERIFY(branchDialog());  // still open for another choice
  QVERIFY(SpUtil::getString(SettingsKeys::branchId).empty());
  // Once the cloud answers again, the choice goes through.
  cloud_->setFault(FakeCloudApi::Route::Confirm, FakeFault::None);
  tapRow(branch, 1);
  QVERIFY(fx_.settleOn("StartPage"));
  QCOMPARE(SpUtil::getString(SettingsKeys::branchId), std::string("branch-2"));
}

void FirstStartTest::branchChoiceLoadsTheStoreSettings() {
  fx_.setKioskFlags(true, false);
  LoginPage* page = openLogIn();
  QVERIFY(page);
  Branch* branch = logIn(page);
  QVERIFY(branch);
  QCOMPARE(fx_.storeRequests(), 0);
  tapRow(branch, 0);
  QVERIFY(fx_.settleOn("StartPage"));
  QCOMPARE(fx_.storeRequests(), 1);
  auto* start = qobject_cast<StartPage*>(fx_.navigator()->currentPage());
  QVERIFY(!start->adImageUrls().isEmpty());  // the store's pictures, not a blank screen
  // The first tap starts an order (here: the eat-in or take-out choice the store asks for)
  // instead of asking for the network.
  fx_.clock().advance(1000);  // the branch choice's closing
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  fx_.tap(fx_.find("tapArea"));
  QVERIFY(fx_.settleOn("HomePage"));
  QVERIFY(!fx_.root().toasts().isToastShowing() ||
          fx_.root().toasts().toastText() != QLatin1String("Please check your network."));
  fx_.resetStore();
}

void FirstStartTest::secretsStayOutOfTheLogAndOffTheScreen() {
  LogCapture log;
  // Every kiosk message, debug included, while the road runs.
  auto& category = const_cast<QLoggingCategory&>(kioskLog());
  const bool debugWas = category.isDebugEnabled();
  category.setEnabled(QtDebugMsg, true);
  LoginPage* page = openLogIn();
  QVERIFY(page);
  QCOMPARE(page->passwordField()->edit()->echoMode(), QLineEdit::Password);
  QCOMPARE(page->passwordField()->edit()->displayText().contains(kPassword), false);
  Branch* branch = logIn(page);
  QVERIFY(branch);
  QVERIFY(!cloud_->tokens().empty());
  const QString token = QString::fromStdString(cloud_->tokens().back());
  cloud_->setFault(FakeCloudApi::Route::Confirm, FakeFault::Garbage);
  tapRow(branch, 0);
  QVERIFY(spinUntil([this] { return fx_.root().toasts().isToastShowing(); }));
  cloud_->setFault(FakeCloudApi::Route::Confirm, FakeFault::None);
  tapRow(branch, 0);
  QVERIFY(fx_.settleOn("StartPage"));
  category.setEnabled(QtDebugMsg, debugWas);
  QVERIFY(!log.mentions(kPassword));
  QVERIFY(!log.mentions(token));
  // Nor on the screen: no label of the window shows either.
  for (QLabel* label : fx_.shell()->findChildren<QLabel*>())
    QVERIFY(!label->text().contains(kPassword) && !label->text().contains(token));
}

void FirstStartTest::branchIdIsOnePathSegment() {
  SpUtil::putString(SettingsKeys::branchId, "b/../1?x=2#f");
  SpUtil::putString(SettingsKeys::localServerIP, "192.0.2.10");
  const std::optional<StoreDownload> download =
      StoreDownload::request(fx_.root().endpoints(), fx_.root().kioskSettings());
  QVERIFY(download);
  QCOMPARE(download->url.host(), QString("192.0.2.10"));
  const QStringList segments =
      download->url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QCOMPARE(segments.size(), 4);
  QCOMPARE(segments.mid(0, 3), QStringList({"api", "datas", "quillfern"}));
  QCOMPARE(QUrl::fromPercentEncoding(segments[3].toUtf8()), QString("b/../1?x=2#f"));
  QVERIFY(!download->url.hasQuery() && !download->url.hasFragment());
  SpUtil::putString(SettingsKeys::branchId, "");
}

QTEST_MAIN(FirstStartTest)
#include "first_start_test.moc"
