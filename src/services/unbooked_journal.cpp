#include "services/unbooked_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <utility>

#include "generated/json/base/json_text.h"
#include "model/money_text.h"
#include "platform/key_value_store.h"
#include "services/api_client.h"
#include "services/detached_task.h"
#include "services/endpoints.h"
#include "services/kiosk_settings.h"
#include "services/log_categories.h"
#include "services/log_helper.h"
#include "services/outside_text.h"
#include "services/url_query.h"

namespace {

constexpr const char* kJournal = "the journal of unbooked sales";
constexpr const char* kRefused = "the refused lines of unbooked sales";

// The list in the file, or an empty one; a file that cannot be read is kept aside and staff are
// told, naming it as `what`.
Json readEntries(const QString& name, const char* what) {
  QFile file(name);
  if (!QFileInfo(name).isFile()) return Json::array();
  Json json;
  if (file.open(QIODevice::ReadOnly)) {
    const std::string text = file.readAll().toStdString();
    file.close();
    if (!jsonTextDeeperThan(text)) json = parseJson(text);
  }
  if (json.is_array()) return json;
  // Never overwritten: staff may still reconcile what it holds.
  const QString aside = KeyValueStore::keepAside(name);
  qCWarning(kioskLog, "%s cannot be read; kept aside as %s", what, qPrintable(aside));
  LogHelper::logError(std::string(what) + " could not be read; " +
                      (aside.isEmpty()
                           ? std::string("it could not be moved aside either")
                           : "kept aside as " + QFileInfo(aside).fileName().toStdString()));
  return Json::array();
}

// An answer about the line itself, which the same line would get again: 400 (Bad Request), 413
// (Content Too Large), 415 (Unsupported Media Type), 422 (Unprocessable Content). Any other
// status (401, 403, 404, 405: a route missing or closed to the kiosk for now; 408, 429: a busy
// server) tells of the server, not the line.
bool refusesLine(const ApiError& error) {
  const int status = error.status();
  return error.kind() == ApiError::Kind::Status &&
         (status == 400 || status == 413 || status == 415 || status == 422);
}

// The entry's text under key, as a log line may show it; empty when it has none.
std::string textOf(const Json& entry, const char* key) {
  const Json value = entry.is_object() ? entry.value(key, Json()) : Json();
  return value.is_string()
             ? outsideText(QString::fromStdString(value.get<std::string>()), 64).toStdString()
             : std::string();
}

// The invoice an entry is for, as a log line may show it.
std::string invoiceOf(const Json& entry) {
  const std::string id = textOf(entry, "invoiceId");
  return id.empty() ? std::string("without an id") : id;
}

bool hasState(const Json& entry, const char* state) {
  return entry.is_object() && entry.value("state", Json()) == Json(state);
}

// The line that tells staff of the entry.
std::string lineOf(const Json& entry) {
  if (!hasState(entry, UnbookedJournal::stateUnknown))
    return UnbookedJournal::linePrefix + jsonText(entry);
  const auto number = [&entry](const char* key) {
    const Json value = entry.value(key, Json());
    return value.is_number() ? value.get<double>() : 0.0;
  };
  // As the terminal shows the sale: the amount and the tip, and the total it was asked for.
  const double amount = number("amount"), tip = number("tip");
  return std::string(UnbookedJournal::unknownOutcomePrefix) + "check the terminal for ref " +
         textOf(entry, "eCRRefNum") + " order " + textOf(entry, "orderSeqNum") + " amount " +
         fixed2Text(amount) + " tip " + fixed2Text(tip) + " total " + fixed2Text(amount + tip);
}

}  // namespace

QString UnbookedJournal::besideSettings(const QString& name) const {
  return QFileInfo(settings_.storeFilePath()).dir().filePath(name);
}

QString UnbookedJournal::path() const {
  return besideSettings(QStringLiteral("unbooked_sales.json"));
}

QString UnbookedJournal::refusedPath() const {
  return besideSettings(QStringLiteral("unbooked_sales.refused.json"));
}

Json UnbookedJournal::entries() const { return readEntries(path(), kJournal); }

Json UnbookedJournal::refusedEntries() const { return readEntries(refusedPath(), kRefused); }

bool UnbookedJournal::inMemory() {
  // Nothing in memory and nothing on disk any more: the file serves again.
  if (unsaved_ && unsaved_->empty() && !QFileInfo::exists(path())) unsaved_.reset();
  return unsaved_.has_value();
}

