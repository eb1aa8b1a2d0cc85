#include "fakes/fake_cloud_api.h"

#include <QUuid>

#include "fakes/fake_json.h"

namespace {

Json envelope(int code, const char* message, Json data = nullptr) {
  Json out;
  out["code"] = code;
  out["message"] = message;
  out["data"] = std::move(data);
  return out;
}

std::string header(const RecordedRequest& request, const char* name) {
  return request.header(name).toStdString();
}

}  // namespace

FakeCloudApi::FakeCloudApi(Clock& clock, QHostAddress address, quint16 port, QString basePath)
    : server_(clock, std::move(address), port), basePath_(std::move(basePath)) {
  if (!basePath_.startsWith(QLatin1Char('/'))) basePath_.prepend(QLatin1Char('/'));
  if (!basePath_.endsWith(QLatin1Char('/'))) basePath_.append(QLatin1Char('/'));
  setBranches(Json::parse(R"([
    {"id": "branch-1", "companyID": "company-1", "name": "Downtown", "street": "1 Main Street",
     "city": "Springfield", "phone": "555-010-1000"},
    {"id": "branch-2", "companyID": "company-1", "name": "Riverside", "street": "2 River Road",
     "city": "Springfield", "phone": "555-010-2000"}])"));
  server_.on("POST", basePath_ + QStringLiteral("api/v1/login/quill-fern/pre"),
             [this](const RecordedRequest& r) { return login(r); });
  server_.on("POST", basePath_ + QStringLiteral("api/v1/login/quill-fern/post"),
             [this](const RecordedRequest& r) { return confirm(r); });
  server_.on("GET", basePath_ + QStringLiteral("api/v1/customers/quill-fern"),
             [this](const RecordedRequest& r) { return lookup(r); });
  server_.on("POST", basePath_ + QStringLiteral("api/v1/customers/register-quill-fern"),
             [this](const RecordedRequest& r) { return registerMember(r); });
}

Json FakeCloudApi::availableBranch(const Json& branch) {
  Json out;
  for (const char* key :
       {"id", "companyID", "name", "street", "city", "state", "country", "zip", "website", "email",
        "phone", "fax", "imageID", "status", "isParent", "isDeleted"})
    out[key] = valueOr(branch, key);
  // The store spells it "doAutoCloseout", the cloud "doAutoCloseOut".
  out["doAutoCloseOut"] = valueOr(branch, "doAutoCloseOut", valueOr(branch, "doAutoCloseout"));
  for (const char* key : {"autoCloseOutTime", "poPrefix", "image", "latitude", "longitude"})
    out[key] = valueOr(branch, key);
  out["openDays"] = valueOr(branch, "openDays", Json::array());
  out["adImages"] = valueOr(branch, "adImages", Json::array());
  if (out["status"].is_null()) out["status"] = 1;
  for (const char* flag : {"isParent", "isDeleted", "doAutoCloseOut"})
    if (out[flag].is_null()) out[flag] = false;
  return out;
}

void FakeCloudApi::setBranches(const Json& branches) {
  branches_ = Json::array();
  if (!branches.is_array()) return;
  for (const Json& branch : branches)
    if (branch.is_object()) branches_.push_back(availableBranch(branch));
}

void FakeCloudApi::useStore(const Json& store) {
  if (!store.is_object()) return;
  if (store.contains("branches")) setBranches(store["branches"]);
  if (std::string company = textOf(store.value("company", Json()), "id"); !company.empty())
    companyId_ = company;
  else if (!branches_.empty() && branches_[0]["companyID"].is_string())
    companyId_ = branches_[0]["companyID"].get<std::string>();
}

Json FakeCloudApi::memberRecord(const Member& member) const {
  Json out;
  out["id"] = member.id;
  out["companyID"] = companyId_;
  out["fName"] = member.firstName;
  out["lName"] = member.lastName;
  out["birthday"] = nullptr;
  out["gender"] = nullptr;
  out["customerMembershipID"] = nullptr;
  out["branchID"] = member.branchId;
  out["email"] = member.email;
  out["createDate"] = "2024-01-01T00:00:00";
  out["firstVisit"] = nullptr;
  out["visits"] = 3;
  out["notes"] = nullptr;
  out["isDeleted"] = false;
  out["imageID"] = nullptr;
  out["lastActive"] = nullptr;
  out["lastBranchID"] = nullptr;
  out["lastOrderDate"] = nullptr;
  out["vipCardID"] = nullptr;
  out["customerLoginID"] = nullptr;
  out["spending"] = 120;
  out["spendingCount"] = 3;
  out["branch"] = nullptr;
  out["lastBranch"] = nullptr;
  Json phone;
  phone["id"] = 1;
  phone["customerID"] = member.id;
  phone["companyID"] = companyId_;
  phone["phone"] = member.phone;
  phone["extention"] = nullptr;
  out["phoneNumbers"] = Json::array({phone});
  out["addresses"] = Json::array();
  out["image"] = nullptr;
  out["customerMembership"] = nullptr;
  out["customerLogin"] = nullptr;
  out["invoices"] = nullptr;
  return out;
}

