// The staff log-in and the branch choice on the offscreen platform, against the fake cloud API,
// with the device and the Windows touch keyboard replaced by test doubles.

#include "pages/login_page.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "components/branch.h"
#include "components/login_field.h"
#include "fakes/fake_cloud_api.h"
#include "platform/device_info.h"
#include "platform/user32.h"
#include "platform/windows_osk.h"
#include "services/login_device.h"
#include "shell_fixture.h"
#include "touch_keyboard_log.h"
#include "ui/design_scale.h"
#include "ui/dialog_layer.h"
#include "widgets/button.h"
#include "widgets/list_view.h"

namespace {

// A device of the chosen system with a fixed host name and identifier.
class TestDevice : public DeviceInfo {
 public:
  void setSystem(System system) { system_ = system; }
  System system() const override { return system_; }
  QString hostName() const override { return QStringLiteral("KIOSK-HOST-7"); }
  QCoro::Task<QString> deviceIdentifier() const override {
    co_return QStringLiteral("device-identifier-42");
  }

 private:
  System system_ = System::Windows;
};

// The Windows user interface with a taskbar whose windows exist as asked, recording messages.
class TestUser32 : public User32 {
 public:
  struct Message {
    Handle window;
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    bool posted;
  };
  bool withButton = true;
  bool keyboardOpen = false;
  std::vector<Message> messages;

  // A taskbar with its button, the keyboard closed, no messages yet.
  void reset() {
    withButton = true;
    keyboardOpen = false;
    messages.clear();
  }

  Handle findWindow(std::u16string_view name) override {
    if (name == u"Shell_TrayWnd") return 10;
    if (name == u"IPTip_Main_Window") return keyboardOpen ? 40 : 0;
    return 0;
  }
  Handle findWindowEx(Handle parent, Handle, std::u16string_view name) override {
    if (parent == 10 && name == u"TrayNotifyWnd") return 20;
    if (parent == 20 && name == u"TIPBand") return withButton ? 30 : 0;
    return 0;
  }
  std::int32_t postMessage(Handle w, std::uint32_t m, std::uintptr_t wp,
                           std::intptr_t lp) override {
    messages.push_back({w, m, wp, lp, true});
    return 1;
  }
  std::intptr_t sendMessage(Handle w, std::uint32_t m, std::uintptr_t wp,
                            std::intptr_t lp) override {
    messages.push_back({w, m, wp, lp, false});
    return 0;
  }
};

}  // namespace

class LoginPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QCOMPARE(fx_.prepare(), QString());
    fx_.options().device = &device_;
    fx_.options().user32 = &user32_;
    fx_.options().keyboardPanel = &keyboard_;
  }
  void init() {
    device_.setSystem(DeviceInfo::System::Windows);
    user32_.reset();
    keyboard_.take();
    // A fresh cloud for each test.
    cloudServer_ = std::make_unique<FakeCloudApi>(fx_.clock(), testHost(64), 5010);
    fx_.attach(cloud().server());
    SpUtil::putString("cloudApiServer", cloud().baseUrl().toString().toStdString());
    fx_.useEmptyKiosk();
    fx_.makeShell();
  }
  void cleanup() {
    fx_.dropShell();
    cloudServer_.reset();
  }

  void startSettlesTheDeviceId_data();
  void startSettlesTheDeviceId();
  void emptyFieldsSendNothing();
  void refusedOrFailedLogIn_data();
  void refusedOrFailedLogIn();
  void acceptedLogInOpensTheBranchChoice();
  void branchChoiceSize_data();
  void branchChoiceSize();
  void chosenBranchIsStored();
  void refusedBranchKeepsTheDialog();
  void oneRequestAtATime_data();
  void oneRequestAtATime();
  void fieldTapShowsTheTouchKeyboard_data();
  void fieldTapShowsTheTouchKeyboard();
  void touchKeyboardControl();

 private:
  // Opens the log-in screen from the start-up check of an unset kiosk, its elements faded in.
  LoginPage* openLogIn() {
    fx_.shell()->start();
    if (!fx_.settleOn("LoginPage")) return nullptr;
    fx_.clock().advance(3000);
    return qobject_cast<LoginPage*>(fx_.navigator()->currentPage());
  }
  void type(LoginField* field, const QString& text) { QTest::keyClicks(field->edit(), text); }
  QList<RecordedRequest> cloudRequests(const QString& suffix) const {
    QList<RecordedRequest> found;
    for (const auto& request : cloud().requests())
      if (request.path.endsWith(suffix)) found << request;
    return found;
  }
  FakeCloudApi& cloud() const { return *cloudServer_; }
  Branch* branchDialog() const { return fx_.find<Branch>("Branch"); }
  void tapRow(Branch* branch, int row) {
    fx_.tap(branch->list()->viewport(), branch->list()->rowRect(row).center());
  }
  // Logs in with an accepted account and waits for the branch choice.
  Branch* logInToBranchChoice(LoginPage* page) {
    type(page->userNameField(), "staff@example.com");
    type(page->passwordField(), "pw-123");
    fx_.tap(fx_.find("logInButton"));
    if (!spinUntil([&] { return branchDialog() != nullptr; })) return nullptr;
    fx_.clock().advance(1000);  // the dialog's drop-in
    return branchDialog();
  }

  ShellFixture fx_{63};
  std::unique_ptr<FakeCloudApi> cloudServer_;
  TestDevice device_;
  TestUser32 user32_;
  TouchKeyboardLog keyboard_;
};

void LoginPageTest::startSettlesTheDeviceId_data() {
  QTest::addColumn<DeviceInfo::System>("system");
  QTest::addColumn<QString>("deviceId");
  QTest::addColumn<QString>("deviceName");
  QTest::newRow("Windows: the host name") << DeviceInfo::System::Windows << "KIOSK-HOST-7"
                                          << "Windows";
  QTest::newRow("Android: the device identifier")
      << DeviceInfo::System::Android << "device-identifier-42"
      << "Android";
  QTest::newRow("iOS: the device identifier") << DeviceInfo::System::IOS << "device-identifier-42"
                                              << "IOS";
  QTest::newRow("other systems: the host name") << DeviceInfo::System::Other << "KIOSK-HOST-7"
                                                << "Linux";
}

void LoginPageTest::startSettlesTheDeviceId() {
  QFETCH(DeviceInfo::System, system);
  QFETCH(QString, deviceId);
  QFETCH(QString, deviceName);
  device_.setSystem(system);
  LoginPage* page = openLogIn();
  QVERIFY(page);
  // Settled as the screen starts, before any log-in.
  QVERIFY(spinUntil([&] { return page->platformStateReady(); }));
  QCOMPARE(QString::fromStdString(SpUtil::getString("deviceId")), deviceId);
  QCOMPARE(LoginDevice::deviceId().value_or(QString()), deviceId);
  QCOMPARE(LoginDevice::deviceName().value_or(QString()), deviceName);
  QVERIFY(cloud().requests().empty());
}

void LoginPageTest::emptyFieldsSendNothing() {
  LoginPage* page = openLogIn();
  QVERIFY(page);
  fx_.tap(fx_.find("logInButton"));
  QCOMPARE(page->userNameField()->errorText(), QString("UserName can not be  null!"));
  QCOMPARE(page->passwordField()->errorText(), QString("Password can not be  null!"));
  type(page->passwordField(), "secret");
  fx_.tap(fx_.find("logInButton"));
  QCOMPARE(page->userNameField()->errorText(), QString("UserName can not be  null!"));
  QCOMPARE(page->passwordField()->errorText(), QString());
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  QVERIFY(cloud().requests().empty());
  QVERIFY(!fx_.root().toasts().isBusyShowing());
}

