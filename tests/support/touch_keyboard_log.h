#pragma once

#include <QStringList>
#include <utility>

#include "platform/touch_keyboard.h"

// What the screens asked of the platform's touch keyboard panel, as "show" and "hide" in order.
// Given to a root as its panel (KioskRoot::Options::keyboardPanel), for as long as the root lives.
class TouchKeyboardLog final : public TouchKeyboard::Panel {
 public:
  TouchKeyboardLog() = default;
  TouchKeyboardLog(const TouchKeyboardLog&) = delete;
  TouchKeyboardLog& operator=(const TouchKeyboardLog&) = delete;

  void show() override { calls_ << QStringLiteral("show"); }
  void hide() override { calls_ << QStringLiteral("hide"); }

  // The calls since the last take.
  QStringList take() { return std::exchange(calls_, {}); }

 private:
  QStringList calls_;
};