Json UnbookedJournal::current() { return inMemory() ? *unsaved_ : entries(); }

bool UnbookedJournal::anyKept() { return inMemory() ? !unsaved_->empty() : QFile::exists(path()); }

bool UnbookedJournal::save(Json all) {
  const DurableFile::Result written = write(path(), all);
  if (written) {
    unsaved_.reset();
    return true;
  }
  if (!unsaved_) {
    qCWarning(kioskLog, "%s could not be written: %s", kJournal, written.error.c_str());
    LogHelper::logError(std::string(kJournal) +
                        " could not be written; its entries are kept in memory (" + written.error +
                        ")");
  }
  unsaved_ = std::move(all);
  return false;
}

DurableFile::Result UnbookedJournal::write(const QString& file, const Json& entries) {
  if (entries.empty()) {
    if (!QFile::exists(file) || QFile::remove(file)) return {};
    return {false, "remove: " + QFile(file).errorString().toStdString()};
  }
  return DurableFile::write(
      file, QByteArray::fromStdString(entries.dump(-1, ' ', false, Json::error_handler_t::replace)),
      DurableFile::ownerOnly);
}

namespace {

bool isText(const Json& value) {
  return value.is_string() && !value.get_ref<const std::string&>().empty();
}

// Removes the entries whose key holds value; whether there was one.
bool eraseWhere(Json& entries, const char* key, const Json& value) {
  if (!isText(value)) return false;
  const auto before = entries.size();
  for (auto it = entries.begin(); it != entries.end();)
    it = it->is_object() && it->value(key, Json()) == value ? entries.erase(it) : it + 1;
  return entries.size() != before;
}

// The entry's ref, or null.
Json refOf(const Json& entry) {
  return entry.is_object() ? entry.value("eCRRefNum", Json()) : Json();
}

}  // namespace

bool UnbookedJournal::isHeld(const Json& entry) const {
  const Json ref = refOf(entry);
  return isText(ref) &&
         std::find(held_.begin(), held_.end(), ref.get<std::string>()) != held_.end();
}

bool UnbookedJournal::keep(Json entry) {
  Json all = current();
  // One entry per card sale, else per invoice; entries with neither are each their own.
  if (!eraseWhere(all, "eCRRefNum", refOf(entry)))
    eraseWhere(all, "invoiceId", entry.value("invoiceId", Json()));
  all.push_back(std::move(entry));
  return save(std::move(all));
}

void UnbookedJournal::record(Json entry) {
  if (const Json ref = refOf(entry); isText(ref)) std::erase(held_, ref.get<std::string>());
  keep(std::move(entry));
  runDetached(nullptr, "post unbooked sales", postPending());
}

bool UnbookedJournal::hold(Json entry) {
  const Json ref = refOf(entry);
  if (!isText(ref)) return false;
  if (!isHeld(entry)) held_.push_back(ref.get<std::string>());
  return keep(std::move(entry));
}

void UnbookedJournal::forget(const std::string& invoiceId) {
  if (!anyKept()) return;
  Json all = current();
  if (eraseWhere(all, "invoiceId", Json(invoiceId))) save(std::move(all));
}

void UnbookedJournal::forgetSale(const std::string& eCRRefNum) {
  std::erase(held_, eCRRefNum);
  if (!anyKept()) return;
  Json all = current();
  if (eraseWhere(all, "eCRRefNum", Json(eCRRefNum))) save(std::move(all));
}

Json UnbookedJournal::saleEntry(const std::string& eCRRefNum) {
  if (eCRRefNum.empty() || !anyKept()) return Json();
  for (const Json& entry : current())
    if (refOf(entry) == Json(eCRRefNum)) return entry;
  return Json();
}

void UnbookedJournal::start() {
  // A sale still "sent" was cut off by the end of an earlier run: nobody knows its outcome.
  Json all = current();
  bool changed = false;
  for (Json& entry : all)
    if (hasState(entry, stateSent) && !isHeld(entry)) {
      entry["state"] = stateUnknown;
      changed = true;
    }
  if (changed) save(std::move(all));
  refusedLeft_ = refusedEntries();
  if (!refusedLeft_.empty()) {
    const std::string line = "posting again the refused lines of unbooked sales kept in " +
                             QFileInfo(refusedPath()).fileName().toStdString() + ": " +
                             std::to_string(refusedLeft_.size());
    qCWarning(kioskLog, "%s", line.c_str());
    LogHelper::logError(line);
  }
  runDetached(nullptr, "post unbooked sales", postAtStart());
}

