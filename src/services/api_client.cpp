#include "services/api_client.h"

#include <qcoro/qcoronetworkreply.h>

#include <QCoreApplication>
#include <QMetaEnum>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <algorithm>
#include <cstring>
#include <memory>

#include "services/clock.h"

namespace {

bool isJsonType(const QByteArray& contentType) {
  const QByteArray mime = contentType.split(';').first().trimmed().toLower();
  return mime == "application/json" || mime.endsWith("+json");
}

bool hasLineBreakOrNul(const QByteArray& text) {
  return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

// Address without user info and query, so error texts never carry credentials or tokens.
std::string describe(const QByteArray& verb, const QUrl& url) {
  return (verb + ' ' + url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toUtf8())
      .toStdString();
}

ApiResponse readResponse(QNetworkReply& reply) {
  ApiResponse response;
  response.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  response.statusText =
      QString::fromUtf8(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
  response.contentType = reply.rawHeader("Content-Type");
  response.raw = reply.readAll();
  if (response.raw.isEmpty()) return response;
  if (isJsonType(response.contentType)) {
    Json parsed = Json::parse(response.raw.cbegin(), response.raw.cend(), nullptr, false);
    if (!parsed.is_discarded()) {
      response.data = std::move(parsed);
      return response;
    }
  }
  // Invalid UTF-8 becomes U+FFFD so the value can always be written out again.
  response.data = QString::fromUtf8(response.raw).toStdString();
  return response;
}

// The error's name; Qt's own texts may repeat the address with its query.
std::string errorName(QNetworkReply::NetworkError error) {
  const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(int(error));
  return key ? key : "network error " + std::to_string(int(error));
}

// Failures below HTTP: no answer to report even when a status line came through.
bool isTransportError(QNetworkReply::NetworkError error) {
  return error != QNetworkReply::NoError && int(error) < 200;
}

// Send and receive time-outs of one request, on the kiosk clock.
class Deadline {
 public:
  // sendingCount counts the requests in the send phase while this one is in it.
  Deadline(QNetworkReply* reply, ApiTimeouts timeouts, int& sendingCount)
      : reply_(reply), timeouts_(timeouts), sendingCount_(sendingCount) {}
  ~Deadline() { finish(); }

  bool timedOut() const { return timedOut_; }

  void startSend() {
    setSending(true);
    arm(timeouts_.sendMs);
  }
  // Body sent or answer begun: the receive time-out takes over.
  void startReceive() {
    setSending(false);
    receiving_ = true;
    arm(timeouts_.receiveMs);
  }
  void dataArrived() {
    if (sending_ || !receiving_)
      startReceive();
    else
      arm(timeouts_.receiveMs);
  }
  void uploaded(qint64 sent, qint64 total) {
    if (sending_ && total > 0 && sent >= total) startReceive();
  }
  void finish() {
    stop();
    setSending(false);
  }

 private:
  void stop() {
    if (timer_ != 0 && clock_ == &Clock::instance()) clock_->cancel(timer_);
    timer_ = 0;
  }
  void setSending(bool sending) {
    if (sending != sending_) sendingCount_ += sending ? 1 : -1;
    sending_ = sending;
  }

  void arm(int ms) {
    stop();
    if (ms <= 0) return;
    clock_ = &Clock::instance();
    QPointer<QNetworkReply> reply = reply_;
    timer_ = clock_->schedule(ms, &context_, [this, reply] {
      timer_ = 0;
      timedOut_ = true;
      // abort() finishes the reply at once; this object may be gone afterwards.
      if (reply) reply->abort();
    });
  }

  QPointer<QNetworkReply> reply_;
  ApiTimeouts timeouts_;
  int& sendingCount_;
  QObject context_;  // ends the timer with this object
  Clock* clock_ = nullptr;
  Clock::TimerId timer_ = 0;
  bool sending_ = false;
  bool receiving_ = false;
  bool timedOut_ = false;
};

// A body that can be read only once. Qt resends a request whose connection closed before the
// answer; a POST (an order, a payment) must not go out twice, so its body cannot be re-read and
// Qt reports the failure instead.
class OneShotBody final : public QIODevice {
 public:
  OneShotBody(QByteArray data, QObject* parent) : QIODevice(parent), data_(std::move(data)) {
    open(QIODevice::ReadOnly);
  }
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override {
    return qint64(data_.size()) - offset_ + QIODevice::bytesAvailable();
  }

 protected:
  qint64 readData(char* out, qint64 max) override {
    const qint64 n = std::min(max, qint64(data_.size()) - offset_);
    if (n <= 0) return -1;
    std::memcpy(out, data_.constData() + offset_, size_t(n));
    offset_ += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray data_;
  qint64 offset_ = 0;
};

struct DeleteLater {
  void operator()(QObject* object) const { object->deleteLater(); }
};

}  // namespace

QByteArray ApiBody::encoded() const {
  if (const auto* json = std::get_if<Json>(&content)) {
    const std::string text = json->dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
  }
  return std::get<QByteArray>(content);
}

ApiClient::ApiClient(QObject* parent) : QObject(parent) {
  // Every address the kiosk calls is reached directly.
  manager_.setProxy(QNetworkProxy::NoProxy);
}

ApiClient::~ApiClient() {
  // Finish every running request so no awaiting coroutine is left hanging.
  for (QNetworkReply* reply : manager_.findChildren<QNetworkReply*>()) {
    if (reply->isRunning()) reply->abort();
  }
}

QNetworkRequest ApiClient::buildRequest(const QUrl& url, const ApiHeaders& headers, bool hasBody) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(maxRedirects);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  // One connection per request: a POST is never re-sent, so a kept-alive connection that the
  // server closed meanwhile would fail the next request instead of being retried.
  request.setRawHeader("Connection", "close");
  if (hasBody) request.setRawHeader("Content-Type", "application/json; charset=utf-8");
  for (const auto& [name, value] : headers) request.setRawHeader(name, value);
  return request;
}

QCoro::Task<ApiResponse> ApiClient::get(QUrl url, ApiHeaders headers, ApiTimeouts timeouts) {
  return send("GET", std::move(url), std::nullopt, std::move(headers), timeouts);
}

QCoro::Task<ApiResponse> ApiClient::post(QUrl url, ApiBody body, ApiHeaders headers,
                                         ApiTimeouts timeouts) {
  return send("POST", std::move(url), std::move(body), std::move(headers), timeouts);
}

QCoro::Task<ApiResponse> ApiClient::postWithoutBody(QUrl url, ApiHeaders headers,
                                                    ApiTimeouts timeouts) {
  return send("POST", std::move(url), std::nullopt, std::move(headers), timeouts);
}

QCoro::Task<ApiResponse> ApiClient::put(QUrl url, ApiBody body, ApiHeaders headers,
                                        ApiTimeouts timeouts) {
  return send("PUT", std::move(url), std::move(body), std::move(headers), timeouts);
}

QCoro::Task<ApiResponse> ApiClient::send(QByteArray verb, QUrl url, std::optional<ApiBody> body,
                                         ApiHeaders headers, ApiTimeouts timeouts) {
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) {
    throw ApiError(ApiError::Kind::Connection, describe(verb, url) + ": invalid address");
  }
  for (const auto& [name, value] : headers) {
    if (name.isEmpty() || hasLineBreakOrNul(name) || hasLineBreakOrNul(value)) {
      throw ApiError(ApiError::Kind::Connection, describe(verb, url) + ": invalid header");
    }
  }

  const QByteArray data = body ? body->encoded() : QByteArray();
  QNetworkRequest request = buildRequest(url, headers, body.has_value());
  QNetworkReply* started = nullptr;
  if (!body) {
    started = verb == "GET" ? manager_.get(request) : manager_.sendCustomRequest(request, verb);
  } else if (verb == "POST" && !data.isEmpty()) {
    request.setHeader(QNetworkRequest::ContentLengthHeader, data.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* device = new OneShotBody(data, nullptr);
    started = manager_.sendCustomRequest(request, verb, device);
    device->setParent(started);
  } else {
    started = manager_.sendCustomRequest(request, verb, data);
  }
  std::unique_ptr<QNetworkReply, DeleteLater> reply(started);
  ++pending_;

  Deadline deadline(reply.get(), timeouts, sending_);
  {
    QObject watch;  // the connections below end with this scope
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &watch,
                     [&deadline](qint64 sent, qint64 total) { deadline.uploaded(sent, total); });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &watch,
                     [&deadline] { deadline.dataArrived(); });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &watch,
                     [&deadline] { deadline.dataArrived(); });
    if (data.isEmpty())
      deadline.startReceive();
    else
      deadline.startSend();

    co_await reply.get();
    deadline.finish();
  }
  --pending_;

  const QNetworkReply::NetworkError error = reply->error();
  const std::string where = describe(verb, url);
  if (deadline.timedOut()) throw ApiError(ApiError::Kind::Timeout, where + ": timed out");

  ApiResponse response = readResponse(*reply);
  if (response.status == 0 || isTransportError(error)) {
    std::optional<ApiResponse> answer;
    if (response.status != 0) answer = std::move(response);
    throw ApiError(ApiError::Kind::Connection, where + ": " + errorName(error), std::move(answer));
  }
  if (response.status < 200 || response.status > 299) {
    const std::string status = std::to_string(response.status);
    const std::string text = response.statusText.toStdString();
    throw ApiError(ApiError::Kind::Status, where + ": HTTP " + status + " " + text,
                   std::move(response));
  }
  co_return response;
}

ApiClient& apiClient() {
  // Owned by the application, so it goes before the event machinery it runs on.
  static QPointer<ApiClient> client;
  if (!client) client = new ApiClient(QCoreApplication::instance());
  return *client;
}
