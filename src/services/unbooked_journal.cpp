#include "services/unbooked_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <utility>

#include "generated/json/base/json_text.h"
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

// The invoice an entry is for, as a log line may show it.
std::string invoiceOf(const Json& entry) {
  const Json id = entry.is_object() ? entry.value("invoiceId", Json()) : Json();
  return id.is_string()
             ? outsideText(QString::fromStdString(id.get<std::string>()), 64).toStdString()
             : std::string("without an id");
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

void UnbookedJournal::save(Json all) {
  const DurableFile::Result written = write(path(), all);
  if (written) {
    unsaved_.reset();
    return;
  }
  if (!unsaved_) {
    qCWarning(kioskLog, "%s could not be written: %s", kJournal, written.error.c_str());
    LogHelper::logError(std::string(kJournal) +
                        " could not be written; its entries are kept in memory (" + written.error +
                        ")");
  }
  unsaved_ = std::move(all);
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

// Removes the entries of the invoice; whether there was one. Entries without an invoice (sales
// nobody booked) are each their own.
bool eraseInvoice(Json& entries, const Json& invoiceId) {
  if (!invoiceId.is_string() || invoiceId.get_ref<const std::string&>().empty()) return false;
  const auto before = entries.size();
  for (auto it = entries.begin(); it != entries.end();)
    it =
        it->is_object() && it->value("invoiceId", Json()) == invoiceId ? entries.erase(it) : it + 1;
  return entries.size() != before;
}

}  // namespace

void UnbookedJournal::record(Json entry) {
  Json all = current();
  eraseInvoice(all, entry.value("invoiceId", Json()));
  all.push_back(std::move(entry));
  save(std::move(all));
  runDetached(nullptr, "post unbooked sales", postPending());
}

void UnbookedJournal::forget(const std::string& invoiceId) {
  if (!anyKept()) return;
  Json all = current();
  if (eraseInvoice(all, Json(invoiceId))) save(std::move(all));
}

void UnbookedJournal::start() {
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
      return std::find(passed.begin(), passed.end(), entry) == passed.end();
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
    co_await api_.post(url, ApiBody::json(Json(linePrefix + jsonText(entry))), {},
                       ApiTimeouts::log);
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
