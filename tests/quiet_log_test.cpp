// Standard error in normal use: the kiosk started, an order begun, the touch keyboard shown and
// closed print nothing at debug level unless the kiosk categories are switched on.

#include <QLoggingCategory>

#include "log_capture.h"
#include "platform/user32.h"
#include "platform/windows_osk.h"
#include "shell_fixture.h"

namespace {

// A taskbar with the touch-keyboard button and an open keyboard; every message succeeds.
class OpenKeyboard : public User32 {
 public:
  Handle findWindow(std::u16string_view name) override {
    return name == u"Shell_TrayWnd" ? 10 : name == u"IPTip_Main_Window" ? 40 : 0;
  }
  Handle findWindowEx(Handle parent, Handle, std::u16string_view) override { return parent + 10; }
  std::int32_t postMessage(Handle, std::uint32_t, std::uintptr_t, std::intptr_t) override {
    return 1;
  }
  std::intptr_t sendMessage(Handle, std::uint32_t, std::uintptr_t, std::intptr_t) override {
    return 0;
  }
};

}  // namespace

class QuietLogTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QCOMPARE(fx_.prepare(), QString());
    fx_.options().user32 = &user32_;
  }
  void cleanup() {
    QLoggingCategory::setFilterRules(QString());
    fx_.dropShell();
  }

  void normalUseIsQuiet() {
    LogCapture log;
    walk();
    QVERIFY(fx_.root().cart().order());
    QCOMPARE(log.of(QtDebugMsg), QStringList());
    QCOMPARE(log.of(QtInfoMsg), QStringList());
    QCOMPARE(log.of(QtWarningMsg), QStringList());
  }

  // The same walk with the kiosk's debug output switched on says what it does: the quiet run
  // above is quiet because of the categories, not because nothing was said.
  void debugShowsWhenSwitchedOn() {
    QLoggingCategory::setFilterRules(QStringLiteral("kiosk*.debug=true"));
    LogCapture log;
    walk();
    QVERIFY(!log.of(QtDebugMsg, "kiosk.cart").isEmpty());
    QCOMPARE(log.of(QtDebugMsg, "kiosk.platform").size(), 3);
    QCOMPARE(log.of(QtDebugMsg, "default"), QStringList());  // nothing outside the categories
  }

 private:
  // The kiosk from its start through the eat-in or take-out choice to an order on the way to the
  // menu, and the touch keyboard.
  void walk() {
    fx_.useSetUpKiosk();
    fx_.makeShell();
    QVERIFY(fx_.startOnAttractScreen());
    fx_.tap(fx_.find("tapArea"));
    QVERIFY(fx_.settleOn("HomePage"));
    fx_.tap(fx_.find("toGoTile"));
    QCOMPARE(fx_.shell()->currentRoute(), QString("/menu"));
    QVERIFY(fx_.settleOn("MenuPage"));
    const WindowsOSK keyboard(fx_.root().user32());
    keyboard.show();
    keyboard.close();
  }

  OpenKeyboard user32_;
  ShellFixture fx_{78};
};

QTEST_MAIN(QuietLogTest)
#include "quiet_log_test.moc"
