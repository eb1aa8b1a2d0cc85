#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "batched_tests.h"

namespace {

std::map<std::string, batched_tests::Run>& tests() {
  static std::map<std::string, batched_tests::Run> all;
  return all;
}

}  // namespace

bool batched_tests::add(const char* file, Run run) {
  std::string name(file);
  name.erase(0, name.find_last_of('/') + 1);
  name.erase(name.find('.'));
  tests().emplace(std::move(name), std::move(run));
  return true;
}

// <program> <test name> [QTest arguments]
int main(int argc, char* argv[]) {
  const auto test = argc > 1 ? tests().find(argv[1]) : tests().end();
  if (test == tests().end()) {
    std::fprintf(stderr, "usage: %s <test> [arguments]; tests:", argv[0]);
    for (const auto& [name, run] : tests()) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  std::vector<char*> args{argv[0]};
  args.insert(args.end(), argv + 2, argv + argc);
  int count = int(args.size());
  args.push_back(nullptr);
  return test->second(count, args.data());
}
