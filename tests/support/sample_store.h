#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "generated/json/base/json.h"
#include "generated/json/base/json_text.h"

// The sample restaurant's menu and store download (tests/data/sample_store.json) as text, read
// once a run.
inline const std::string& sampleStoreText() {
  static const std::string text = [] {
    std::ifstream in(KIOSK_TEST_DATA "/sample_store.json", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
  }();
  return text;
}

inline Json sampleStore() { return parseJson(sampleStoreText()); }
