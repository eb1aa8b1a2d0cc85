#include "fakes/fake_payment_server.h"

#include <algorithm>

#include "fakes/fake_json.h"
#include "foundation/clock.h"

namespace {

FakeReply error400(const char* message) { return FakeReply::json({{"message", message}}, 400); }

double number(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

double cents(double amount) { return double(qRound64(amount * 100.0)) / 100.0; }

}  // namespace

FakePaymentServer::FakePaymentServer(Clock& clock, QHostAddress address, quint16 port)
    : server_(clock, std::move(address), port) {
  for (const char* path :
       {"/api/pax/pay", "/api/dejavoo/pay", "/api/pax/pay/obsolete", "/api/demo/pay"})
    server_.on("POST", QString::fromLatin1(path),
               [this](const RecordedRequest& r) { return sale(r); });
}

Json FakePaymentServer::saleRecord(const Json& request, int statusId) {
  return saleRecord(request, statusId, nameOnCard_);
}

Json FakePaymentServer::saleRecord(const Json& request, int statusId, const QString& nameOnCard) {
  const double amount = number(request, "amount");
  const double tip = number(request, "tip");
  const int n = ++transactionCount_;
  Json record;
  record["message"] = statusId == 5 ? "APPROVED" : "DUPLICATE TRANSACTION";
  record["transactionTime"] =
      server_.clock().now().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
  record["authCode"] = QStringLiteral("A%1").arg(n, 5, 10, QLatin1Char('0')).toStdString();
  record["ecrRefNum"] = valueOr(request, "eCRRefNum");
  record["transactionNum"] = QString::number(1000 + n).toStdString();
  record["statusID"] = statusId;
  record["totalAmount"] = cents(amount + tip);
  record["tipAmount"] = cents(tip);
  record["taxAmount"] = 0.0;
  record["saleAmount"] = cents(amount);
  record["signature"] = nullptr;
  record["cardNum"] = "************4242";
  record["cardType"] = "VISA";
  record["nameOnCard"] = nameOnCard.toStdString();
  record["expDate"] = "1230";
  record["terminalIP"] = valueOr(request, "terminalip");
  record["terminalPort"] = valueOr(request, "port");
  return record;
}

const std::vector<FakePaymentServer::CentsRule>& FakePaymentServer::centsRules() {
  static const std::vector<CentsRule> rules = {
      {1, Mode::Decline, 0, "declined"},
      {2, Mode::Cancel, 0, "cancelled on the terminal"},
      {3, Mode::Unreachable, 0, "terminal out of reach"},
      {4, Mode::Duplicate, 0, "approved as a repeated sale (statusID 3)"},
      {5, Mode::NoName, 0, "approved without a name on the card"},
      {6, Mode::Approve, 15000, "approved after 15 s"},
      {7, Mode::Approve, 130000, "no answer within the kiosk's two minutes"},
  };
  return rules;
}

const FakePaymentServer::CentsRule* FakePaymentServer::ruleOfTotal(double total) {
  const int cents = int(qRound64(total * 100.0) % 100);
  for (const CentsRule& rule : centsRules())
    if (rule.cents == cents) return &rule;
  return nullptr;
}

FakeReply FakePaymentServer::sale(const RecordedRequest& request) {
  Mode mode = modes_[nextMode_];
  if (nextMode_ + 1 < modes_.size()) ++nextMode_;
  const Json body = request.json();
  int delayMs = 0;
  if (mode == Mode::ByCents) {
    const CentsRule* rule =
        body.is_object() ? ruleOfTotal(number(body, "amount") + number(body, "tip")) : nullptr;
    mode = rule ? rule->mode : Mode::Approve;
    delayMs = rule ? rule->delayMs : 0;
  }
  sales_.push_back({request.path, body, mode});
  FakeReply reply = answer(request, body, mode);
  reply.delayMs = std::max(reply.delayMs, delayMs);
  return reply;
}

FakeReply FakePaymentServer::answer(const RecordedRequest& request, const Json& body, Mode mode) {
  switch (mode) {
    case Mode::ServerError:
      return FakeReply::json({{"message", "Internal server error"}}, 500);
    case Mode::Drop: {
      FakeReply dropped;
      dropped.drop = true;
      return dropped;
    }
    default:
      break;
  }
  if (!body.is_object() || !body.contains("amount") || !body["amount"].is_number())
    return error400("Invalid sale request");
  switch (mode) {
    case Mode::Decline:
      return error400("DECLINED");
    case Mode::Cancel:
      return error400(request.path.startsWith(QLatin1String("/api/pax/")) ? "ABORTED" : "Canceled");
    case Mode::Unreachable:
      return error400("POSLINK COMMUNICATION ERROR: CONNECT ERROR");
    case Mode::Duplicate:
      return FakeReply::json(saleRecord(body, duplicateStatusId_));
    case Mode::Slow: {
      FakeReply late = FakeReply::json(saleRecord(body, 5));
      late.delayMs = slowMs_;
      return late;
    }
    case Mode::NoName:
      return FakeReply::json(saleRecord(body, 5, QString()));
    default:
      return FakeReply::json(saleRecord(body, 5));
  }
}