void LoginPageTest::refusedOrFailedLogIn_data() {
  QTest::addColumn<QString>("answer");  // "fault" for a failing server
  QTest::addColumn<QString>("toast");
  QTest::addColumn<bool>("blackMask");
  QTest::newRow("refused account") << ""
                                   << "Invalid username or password" << true;
  QTest::newRow("no code") << R"({"message":"Try later"})"
                           << "Try later" << true;
  QTest::newRow("code 0 without data") << R"({"code":0,"message":"No branch yet"})"
                                       << "No branch yet" << false;
  QTest::newRow("server error") << "fault"
                                << "Please check your network." << false;
  QTest::newRow("not an object") << R"([1,2])"
                                 << "Please check your network." << false;
  QTest::newRow("data of the wrong kind") << R"({"code":0,"data":[]})"
                                          << "Please check your network." << false;
}

void LoginPageTest::refusedOrFailedLogIn() {
  QFETCH(QString, answer);
  QFETCH(QString, toast);
  QFETCH(bool, blackMask);
  cloud().setAccount("staff@example.com", "pw-123");
  const QString path = cloud().baseUrl().path() + "api/v1/login/quill-fern/pre";
  if (answer == "fault")
    cloud().setFault(FakeCloudApi::Route::Login, FakeFault::ServerError);
  else if (!answer.isEmpty())
    cloud().server().answer("POST", path, FakeReply::json(Json::parse(answer.toStdString())));
  LoginPage* page = openLogIn();
  QVERIFY(page);
  type(page->userNameField(), "staff@example.com");
  type(page->passwordField(), "wrong");
  fx_.tap(fx_.find("logInButton"));
  QVERIFY(fx_.root().toasts().isBusyShowing());
  QCOMPARE(fx_.root().toasts().busyText(), QString("loading..."));
  QVERIFY(spinUntil([this] { return fx_.root().toasts().isToastShowing(); }));
  QCOMPARE(fx_.root().toasts().toastText(), toast);
  QCOMPARE(fx_.root().toasts().toastOptions().position, ToastPosition::Top);
  QCOMPARE(fx_.root().toasts().toastOptions().mask == OverlayMask::Black, blackMask);
  // The screen stays as it was and can try again.
  QVERIFY(!branchDialog());
  QCOMPARE(page->userNameField()->text(), QString("staff@example.com"));
  QCOMPARE(page->passwordField()->text(), QString("wrong"));
  QCOMPARE(fx_.navigator()->currentPage(), page);
  cloud().setFault(FakeCloudApi::Route::Login, FakeFault::None);
}

void LoginPageTest::acceptedLogInOpensTheBranchChoice() {
  LoginPage* page = openLogIn();
  QVERIFY(page);
  QVERIFY(spinUntil([&] { return page->platformStateReady(); }));
  type(page->userNameField(), "   ");  // only emptiness is checked: blanks are sent as typed
  type(page->passwordField(), "pw");
  fx_.tap(fx_.find("logInButton"));
  QVERIFY(spinUntil([&] { return branchDialog() != nullptr; }));
  QVERIFY(!fx_.root().toasts().isBusyShowing());
  QCOMPARE(page->userLogin().account.value_or("?"), QString("   "));
  QCOMPARE(page->userLogin().password.value_or("?"), QString("pw"));

  const auto sent = cloudRequests("api/v1/login/quill-fern/pre");
  QCOMPARE(sent.size(), 1);
  QCOMPARE(QString::fromStdString(sent[0].json().dump()),
           QString(R"({"UserName":"   ","Passcode":"pw"})"));
  QStringList deviceHeaders;
  for (const auto& [name, value] : sent[0].headers)
    if (name.startsWith("device_")) deviceHeaders << QString(name + "=" + value);
  QCOMPARE(deviceHeaders, QStringList({"device_type=quillfernkiosk", "device_id=KIOSK-HOST-7",
                                       "device_name=Windows"}));
  // The offered branches in the server's order; the log-in screen stays beneath.
  Branch* branch = branchDialog();
  QCOMPARE(branch->rowCount(), 2);
  QCOMPARE(fx_.navigator()->currentPage(), page);
  QCOMPARE(DialogLayer::of(page)->count(), 1);
}

