#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "generated/json/base/json.h"

// The sample restaurant's menu and store download (tests/data/sample_store.json) as text.
inline std::string sampleStoreText() {
  std::ifstream in(KIOSK_TEST_DATA "/sample_store.json", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Json sampleStore() { return Json::parse(sampleStoreText()); }
