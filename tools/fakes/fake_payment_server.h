#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <vector>

#include "fakes/fake_server.h"
#include "generated/json/base/json.h"

// The payment server of the local server (port 5002): runs a card sale on the terminal and
// answers the sale record, or an error status when the sale does not go through.
// Paths: "api/pax/pay", "api/dejavoo/pay", "api/pax/pay/obsolete", "api/demo/pay".
class FakePaymentServer {
 public:
  enum class Mode {
    Approve,      // 200, statusID 5
    Duplicate,    // 200, a repeated sale: statusID duplicateStatusId (3 at first)
    Decline,      // 400 {"message": "DECLINED"}
    Cancel,       // 400 {"message": "ABORTED"} on the PAX paths, "Canceled" on the others
    Unreachable,  // 400 {"message": "POSLINK COMMUNICATION ERROR: CONNECT ERROR"}
    Slow,         // approves after slowDelayMs, beyond the kiosk's two-minute receive time-out
    ServerError,  // 500
    Drop,         // connection closed without an answer
    NoName,       // 200, statusID 5, no name on the card ("nameOnCard" empty)
    ByCents,      // the cents of the sale's total ("amount" plus "tip") choose (centsRules()):
                  // the demo's terminal
  };

  // What a sale of Mode::ByCents does when its total ends in these cents; any other cents
  // approve with the name on the card at once.
  struct CentsRule {
    int cents;
    Mode mode;
    int delayMs;  // the answer waits this long on the clock
    const char* outcome;
  };
  static const std::vector<CentsRule>& centsRules();
  // The rule a sale's total takes, or nullptr: the default approval.
  static const CentsRule* ruleOfTotal(double total);

  struct Sale {
    QString path;
    Json request;
    Mode mode;
  };

  explicit FakePaymentServer(Clock& clock, QHostAddress address, quint16 port = 5002);

  bool listen() { return server_.listen(); }
  QString errorString() const { return server_.errorString(); }
  FakeServer& server() { return server_; }
  const std::vector<RecordedRequest>& requests() const { return server_.requests(); }
  QUrl url(const QString& path = QStringLiteral("/")) const { return server_.url(path); }

  // Every sale from now on.
  void setMode(Mode mode) { setModes({mode}); }
  // One mode per sale in order, then the last one again (a decline, then an approval, ...).
  void setModes(std::vector<Mode> modes) {
    if (modes.empty()) return;
    modes_ = std::move(modes);
    nextMode_ = 0;
  }
  void setDuplicateStatusId(int statusId) { duplicateStatusId_ = statusId; }
  // The card holder's name the terminal reports.
  void setNameOnCard(QString name) { nameOnCard_ = std::move(name); }
  // 130 s at first.
  void setSlowDelayMs(int ms) { slowMs_ = ms; }

  const std::vector<Sale>& sales() const { return sales_; }

  // The answer of an approved sale for a request body, with the given statusID.
  Json saleRecord(const Json& request, int statusId);

 private:
  FakeReply sale(const RecordedRequest& request);
  FakeReply answer(const RecordedRequest& request, const Json& body, Mode mode);
  Json saleRecord(const Json& request, int statusId, const QString& nameOnCard);

  FakeServer server_;
  std::vector<Mode> modes_{Mode::Approve};
  std::size_t nextMode_ = 0;
  int duplicateStatusId_ = 3;
  QString nameOnCard_ = QStringLiteral("DOE/JANE");
  int slowMs_ = 130000;
  int transactionCount_ = 0;
  std::vector<Sale> sales_;
};
Q_DECLARE_METATYPE(FakePaymentServer::Mode)
