#pragma once

#include <QString>
#include <functional>

#include "widgets/tap_area.h"

// A key of the passcode pad: a square with a thick border in the theme's primary colour and its
// label (a digit) or an icon centred; filled keys show a white glyph on the primary colour. The
// whole square is the tap target.
class PasscodeButton : public TapArea {
  Q_OBJECT
 public:
  static constexpr double kSize = 100, kBorder = 4, kLabelSize = 48, kIconSize = 40;

  enum class Face { Digit, Backspace, Enter };

  PasscodeButton(QString label, std::function<void()> onTap, QWidget* parent = nullptr);
  PasscodeButton(Face face, std::function<void()> onTap, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  Face face_;
  std::function<void()> onTap_;
};
