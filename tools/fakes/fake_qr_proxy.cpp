#include "fakes/fake_qr_proxy.h"

#include <climits>

#include "fakes/fake_json.h"

namespace {

QString amountText(const Json& object, const char* key) {
  const auto it = object.find(key);
  const double value = it != object.end() && it->is_number() ? it->get<double>() : 0.0;
  return QString::number(value, 'f', 2);
}

// The proxy's answer: 12 keys, each a text or null.
Json answer(const char* code, const char* errorMessage, const char* result,
            const FakeQrProxy::Transaction* transaction, const Json& request) {
  auto orNull = [](const std::string& text) { return text.empty() ? Json() : Json(text); };
  Json out;
  out["code"] = code;
  out["error_message"] = errorMessage;
  out["merchant_id"] = orNull(textOf(request, "merchant"));
  out["method"] = transaction ? Json("alipay") : Json();
  out["pos_local_time"] = orNull(textOf(request, "localTime"));
  out["reference"] = transaction ? Json("ref-" + transaction->id) : Json();
  out["result"] = result;
  const Json& pay = transaction ? transaction->payRequest : request;
  const bool amounts = pay.is_object() && pay.contains("total");
  out["subTotal"] = amounts ? Json(amountText(pay, "total").toStdString()) : Json();
  out["terminal_id"] = "kiosk";
  out["tip"] = amounts ? Json("0.00") : Json();
  out["total"] = amounts ? Json(amountText(pay, "total").toStdString()) : Json();
  out["transaction_id"] = transaction ? Json(transaction->id) : Json();
  return out;
}

Json stateAnswer(const FakeQrProxy::Transaction& t, const Json& request) {
  switch (t.state) {
    case FakeQrProxy::State::Paid:
      return answer("00", "", "success", &t, request);
    case FakeQrProxy::State::Cancelled:
      return answer("89", "Payment cancelled", "cancelled", &t, request);
    case FakeQrProxy::State::Failed:
      return answer("05", "Payment declined", "fail", &t, request);
    case FakeQrProxy::State::Pending:
      break;
  }
  return answer("09", "Waiting for the customer to confirm", "pending", &t, request);
}

}  // namespace

FakeQrProxy::FakeQrProxy(Clock& clock, QHostAddress address, quint16 port, QString basePath)
    : server_(clock, std::move(address), port), basePath_(std::move(basePath)) {
  while (basePath_.endsWith(QLatin1Char('/'))) basePath_.chop(1);
  server_.on("POST", basePath_ + QStringLiteral("/pay"), [this](const RecordedRequest& r) {
    FakeReply reply = pay(r);
    reply.delayMs = payDelayMs_;
    return reply;
  });
  server_.on("POST", basePath_ + QStringLiteral("/inquiry"),
             [this](const RecordedRequest& r) { return inquiry(r); });
  server_.on("POST", basePath_ + QStringLiteral("/cancel"),
             [this](const RecordedRequest& r) { return cancel(r); });
}

QUrl FakeQrProxy::baseUrl() const { return server_.url(basePath_ + QLatin1Char('/')); }

std::optional<FakeReply> FakeQrProxy::failure() const {
  if (mode_ == Mode::ServerError)
    return FakeReply::json({{"message", "Internal server error"}}, 500);
  if (mode_ == Mode::Drop) {
    FakeReply dropped;
    dropped.drop = true;
    return dropped;
  }
  return std::nullopt;
}

FakeQrProxy::Transaction* FakeQrProxy::find(const Json& body) {
  const auto it = transactions_.find(textOf(body, "transactionId"));
  if (it == transactions_.end() || it->second.merchant != textOf(body, "merchant")) return nullptr;
  return &it->second;
}

FakeQrProxy::Mode FakeQrProxy::modeOfCode(const std::string& code) {
  const std::string prefix = code.substr(0, 2);
  if (prefix == "02") return Mode::InvalidCode;
  if (prefix == "05") return Mode::Declined;
  if (prefix == "89") return Mode::Cancelled;
  if (prefix == "09") return Mode::PendingThenSuccess;
  return Mode::Success;
}

FakeReply FakeQrProxy::pay(const RecordedRequest& request) {
  if (auto failed = failure()) return *failed;
  const Json body = request.json();
  if (!body.is_object()) return FakeReply::json({{"message", "Invalid request"}}, 400);
  const Mode mode = mode_ == Mode::ByCode ? modeOfCode(textOf(body, "barcode")) : mode_;
  if (textOf(body, "barcode").empty() || mode == Mode::InvalidCode)
    return FakeReply::json(answer("02", "Invalid payment code", "fail", nullptr, body));
  if (textOf(body, "merchant").empty())
    return FakeReply::json(answer("01", "Unknown merchant", "fail", nullptr, body));

  Transaction t;
  t.id = "ctxn" + std::to_string(++count_);
  t.merchant = textOf(body, "merchant");
  t.payRequest = body;
  t.mode = mode;
  t.pollsLeft = 0;
  switch (mode) {
    case Mode::Success:
      t.state = State::Paid;
      break;
    case Mode::PendingThenSuccess:
    case Mode::PendingThenCancelled:
      t.state = State::Pending;
      t.pollsLeft = pendingPolls_;
      break;
    case Mode::PendingForever:
      t.state = State::Pending;
      t.pollsLeft = INT_MAX;
      break;
    case Mode::Cancelled:
      t.state = State::Cancelled;
      break;
    default:
      t.state = State::Failed;
      break;
  }
  const Transaction& stored = transactions_[t.id] = std::move(t);
  if (stored.mode == Mode::Declined)
    return FakeReply::json(answer("05", "Payment declined", "fail", &stored, body));
  if (stored.mode == Mode::Cancelled)
    return FakeReply::json(
        answer("89", "Payment cancelled by the customer", "cancelled", &stored, body));
  return FakeReply::json(stateAnswer(stored, body));
}

FakeReply FakeQrProxy::inquiry(const RecordedRequest& request) {
  if (auto failed = failure()) return *failed;
  const Json body = request.json();
  if (!body.is_object()) return FakeReply::json({{"message", "Invalid request"}}, 400);
  Transaction* t = find(body);
  if (!t) return FakeReply::json(answer("01", "Transaction not found", "fail", nullptr, body));
  ++t->inquiries;
  if (t->state == State::Pending) {
    if (t->pollsLeft > 0) {
      if (t->pollsLeft != INT_MAX) --t->pollsLeft;
    } else {
      t->state = t->mode == Mode::PendingThenSuccess ? State::Paid : State::Cancelled;
    }
  }
  return FakeReply::json(stateAnswer(*t, body));
}

FakeReply FakeQrProxy::cancel(const RecordedRequest& request) {
  if (auto failed = failure()) return *failed;
  const Json body = request.json();
  if (!body.is_object()) return FakeReply::json({{"message", "Invalid request"}}, 400);
  Transaction* t = find(body);
  if (!t) return FakeReply::json(answer("01", "Transaction not found", "fail", nullptr, body));
  if (t->state == State::Paid)
    return FakeReply::json(answer("03", "Transaction already paid", "fail", t, body));
  t->state = State::Cancelled;
  return FakeReply::json(answer("00", "Transaction cancelled", "cancelled", t, body));
}
