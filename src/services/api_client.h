#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

#include "generated/json/base/json.h"
#include "services/api_timeouts.h"

class Clock;
class QNetworkReply;

using ApiHeaders = std::vector<std::pair<QByteArray, QByteArray>>;

// A request body: a JSON value (sent as its JSON text) or text sent unchanged.
struct ApiBody {
  ApiBody(Json json) : content(std::move(json)) {}
  ApiBody(QByteArray text) : content(std::move(text)) {}
  ApiBody(const QString& text) : content(text.toUtf8()) {}
  ApiBody(const char* text) : content(QByteArray(text)) {}

  static ApiBody json(Json json) { return ApiBody(std::move(json)); }
  static ApiBody text(QByteArray text) { return ApiBody(std::move(text)); }

  // The bytes put on the wire; throws std::length_error for a value nested too deeply.
  QByteArray encoded() const;
  // A JSON value nested deeper than maxJsonDepth (json_text.h): refused, never written.
  bool tooDeep() const;

  std::variant<Json, QByteArray> content;
};

// How an answer's body is handed over: decoded into ApiResponse::data, or only as raw, for a
// caller that reads the text itself (data then stays null).
enum class ApiDecoding { Json, RawOnly };

// Whether a Content-Type names JSON ("application/json", "...+json"): the answers decoded.
bool isJsonContentType(const QByteArray& contentType);

struct ApiResponse {
  int status = 0;
  QString statusText;
  // JSON answers decoded; any other answer, JSON that does not parse and JSON nested deeper than
  // maxJsonDepth (json_text.h) as a JSON string of the text; null for an empty body or one asked
  // for raw only. So data is never deeper than that bound and can be copied and written out
  // safely.
  Json data;
  QByteArray raw;
  QByteArray contentType;

  // The answer for a log line: status and length only, never outside text ("HTTP 200, 12 bytes").
  std::string describeForLog() const;
};

class ApiError : public std::runtime_error {
 public:
  // TooLarge: an answer whose body, announced or received, exceeds the request's bound.
  enum class Kind { Status, Timeout, Connection, TooLarge };

  // requestSent: false only when no byte of the request went out.
  ApiError(Kind kind, const std::string& message, std::optional<ApiResponse> response = {},
           bool requestSent = true)
      : std::runtime_error(message),
        kind_(kind),
        response_(std::move(response)),
        requestSent_(requestSent) {}

  Kind kind() const { return kind_; }
  // Whether the server may have seen the request: false only when the transport knows that no
  // byte of it went out (it never started: the kiosk closing, an invalid address or header; or it
  // failed before its first byte was written: a refused connection, a host not found, a connect
  // time-out, a refused TLS handshake). Anything unclear counts as sent.
  bool requestSent() const { return requestSent_; }
  // The answer, when one arrived (always for Status).
  const std::optional<ApiResponse>& response() const { return response_; }
  int status() const { return response_ ? response_->status : 0; }
  // what() (method and address without user info and query, never the answer) and, when an
  // answer arrived, its length: fit for a log line.
  std::string describeForLog() const;

 private:
  Kind kind_;
  std::optional<ApiResponse> response_;
  bool requestSent_;
};

// The one HTTP client of the kiosk. Every address is absolute; any number of requests may
// overlap. Results arrive as ApiResponse, failures as ApiError. Every request has time-outs, an
// overall deadline and a bound on the answer's body (ApiTimeouts: by default 10 s to send, 30 s
// of silence while receiving, 60 s in all and 1 MiB); an invalid address, a bad header or a body
// nested too deeply fail at once with Kind::Connection, sending nothing (requestSent()).
class ApiClient : public QObject {
  Q_OBJECT
 public:
  // Sends through network and times on clock, both of which outlive the client.
  ApiClient(QNetworkAccessManager& network, Clock& clock, QObject* parent = nullptr);
  ~ApiClient() override;

  // Ends the client's work: every request running is aborted now (its caller resumes with
  // Kind::Connection before this returns) and every later one fails at once. How many were
  // aborted; the root calls it again until none is left, while everything the callers touch is
  // alive.
  int close();

  QCoro::Task<ApiResponse> get(QUrl url, ApiHeaders headers = {}, ApiTimeouts timeouts = {},
                               ApiDecoding decoding = ApiDecoding::Json);
  QCoro::Task<ApiResponse> post(QUrl url, ApiBody body, ApiHeaders headers = {},
                                ApiTimeouts timeouts = {});
  QCoro::Task<ApiResponse> put(QUrl url, ApiBody body, ApiHeaders headers = {},
                               ApiTimeouts timeouts = {});
  // A POST that carries no body (and no content type).
  QCoro::Task<ApiResponse> postWithoutBody(QUrl url, ApiHeaders headers = {},
                                           ApiTimeouts timeouts = {});

  // The request as it goes to the network: headers, redirect and cookie policy. Qt follows no
  // redirect; the client does (see maxRedirects).
  static QNetworkRequest buildRequest(const QUrl& url, const ApiHeaders& headers, bool hasBody);
  // A GET follows up to this many redirects (301, 302, 303, 307, 308), each only to the same
  // scheme, host and port; one elsewhere fails as Kind::Status with its status, too many as
  // Kind::Connection. A POST or PUT follows none: a 3xx answer fails as Kind::Status.
  static constexpr int maxRedirects = 5;
  // The most bytes of an answer Qt reads ahead of the client, for an answer bound of
  // maxBodyBytes: an answer beyond its bound is read to at most the bound, a byte and this.
  static qint64 readBufferFor(std::int64_t maxBodyBytes);

 private:
  QCoro::Task<ApiResponse> send(QByteArray verb, QUrl url, std::optional<ApiBody> body,
                                ApiHeaders headers, ApiTimeouts timeouts,
                                ApiDecoding decoding = ApiDecoding::Json);
  // One request and its answer of any status, with the answer's Location; a time-out or a
  // failed connection throws.
  QCoro::Task<std::pair<ApiResponse, QUrl>> exchange(const QByteArray& verb, const QUrl& url,
                                                     const std::optional<QByteArray>& data,
                                                     const ApiHeaders& headers,
                                                     ApiTimeouts timeouts, qint64 deadlineAt,
                                                     const std::string& where,
                                                     ApiDecoding decoding);

  QNetworkAccessManager& manager_;
  Clock& clock_;
  std::vector<QPointer<QNetworkReply>> running_;
  bool closed_ = false;
};
