#pragma once

#include "platform/process_memory.h"
#include "platform/touch_keyboard.h"
#include "ui/design_scale.h"

namespace KioskProcess {

// What the kiosk program sets up before its application is made: how the process takes memory,
// the screen's scaling and the touch keyboard's input method.
inline void prepare() {
  ProcessMemory::prepareProcess();
  DesignScale::prepareApplication();
  TouchKeyboard::prepareApplication();
}

}  // namespace KioskProcess