void LoginPageTest::branchChoiceSize_data() {
  QTest::addColumn<int>("branches");
  QTest::addColumn<double>("height");
  QTest::addColumn<double>("listHeight");
  QTest::newRow("three") << 3 << 630.0 << 534.0;
  QTest::newRow("five") << 5 << 986.0 << 890.0;
  QTest::newRow("twelve: the list scrolls") << 12 << 986.0 << 890.0;
}

void LoginPageTest::branchChoiceSize() {
  QFETCH(int, branches);
  QFETCH(double, height);
  QFETCH(double, listHeight);
  Json offered = Json::array();
  for (int i = 0; i < branches; ++i)
    offered.push_back({{"id", "b-" + std::to_string(i)}, {"name", "Branch " + std::to_string(i)}});
  cloud().setBranches(offered);
  LoginPage* page = openLogIn();
  QVERIFY(page);
  Branch* branch = logInToBranchChoice(page);
  QVERIFY(branch);
  QCOMPARE(Branch::designSize(std::size_t(branches)), QSizeF(606, height));
  QCOMPARE(branch->size(), DesignScale::size(606, height));
  auto* list = branch->findChild<QAbstractScrollArea*>("branchList");
  QCOMPARE(list->height(), DesignScale::px(listHeight));
  QCOMPARE(list->verticalScrollBar()->maximum() > 0, branches > 10);
  // Centred in the window.
  const QPoint centre = branch->mapTo(fx_.shell(), branch->rect().center());
  QVERIFY(qAbs(centre.y() - fx_.shell()->height() / 2) <= 2);
}

void LoginPageTest::chosenBranchIsStored() {
  LoginPage* page = openLogIn();
  QVERIFY(page);
  QVERIFY(spinUntil([&] { return page->platformStateReady(); }));
  Branch* branch = logInToBranchChoice(page);
  QVERIFY(branch);
  tapRow(branch, 1);
  QVERIFY(fx_.settleOn("StartPage"));
  QCOMPARE(QString::fromStdString(SpUtil::getString("branchId")), QString("branch-2"));
  QCOMPARE(QString::fromStdString(SpUtil::getString("companyId")), QString("company-1"));
  const auto confirmed = cloudRequests("api/v1/login/quill-fern/post");
  QCOMPARE(confirmed.size(), 1);
  QVERIFY(confirmed[0].body.isEmpty());
  QStringList headers;
  for (const auto& [name, value] : confirmed[0].headers)
    if (name.contains('_') || name == "Authorization") headers << QString(name);
  QCOMPARE(headers,
           QStringList({"company_id", "branch_id", "device_id", "device_name", "Authorization"}));
  QCOMPARE(confirmed[0].header("branch_id"), QByteArray("branch-2"));
  QCOMPARE(confirmed[0].header("Authorization"),
           QByteArray("Bearer ") + QByteArray::fromStdString(cloud().tokens().back()));
  // The attract screen alone on the screens' stack, the dialog gone.
  fx_.clock().advance(1000);
  QVERIFY(spinUntil([&] { return DialogLayer::of(fx_.navigator())->count() == 0; }));
  QCOMPARE(fx_.navigator()->depth(), 1);
  QVERIFY(spinUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !fx_.find("LoginPage");
  }));
}