QCoro::Task<> UnbookedJournal::postAtStart() {
  co_await postPending();
  co_await postRefusedAgain();
}

void UnbookedJournal::localServerAnswered() {
  if (!refusedLeft_.empty())
    runDetached(nullptr, "post refused unbooked sales", postRefusedAgain());
  if (posting_ || !anyKept()) return;
  runDetached(nullptr, "post unbooked sales", postPending());
}

bool UnbookedJournal::writeRefused(const Json& refused, const char* consequence) {
  const DurableFile::Result written = write(refusedPath(), refused);
  if (written) {
    refusedUnwritten_ = false;
    return true;
  }
  if (!std::exchange(refusedUnwritten_, true)) {
    qCWarning(kioskLog, "%s could not be written: %s", kRefused, written.error.c_str());
    LogHelper::logError(std::string(kRefused) + " could not be written; " + consequence + " (" +
                        written.error + ")");
  }
  return false;
}

bool UnbookedJournal::keepRefused(const Json& entry, int status) {
  Json refused = refusedEntries();
  if (std::find(refused.begin(), refused.end(), entry) == refused.end()) refused.push_back(entry);
  if (!writeRefused(refused, "a refused line stays in the journal and is posted again"))
    return false;
  const std::string line = "the local server refused the line of an unbooked sale (HTTP " +
                           std::to_string(status) + "); kept in " +
                           QFileInfo(refusedPath()).fileName().toStdString() + ": invoice " +
                           invoiceOf(entry);
  qCWarning(kioskLog, "%s", line.c_str());
  LogHelper::logError(line);
  return true;
}

void UnbookedJournal::drop(const Json& entry) {
  // When the file cannot be written the rest stays in memory; the file's copy of this line is
  // posted again at the next start.
  Json now = current();
  if (const auto it = std::find(now.begin(), now.end(), entry); it != now.end()) now.erase(it);
  save(std::move(now));
}

QCoro::Task<> UnbookedJournal::postPending() {
  if (posting_) co_return;
  posting_ = true;
  const auto done = qScopeGuard([this] { posting_ = false; });
  // Refused lines that could not be moved aside: they stay, and this run goes on past them.
  Json passed = Json::array();
  for (;;) {
    const Json all = current();
    const auto next = std::find_if(all.begin(), all.end(), [&](const Json& entry) {
      return !isHeld(entry) && std::find(passed.begin(), passed.end(), entry) == passed.end();
    });
    if (next == all.end()) break;
    const Json entry = *next;
    const std::optional<int> refusal = co_await postLine(entry);
    if (!refusal) break;  // kept for the next time the server answers
    if (*refusal && !keepRefused(entry, *refusal)) {
      passed.push_back(entry);
      continue;
    }
    drop(entry);
  }
}

QCoro::Task<std::optional<int>> UnbookedJournal::postLine(const Json& entry) {
  const QUrl url = joinUrl(endpoints_.localServer(), {"api", "log", "error"});
  std::optional<int> refusal;
  try {
    co_await api_.post(url, ApiBody::json(Json(lineOf(entry))), {}, ApiTimeouts::log);
    refusal = 0;
  } catch (const ApiError& error) {
    if (refusesLine(error)) refusal = error.status();
  } catch (...) {
  }
  co_return refusal;
}

QCoro::Task<> UnbookedJournal::postRefusedAgain() {
  if (postingRefused_) co_return;
  postingRefused_ = true;
  const auto done = qScopeGuard([this] { postingRefused_ = false; });
  while (!refusedLeft_.empty()) {
    const Json entry = refusedLeft_.front();
    const std::optional<int> refusal = co_await postLine(entry);
    if (!refusal) break;  // the rest go the next time the server answers
    if (*refusal == 0) {
      // Taken at last: it leaves the file. Still refused: it stays.
      Json refused = refusedEntries();
      if (const auto it = std::find(refused.begin(), refused.end(), entry); it != refused.end()) {
        refused.erase(it);
        writeRefused(refused,
                     "a line taken since stays in it and is posted again at the next start");
      }
    }
    if (const auto it = std::find(refusedLeft_.begin(), refusedLeft_.end(), entry);
        it != refusedLeft_.end())
      refusedLeft_.erase(it);
  }
}
