#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>
#include <string>

#include "generated/json/base/json.h"
#include "platform/durable_file.h"

class ApiClient;
class Endpoints;
class KioskSettings;

// Approved sales whose invoice could not be booked, kept on disk beside the settings until their
// reconciliation line ("invoice not booked for a taken payment: " + the entry) has been taken by
// the local server. An entry holds only what reconciling needs and a log line may show: the
// invoice id, the order's seqNum, the redacted transaction, the amounts and the moment.
// The file is written whole (DurableFile), readable by its owner only, and removed once empty.
// A file that cannot be read is kept aside and a new one started; while the file cannot be
// written the entries are kept in memory (and their lines posted all the same), and staff are
// told through the error log. A line the local server refuses as such (400, 413, 415, 422) is
// moved to the file of refused lines beside it, with a line for staff (in the local log too), and
// the lines after it still go; any other status keeps it, to be posted again. The refused lines
// are posted again at each start: a line taken then leaves that file, one still refused stays.
class UnbookedJournal {
 public:
  // Keeps the file beside the settings' file and posts the lines through api to the local server
  // of endpoints, all of which outlive it.
  UnbookedJournal(ApiClient& api, const KioskSettings& settings, const Endpoints& endpoints)
      : api_(api), settings_(settings), endpoints_(endpoints) {}
  UnbookedJournal(const UnbookedJournal&) = delete;
  UnbookedJournal& operator=(const UnbookedJournal&) = delete;

  // The file: "unbooked_sales.json" in the settings file's folder.
  QString path() const;
  // The refused lines' entries: "unbooked_sales.refused.json" beside it, for staff to reconcile
  // by hand; their lines are posted again at each start.
  QString refusedPath() const;
  // The entries on disk, oldest first; empty when there is no file. A file that cannot be read
  // (cut short, not JSON, not a list) is kept aside first (".corrupt-" + the moment).
  Json entries() const;
  // The same of the refused lines' file.
  Json refusedEntries() const;

  // Keeps an entry (a JSON object; one per "invoiceId", a later one replaces it; each entry
  // without one is kept apart) and tries to post its line at once.
  void record(Json entry);
  // The invoice was booked after all (a repeat got through): its entry, if still kept, goes.
  void forget(const std::string& invoiceId);
  // At start-up: posts the lines of a journal left by an earlier run, then those of the refused
  // lines' file once more, with a line for staff.
  void start();
  // A request to the local server has just succeeded (an order filed, an invoice posted, a log
  // line taken): the lines still kept, and the refused ones start has not had answered yet, are
  // posted.
  void localServerAnswered();

  // Posts each kept line in order; each line taken is removed from the file, each line refused
  // (400, 413, 415 or 422) is moved to the refused lines' file. Stops at the first line that got
  // no answer of its own (no connection, a time-out, a redirect, any other status), to post it
  // again the next time the server answers. A run already under way makes this a no-op.
  QCoro::Task<> postPending();

  static constexpr const char* linePrefix = "invoice not booked for a taken payment: ";

 private:
  // The entries written to the file at path; the file removed when there are none.
  static DurableFile::Result write(const QString& path, const Json& entries);
  // The entries kept: those in memory while the file cannot be written, else the file's.
  Json current();
  // Writes the entries; when that fails they stay in memory until a later write succeeds.
  void save(Json all);
  bool anyKept();
  // Posts the entry's line: 0 when taken, the status when refused, nothing without an answer of
  // its own.
  QCoro::Task<std::optional<int>> postLine(const Json& entry);
  QCoro::Task<> postAtStart();
  // Posts the lines start found in the refused lines' file and no answer has met yet, in order;
  // a line taken leaves the file. Stops at a line without an answer. A no-op while one runs.
  QCoro::Task<> postRefusedAgain();
  // Adds the entry of a refused line to the refused lines' file; whether it is there.
  bool keepRefused(const Json& entry, int status);
  // Writes the refused lines' file; on failure staff hear once what follows (`consequence`).
  bool writeRefused(const Json& refused, const char* consequence);
  // Removes the entry whose line was handled; whatever was added meanwhile stays.
  void drop(const Json& entry);
  // Whether the entries are the ones in memory (the file could not be written).
  bool inMemory();

  // The file named so in the settings file's folder.
  QString besideSettings(const QString& name) const;

  ApiClient& api_;
  const KioskSettings& settings_;
  const Endpoints& endpoints_;
  bool posting_ = false;
  std::optional<Json> unsaved_;
  bool refusedUnwritten_ = false;  // the refused lines' file failed its last write
  bool postingRefused_ = false;
  Json refusedLeft_ = Json::array();  // the refused lines start is posting again
};
