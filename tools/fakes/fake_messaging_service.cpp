#include "fakes/fake_messaging_service.h"

namespace {

// The text under key, or nullopt when it is missing or not a JSON string.
std::optional<QString> textAt(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

FakeReply refused(const char* message) {
  return FakeReply::json({{"code", 1}, {"message", message}, {"data", nullptr}}, 400);
}

}  // namespace

FakeMessagingService::FakeMessagingService(Clock& clock, QHostAddress address, quint16 port,
                                           QString path)
    : server_(clock, std::move(address), port), path_(std::move(path)) {
  if (!path_.startsWith(QLatin1Char('/'))) path_.prepend(QLatin1Char('/'));
  server_.on("POST", path_, [this](const RecordedRequest& r) { return receive(r); });
}

FakeReply FakeMessagingService::receive(const RecordedRequest& request) {
  if (auto failed = faultReply(fault_)) return *failed;
  const Json body = request.json();
  if (!body.is_object()) return refused("The message is not a JSON object");
  const auto type = textAt(body, "type");
  const auto to = textAt(body, "to");
  const auto message = textAt(body, "message");
  const auto subject = textAt(body, "subject");
  if (!type || (*type != QLatin1String("text") && *type != QLatin1String("email")))
    return refused("Unknown message type");
  if (!to || to->trimmed().isEmpty()) return refused("No recipient");
  if (!message) return refused("No message");
  sent_.push_back({*type, *to, *message, subject.value_or(QString())});
  FakeReply ok = FakeReply::json({{"code", 0}, {"message", "sent"}, {"data", nullptr}});
  if (fault_ == FakeFault::Slow) ok.delayMs = slowMs_;
  return ok;
}
