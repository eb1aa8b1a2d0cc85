#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

#include "generated/json/base/json.h"

using ApiHeaders = std::vector<std::pair<QByteArray, QByteArray>>;

// A request body: a JSON value (sent as its JSON text) or text sent unchanged.
struct ApiBody {
  ApiBody(Json json) : content(std::move(json)) {}
  ApiBody(QByteArray text) : content(std::move(text)) {}
  ApiBody(const QString& text) : content(text.toUtf8()) {}
  ApiBody(const char* text) : content(QByteArray(text)) {}

  static ApiBody json(Json json) { return ApiBody(std::move(json)); }
  static ApiBody text(QByteArray text) { return ApiBody(std::move(text)); }

  // The bytes put on the wire.
  QByteArray encoded() const;

  std::variant<Json, QByteArray> content;
};

// Per-request time-outs in milliseconds; 0 waits without limit. The send time-out runs until
// the request body is sent, the receive time-out from then on and restarts whenever data arrives.
struct ApiTimeouts {
  int sendMs = 0;
  int receiveMs = 0;
};

struct ApiResponse {
  int status = 0;
  QString statusText;
  // JSON answers decoded; any other answer (or JSON that does not parse) as a JSON string;
  // null for an empty body.
  Json data;
  QByteArray raw;
  QByteArray contentType;
};

class ApiError : public std::runtime_error {
 public:
  enum class Kind { Status, Timeout, Connection };

  ApiError(Kind kind, const std::string& message, std::optional<ApiResponse> response = {})
      : std::runtime_error(message), kind_(kind), response_(std::move(response)) {}

  Kind kind() const { return kind_; }
  // The answer, when one arrived (always for Status).
  const std::optional<ApiResponse>& response() const { return response_; }
  int status() const { return response_ ? response_->status : 0; }

 private:
  Kind kind_;
  std::optional<ApiResponse> response_;
};

// The one HTTP client of the kiosk. Every address is absolute; any number of requests may
// overlap. Results arrive as ApiResponse, failures as ApiError.
class ApiClient : public QObject {
  Q_OBJECT
 public:
  explicit ApiClient(QObject* parent = nullptr);
  ~ApiClient() override;

  QCoro::Task<ApiResponse> get(QUrl url, ApiHeaders headers = {}, ApiTimeouts timeouts = {});
  QCoro::Task<ApiResponse> post(QUrl url, ApiBody body, ApiHeaders headers = {},
                                ApiTimeouts timeouts = {});
  QCoro::Task<ApiResponse> put(QUrl url, ApiBody body, ApiHeaders headers = {},
                               ApiTimeouts timeouts = {});
  // A POST that carries no body (and no content type).
  QCoro::Task<ApiResponse> postWithoutBody(QUrl url, ApiHeaders headers = {},
                                           ApiTimeouts timeouts = {});

  // Requests started and not yet finished.
  int pending() const { return pending_; }
  // Of those, the ones still sending their body (under the send time-out).
  int sending() const { return sending_; }

  // The request as it goes to the network: headers, redirect and cookie policy.
  static QNetworkRequest buildRequest(const QUrl& url, const ApiHeaders& headers, bool hasBody);
  static constexpr int maxRedirects = 5;

 private:
  QCoro::Task<ApiResponse> send(QByteArray verb, QUrl url, std::optional<ApiBody> body,
                                ApiHeaders headers, ApiTimeouts timeouts);

  QNetworkAccessManager manager_;
  int pending_ = 0;
  int sending_ = 0;
};

// The shared client, made on first use and kept while the application runs.
ApiClient& apiClient();