void LoginPageTest::refusedBranchKeepsTheDialog() {
  cloud().setRefuseConfirmation(true);
  LoginPage* page = openLogIn();
  QVERIFY(page);
  Branch* branch = logInToBranchChoice(page);
  QVERIFY(branch);
  tapRow(branch, 0);
  QVERIFY(spinUntil([this] { return fx_.root().toasts().isToastShowing(); }));
  QCOMPARE(fx_.root().toasts().toastText(),
           QString("No more kiosks can be registered for this branch"));
  QCOMPARE(fx_.root().toasts().toastOptions().position, ToastPosition::Top);
  QVERIFY(SpUtil::getString("branchId").empty());
  QVERIFY(SpUtil::getString("companyId").empty());
  QCOMPARE(branchDialog(), branch);
  // A failing server: the network message once its failure arrives, nothing stored, still open
  // for another choice.
  cloud().setFault(FakeCloudApi::Route::Confirm, FakeFault::Drop);
  fx_.root().toasts().dismiss();
  tapRow(branch, 1);
  QVERIFY(spinUntil([&] { return cloudRequests("quill-fern/post").size() == 2; }));
  QVERIFY(spinUntil([this] { return fx_.root().toasts().isToastShowing(); }));
  QCOMPARE(fx_.root().toasts().toastText(), QString::fromLatin1(Branch::kNetworkFailed));
  QVERIFY(SpUtil::getString("branchId").empty());
  QCOMPARE(branchDialog(), branch);
  QCOMPARE(fx_.navigator()->currentPage(), page);
  cloud().setFault(FakeCloudApi::Route::Confirm, FakeFault::None);
  cloud().setRefuseConfirmation(false);
}

// Taps while a log-in or a branch confirmation is under way send nothing more: one log-in, one
// branch choice, one confirmation, and the branch first chosen stored. Refused, the next tap
// tries again.
void LoginPageTest::oneRequestAtATime_data() {
  QTest::addColumn<QString>("case_");
  QTest::addColumn<QList<int>>("rows");  // branch rows tapped while the first is confirmed
  QTest::newRow("Log In three times") << "log in" << QList<int>();
  QTest::newRow("Log In three times, refused") << "refused" << QList<int>();
  QTest::newRow("second row during the confirmation") << "branch" << QList<int>{1};
  QTest::newRow("same row again, then another") << "branch" << QList<int>{0, 1};
}

void LoginPageTest::oneRequestAtATime() {
  QFETCH(QString, case_);
  QFETCH(QList<int>, rows);
  cloud().setAccount("staff@example.com", "pw-123");
  cloud().setSlowDelayMs(3000);
  LoginPage* page = openLogIn();
  QVERIFY(page);
  QVERIFY(spinUntil([&] { return page->platformStateReady(); }));
  const auto logIns = [&] { return cloudRequests("quill-fern/pre").size(); };
  const auto confirmations = [&] { return cloudRequests("quill-fern/post").size(); };
  if (case_ != "branch") {
    type(page->userNameField(), "staff@example.com");
    type(page->passwordField(), case_ == "refused" ? "wrong" : "pw-123");
    cloud().setFault(FakeCloudApi::Route::Login, FakeFault::Slow);
    for (int tap = 0; tap < 3; ++tap) {
      fx_.tap(fx_.find("logInButton"));
      fx_.settle();
    }
    fx_.clock().advance(3000);
    if (case_ == "refused") {
      QVERIFY(spinUntil([this] { return fx_.root().toasts().isToastShowing(); }));
      QCOMPARE(logIns(), 1);
      // Over: the next tap logs in again.
      cloud().setFault(FakeCloudApi::Route::Login, FakeFault::None);
      fx_.root().toasts().dismiss();
      fx_.tap(fx_.find("logInButton"));
      QVERIFY(spinUntil([&] { return logIns() == 2; }));
      QVERIFY(spinUntil([this] { return fx_.root().toasts().isToastShowing(); }));
      QVERIFY(!branchDialog());
      return;
    }
    QVERIFY(spinUntil([&] { return branchDialog() != nullptr; }));
    fx_.settle();
    QCOMPARE(logIns(), 1);
    QCOMPARE(DialogLayer::of(page)->count(), 1);
    return;
  }
  Branch* branch = logInToBranchChoice(page);
  QVERIFY(branch);
  cloud().setFault(FakeCloudApi::Route::Confirm, FakeFault::Slow);
  tapRow(branch, 0);
  QVERIFY(spinUntil([&] { return confirmations() == 1; }));
  for (int row : rows) {
    tapRow(branch, row);
    fx_.settle();
  }
  fx_.clock().advance(3000);
  QVERIFY(fx_.settleOn("StartPage"));
  QCOMPARE(confirmations(), 1);
  QCOMPARE(QString::fromStdString(SpUtil::getString("branchId")), QString("branch-1"));
  cloud().setFault(FakeCloudApi::Route::Confirm, FakeFault::None);
}

