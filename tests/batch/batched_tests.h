#pragma once

// Test files built together in one program: each file's QTEST_MAIN (or GUILESS / APPLESS) adds
// its test under the file's name instead of defining main(); the program's first argument picks
// the test to run. Included before every test file of a batch, after <QTest> defined the macros.

#include <QTest>
#include <functional>

namespace batched_tests {

using Run = std::function<int(int argc, char* argv[])>;

// Adds the test of the source file `file` (its name without directory and extension), whose
// test functions `tests` describes.
bool add(const char* file, const QMetaObject* tests, Run run);

}  // namespace batched_tests

#define KIOSK_BATCHED_NAME2(n) batchedTestAdded_##n
#define KIOSK_BATCHED_NAME(n) KIOSK_BATCHED_NAME2(n)

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                        \
  namespace {                                                                      \
  const bool KIOSK_BATCHED_NAME(__COUNTER__) = batched_tests::add(                 \
      __FILE__, &TestObject::staticMetaObject, [](int argc, char* argv[]) -> int { \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();         \
        __VA_ARGS__                                                                \
        TestObject tc;                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                 \
        return QTest::qExec(&tc, argc, argv);                                      \
      });                                                                          \
  }
