#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <memory>
#include <string>

class ApiClient;
class Endpoints;
struct LoginResponseData;

// The staff log-in against the cloud API through the client: the account check and the branch
// confirmation, their answers turned into plain results. Both requests send the device values of
// LoginDevice. Shows nothing; a failure is logged by its kind only, never with the password, the
// token or the answer.
class StaffLoginService {
 public:
  struct LogInResult {
    enum class Outcome {
      Accepted,  // code 0 with data
      Refused,   // code not 0, or none
      NoData,    // code 0 without data
      Failed,    // no answer, a bad status, or an answer that cannot be read
    };
    Outcome outcome = Outcome::Failed;
    QString message;                                // the cloud's message (Refused, NoData)
    std::shared_ptr<const LoginResponseData> data;  // Accepted: company, branches, token
  };

  struct ConfirmResult {
    enum class Outcome {
      Accepted,  // code 0
      Refused,   // code not 0, or none
      Failed,    // no answer, a bad status, or an answer that cannot be read
    };
    Outcome outcome = Outcome::Failed;
    QString message;  // the cloud's message (Refused)
  };

  // POST "api/v1/login/quill-fern/pre" with the device headers and {UserName, Passcode}.
  static QCoro::Task<LogInResult> logIn(ApiClient& api, const Endpoints& endpoints,
                                        QString userName, QString passcode);
  // POST "api/v1/login/quill-fern/post" without a body: the company and branch ids, the device
  // values and the log-in's token as a bearer token, all as headers.
  static QCoro::Task<ConfirmResult> confirmBranch(ApiClient& api, const Endpoints& endpoints,
                                                  std::string companyId, std::string branchId,
                                                  std::string token);
};
