#include "platform/process_exit.h"

#include <QCoreApplication>

void ProcessExit::exit(int code) const {
  if (ending_) {
    ending_(code);
    return;
  }
  QCoreApplication::exit(code);
}
