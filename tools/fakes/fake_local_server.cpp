#include "fakes/fake_local_server.h"

#include <QFile>

#include "foundation/byte_view.h"
#include "generated/json/base/json_text.h"

namespace {

FakeReply badRequest(const char* message) { return FakeReply::json({{"message", message}}, 400); }

// A sequence number held as a JSON number or as decimal text; 0 when it is neither.
qint64 sequenceOf(const Json& value) {
  if (value.is_number_integer()) return value.get<qint64>();
  if (value.is_string()) {
    bool ok = false;
    const qint64 number = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
    return ok ? number : 0;
  }
  return 0;
}

std::string idOf(const Json& order) {
  const auto it = order.find("id");
  return it != order.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

FakeLocalServer::FakeLocalServer(Clock& clock, QHostAddress address, quint16 port)
    : server_(clock, std::move(address), port) {
  server_.on("GET", QStringLiteral("/api/datas/quillfern/*"),
             [this](const RecordedRequest& r) { return store(r); });
  server_.on("POST", QStringLiteral("/api/Orders"),
             [this](const RecordedRequest& r) { return createOrder(r); });
  server_.on("PUT", QStringLiteral("/api/Orders/*"),
             [this](const RecordedRequest& r) { return updateOrder(r); });
  server_.on("POST", QStringLiteral("/api/invoices"),
             [this](const RecordedRequest& r) { return invoice(r); });
  server_.on("GET", QStringLiteral("/api/Data/terminal"),
             [this](const RecordedRequest& r) { return terminal(r); });
  server_.on("POST", QStringLiteral("/api/log/info"),
             [this](const RecordedRequest& r) { return log(r, "info"); });
  server_.on("POST", QStringLiteral("/api/log/error"),
             [this](const RecordedRequest& r) { return log(r, "error"); });
}

bool FakeLocalServer::loadStoreFile(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
    return false;
  }
  const QByteArray text = file.readAll();
  Json parsed = parseJson(viewOf(text));
  if (parsed.is_discarded() || !parsed.is_object()) {
    if (error) *error = QStringLiteral("%1 is not a JSON object").arg(path);
    return false;
  }
  setStore(std::move(parsed));
  return true;
}

void FakeLocalServer::serveImage(const QString& path, QByteArray bytes, QByteArray contentType) {
  FakeReply image;
  image.body = std::move(bytes);
  image.contentType = std::move(contentType);
  server_.answer("GET", path, std::move(image));
}

void FakeLocalServer::setFaultEverywhere(FakeFault fault) {
  for (Route route : {Route::Store, Route::CreateOrder, Route::UpdateOrder, Route::Invoice,
                      Route::Terminal, Route::Log})
    faults_[route] = fault;
}

FakeFault FakeLocalServer::fault(Route route) const {
  const auto it = faults_.find(route);
  return it == faults_.end() ? FakeFault::None : it->second;
}

bool FakeLocalServer::failing(Route route) const {
  const FakeFault f = fault(route);
  return f != FakeFault::None && f != FakeFault::Slow;
}

FakeReply FakeLocalServer::reply(Route route, FakeReply normal) const {
  return withFault(fault(route), std::move(normal), slowMs_);
}

FakeReply FakeLocalServer::store(const RecordedRequest&) const {
  if (storeBytes_.isEmpty()) storeBytes_ = FakeReply::json(store_).body;
  FakeReply answer;
  answer.body = storeBytes_;
  return reply(Route::Store, std::move(answer));
}

FakeReply FakeLocalServer::createOrder(const RecordedRequest& request) {
  if (failing(Route::CreateOrder)) return reply(Route::CreateOrder, {});  // nothing is filed
  const Json order = request.json();
  if (!order.is_object()) return badRequest("The order is not a JSON object");
  if (refuseOrders_) return reply(Route::CreateOrder, FakeReply::json(0));
  const qint64 seq = nextSeq_++;
  const std::string id = idOf(order);
  orders_[id] = order;
  seqById_[id] = seq;
  return reply(Route::CreateOrder, FakeReply::json(seq));
}

FakeReply FakeLocalServer::updateOrder(const RecordedRequest& request) {
  if (failing(Route::UpdateOrder)) return reply(Route::UpdateOrder, {});
  const std::string id = request.path.section(QLatin1Char('/'), 3).toStdString();
  const Json order = request.json();
  if (!order.is_object()) return badRequest("The order is not a JSON object");
  if (idOf(order) != id) return badRequest("The order id does not match the address");
  const auto known = seqById_.find(id);
  if (known == seqById_.end()) return FakeReply::json({{"message", "Order not found"}}, 404);
  orders_[id] = order;
  return reply(Route::UpdateOrder, FakeReply::json(known->second));
}

FakeReply FakeLocalServer::invoice(const RecordedRequest& request) {
  if (failing(Route::Invoice)) return reply(Route::Invoice, {});
  const Json post = request.json();
  if (!post.is_object() || !post.contains("invoices") || !post["invoices"].is_array() ||
      post["invoices"].empty())
    return badRequest("The invoice post has no invoices");
  qint64 orderNumber = 0;
  if (post.contains("order") && post["order"].is_object())
    orderNumber = sequenceOf(post["order"].value("seqNum", Json()));
  if (orderNumber == 0 && post["invoices"][0].is_object())
    orderNumber = sequenceOf(post["invoices"][0].value("orderSeqNum", Json()));
  if (orderNumber == 0) return badRequest("The invoice names no order");
  invoices_.push_back(post);
  return reply(Route::Invoice, FakeReply::json(orderNumber));
}

FakeReply FakeLocalServer::terminal(const RecordedRequest& request) const {
  const QString computer = request.query.queryItemValue(QStringLiteral("computer_name"));
  if (computer.isEmpty())
    return reply(Route::Terminal, FakeReply::text("Terminal not registered", 404));
  return reply(Route::Terminal, terminalNameAsJson_ ? FakeReply::json(terminalName_.toStdString())
                                                    : FakeReply::text(terminalName_.toUtf8()));
}

FakeReply FakeLocalServer::log(const RecordedRequest& request, const char* level) {
  FakeReply done;
  done.contentType.clear();
  FakeReply answer = reply(Route::Log, done);
  if (answer.status != 200 || answer.drop) return answer;
  Json message = parseJson(viewOf(request.body));
  if (message.is_discarded()) message = request.body.toStdString();
  if (logAnswer_)
    if (std::optional<FakeReply> own = logAnswer_(message)) return *own;
  logLines_.push_back({QString::fromLatin1(level), std::move(message)});
  return answer;
}