// On Windows a tap clicks the taskbar's keyboard button; elsewhere it brings up the input
// method's panel.
void LoginPageTest::fieldTapShowsTheTouchKeyboard_data() {
  QTest::addColumn<DeviceInfo::System>("system");
  QTest::addColumn<int>("clicks");
  QTest::addColumn<QStringList>("panel");
  QTest::newRow("Windows") << DeviceInfo::System::Windows << 2 << QStringList();
  QTest::newRow("Linux") << DeviceInfo::System::Other << 0 << QStringList{"show"};
  QTest::newRow("Android") << DeviceInfo::System::Android << 0 << QStringList{"show"};
}

void LoginPageTest::fieldTapShowsTheTouchKeyboard() {
  QFETCH(DeviceInfo::System, system);
  QFETCH(int, clicks);
  QFETCH(QStringList, panel);
  TouchKeyboardLog& keyboard = keyboard_;
  device_.setSystem(system);
  LoginPage* page = openLogIn();
  QVERIFY(page);
  QCOMPARE(keyboard.take(), QStringList());
  fx_.tap(page->userNameField()->edit());
  QCOMPARE(int(user32_.messages.size()), clicks);
  QCOMPARE(keyboard.take(), panel);
  QVERIFY(page->userNameField()->edit()->hasFocus());
  fx_.tap(page->passwordField()->edit());
  QCOMPARE(int(user32_.messages.size()), 2 * clicks);
  QCOMPARE(keyboard.take(), panel);
  QVERIFY(page->passwordField()->edit()->hasFocus());
  QCOMPARE(page->passwordField()->edit()->echoMode(), QLineEdit::Password);
}

void LoginPageTest::touchKeyboardControl() {
  // Shown: a click on the taskbar button, down then up, at (1, 1); also when already open.
  const WindowsOSK keyboard(user32_);
  user32_.keyboardOpen = true;
  keyboard.show();
  QCOMPARE(user32_.messages.size(), std::size_t(2));
  const auto& down = user32_.messages[0];
  const auto& up = user32_.messages[1];
  QVERIFY(down.posted && up.posted);
  QCOMPARE(down.window, User32::Handle(30));
  QCOMPARE(down.message, std::uint32_t(0x0201));
  QCOMPARE(up.message, std::uint32_t(0x0202));
  QCOMPARE(down.wParam, std::uintptr_t(1));
  QCOMPARE(up.lParam, std::intptr_t(65537));
  // Closed: the system command to the keyboard's window, sent and waited for.
  keyboard.close();
  QCOMPARE(user32_.messages.size(), std::size_t(3));
  QVERIFY(!user32_.messages[2].posted);
  QCOMPARE(user32_.messages[2].window, User32::Handle(40));
  QCOMPARE(user32_.messages[2].message, std::uint32_t(0x0112));
  QCOMPARE(user32_.messages[2].wParam, std::uintptr_t(0xF060));
  // Nothing to close, no button on the taskbar: nothing happens.
  user32_.keyboardOpen = false;
  user32_.withButton = false;
  keyboard.close();
  keyboard.show();
  QCOMPARE(user32_.messages.size(), std::size_t(3));
}

QTEST_MAIN(LoginPageTest)
#include "login_page_test.moc"
