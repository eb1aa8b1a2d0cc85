// The resident memory one answer makes (not a timed benchmark): a fake server in a child process
// answers on a free 127.0.0.x, and this process reads the answer as the kiosk's road does, then
// prints its peak resident memory (VmHWM) against what it held before the request and, for a
// store, against the answer's size.
//
//   answer_memory flood [--here]         the log-in's request (4 MiB bound), an endless answer
//                                        (--here: from a server on this process's event loop)
//   answer_memory store [items]          a large store download (8,000 items unless given)
//   answer_memory values [MB]            {"compositions":[0,0,...]} (60 MB unless given)
//   answer_memory repeated [MB]          a large store with one key repeated at its end (47 MB)
//   answer_memory spaced-values [MB]     the same with four blanks after each 0
//   answer_memory untyped [MB]           one item whose description is [0    ,0    ,...]
//   answer_memory objects [MB]           {"menuItems":[{},{},...]} (60 MB unless given)
//   answer_memory spaced-objects [MB]    the same with ten blanks after each {}
//   answer_memory scalars [MB]           {"menuItems":[0,0,...]} (60 MB unless given)
// With "--text" after the shape the store is read from this process's own copy of the text,
// without the client, for the reader's share alone.

#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "fakes/fake_server.h"
#include "foundation/clock.h"
#include "generated/json/base/json_convert.h"
#include "generated/json/base/json_text.h"
#include "large_stores.h"
#include "model/left_menu_entity.h"
#include "process_memory.h"
#include "services/api_client.h"
#include "services/bounded_network.h"
#include "services/detached_task.h"
#include "services/store_download.h"

