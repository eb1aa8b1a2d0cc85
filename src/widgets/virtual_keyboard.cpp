#include "widgets/virtual_keyboard.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/clock.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/icons.h"
#include "widgets/tap_area.h"

namespace {

constexpr double kKeyMarginUnits = 5;
constexpr double kCornerRadius = 4;
constexpr int kSymbolPx = 24;     // the toolkit's standard symbol size
constexpr int kBackspacePx = 50;  // the backspace symbol

const QStringList kAlphaRows[] = {
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
    {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"},
    {"a", "s", "d", "f", "g", "h", "j", "k", "l", ";", "'"},
    {"z", "x", "c", "v", "b", "n", "m", ".com", ".", "-"},
    {"@", "_"},
};
const QStringList kNumericRows[] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {".", "0"}};

std::vector<VirtualKeyboardKey> textKeys(const QStringList& texts) {
  std::vector<VirtualKeyboardKey> keys;
  for (const QString& text : texts) keys.push_back(VirtualKeyboardKey::textKey(text));
  return keys;
}

QString keyName(const VirtualKeyboardKey& key) {
  if (key.keyType == VirtualKeyboardKeyType::String) return "key_" + key.text.value_or(QString());
  switch (*key.action) {
    case VirtualKeyboardKeyAction::Backspace:
      return "key_backspace";
    case VirtualKeyboardKeyAction::Return:
      return "key_return";
    case VirtualKeyboardKeyAction::Shift:
      return "key_shift";
    case VirtualKeyboardKeyAction::Space:
      return "key_space";
  }
  return "key";
}

// The symbols of Shift, Space and Return, drawn into a square of side s.
void drawSymbol(QPainter& p, VirtualKeyboardKeyAction action, const QRectF& box, QColor color) {
  const double s = box.width();
  const QPointF o = box.topLeft();
  auto at = [&](double x, double y) { return o + QPointF(x * s, y * s); };
  QPen pen(color, std::max(1.5, s / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  QPainterPath path;
  switch (action) {
    case VirtualKeyboardKeyAction::Shift:  // an upward arrow
      path.moveTo(at(0.5, 0.15));
      path.lineTo(at(0.5, 0.85));
      path.moveTo(at(0.2, 0.45));
      path.lineTo(at(0.5, 0.15));
      path.lineTo(at(0.8, 0.45));
      break;
    case VirtualKeyboardKeyAction::Space:  // a space bar
      path.moveTo(at(0.12, 0.45));
      path.lineTo(at(0.12, 0.68));
      path.lineTo(at(0.88, 0.68));
      path.lineTo(at(0.88, 0.45));
      break;
    case VirtualKeyboardKeyAction::Return:  // a bent return arrow
      path.moveTo(at(0.82, 0.2));
      path.lineTo(at(0.82, 0.62));
      path.lineTo(at(0.2, 0.62));
      path.moveTo(at(0.4, 0.42));
      path.lineTo(at(0.2, 0.62));
      path.lineTo(at(0.4, 0.82));
      break;
    case VirtualKeyboardKeyAction::Backspace:
      break;
  }
  p.drawPath(path);
}

}  // namespace

// One key: a white rounded face (with a margin around a text key's), its label or symbol
// centred. Backspace tells a long press from a tap.
class VirtualKeyboardKeyButton : public TapArea {
 public:
  VirtualKeyboardKeyButton(VirtualKeyboard* keyboard, VirtualKeyboardKey key)
      : TapArea(keyboard->clock_, keyboard), keyboard_(keyboard), key_(std::move(key)) {
    setObjectName(keyName(key_));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(this, &TapArea::tapped, this, [this] { keyboard_->tapped(key_); });
    if (isBackspace()) {
      longPress_ = new ClockTimer(keyboard->clock_, this);
      longPress_->setSingleShot(true);
      connect(longPress_, &ClockTimer::timeout, this, [this] {
        if (!isDown()) return;
        longPressed_ = true;
        keyboard_->longPressStarted();
      });
    }
  }

  const VirtualKeyboardKey& key() const { return key_; }
  bool isBackspace() const { return key_.isAction(VirtualKeyboardKeyAction::Backspace); }

  // Forgets a press whose release will not come (the keyboard left the screen).
  void dropPress() {
    if (longPress_) longPress_->stop();
    longPressed_ = false;
    setDown(false);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    TapArea::mousePressEvent(event);
    if (longPress_ && isDown()) {
      longPressed_ = false;
      longPress_->start(VirtualKeyboard::kLongPressMs);
    }
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    TapArea::mouseMoveEvent(event);
    // A finger that slides off before the long press is recognised cancels it.
    if (longPress_ && !isDown() && !longPressed_) longPress_->stop();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (longPress_) longPress_->stop();
    if (longPressed_) {  // the end of a long press: no tap
      longPressed_ = false;
      setDown(false);
      keyboard_->stopRepeat();
    }
    TapArea::mouseReleaseEvent(event);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int faceHeight = DesignScale::px(keyboard_->options_.keyboardHeight / 5);
    QRectF face;
    if (key_.keyType == VirtualKeyboardKeyType::String) {
      const double margin = DesignScale::pxF(kKeyMarginUnits);
      face = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    } else {
      face = QRectF(0, (height() - faceHeight) / 2.0, width(), faceHeight);
    }
    QPainterPath path;
    path.addRoundedRect(face, kCornerRadius, kCornerRadius);
    // The tap feedback: the face darkens while pressed.
    painter.fillPath(path, isDown() ? QColor(224, 224, 224) : QColor(Qt::white));
    const QColor color = keyboard_->labelColor();
    if (key_.keyType == VirtualKeyboardKeyType::String) {
      painter.setFont(keyboard_->labelFont());
      painter.setPen(color);
      painter.drawText(face, Qt::AlignCenter, keyboard_->label(key_));
    } else if (isBackspace()) {
      const int side = std::min(kBackspacePx, int(face.height()));
      const QPixmap symbol = Icons::pixmap(StandardIcon::Backspace, side, AppTheme::primary);
      painter.drawPixmap(QPointF(face.center().x() - side / 2.0, face.center().y() - side / 2.0),
                         symbol);
    } else {
      const double side = std::min<double>(kSymbolPx, face.height());
      drawSymbol(painter, *key_.action,
                 QRectF(face.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), color);
    }
  }

 private:
  VirtualKeyboard* keyboard_;
  VirtualKeyboardKey key_;
  ClockTimer* longPress_ = nullptr;
  bool longPressed_ = false;
};

VirtualKeyboardKey VirtualKeyboardKey::textKey(const QString& text) {
  return {text, text.toUpper(), VirtualKeyboardKeyType::String, std::nullopt};
}

VirtualKeyboardKey VirtualKeyboardKey::actionKey(VirtualKeyboardKeyAction action) {
  VirtualKeyboardKey key{std::nullopt, std::nullopt, VirtualKeyboardKeyType::Action, action};
  if (action == VirtualKeyboardKeyAction::Return) key.text = key.capsText = QStringLiteral("\n");
  if (action == VirtualKeyboardKeyAction::Space) key.text = key.capsText = QStringLiteral(" ");
  return key;
}

VirtualKeyboardRows VirtualKeyboard::rows(VirtualKeyboardType layout) {
  using A = VirtualKeyboardKeyAction;
  VirtualKeyboardRows rows;
  if (layout == VirtualKeyboardType::Numeric) {
    for (const QStringList& row : kNumericRows) rows.push_back(textKeys(row));
    rows.back().push_back(VirtualKeyboardKey::actionKey(A::Backspace));
    return rows;
  }
  for (const QStringList& row : kAlphaRows) rows.push_back(textKeys(row));
  rows[1].push_back(VirtualKeyboardKey::actionKey(A::Backspace));
  rows[2].push_back(VirtualKeyboardKey::actionKey(A::Return));
  rows[3].insert(rows[3].begin(), VirtualKeyboardKey::actionKey(A::Shift));
  rows[3].push_back(VirtualKeyboardKey::actionKey(A::Shift));
  rows[4].insert(rows[4].begin() + 1, VirtualKeyboardKey::actionKey(A::Space));
  return rows;
}

VirtualKeyboard::VirtualKeyboard(Clock& clock, Options options, QWidget* parent)
    : QWidget(parent),
      clock_(clock),
      options_(std::move(options)),
      repeat_(new ClockTimer(clock, this)) {
  setObjectName(QStringLiteral("VirtualKeyboard"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  repeat_->setSingleShot(false);
  connect(repeat_, &ClockTimer::timeout, this, &VirtualKeyboard::onRepeatTick);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this,
          &VirtualKeyboard::applySizes);
  rebuild();
}

VirtualKeyboard::~VirtualKeyboard() { repeat_->stop(); }

void VirtualKeyboard::setOptions(Options options) {
  options_ = std::move(options);
  rebuilt_ = true;
  rebuild();
}

QString VirtualKeyboard::label(const VirtualKeyboardKey& key) const {
  return (showsCaps() ? key.capsText : key.text).value_or(QString());
}

QFont VirtualKeyboard::labelFont() const {
  QFont font = this->font();
  font.setPixelSize(std::max(1, DesignScale::fontPx(options_.labelFontSize)));
  if (rebuilt_) font.setWeight(QFont::DemiBold);
  return font;
}

QColor VirtualKeyboard::labelColor() const {
  return options_.labelColor.value_or(AppTheme::textSelection);
}

void VirtualKeyboard::rebuild() {
  if (!keys_.empty() && builtLayout_ == options_.layout) {
    // The same keys: a press in progress, a held Backspace included, goes on.
    applySizes();
    for (VirtualKeyboardKeyButton* key : keys_) key->update();
    return;
  }
  // Another layout: its keys go, and with them a hold that no release would end.
  stopRepeat();
  for (VirtualKeyboardKeyButton* key : keys_) {
    key->hide();
    key->deleteLater();
  }
  keys_.clear();
  builtLayout_ = options_.layout;
  while (QLayoutItem* item = column_->takeAt(0)) {
    delete item->layout();
    delete item;
  }
  const VirtualKeyboardRows layoutRows = rows(options_.layout);
  const bool numeric = options_.layout == VirtualKeyboardType::Numeric;
  for (std::size_t r = 0; r < layoutRows.size(); ++r) {
    if (numeric && r > 0) column_->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const VirtualKeyboardKey& key : layoutRows[r]) {
      auto* button = new VirtualKeyboardKeyButton(this, key);
      keys_.push_back(button);
      row->addWidget(button, 1);
    }
    column_->addLayout(row);
  }
  if (!numeric) column_->addStretch(1);
  applySizes();
  update();
}

void VirtualKeyboard::applySizes() {
  const int rowHeight =
      DesignScale::px(options_.keyboardHeight / 5) + 2 * DesignScale::px(kKeyMarginUnits);
  for (VirtualKeyboardKeyButton* key : keys_) key->setFixedHeight(rowHeight);
  setFixedHeight(sizeHint().height());
}

QSize VirtualKeyboard::sizeHint() const {
  const std::size_t rowCount = rows(options_.layout).size();
  const int rowHeight =
      DesignScale::px(options_.keyboardHeight / 5) + 2 * DesignScale::px(kKeyMarginUnits);
  const int height = std::max(DesignScale::px(options_.keyboardHeight), int(rowCount) * rowHeight);
  return QSize(DesignScale::px(DesignScale::kDesignWidth), height);
}

void VirtualKeyboard::hideEvent(QHideEvent* event) {
  // No release reaches a key that leaves the screen while held: end the hold here.
  stopRepeat();
  for (VirtualKeyboardKeyButton* key : keys_) key->dropPress();
  QWidget::hideEvent(event);
}

void VirtualKeyboard::report(const VirtualKeyboardKey& key) {
  if (options_.onKeySelected) {
    const auto callback = options_.onKeySelected;  // the call may replace the options
    callback(key);
  }
}

void VirtualKeyboard::tapped(const VirtualKeyboardKey& key) {
  const VirtualKeyboardKey copy = key;  // the report may rebuild the keys
  if (copy.isAction(VirtualKeyboardKeyAction::Shift) && !options_.forceCaps) {
    shift_ = !shift_;
    for (VirtualKeyboardKeyButton* button : keys_) button->update();
  }
  report(copy);
}

void VirtualKeyboard::longPressStarted() {
  held_ = true;
  repeat_->start(kRepeatMs);
}

void VirtualKeyboard::stopRepeat() {
  held_ = false;
  repeat_->stop();
}

void VirtualKeyboard::onRepeatTick() {
  if (!held_) {
    repeat_->stop();
    return;
  }
  report(VirtualKeyboardKey::actionKey(VirtualKeyboardKeyAction::Backspace));
}
