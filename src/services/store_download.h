#pragma once

#include <qcoro/qcorotask.h>

#include <QUrl>
#include <memory>
#include <optional>

#include "services/api_client.h"

class Endpoints;
class KioskSettings;
struct LeftMenuData;

// The menu and store download of the local server: GET api/datas/quillfern/<branchId> with the
// headers company_id and pos_id, every value read afresh from the settings and their endpoints.
struct StoreDownload {
  QUrl url;
  ApiHeaders headers;

  // Nothing when no local server address is set (or it makes no valid address).
  static std::optional<StoreDownload> request(const Endpoints& endpoints,
                                              const KioskSettings& settings);

  // Sends the request through api and reads the answer as a store download; null when no local
  // server is set, the request fails or times out, or the answer is no store download. Never
  // throws.
  static QCoro::Task<std::shared_ptr<LeftMenuData>> fetch(ApiClient& api,
                                                          const Endpoints& endpoints,
                                                          const KioskSettings& settings,
                                                          ApiTimeouts timeouts);

  // An answer asked for with ApiDecoding::RawOnly read as a store download: the records that
  // JsonConvert::fromJsonAsT<LeftMenuData> builds from the answer the client decodes, read from
  // its bytes with simdjson; throws the same JsonReadError where that fails, and one when the
  // records would take far more memory than the answer (JsonConvert::fromJsonBytesAsT).
  static std::shared_ptr<LeftMenuData> read(const ApiResponse& answer);
  // The same, the answer left without its bytes: they go as soon as the reading is done with them
  // (before the records are made where they are made from the whole text's tape).
  static std::shared_ptr<LeftMenuData> read(ApiResponse&& answer);
};
