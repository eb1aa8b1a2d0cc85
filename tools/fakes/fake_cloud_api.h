#pragma once

#include <QHostAddress>
#include <QString>
#include <QUrl>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fakes/fake_fault.h"
#include "fakes/fake_server.h"
#include "generated/json/base/json.h"

// The maker's cloud API: staff log-in and branch confirmation, loyalty member look-up and
// sign-up. Every answer is the envelope {code, message, data}; code 0 is success.
//   POST api/v1/login/quill-fern/pre, POST api/v1/login/quill-fern/post,
//   GET api/v1/customers/quill-fern?phoneNumber=, POST api/v1/customers/register-quill-fern
class FakeCloudApi {
 public:
  enum class Route { Login, Confirm, Lookup, Register };

  struct Member {
    std::string id;
    std::string firstName;
    std::string lastName;
    std::string email;
    std::string phone;  // digits
    std::string branchId;
  };

  // basePath: the path of the cloud base address ("/" or e.g. "/cloud/").
  FakeCloudApi(Clock& clock, QHostAddress address, quint16 port,
               QString basePath = QStringLiteral("/"));

  bool listen() { return server_.listen(); }
  QString errorString() const { return server_.errorString(); }
  FakeServer& server() { return server_; }
  const std::vector<RecordedRequest>& requests() const { return server_.requests(); }
  // The base address to configure in the kiosk, ending in "/".
  QUrl baseUrl() const { return server_.url(basePath_); }

  // The one staff account accepted. Until one is set every non-empty user name and password
  // is accepted.
  void setAccount(QString user, QString password) {
    account_ = {{std::move(user), std::move(password)}};
  }
  void setCompanyId(std::string companyId) { companyId_ = std::move(companyId); }
  const std::string& companyId() const { return companyId_; }
  // Branches offered at log-in, as the store's branch records or as the cloud's own.
  void setBranches(const Json& branches);
  // The store's company id and branches.
  void useStore(const Json& store);
  // The branch confirmation answers code 3 for every branch.
  void setRefuseConfirmation(bool refuse) { refuseConfirmation_ = refuse; }
  // Tokens issued by successful log-ins, oldest first.
  const std::vector<std::string>& tokens() const { return tokens_; }

  void addMember(Member member) { members_.push_back(std::move(member)); }
  const std::vector<Member>& members() const { return members_; }

  void setFault(Route route, FakeFault fault) { faults_[route] = fault; }
  void setSlowDelayMs(int ms) { slowMs_ = ms; }

  // The 24-key branch of the log-in answer made from a store or cloud branch record.
  static Json availableBranch(const Json& branch);
  // The 30-key customer record of the member look-up.
  Json memberRecord(const Member& member) const;

 private:
  FakeFault fault(Route route) const;
  FakeReply reply(Route route, FakeReply normal) const;
  FakeReply login(const RecordedRequest& request);
  FakeReply confirm(const RecordedRequest& request) const;
  FakeReply lookup(const RecordedRequest& request) const;
  FakeReply registerMember(const RecordedRequest& request);

  FakeServer server_;
  QString basePath_;
  std::optional<std::pair<QString, QString>> account_;
  std::string companyId_ = "company-1";
  Json branches_ = Json::array();
  bool refuseConfirmation_ = false;
  std::vector<std::string> tokens_;
  std::vector<Member> members_;
  std::map<Route, FakeFault> faults_;
  int slowMs_ = 30000;
  int memberCount_ = 0;
};
