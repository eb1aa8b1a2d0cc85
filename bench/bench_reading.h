#pragma once

// What the store benchmarks share: the download's bytes to records as the store download reads
// its answer, and the processor time the figures are taken in.

#include <ctime>
#include <memory>
#include <string>

#include "generated/json/base/json_convert.h"
#include "model/left_menu_entity.h"

inline std::shared_ptr<LeftMenuData> bytesToRecords(const std::string& text) {
  return JsonConvert::fromJsonBytesAsT<LeftMenuData>(text);
}

// The thread's processor time in seconds: the machine's other work is left out of the figures.
inline double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