FakeFault FakeCloudApi::fault(Route route) const {
  const auto it = faults_.find(route);
  return it == faults_.end() ? FakeFault::None : it->second;
}

FakeReply FakeCloudApi::reply(Route route, FakeReply normal) const {
  return withFault(fault(route), std::move(normal), slowMs_);
}

FakeReply FakeCloudApi::login(const RecordedRequest& request) {
  if (auto failed = faultReply(fault(Route::Login))) return *failed;  // no token is issued
  if (header(request, "device_type") != "quillfernkiosk" || header(request, "device_id").empty())
    return reply(Route::Login, FakeReply::json(envelope(3, "Unsupported device")));
  const Json body = request.json();
  const auto it = body.is_object() ? body.find("UserName") : body.end();
  const auto pass = body.is_object() ? body.find("Passcode") : body.end();
  if (it == body.end() || pass == body.end() || !it->is_string() || !pass->is_string())
    return reply(Route::Login, FakeReply::json(envelope(2, "UserName and Passcode are required")));
  const QString user = QString::fromStdString(it->get<std::string>());
  const QString password = QString::fromStdString(pass->get<std::string>());
  const bool accepted = account_ ? (user == account_->first && password == account_->second)
                                 : (!user.isEmpty() && !password.isEmpty());
  if (!accepted)
    return reply(Route::Login, FakeReply::json(envelope(1, "Invalid username or password")));
  tokens_.push_back(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
  Json data;
  data["companyID"] = companyId_;
  data["availableBranches"] = branches_;
  data["token"] = tokens_.back();
  return reply(Route::Login, FakeReply::json(envelope(0, "success", std::move(data))));
}

FakeReply FakeCloudApi::confirm(const RecordedRequest& request) const {
  const std::string authorization = header(request, "Authorization");
  bool known = false;
  for (const std::string& token : tokens_) known = known || authorization == "Bearer " + token;
  if (!known) return reply(Route::Confirm, FakeReply::json(envelope(1, "Unauthorized")));
  if (header(request, "company_id") != companyId_)
    return reply(Route::Confirm, FakeReply::json(envelope(2, "Company not found")));
  bool offered = false;
  for (const Json& branch : branches_)
    offered = offered || textOf(branch, "id") == header(request, "branch_id");
  if (!offered)
    return reply(Route::Confirm,
                 FakeReply::json(envelope(2, "Branch not available for this account")));
  if (refuseConfirmation_)
    return reply(Route::Confirm,
                 FakeReply::json(envelope(3, "No more kiosks can be registered for this branch")));
  return reply(Route::Confirm, FakeReply::json(envelope(0, "success", 1)));
}

FakeReply FakeCloudApi::lookup(const RecordedRequest& request) const {
  if (header(request, "company_id") != companyId_)
    return reply(Route::Lookup, FakeReply::json(envelope(1, "Company not found")));
  const std::string phone =
      request.query.queryItemValue(QStringLiteral("phoneNumber"), QUrl::FullyDecoded).toStdString();
  for (const Member& member : members_) {
    if (member.phone != phone || phone.empty()) continue;
    return reply(Route::Lookup, FakeReply::json(envelope(
                                    0, "success", envelope(0, "success", memberRecord(member)))));
  }
  return reply(Route::Lookup,
               FakeReply::json(envelope(0, "success", envelope(1, "Customer not found"))));
}

FakeReply FakeCloudApi::registerMember(const RecordedRequest& request) {
  if (auto failed = faultReply(fault(Route::Register))) return *failed;  // nobody is added
  if (header(request, "device_type") != "QuillFern")
    return reply(Route::Register, FakeReply::json(envelope(3, "Unsupported device")));
  const Json body = request.json();
  if (textOf(body, "companyID") != companyId_)
    return reply(Route::Register, FakeReply::json(envelope(1, "Company not found")));
  Member member{{},
                textOf(body, "FName"),
                textOf(body, "LName"),
                textOf(body, "Email"),
                textOf(body, "Phone"),
                textOf(body, "branchID")};
  if (member.firstName.empty() || member.lastName.empty() || member.phone.empty())
    return reply(Route::Register, FakeReply::json(envelope(2, "Missing customer information")));
  for (const Member& known : members_)
    if (known.phone == member.phone)
      return reply(Route::Register,
                   FakeReply::json(envelope(4, "Phone number already registered")));
  member.id = "cust-" + std::to_string(++memberCount_);
  members_.push_back(member);
  Json data;
  data["customerID"] = member.id;
  data["companyID"] = companyId_;
  data["branchID"] = member.branchId;
  data["fName"] = member.firstName;
  data["lName"] = member.lastName;
  data["phone"] = member.phone;
  data["email"] = member.email;
  return reply(Route::Register, FakeReply::json(envelope(0, "success", std::move(data))));
}
