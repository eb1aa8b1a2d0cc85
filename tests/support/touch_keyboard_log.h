#pragma once

#include <QStringList>
#include <memory>
#include <utility>

#include "platform/touch_keyboard.h"

// What the screens asked of the platform's touch keyboard panel, as "show" and "hide" in order.
// Takes the panel's place for as long as it lives.
class TouchKeyboardLog {
 public:
  TouchKeyboardLog() { TouchKeyboard::installPanel(std::make_unique<Recorder>(calls_)); }
  ~TouchKeyboardLog() { TouchKeyboard::installPanel(nullptr); }
  TouchKeyboardLog(const TouchKeyboardLog&) = delete;
  TouchKeyboardLog& operator=(const TouchKeyboardLog&) = delete;

  // The calls since the last take.
  QStringList take() { return std::exchange(calls_, {}); }

 private:
  class Recorder : public TouchKeyboard::Panel {
   public:
    explicit Recorder(QStringList& calls) : calls_(calls) {}
    void show() override { calls_ << QStringLiteral("show"); }
    void hide() override { calls_ << QStringLiteral("hide"); }

   private:
    QStringList& calls_;
  };

  QStringList calls_;
};
