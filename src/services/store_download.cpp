#include "services/store_download.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/byte_view.h"
#include "generated/json/base/json_convert.h"
#include "model/left_menu_entity.h"
#include "platform/process_memory.h"
#include "services/endpoints.h"
#include "services/kiosk_settings.h"
#include "services/settings_keys.h"
#include "services/url_query.h"

namespace {

QByteArray bytes(const std::string& text) {
  return QByteArray(text.data(), qsizetype(text.size()));
}

}  // namespace

std::optional<StoreDownload> StoreDownload::request(const Endpoints& endpoints,
                                                    const KioskSettings& settings) {
  const std::string branchId = settings.getString(SettingsKeys::branchId);
  const std::string companyId = settings.getString(SettingsKeys::companyId);
  const std::string deviceId = settings.getString(SettingsKeys::deviceId);
  const QUrl url = joinUrl(endpoints.localServer(),
                           {QStringLiteral("api"), QStringLiteral("datas"),
                            QStringLiteral("quillfern"), QString::fromStdString(branchId)});
  if (!endpoints.checkLocalServer() || !url.isValid()) return std::nullopt;
  return StoreDownload{url, {{"company_id", bytes(companyId)}, {"pos_id", bytes(deviceId)}}};
}

std::shared_ptr<LeftMenuData> StoreDownload::read(const ApiResponse& answer) {
  // The client keeps an answer of another type as text, which is no store.
  if (!answer.raw.isEmpty() && !isJsonContentType(answer.contentType))
    return JsonConvert::fromJsonAsT<LeftMenuData>(Json(std::string()));
  return JsonConvert::fromJsonBytesAsT<LeftMenuData>(
      viewOf(answer.raw), std::size_t(answer.raw.capacity() - answer.raw.size()));
}

std::shared_ptr<LeftMenuData> StoreDownload::read(ApiResponse&& answer) {
  if (!answer.raw.isEmpty() && !isJsonContentType(answer.contentType)) return read(answer);
  // Where the records are made from the whole text's tape, the bytes go before them, which take
  // their place. Else the bytes go once the records are made, and their pages with them: the heap
  // may hold the records after them, and would keep them resident.
  QByteArray raw = std::exchange(answer.raw, QByteArray());
  const struct Release {
    QByteArray& raw;
    ~Release() {
      if (!raw.isNull() && raw.isDetached())
        ProcessMemory::giveBackPages(raw.data(), std::size_t(raw.capacity()));
    }
  } atEnd{raw};
  return JsonConvert::fromJsonBytesAsT<LeftMenuData>(
      viewOf(raw), std::size_t(raw.capacity() - raw.size()), [&raw] { raw = QByteArray(); });
}

QCoro::Task<std::shared_ptr<LeftMenuData>> StoreDownload::fetch(ApiClient& api,
                                                                const Endpoints& endpoints,
                                                                const KioskSettings& settings,
                                                                ApiTimeouts timeouts) {
  const std::optional<StoreDownload> download = request(endpoints, settings);
  if (!download) co_return std::shared_ptr<LeftMenuData>();
  try {
    ApiResponse answer =
        co_await api.get(download->url, download->headers, timeouts, ApiDecoding::RawOnly);
    co_return read(std::move(answer));
  } catch (const std::exception&) {
    co_return std::shared_ptr<LeftMenuData>();
  }
}
