#include "services/unbooked_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

#include "generated/json/base/json_text.h"
#include "services/api_client.h"
#include "services/base_url.h"
#include "services/detached_task.h"
#include "services/log_categories.h"
#include "services/sp_util.h"

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

QString UnbookedJournal::path() {
  return QFileInfo(SpUtil::storeFilePath()).dir().filePath(QStringLiteral("unbooked_sales.json"));
}

Json UnbookedJournal::entries() {
  QFile file(path());
  if (!file.open(QIODevice::ReadOnly)) return Json::array();
  const std::string text = file.readAll().toStdString();
  const Json json = jsonTextDeeperThan(text) ? Json() : Json::parse(text, nullptr, false);
  if (!json.is_array()) {
    qCWarning(kioskLog, "the journal of unbooked sales cannot be read; it is kept as it is");
    return Json::array();
  }
  return json;
}

bool UnbookedJournal::write(const Json& entries) {
  const QString file = path();
  if (entries.empty()) return !QFile::exists(file) || QFile::remove(file);
  QDir().mkpath(QFileInfo(file).absolutePath());
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  // The temporary file is the owner's only from the start; the rename keeps that.
  out.setPermissions(kOwnerOnly);
  out.write(QByteArray::fromStdString(entries.dump()));
  if (!out.commit()) return false;
  return QFile::setPermissions(file, kOwnerOnly);
}

namespace {

// Removes the entries of the invoice; whether there was one.
bool eraseInvoice(Json& entries, const Json& invoiceId) {
  const auto before = entries.size();
  for (auto it = entries.begin(); it != entries.end();)
    it =
        it->is_object() && it->value("invoiceId", Json()) == invoiceId ? entries.erase(it) : it + 1;
  return entries.size() != before;
}

}  // namespace

void UnbookedJournal::record(Json entry) {
  Json all = entries();
  eraseInvoice(all, entry.value("invoiceId", Json()));
  all.push_back(std::move(entry));
  if (!write(all)) qCWarning(kioskLog, "the journal of unbooked sales could not be written");
  runDetached(nullptr, "post unbooked sales", postPending());
}

void UnbookedJournal::forget(const std::string& invoiceId) {
  if (!QFile::exists(path())) return;
  Json all = entries();
  if (eraseInvoice(all, Json(invoiceId)) && !write(all))
    qCWarning(kioskLog, "the journal of unbooked sales could not be written");
}

void UnbookedJournal::start() { runDetached(nullptr, "post unbooked sales", postPending()); }

void UnbookedJournal::localServerAnswered() {
  if (posting_ || !QFile::exists(path())) return;
  runDetached(nullptr, "post unbooked sales", postPending());
}

QCoro::Task<> UnbookedJournal::postPending() {
  if (posting_) co_return;
  posting_ = true;
  const auto done = qScopeGuard([this] { posting_ = false; });
  for (;;) {
    const Json all = entries();
    if (all.empty()) break;
    const Json entry = all.front();
    const QUrl url = BaseUrl::join(BaseUrl::localServer(), {"api", "log", "error"});
    try {
      co_await apiClient().post(url, ApiBody::json(Json(linePrefix + jsonText(entry))), {},
                                ApiTimeouts::log);
    } catch (...) {
      break;  // kept for the next time the server answers
    }
    // Taken: removed, whatever was added meanwhile stays.
    Json now = entries();
    for (auto it = now.begin(); it != now.end(); ++it)
      if (*it == entry) {
        now.erase(it);
        break;
      }
    if (!write(now)) break;
  }
}
