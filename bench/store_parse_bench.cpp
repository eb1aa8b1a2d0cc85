// Reading a large menu and store download: decoding the bytes into a Json document, and then
// building the LeftMenuData tree from it, side by side with decoding alone. Reports the ratio
// (decode + build) / decode and the memory the built tree holds against the download's size.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "generated/json/base/json_convert.h"
#include "model/left_menu_entity.h"

// ---- allocation counting --------------------------------------------------------------------

namespace {

bool counting = false;
std::size_t liveBytes = 0;
std::size_t peakBytes = 0;

void* allocate(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  if (counting) {
    liveBytes += malloc_usable_size(p);
    if (liveBytes > peakBytes) peakBytes = liveBytes;
  }
  return p;
}

void release(void* p) {
  if (!p) return;
  if (counting) liveBytes -= std::min(liveBytes, malloc_usable_size(p));
  std::free(p);
}

// Counts what is allocated while it lives.
struct Counting {
  Counting() {
    liveBytes = peakBytes = 0;
    counting = true;
  }
  ~Counting() { counting = false; }
};

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

// ---- the large store ------------------------------------------------------------------------

namespace {

Json sampleStore() {
  std::ifstream in(KIOSK_TEST_DATA "/sample_store.json", std::ios::binary);
  return Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

// 2,000 items, 100 categories, 300 modifier groups and 200 promotions, made from the sample
// store's records with new ids.
const std::string& largeStoreText() {
  static const std::string text = [] {
    const Json sample = sampleStore();
    Json store = sample;
    const Json& item = sample["menuItems"][0];   // variants, modifiers, promotions, taxes
    const Json& combo = sample["menuItems"][7];  // combo sections
    const Json& category = sample["menuCategories"][0];
    const Json& group = sample["modificationGroups"][0];
    const Json& promotion = sample["promotions"][1];  // with a weekly schedule

    Json& categories = store["menuCategories"] = Json::array();
    for (int c = 0; c < 100; ++c) {
      Json copy = category;
      copy["id"] = 1000 + c;
      copy["orderIndex"] = c;
      categories.push_back(std::move(copy));
    }
    Json& items = store["menuItems"] = Json::array();
    for (int i = 0; i < 2000; ++i) {
      Json copy = i % 10 == 9 ? combo : item;
      copy["id"] = 10000 + i;
      copy["menuCategoryID"] = 1000 + i % 100;
      copy["orderIndex"] = i;
      copy["modifierGroups"][0]["modifierGroupID"] = 3000 + i % 300;
      items.push_back(std::move(copy));
    }
    Json& groups = store["modificationGroups"] = Json::array();
    for (int g = 0; g < 300; ++g) {
      Json copy = group;
      copy["id"] = 3000 + g;
      groups.push_back(std::move(copy));
    }
    Json& promotions = store["promotions"] = Json::array();
    for (int p = 0; p < 200; ++p) {
      Json copy = promotion;
      copy["id"] = 5000 + p;
      promotions.push_back(std::move(copy));
    }
    return store.dump();
  }();
  return text;
}

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void decodeOnly(benchmark::State& state) {
  const std::string& text = largeStoreText();
  for (auto _ : state) {
    Json doc = Json::parse(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}

// Both steps of each iteration are timed apart, so the ratio comes from one run.
void decodeAndBuild(benchmark::State& state) {
  const std::string& text = largeStoreText();
  double decode = 0, build = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    Json doc = Json::parse(text);
    const auto t1 = std::chrono::steady_clock::now();
    auto tree = JsonConvert::fromJsonAsT<LeftMenuData>(doc);
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(tree);
    decode += seconds(t1 - t0);
    build += seconds(t2 - t1);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
  state.counters["decode_ms"] = benchmark::Counter(decode * 1e3 / double(state.iterations()));
  state.counters["build_ms"] = benchmark::Counter(build * 1e3 / double(state.iterations()));
  state.counters["ratio"] = benchmark::Counter((decode + build) / decode);
}

// The memory of the document and of the tree built from it, against the download's size.
void treeMemory(benchmark::State& state) {
  const std::string& text = largeStoreText();
  std::size_t docBytes = 0, treeBytes = 0, buildPeak = 0;
  for (auto _ : state) {
    Json doc;
    {
      Counting c;
      doc = Json::parse(text);
      docBytes = liveBytes;
    }
    std::shared_ptr<LeftMenuData> tree;
    {
      Counting c;
      tree = JsonConvert::fromJsonAsT<LeftMenuData>(doc);
      treeBytes = liveBytes;
      buildPeak = peakBytes;
    }
    benchmark::DoNotOptimize(tree);
  }
  const double size = double(text.size());
  state.counters["download_kB"] = benchmark::Counter(size / 1024);
  state.counters["doc_per_byte"] = benchmark::Counter(double(docBytes) / size);
  state.counters["tree_per_byte"] = benchmark::Counter(double(treeBytes) / size);
  state.counters["build_peak_per_byte"] = benchmark::Counter(double(buildPeak) / size);
}

}  // namespace

BENCHMARK(decodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeAndBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(treeMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
