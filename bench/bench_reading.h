#pragma once

// What the store benchmarks share: the download's bytes to records as the store download reads
// its answer, and the processor time the figures are taken in.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "generated/json/base/json_convert.h"
#include "generated/json/base/json_text.h"
#include "model/left_menu_entity.h"

// The answer's bytes as the HTTP client hands a raw answer over: with room to spare after them.
inline std::string answerBytes(std::string text) {
  text.reserve(text.size() + jsonTextPadding);
  return text;
}

inline std::shared_ptr<LeftMenuData> bytesToRecords(const std::string& text) {
  return JsonConvert::fromJsonBytesAsT<LeftMenuData>(text, text.capacity() - text.size());
}

// After the previous tree is freed, outside the timing: the C library's allocator defers part of
// freeing many small blocks (merging them) to the next large allocation, which would otherwise
// be the next reading's. In the kiosk minutes and much other allocation pass between one tree
// going and the next download being read.
inline void settleFreedMemory() {
  void* block = std::malloc(4096);
  benchmark::DoNotOptimize(block);
  std::free(block);
}

// The thread's processor time in seconds: the machine's other work is left out of the figures.
inline double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