namespace {

constexpr char kPath[] = "/answer";

double megabytes(std::size_t bytes) { return double(bytes) / (1 << 20); }

// `count` copies of element inside {"<key>":[...]}, about `mb` MB in all when count is 0.
std::string repeatedList(const char* key, const std::string& element, double mb) {
  const std::size_t count = std::size_t(mb * 1e6) / (element.size() + 1);
  std::string text = std::string("{\"") + key + "\":[";
  text.reserve(text.size() + count * (element.size() + 1) + 2 + jsonTextPadding);
  for (std::size_t i = 0; i < count; ++i) {
    if (i) text += ',';
    text += element;
  }
  text += "]}";
  return text;
}

// A large store of about `mb` MB whose last key repeats one before it.
std::string storeWithRepeatedKey(double mb) {
  const std::size_t base = largeStoreText(1000).size();
  const double perItem = double(largeStoreText(2000).size() - base) / 1000;
  std::string text = largeStoreText(1000 + int((mb * 1e6 - double(base)) / perItem));
  text.insert(text.size() - 1, ",\"taxes\":[]");
  return text;
}

std::string answerText(const std::string& shape, const char* size) {
  if (shape == "store") return largeStoreText(size ? std::atoi(size) : 8000);
  const double mb = size ? std::atof(size) : 60;
  if (shape == "values") return repeatedList("compositions", "0", mb);
  if (shape == "spaced-values") return repeatedList("compositions", "0    ", mb);
  if (shape == "untyped") {
    // One item whose untyped description is that list.
    std::string text = repeatedList("description", "0    ", mb);
    return "{\"menuItems\":[" + text + "]}";
  }
  if (shape == "objects") return repeatedList("menuItems", "{}", mb);
  if (shape == "spaced-objects") return repeatedList("menuItems", "{}          ", mb);
  if (shape == "scalars") return repeatedList("menuItems", "0", mb);
  if (shape == "repeated") return storeWithRepeatedKey(size ? mb : 47);
  return std::string();
}

// The child: the server, answering every request at kPath with the text (endless when empty);
// writes "host port" to `out`, then serves until the parent goes.
int serve(const std::string& text, int out) {
  int argc = 1;
  char name[] = "answer_memory_server";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  SystemClock clock;
  std::unique_ptr<FakeServer> server;
  for (int last = 150; last < 250 && !server; ++last) {
    server = std::make_unique<FakeServer>(clock,
                                          QHostAddress(QStringLiteral("127.0.0.%1").arg(last)), 0);
    if (!server->listen()) server.reset();
  }
  if (!server) return 1;
  FakeReply reply = FakeReply::endless(0);
  if (!text.empty()) {
    reply = FakeReply::text(QByteArray::fromStdString(text));
    reply.contentType = "application/json";
  }
  server->answer("GET", kPath, reply);
  server->answer("POST", kPath, reply);
  if (!tellParent(out, server->url(kPath).toEncoded())) return 1;
  return app.exec();
}

std::string outcome(const std::shared_ptr<LeftMenuData>& tree) {
  if (!tree) return "no store";
  const auto count = [](const auto& list) { return list ? list->size() : std::size_t(0); };
  return "a store of " + std::to_string(count(tree->menuItems)) + " items, " +
         std::to_string(count(tree->compositions)) + " compositions";
}

// The answer read as its road reads it; what came of it goes to result.
QCoro::Task<> readAnswer(ApiClient& api, QUrl url, bool store, std::string& result) {
  try {
    if (!store) {
      Json body = Json::object();  // named: GCC 12 mishandles a braced argument here
      body["user"] = "staff";
      const ApiResponse answer = co_await api.post(url, std::move(body), {}, ApiTimeouts::cloud);
      result = "an answer of " + std::to_string(answer.raw.size()) + " bytes";
      co_return;
    }
    const ApiResponse answer =
        co_await api.get(url, {}, ApiTimeouts::download, ApiDecoding::RawOnly);
    result = outcome(StoreDownload::read(answer));
  } catch (const std::exception& error) {
    result = std::string("refused: ") + error.what();
  }
}

// Forgets the peak so far (making the text took more than reading it may), and gives the memory
// freed since back to the system, so the reading does not find it at hand.
void resetPeak() {
  malloc_trim(0);
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

void report(const std::string& shape, std::size_t textBytes, const std::string& result,
            const Resident& before, const Resident& after, const char* how) {
  std::printf(
      "%s, %.1f MiB %s: %s; VmRSS before %.1f MiB, VmHWM %.1f MiB, peak over the start "
      "%.1f MiB (%.1f times the text)\n",
      shape.c_str(), megabytes(textBytes), how, result.c_str(), before.rss, after.hwm,
      after.hwm - before.rss, (after.hwm - before.rss) / megabytes(textBytes));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string shape = argc > 1 ? argv[1] : "";
  const bool ownText = argc > 2 && std::strcmp(argv[argc - 1], "--text") == 0;
  const char* size = argc > (ownText ? 3 : 2) ? argv[2] : nullptr;
  std::string text = shape == "flood" ? std::string() : answerText(shape, size);
  if (shape != "flood" && text.empty()) {
    std::fprintf(
        stderr,
        "usage: answer_memory flood [--here] | store [items] | values [MB] | "
        "spaced-values [MB] | untyped [MB] | repeated [MB] | objects [MB] | spaced-objects [MB] | "
        "scalars [MB] [--text]\n");
    return 2;
  }
  const std::size_t textBytes = text.size();

  if (ownText) {
    // With room after it, as the client hands a raw answer over.
    std::string answer = std::move(text);
    answer.reserve(answer.size() + jsonTextPadding);
    resetPeak();
    // Without the text: the multiple counts the text itself.
    Resident start = resident();
    start.rss -= megabytes(textBytes);
    std::string result;
    try {
      result = outcome(
          JsonConvert::fromJsonBytesAsT<LeftMenuData>(answer, answer.capacity() - answer.size()));
    } catch (const std::exception& error) {
      result = std::string("refused: ") + error.what();
    }
    report(shape, textBytes, result, start, resident(), "of text read in place");
    return 0;
  }

  // "flood --here": the server in this process, on the client's own event loop.
  const bool here = shape == "flood" && argc > 2 && std::strcmp(argv[2], "--here") == 0;
  std::unique_ptr<QCoreApplication> ownLoop;
  std::unique_ptr<FakeServer> server;
  SystemClock clock;
  QUrl url;
  Child child;
  if (here) {
    ownLoop = std::make_unique<QCoreApplication>(argc, argv);
    server = std::make_unique<FakeServer>(clock, QHostAddress::LocalHost, 0);
    if (server->listen()) url = server->url(kPath);
    server->answer("POST", kPath, FakeReply::endless(0));
  } else {
    child = startChild([&text](int out) { return serve(text, out); });
    url = QUrl(QString::fromStdString(child.line));
  }
  if (!url.isValid()) {
    std::fprintf(stderr, "the fake server did not start\n");
    return 1;
  }
  std::string().swap(text);  // the child holds it
  if (!ownLoop) ownLoop = std::make_unique<QCoreApplication>(argc, argv);
  QCoreApplication& app = *ownLoop;
  BoundedNetwork network;
  ApiClient api(network, clock);
  resetPeak();
  const Resident before = resident();
  std::string result;
  runDetached(nullptr, "answer", readAnswer(api, url, shape != "flood", result),
              [&app] { app.quit(); });
  app.exec();
  const Resident after = resident();
  endChild(child);
  if (shape == "flood") {
    std::printf(
        "endless answer to the log-in's request: %s; VmRSS before %.1f MiB, VmHWM %.1f "
        "MiB\n",
        result.c_str(), before.rss, after.hwm);
    return 0;
  }
  report(shape, textBytes, result, before, after, "answer");
  return 0;
}
