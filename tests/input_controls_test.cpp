// The on-screen input controls: the keyboard, the number pad and the scanner's field, driven by
// simulated taps and keys on the test clock.

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>

#include "foundation/clock.h"
#include "test_clock.h"
#include "ui/app_fonts.h"
#include "ui/design_scale.h"
#include "widgets/no_keyboard_editable_text.h"
#include "widgets/number_key_pad.h"
#include "widgets/virtual_keyboard.h"

using Key = VirtualKeyboardKey;
Q_DECLARE_METATYPE(VirtualKeyboardKey)
using Action = VirtualKeyboardKeyAction;

namespace {

// A keyboard in a shown window that records every reported key.
struct KeyboardHarness {
  explicit KeyboardHarness(Clock& clock, bool forceCaps = false) {
    VirtualKeyboard::Options options;
    options.forceCaps = forceCaps;
    options.onKeySelected = [this](const Key& key) {
      keys.push_back(key);
      shiftWhenReported.push_back(keyboard->isShiftOn());
    };
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    keyboard = new VirtualKeyboard(clock, options, &window);
    layout->addWidget(keyboard);
    window.resize(540, 400);
    window.show();
  }
  QAbstractButton* key(const QString& name, int index = 0) const {
    const auto all = keyboard->findChildren<QAbstractButton*>(name);
    return index < all.size() ? all[index] : nullptr;
  }
  void tap(const QString& name, int index = 0) const {
    QAbstractButton* button = key(name, index);
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }
  int count(Action action) const {
    return int(std::count_if(keys.begin(), keys.end(),
                             [action](const Key& k) { return k.isAction(action); }));
  }

  QWidget window;
  VirtualKeyboard* keyboard = nullptr;
  std::vector<Key> keys;
  std::vector<bool> shiftWhenReported;
};

}  // namespace

class InputControlsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    AppFonts::install();
    DesignScale::setWindowSize(QSizeF(540, 960));
  }
  void init() { clock_ = std::make_unique<TestClock>(); }
  void cleanup() { clock_.reset(); }

  void layoutsHoldTheirKeys_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<QList<int>>("rowSizes");
    QTest::addColumn<QStringList>("lastRow");
    QTest::newRow("alphanumeric") << int(VirtualKeyboardType::Alphanumeric)
                                  << QList<int>{10, 11, 12, 12, 3} << QStringList{"@", " ", "_"};
    QTest::newRow("numeric") << int(VirtualKeyboardType::Numeric) << QList<int>{3, 3, 3, 3}
                             << QStringList{".", "0", ""};
  }
  void layoutsHoldTheirKeys() {
    QFETCH(int, layout);
    QFETCH(QList<int>, rowSizes);
    QFETCH(QStringList, lastRow);
    const VirtualKeyboardRows rows = VirtualKeyboard::rows(VirtualKeyboardType(layout));
    QCOMPARE(int(rows.size()), rowSizes.size());
    for (int r = 0; r < rowSizes.size(); ++r) QCOMPARE(int(rows[r].size()), rowSizes[r]);
    QStringList texts;
    for (const Key& key : rows.back()) texts << key.text.value_or(QString());
    QCOMPARE(texts, lastRow);
    for (const auto& row : rows)
      for (const Key& key : row) {
        if (key.keyType == VirtualKeyboardKeyType::String) {
          QVERIFY(!key.action);
          QCOMPARE(*key.capsText, key.text->toUpper());
        } else {
          QVERIFY(key.action);
        }
      }
  }

  void alphanumericActionKeys() {
    const VirtualKeyboardRows rows = VirtualKeyboard::rows(VirtualKeyboardType::Alphanumeric);
    QVERIFY(rows[1].back().isAction(Action::Backspace));
    QVERIFY(!rows[1].back().text && !rows[1].back().capsText);
    QVERIFY(rows[2].back().isAction(Action::Return));
    QCOMPARE(*rows[2].back().text, QString("\n"));
    QCOMPARE(*rows[2].back().capsText, QString("\n"));
    QVERIFY(rows[3].front().isAction(Action::Shift));
    QVERIFY(rows[3].back().isAction(Action::Shift));
    QVERIFY(!rows[3].front().text);
    QVERIFY(rows[4][1].isAction(Action::Space));
    QCOMPARE(*rows[4][1].capsText, QString(" "));
    QCOMPARE(rows[3][8], Key::textKey(".com"));
    QCOMPARE(*rows[3][8].capsText, QString(".COM"));
  }

  void tapsReportTheLayoutsKeys_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Key>("expected");
    QTest::newRow("letter") << "key_q" << Key::textKey("q");
    QTest::newRow("digit") << "key_7" << Key::textKey("7");
    QTest::newRow(".com") << "key_.com" << Key::textKey(".com");
    QTest::newRow("return") << "key_return" << Key::actionKey(Action::Return);
    QTest::newRow("space") << "key_space" << Key::actionKey(Action::Space);
    QTest::newRow("backspace") << "key_backspace" << Key::actionKey(Action::Backspace);
  }
  void tapsReportTheLayoutsKeys() {
    QFETCH(QString, name);
    QFETCH(Key, expected);
    KeyboardHarness h(*clock_);
    h.tap(name);
    QCOMPARE(int(h.keys.size()), 1);
    QCOMPARE(h.keys[0], expected);
    QVERIFY(!h.keyboard->isShiftOn());
  }

  void shiftIsLatchedAndReportedAfterTheChange() {
    KeyboardHarness h(*clock_);
    QCOMPARE(h.keyboard->label(Key::textKey("q")), QString("q"));
    h.tap("key_shift");
    QVERIFY(h.keyboard->isShiftOn());
    QCOMPARE(h.shiftWhenReported.back(), true);  // the flag changed before the report
    QCOMPARE(h.keyboard->label(Key::textKey("q")), QString("Q"));
    QCOMPARE(h.keyboard->label(Key::textKey(".com")), QString(".COM"));
    for (const char* same : {"1", ";", "'", ".", "-", "@", "_"})
      QCOMPARE(h.keyboard->label(Key::textKey(same)), QString(same));
    // Typing keeps it on; the same Shift key reports whichever of the two is tapped.
    h.tap("key_q");
    h.tap("key_w");
    QVERIFY(h.keyboard->isShiftOn());
    QCOMPARE(h.keys[1], Key::textKey("q"));  // the layout's key, never rewritten for Shift
    h.tap("key_shift", 1);
    QVERIFY(!h.keyboard->isShiftOn());
    QCOMPARE(h.count(Action::Shift), 2);
    QCOMPARE(h.keyboard->label(Key::textKey("q")), QString("q"));
  }

  void forcedCapitals() {
    KeyboardHarness h(*clock_, true);
    QCOMPARE(h.keyboard->label(Key::textKey("a")), QString("A"));
    h.tap("key_shift");
    QVERIFY(!h.keyboard->isShiftOn());
    QCOMPARE(h.keyboard->label(Key::textKey("a")), QString("A"));
    QCOMPARE(h.count(Action::Shift), 1);
  }

  void heldBackspaceRepeatsOnTheClock_data() {
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("reports");
    QTest::newRow("quick tap") << 100 << 1;
    QTest::newRow("long press, released before the first repeat") << 600 << 0;
    QTest::newRow("first repeat at 750 ms") << 760 << 1;
    QTest::newRow("held 1100 ms") << 1100 << 2;
    QTest::newRow("held 2100 ms") << 2100 << 6;
  }
  void heldBackspaceRepeatsOnTheClock() {
    QFETCH(int, holdMs);
    QFETCH(int, reports);
    KeyboardHarness h(*clock_);
    QAbstractButton* backspace = h.key("key_backspace");
    QTest::mousePress(backspace, Qt::LeftButton, {}, backspace->rect().center());
    clock_->advance(holdMs);
    QCOMPARE(h.keyboard->isBackspaceHeld(), holdMs >= VirtualKeyboard::kLongPressMs);
    QTest::mouseRelease(backspace, Qt::LeftButton, {}, backspace->rect().center());
    QVERIFY(!h.keyboard->isBackspaceHeld());
    QCOMPARE(h.count(Action::Backspace), reports);
    QCOMPARE(int(h.keys.size()), reports);
    clock_->advance(5000);  // nothing after the release
    QCOMPARE(int(h.keys.size()), reports);
  }

  void heldKeyStopsWhenTheKeyboardLeavesTheScreen() {
    KeyboardHarness h(*clock_);
    QAbstractButton* backspace = h.key("key_backspace");
    QTest::mousePress(backspace, Qt::LeftButton, {}, backspace->rect().center());
    clock_->advance(800);
    QCOMPARE(h.count(Action::Backspace), 1);
    h.keyboard->hide();  // no release will come
    clock_->advance(3000);
    QCOMPARE(h.count(Action::Backspace), 1);
    QVERIFY(!h.keyboard->isBackspaceHeld());
    // Back on screen, a fresh tap is an ordinary single report.
    h.keyboard->show();
    h.tap("key_backspace");
    clock_->advance(3000);
    QCOMPARE(h.count(Action::Backspace), 2);
  }

  void heldKeyStopsWhenItsWindowCloses() {
    KeyboardHarness h(*clock_);
    QAbstractButton* backspace = h.key("key_backspace");
    QTest::mousePress(backspace, Qt::LeftButton, {}, backspace->rect().center());
    clock_->advance(800);
    h.window.hide();
    clock_->advance(3000);
    QCOMPARE(h.count(Action::Backspace), 1);
  }

  void heldKeyStopsWhenTheKeyboardIsDestroyed() {
    auto h = std::make_unique<KeyboardHarness>(*clock_);
    int reports = 0;
    VirtualKeyboard::Options options = h->keyboard->options();
    options.onKeySelected = [&reports](const Key&) { ++reports; };
    h->keyboard->setOptions(options);
    QAbstractButton* backspace = h->key("key_backspace");
    QTest::mousePress(backspace, Qt::LeftButton, {}, backspace->rect().center());
    clock_->advance(800);
    QCOMPARE(reports, 1);
    delete h->keyboard;
    clock_->advance(3000);
    QCOMPARE(reports, 1);
    QCOMPARE(clock_->pending(), 0);
  }

  void newOptionsKeepTheFlagsAndTheHold() {
    KeyboardHarness h(*clock_);
    QVERIFY(h.keyboard->labelFont().weight() != QFont::DemiBold);
    h.tap("key_shift");
    QAbstractButton* backspace = h.key("key_backspace");
    QTest::mousePress(backspace, Qt::LeftButton, {}, backspace->rect().center());
    clock_->advance(800);
    VirtualKeyboard::Options options = h.keyboard->options();
    options.labelFontSize = 34;
    h.keyboard->setOptions(options);
    QVERIFY(h.keyboard->isShiftOn());
    QVERIFY(h.keyboard->isBackspaceHeld());
    QCOMPARE(h.keyboard->labelFont().weight(), QFont::DemiBold);
    clock_->advance(250);
    QCOMPARE(h.count(Action::Backspace), 2);
    QTest::mouseRelease(backspace, Qt::LeftButton, {}, backspace->rect().center());
    clock_->advance(1000);
    QCOMPARE(h.count(Action::Backspace), 2);
  }

  void keyboardGeometry() {
    KeyboardHarness h(*clock_);
    QCoreApplication::processEvents();
    const int face = DesignScale::px(330.0 / 5);
    const int rowHeight = face + 2 * DesignScale::px(5);
    QCOMPARE(h.key("key_q")->height(), rowHeight);
    // Equal shares of the width, action keys included.
    QVERIFY(qAbs(h.key("key_q")->width() - h.key("key_backspace")->width()) <= 1);
    QVERIFY(qAbs(h.key("key_space")->width() - 540 / 3) <= 1);
    QVERIFY(h.keyboard->height() >= 5 * rowHeight);
    QVERIFY(h.keyboard->height() <= DesignScale::px(400));
  }

  void numberPadReportsEachTap() {
    std::vector<VirtualNumberKey> keys;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pad =
        new NumberKeyPad([&keys](const VirtualNumberKey& key) { keys.push_back(key); }, &window);
    layout->addWidget(pad);
    window.resize(540, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(pad->height(), DesignScale::px(NumberKeyPad::kHeightUnits));

    auto* one = pad->findChild<QAbstractButton*>("numberKey_1");
    for (int i = 0; i < 10; ++i) QTest::mouseClick(one, Qt::LeftButton, {}, one->rect().center());
    QCOMPARE(int(keys.size()), 10);
    for (const VirtualNumberKey& key : keys) {
      QCOMPARE(key.text, std::optional<QString>("1"));
      QCOMPARE(key.keyType, VirtualNumberKeyType::String);
      QVERIFY(!key.action);
    }
    keys.clear();
    for (int digit = 0; digit <= 9; ++digit) {
      auto* key = pad->findChild<QAbstractButton*>(QStringLiteral("numberKey_%1").arg(digit));
      QVERIFY(key);
      QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
      QCOMPARE(*keys.back().text, QString::number(digit));
    }

    // The blank cells left and right of "0" report nothing.
    keys.clear();
    auto* zero = pad->findChild<QAbstractButton*>("numberKey_0");
    const QPoint zeroCentre = zero->mapTo(pad, zero->rect().center());
    for (int side : {-1, 1}) {
      const QPoint blank = zeroCentre + QPoint(side * zero->width(), 0);
      QCOMPARE(pad->childAt(blank), nullptr);
      QTest::mouseClick(pad, Qt::LeftButton, {}, blank);
    }
    QVERIFY(keys.empty());

    // Backspace held long reports once, on its release.
    auto* backspace = pad->findChild<QAbstractButton*>("numberKey_backspace");
    QCOMPARE(backspace->size(), DesignScale::size(180, 95));
    QTest::mousePress(backspace, Qt::LeftButton, {}, backspace->rect().center());
    clock_->advance(3000);
    QVERIFY(keys.empty());
    QTest::mouseRelease(backspace, Qt::LeftButton, {}, backspace->rect().center());
    QCOMPARE(int(keys.size()), 1);
    QVERIFY(keys[0].isBackspace());
    QVERIFY(!keys[0].text);
  }

  void scannerFieldTakesTheFocusAndSubmitsWholeCodes_data() {
    QTest::addColumn<bool>("concealed");
    QTest::newRow("in sight") << false;
    QTest::newRow("out of sight") << true;
  }
  void scannerFieldTakesTheFocusAndSubmitsWholeCodes() {
    QFETCH(bool, concealed);
    QStringList submitted;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    NoKeyboardEditableText* field = nullptr;
    field = new NoKeyboardEditableText(
        [&](const QString& code) {
          submitted << code;
          field->focusField();  // as the QR screen does: focus back, clear, then handle
          field->clear();
        },
        &window);
    field->setConcealed(concealed);
    layout->addWidget(field);
    layout->addStretch(1);
    window.resize(540, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QVERIFY(!field->testAttribute(Qt::WA_InputMethodEnabled));
    if (concealed) QCOMPARE(field->size(), QSize(0, 0));

    // A scanner types into whatever holds the focus: keys go to the window.
    QWindow* handle = window.windowHandle();
    auto scan = [handle](const QString& code, Qt::Key end) {
      for (const QChar c : code) QTest::keyClick(handle, c.toLatin1());
      QTest::keyClick(handle, end);
    };
    QTest::keyClick(handle, '2');
    QVERIFY(submitted.isEmpty());  // typing calls nothing
    scan("839100451", Qt::Key_Return);
    QCOMPARE(submitted, QStringList{"2839100451"});
    scan("PAY-77", Qt::Key_Enter);
    QCOMPARE(submitted, (QStringList{"2839100451", "PAY-77"}));
    QVERIFY(field->text().isEmpty());
    QVERIFY(!field->testAttribute(Qt::WA_InputMethodEnabled));
  }

 private:
  std::unique_ptr<TestClock> clock_;
};

QTEST_MAIN(InputControlsTest)
#include "input_controls_test.moc"
