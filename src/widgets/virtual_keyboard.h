#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class Clock;
class ClockTimer;
class QVBoxLayout;
class VirtualKeyboardKeyButton;

enum class VirtualKeyboardType { Numeric, Alphanumeric };
enum class VirtualKeyboardKeyType { String, Action };
enum class VirtualKeyboardKeyAction { Backspace, Return, Shift, Space };

// One key of a layout as the keyboard reports it. Text keys carry their text and its upper-case
// form; Return and Space carry "\n" and " " in both; Backspace and Shift carry no text.
struct VirtualKeyboardKey {
  std::optional<QString> text;
  std::optional<QString> capsText;
  VirtualKeyboardKeyType keyType = VirtualKeyboardKeyType::String;
  std::optional<VirtualKeyboardKeyAction> action;

  static VirtualKeyboardKey textKey(const QString& text);
  static VirtualKeyboardKey actionKey(VirtualKeyboardKeyAction action);
  bool isAction(VirtualKeyboardKeyAction which) const {
    return keyType == VirtualKeyboardKeyType::Action && action == which;
  }
  friend bool operator==(const VirtualKeyboardKey&, const VirtualKeyboardKey&) = default;
};

using VirtualKeyboardRows = std::vector<std::vector<VirtualKeyboardKey>>;

// The kiosk's touch keyboard. It edits no text: every tapped key, and every repeat step of a
// held Backspace, goes to onKeySelected; the caller types, deletes and keeps its own shift flag.
// The keyboard keeps only its own shift flag (for the labels; latched until the next Shift) and
// whether Backspace is held. A Backspace held for kLongPressMs reports no tap and then repeats
// every kRepeatMs on the kiosk's clock until it is released, or the keyboard is hidden or gone.
//
// It takes the width its parent gives it and paints no background: the caller's panel shows
// between the keys. Keys are named "key_<text>" and "key_backspace", "key_return",
// "key_shift" (both Shift keys), "key_space".
class VirtualKeyboard : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLongPressMs = 500;
  static constexpr int kRepeatMs = 250;

  struct Options {
    VirtualKeyboardType layout = VirtualKeyboardType::Alphanumeric;
    std::function<void(const VirtualKeyboardKey&)> onKeySelected;
    double keyboardHeight = 330;       // design units; each key face is a fifth of it
    std::optional<QColor> labelColor;  // the theme's text-selection colour when absent
    double labelFontSize = 30;         // design units
    bool forceCaps = false;  // labels always in capitals; Shift leaves them (still reported)
  };

  // The keys' holds and repeats run on clock.
  VirtualKeyboard(Clock& clock, Options options, QWidget* parent = nullptr);
  ~VirtualKeyboard() override;

  // The caller's rebuild with new options: all are taken again and the keys redrawn; labels are
  // semi-bold from then on. The shift and held flags stay (a new layout ends a hold: its key
  // is gone).
  void setOptions(Options options);
  const Options& options() const { return options_; }

  bool isShiftOn() const { return shift_; }
  bool isBackspaceHeld() const { return held_; }
  // Whether labels show capitals (forced or shifted).
  bool showsCaps() const { return options_.forceCaps || shift_; }
  // What a text key shows: its capital text while capitals show, its text otherwise.
  QString label(const VirtualKeyboardKey& key) const;
  QFont labelFont() const;
  QColor labelColor() const;

  static VirtualKeyboardRows rows(VirtualKeyboardType layout);

  QSize sizeHint() const override;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  friend class VirtualKeyboardKeyButton;
  void rebuild();
  void applySizes();
  void report(const VirtualKeyboardKey& key);
  void tapped(const VirtualKeyboardKey& key);
  void longPressStarted();
  void stopRepeat();
  void onRepeatTick();

  Clock& clock_;
  Options options_;
  bool shift_ = false;
  bool held_ = false;
  bool rebuilt_ = false;  // labels semi-bold after the first rebuild with new options
  VirtualKeyboardType builtLayout_ = VirtualKeyboardType::Alphanumeric;
  ClockTimer* repeat_;
  QVBoxLayout* column_;
  std::vector<VirtualKeyboardKeyButton*> keys_;
};
