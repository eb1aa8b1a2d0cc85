#include "services/unbooked_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

#include "generated/json/base/json_text.h"
#include "platform/key_value_store.h"
#include "services/api_client.h"
#include "services/base_url.h"
#include "services/detached_task.h"
#include "services/log_categories.h"
#include "services/log_helper.h"
#include "services/sp_util.h"

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

QString UnbookedJournal::path() {
  return QFileInfo(SpUtil::storeFilePath()).dir().filePath(QStringLiteral("unbooked_sales.json"));
}

Json UnbookedJournal::entries() {
  const QString name = path();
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
  qCWarning(kioskLog, "the journal of unbooked sales cannot be read; kept aside as %s",
            qPrintable(aside));
  LogHelper::logError("the journal of unbooked sales could not be read; " +
                      (aside.isEmpty()
                           ? std::string("it could not be moved aside either")
                           : "kept aside as " + QFileInfo(aside).fileName().toStdString()));
  return Json::array();
}

bool UnbookedJournal::inMemory() {
  // Nothing in memory and nothing on disk any more: the file serves again.
  if (unsaved_ && unsaved_->empty() && !QFileInfo::exists(path())) unsaved_.reset();
  return unsaved_.has_value();
}

Json UnbookedJournal::current() { return inMemory() ? *unsaved_ : entries(); }

bool UnbookedJournal::anyKept() { return inMemory() ? !unsaved_->empty() : QFile::exists(path()); }

void UnbookedJournal::save(Json all) {
  if (write(all)) {
    unsaved_.reset();
    return;
  }
  if (!unsaved_) {
    qCWarning(kioskLog, "the journal of unbooked sales could not be written");
    LogHelper::logError(
        "the journal of unbooked sales could not be written; its entries are kept in memory");
  }
  unsaved_ = std::move(all);
}

bool UnbookedJournal::write(const Json& entries) {
  const QString file = path();
  if (entries.empty()) return !QFile::exists(file) || QFile::remove(file);
  QDir().mkpath(QFileInfo(file).absolutePath());
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  // The temporary file is the owner's only from the start; the rename keeps that.
  out.setPermissions(kOwnerOnly);
  out.write(
      QByteArray::fromStdString(entries.dump(-1, ' ', false, Json::error_handler_t::replace)));
  if (!out.commit()) return false;
  return QFile::setPermissions(file, kOwnerOnly);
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

void UnbookedJournal::start() { runDetached(nullptr, "post unbooked sales", postPending()); }

void UnbookedJournal::localServerAnswered() {
  if (posting_ || !anyKept()) return;
  runDetached(nullptr, "post unbooked sales", postPending());
}

QCoro::Task<> UnbookedJournal::postPending() {
  if (posting_) co_return;
  posting_ = true;
  const auto done = qScopeGuard([this] { posting_ = false; });
  for (;;) {
    const Json all = current();
    if (all.empty()) break;
    const Json entry = all.front();
    const QUrl url = BaseUrl::join(BaseUrl::localServer(), {"api", "log", "error"});
    try {
      co_await api_.post(url, ApiBody::json(Json(linePrefix + jsonText(entry))), {},
                         ApiTimeouts::log);
    } catch (...) {
      break;  // kept for the next time the server answers
    }
    // Taken: removed, whatever was added meanwhile stays. When the file cannot be written the
    // rest stays in memory; the file's copy of this line is posted again at the next start.
    Json now = current();
    for (auto it = now.begin(); it != now.end(); ++it)
      if (*it == entry) {
        now.erase(it);
        break;
      }
    save(std::move(now));
  }
}
