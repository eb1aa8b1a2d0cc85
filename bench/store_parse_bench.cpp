// Reading a large menu and store download (2,000 and 8,000 items): the download's bytes to the
// LeftMenuData tree, side by side with simdjson's DOM decode of the same bytes alone, both timed
// in each iteration (processor time, after one reading of each to warm up); the ratio (bytes to
// records) / (simdjson DOM decode) is reported on a line of its own. Also the previous road (the
// JSON library's document, then the tree) and the memory the tree holds against the download's
// size.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <simdjson.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "bench_reading.h"
#include "generated/json/base/json_convert.h"
#include "large_stores.h"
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

// ---- the large stores -----------------------------------------------------------------------

namespace {

const std::string& storeText(int items) {
  static std::map<int, std::string> texts;
  auto it = texts.find(items);
  if (it == texts.end()) it = texts.emplace(items, answerBytes(largeStoreText(items))).first;
  return it->second;
}

struct Summary {
  double megabytes = 0, records = 0, dom = 0;
};
std::map<int, Summary> summaries;

// simdjson's DOM decode alone (a parser kept warm, the text already padded) and the bytes to
// records, timed apart in each iteration, in turns first.
void storeReading(benchmark::State& state) {
  const int items = int(state.range(0));
  const std::string& text = storeText(items);
  const simdjson::padded_string padded(text);
  simdjson::dom::parser parser;
  simdjson::dom::element warm;
  if (parser.parse(padded).get(warm) || !bytesToRecords(text)) state.SkipWithError("no store");
  double dom = 0, records = 0;
  bool domFirst = true;
  for (auto _ : state) {
    const auto decode = [&] {
      const double t0 = cpuSeconds();
      simdjson::dom::element root;
      if (parser.parse(padded).get(root)) state.SkipWithError("simdjson cannot decode the store");
      benchmark::DoNotOptimize(root);
      dom += cpuSeconds() - t0;
    };
    const auto read = [&] {
      const double t0 = cpuSeconds();
      auto tree = bytesToRecords(text);
      records += cpuSeconds() - t0;
      if (!tree || !tree->menuItems || int(tree->menuItems->size()) != items)
        state.SkipWithError("the store was not read");
      tree.reset();  // freeing the tree is not timed
      settleFreedMemory();
    };
    if (domFirst) {
      decode();
      read();
    } else {
      read();
      decode();
    }
    domFirst = !domFirst;
  }
  const double n = double(state.iterations());
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
  state.counters["simdjson_dom_ms"] = 1e3 * dom / n;
  state.counters["records_ms"] = 1e3 * records / n;
  state.counters["ratio"] = records / dom;
  summaries[items] = {double(text.size()) / 1e6, 1e3 * records / n, 1e3 * dom / n};
}

// The previous road: the JSON library's document of the bytes, then the tree from it.
void libraryRoad(benchmark::State& state) {
  const std::string& text = storeText(int(state.range(0)));
  for (auto _ : state) {
    auto tree = JsonConvert::fromJsonAsT<LeftMenuData>(Json::parse(text));
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}

// The memory the tree holds, and the most held while reading, against the download's size.
void treeMemory(benchmark::State& state) {
  const std::string& text = storeText(int(state.range(0)));
  std::size_t treeBytes = 0, readPeak = 0;
  for (auto _ : state) {
    std::shared_ptr<LeftMenuData> tree;
    {
      Counting c;
      tree = bytesToRecords(text);
      treeBytes = liveBytes;
      readPeak = peakBytes;
    }
    benchmark::DoNotOptimize(tree);
  }
  const double size = double(text.size());
  state.counters["download_kB"] = benchmark::Counter(size / 1024);
  state.counters["tree_MB"] = benchmark::Counter(double(treeBytes) / 1e6);
  state.counters["tree_per_byte"] = benchmark::Counter(double(treeBytes) / size);
  state.counters["read_peak_per_byte"] = benchmark::Counter(double(readPeak) / size);
}

}  // namespace

BENCHMARK(storeReading)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(libraryRoad)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(treeMemory)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [items, s] : summaries)
    std::printf(
        "store download, %d items (%.2f MB): bytes to records %.2f ms, simdjson DOM decode "
        "%.2f ms, ratio %.2f\n",
        items, s.megabytes, s.records, s.dom, s.records / s.dom);
  return 0;
}
