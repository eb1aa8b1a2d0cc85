// The memory an answer that never ends takes from the kiosk, whatever its framing, and a head that
// never ends: a server on a thread of this process writes it over a loopback socket as fast as
// the socket takes it, and the client reads it as the filing road does (a 4 MiB bound). The
// counters are the peak resident memory over what the process held before the request (VmHWM
// less VmRSS, the peak reset first), the worst of the runs, and what the server got to send.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <algorithm>
#include <exception>
#include <string>

#include "fakes/fake_flood_server.h"
#include "foundation/clock.h"
#include "process_memory.h"
#include "services/api_client.h"
#include "services/bounded_network.h"
#include "services/detached_task.h"

namespace {

// Forgets the peak so far and gives the memory freed since back to the system.
void resetPeak() {
  malloc_trim(0);
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

QCoro::Task<> post(ApiClient& api, QUrl url, std::string& outcome) {
  try {
    Json body = Json::object();  // named: GCC 12 mishandles a braced argument here
    body["orderId"] = 1;
    const ApiResponse answer = co_await api.post(url, std::move(body), {}, ApiTimeouts::filing);
    outcome = "an answer of " + std::to_string(answer.raw.size()) + " bytes";
  } catch (const std::exception& error) {
    outcome = error.what();
  }
}

void answerGrowth(benchmark::State& state, FloodShape shape) {
  double worst = 0, sent = 0;
  std::string outcome;
  for (auto _ : state) {
    FakeFloodServer server(QHostAddress::LocalHost, shape, false);
    if (!server.listening()) {
      state.SkipWithError("no loopback listener");
      return;
    }
    resetPeak();
    const Resident before = resident();
    {
      SystemClock clock;
      BoundedNetwork network;
      ApiClient api(network, clock);
      QEventLoop loop;
      bool done = false;
      runDetached(nullptr, "answer", post(api, server.url("/flood"), outcome), [&] {
        done = true;
        loop.quit();
      });
      if (!done) loop.exec();
    }
    worst = std::max(worst, resident().hwm - before.rss);
    sent = std::max(sent, double(server.sent()) / (1 << 20));
  }
  state.counters["worst_growth_MiB"] = worst;
  state.counters["sent_MiB"] = sent;
  state.SetLabel(outcome.substr(outcome.find(": ") + 2));
}

}  // namespace

#define KIOSK_GROWTH(name, shape) \
  BENCHMARK_CAPTURE(answerGrowth, name, shape)->Iterations(3)->Unit(benchmark::kMillisecond)
KIOSK_GROWTH(many_chunks, FloodShape::Chunks);
KIOSK_GROWTH(one_chunk, FloodShape::OneChunk);
KIOSK_GROWTH(huge_length, FloodShape::HugeLength);
KIOSK_GROWTH(close_delimited, FloodShape::CloseDelimited);
KIOSK_GROWTH(endless_status_line, FloodShape::EndlessStatusLine);
KIOSK_GROWTH(endless_header_line, FloodShape::EndlessHeaderLine);
KIOSK_GROWTH(endless_headers, FloodShape::EndlessHeaders);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
