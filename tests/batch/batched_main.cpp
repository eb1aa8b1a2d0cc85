#include <QByteArray>
#include <QByteArrayList>
#include <QMetaMethod>
#include <QMetaObject>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "batched_tests.h"

namespace {

struct Test {
  const QMetaObject* functions;
  batched_tests::Run run;
};

std::map<std::string, Test>& tests() {
  static std::map<std::string, Test> all;
  return all;
}

// The test functions Qt Test runs when none is named, in its order.
QByteArrayList testFunctions(const QMetaObject& tests) {
  QByteArrayList names;
  for (int i = 0; i < tests.methodCount(); ++i) {
    const QMetaMethod method = tests.method(i);
    if (method.access() != QMetaMethod::Private || method.methodType() != QMetaMethod::Slot ||
        method.parameterCount() != 0 || method.returnMetaType().id() != QMetaType::Void)
      continue;
    const QByteArray name = method.name();
    if (name.isEmpty() || name.endsWith("_data") || name == "initTestCase" ||
        name == "cleanupTestCase" || name == "init" || name == "cleanup")
      continue;
    names << name;
  }
  return names;
}

// "k/n": the k-th of n shares (from 1) of the test functions, taken in turn.
bool shareOf(const char* text, const QMetaObject& tests, QByteArrayList* names) {
  int share = 0, shares = 0;
  char end = 0;
  if (std::sscanf(text, "%d/%d%c", &share, &shares, &end) != 2 || shares < 1 || share < 1 ||
      share > shares)
    return false;
  const QByteArrayList all = testFunctions(tests);
  for (int i = share - 1; i < all.size(); i += shares) *names << all[i];
  return !names->isEmpty();  // an empty share would run every function
}

}  // namespace

bool batched_tests::add(const char* file, const QMetaObject* functions, Run run) {
  std::string name(file);
  name.erase(0, name.find_last_of('/') + 1);
  name.erase(name.find('.'));
  tests().emplace(std::move(name), Test{functions, std::move(run)});
  return true;
}

// <program> <test> [--share k/n] [QTest arguments]
// --share runs the k-th of n shares of the test's functions, so that a long test runs as several
// processes side by side; the shares of a test together run each of its functions once.
int main(int argc, char* argv[]) {
  const auto test = argc > 1 ? tests().find(argv[1]) : tests().end();
  if (test == tests().end()) {
    std::fprintf(stderr, "usage: %s <test> [--share k/n] [arguments]; tests:", argv[0]);
    for (const auto& [name, entry] : tests()) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  int first = 2;
  QByteArrayList share;
  if (argc > 3 && std::string(argv[2]) == "--share") {
    if (!shareOf(argv[3], *test->second.functions, &share)) {
      std::fprintf(stderr, "%s: no share %s of its test functions\n", argv[1], argv[3]);
      return 2;
    }
    first = 4;
  }
  std::vector<char*> args{argv[0]};
  args.insert(args.end(), argv + first, argv + argc);
  for (QByteArray& name : share) args.push_back(name.data());
  int count = int(args.size());
  args.push_back(nullptr);
  return test->second.run(count, args.data());
}
