// The touch keyboard of this platform: the program chooses Qt Virtual Keyboard as its input
// method, and the keyboard's panel comes up for the focused text field and goes again.

#include "platform/touch_keyboard.h"

#include <QApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QTest>

#include "platform/device_info.h"
#include "platform/user32.h"

class TouchKeyboardTest : public QObject {
  Q_OBJECT

 public:
  // Before the application is made, as the program's start does.
  static void initMain() {
    qunsetenv("QT_IM_MODULE");
    TouchKeyboard::prepareApplication();
  }

 private Q_SLOTS:
  void chosenAtStart() {
    QCOMPARE(qgetenv("QT_IM_MODULE"), QByteArray(TouchKeyboard::kInputMethod));
    // An input method named by the environment is left as it is.
    qputenv("QT_IM_MODULE", "compose");
    TouchKeyboard::prepareApplication();
    QCOMPARE(qgetenv("QT_IM_MODULE"), QByteArray("compose"));
    qputenv("QT_IM_MODULE", TouchKeyboard::kInputMethod);
  }

  void panelComesAndGoes() {
    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setGeometry(20, 400, 500, 60);
    window.resize(540, 960);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QVERIFY(field->hasFocus());
    QInputMethod* method = QGuiApplication::inputMethod();
    QVERIFY(!method->isVisible());
    const DeviceInfo device;
    const auto user32 = makeSystemUser32();
    TouchKeyboard::Panel panel;
    TouchKeyboard keyboard(device, *user32, panel);
    keyboard.show();
    // Looked at before any event: the offscreen platform hands the focus to each window it
    // shows, the panel's too, and a panel without a focused text field closes.
    QVERIFY2(method->isVisible(), "no panel: are the keyboard's plugin and QML modules there?");
    QVERIFY(method->keyboardRectangle().height() > 0);
    keyboard.close();
    QVERIFY(!method->isVisible());
  }
};

QTEST_MAIN(TouchKeyboardTest)
#include "touch_keyboard_test.moc"
