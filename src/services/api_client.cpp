#include "services/api_client.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "foundation/byte_view.h"
#include "foundation/clock.h"
#include "generated/json/base/json_text.h"
#include "services/bounded_http_reply.h"
#include "services/bounded_network.h"
#include "services/delete_later.h"
#include "services/one_shot_body.h"
#include "services/reply_finished.h"
#include "services/request_deadline.h"

namespace {

// A request refused before it starts: nothing of it went out.
constexpr bool kNotSent = false;

bool hasLineBreakOrNul(const QByteArray& text) {
  return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

// Address without user info, query and fragment, so error texts never carry credentials or
// tokens.
std::string describe(const QByteArray& verb, const QUrl& url) {
  const QString address =
      url.isValid() ? url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                    : QStringLiteral("(invalid address)");
  return (verb + ' ' + address.toUtf8()).toStdString();
}

// Same scheme, host and port: where a GET may be redirected.
bool sameOrigin(const QUrl& from, const QUrl& to) {
  const int defaultPort =
      from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
  return from.scheme().compare(to.scheme(), Qt::CaseInsensitive) == 0 &&
         from.host().compare(to.host(), Qt::CaseInsensitive) == 0 &&
         from.port(defaultPort) == to.port(defaultPort);
}

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int orDefault(int ms, int fallback) { return ms > 0 ? ms : fallback; }

// The overall deadline of a request started now (RequestDeadline::at).
qint64 deadlineFrom(const Clock& clock, const ApiTimeouts& timeouts) {
  const int send = orDefault(timeouts.sendMs, ApiTimeouts::defaultSendMs);
  const int receive = orDefault(timeouts.receiveMs, ApiTimeouts::defaultReceiveMs);
  const qint64 total = timeouts.totalMs > 0
                           ? timeouts.totalMs
                           : std::max<qint64>(ApiTimeouts::defaultTotalMs, qint64(send) + receive);
  return RequestDeadline::at(clock, total);
}

std::int64_t maxBodyOf(const ApiTimeouts& timeouts) {
  return timeouts.maxBodyBytes > 0 ? timeouts.maxBodyBytes : ApiTimeouts::defaultMaxBodyBytes;
}

// Moves what the reply holds to the end of body, up to `most` bytes in all. Qt's network thread
// hands the next bytes over only once the reply's buffer has been read out, which takes a read
// that finds it empty.
void takeArrived(QNetworkReply& reply, QByteArray& body, qint64 most) {
  const qint64 want = std::min(reply.bytesAvailable(), most - qint64(body.size()));
  if (want > 0) {
    const qsizetype at = body.size();
    body.resize(at + qsizetype(want));
    body.resize(at + qsizetype(std::max<qint64>(reply.read(body.data() + at, want), 0)));
  }
  if (reply.bytesAvailable() == 0 && body.size() < most) {
    char none;
    reply.read(&none, 1);
  }
}

ApiResponse readResponse(QNetworkReply& reply, QByteArray body, ApiDecoding decoding) {
  ApiResponse response;
  response.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  response.statusText =
      QString::fromUtf8(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
  response.contentType = reply.rawHeader("Content-Type");
  response.raw = std::move(body);
  // An aborted reply is closed: nothing more is read from it.
  if (reply.isOpen()) response.raw.append(reply.readAll());
  if (decoding == ApiDecoding::RawOnly) {
    // Room to spare after the body, so its reader may read it where it is.
    response.raw.reserve(response.raw.size() + qsizetype(jsonTextPadding));
    return response;
  }
  if (response.raw.isEmpty()) return response;
  // Too deep a document is kept as text: copying or writing it would exhaust the stack.
  if (isJsonContentType(response.contentType) && !jsonTextDeeperThan(viewOf(response.raw))) {
    Json parsed = parseJson(viewOf(response.raw));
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

// A failure of the connection or the answer's framing: what went wrong, then the error's name.
// The kiosk's transport words it in texts of its own and of the sockets beneath it (TLS's
// reasons for refusing a certificate, say), which carry neither the address nor anything the
// server sent; another reply's text is left out.
std::string transportFailure(const QNetworkReply& reply, QNetworkReply::NetworkError error) {
  const std::string name = errorName(error);
  if (!qobject_cast<const BoundedHttpReply*>(&reply)) return name;
  const QString reason = reply.errorString().simplified().left(300);
  return reason.isEmpty() ? name : reason.toStdString() + " (" + name + ")";
}

// Any error but the one Qt reports for the answer's status (which the status tells) is a failure,
// whatever the status: the connection, or the answer's framing or content, went wrong.
bool isTransportError(QNetworkReply::NetworkError error, int status) {
  return error != QNetworkReply::NoError && error != httpStatusError(status);
}

// Whether any byte of the reply's request may have gone out: false only when its transport says
// none was written.
bool requestWritten(const QNetworkReply& reply) {
  const QVariant written = reply.attribute(BoundedNetwork::requestWritten);
  return !written.isValid() || written.toBool();
}

// An answer in a content coding (compressed): its bytes are not what the road reads, and the
// client asks for none.
bool isContentCoded(const QNetworkReply& reply) {
  const QByteArray coding = reply.rawHeader("Content-Encoding").trimmed().toLower();
  return !coding.isEmpty() && coding != "identity";
}

}  // namespace

qint64 ApiClient::readBufferFor(std::int64_t maxBodyBytes) {
  return std::clamp<qint64>(maxBodyBytes / 16, 16 * 1024, 1024 * 1024);
}

bool isJsonContentType(const QByteArray& contentType) {
  const QByteArray mime = contentType.split(';').first().trimmed().toLower();
  return mime == "application/json" || mime.endsWith("+json");
}

std::string ApiResponse::describeForLog() const {
  return "HTTP " + std::to_string(status) + ", " + std::to_string(raw.size()) + " bytes";
}

std::string ApiError::describeForLog() const {
  std::string text = what();
  if (response_) text += " (" + std::to_string(response_->raw.size()) + " bytes)";
  return text;
}

bool ApiBody::tooDeep() const {
  const auto* json = std::get_if<Json>(&content);
  return json && jsonDeeperThan(*json);
}

QByteArray ApiBody::encoded() const {
  if (const auto* json = std::get_if<Json>(&content)) {
    if (jsonDeeperThan(*json)) throw std::length_error("JSON body nested too deeply");
    const std::string text = json->dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
  }
  return std::get<QByteArray>(content);
}

ApiClient::ApiClient(QNetworkAccessManager& network, Clock& clock, QObject* parent)
    : QObject(parent), manager_(network), clock_(clock) {
  // Every address the kiosk calls is reached directly.
  manager_.setProxy(QNetworkProxy::NoProxy);
}

ApiClient::~ApiClient() {
  // Finish every running request so no awaiting coroutine is left hanging.
  close();
}

int ApiClient::close() {
  closed_ = true;
  int aborted = 0;
  // An aborted request's caller resumes inside abort() and may end others meanwhile.
  for (const QPointer<QNetworkReply>& reply : std::exchange(running_, {})) {
    if (!reply || !reply->isRunning()) continue;
    reply->abort();
    ++aborted;
  }
  return aborted;
}

QNetworkRequest ApiClient::buildRequest(const QUrl& url, const ApiHeaders& headers, bool hasBody) {
  QNetworkRequest request(url);
  // Redirects are followed by send, which checks each one.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  request.setMaximumRedirectsAllowed(maxRedirects);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(BoundedNetwork::boundedTransport, true);
  // One connection per request: a POST is never re-sent, so a kept-alive connection that the
  // server closed meanwhile would fail the next request instead of being retried.
  request.setRawHeader("Connection", "close");
  if (hasBody) request.setRawHeader("Content-Type", "application/json; charset=utf-8");
  for (const auto& [name, value] : headers) request.setRawHeader(name, value);
  // The answer as it is: what arrives is what the bound counts (and Qt decodes none of it).
  request.setRawHeader("Accept-Encoding", "identity");
  return request;
}

QCoro::Task<ApiResponse> ApiClient::get(QUrl url, ApiHeaders headers, ApiTimeouts timeouts,
                                        ApiDecoding decoding) {
  return send("GET", std::move(url), std::nullopt, std::move(headers), timeouts, decoding);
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
                                         ApiHeaders headers, ApiTimeouts timeouts,
                                         ApiDecoding decoding) {
  const std::string where = describe(verb, url);
  if (closed_)
    throw ApiError(ApiError::Kind::Connection, where + ": the kiosk is closing", {}, kNotSent);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) {
    throw ApiError(ApiError::Kind::Connection, where + ": invalid address", {}, kNotSent);
  }
  for (const auto& [name, value] : headers) {
    if (name.isEmpty() || hasLineBreakOrNul(name) || hasLineBreakOrNul(value)) {
      throw ApiError(ApiError::Kind::Connection, where + ": invalid header", {}, kNotSent);
    }
  }
  if (body && body->tooDeep()) {
    throw ApiError(ApiError::Kind::Connection, where + ": body nested too deeply", {}, kNotSent);
  }

  const std::optional<QByteArray> data =
      body ? std::optional<QByteArray>(body->encoded()) : std::nullopt;
  const qint64 deadlineAt = deadlineFrom(clock_, timeouts);
  QUrl current = url;
  for (int hop = 0;; ++hop) {
    std::pair<ApiResponse, QUrl> exchanged;
    try {
      exchanged =
          co_await exchange(verb, current, data, headers, timeouts, deadlineAt, where, decoding);
    } catch (const ApiError& error) {
      // After a redirect the server has had the request already.
      if (hop == 0 || error.requestSent()) throw;
      throw ApiError(error.kind(), error.what(), error.response());
    }
    auto& [response, location] = exchanged;
    const int status = response.status;
    if (status >= 200 && status <= 299) co_return std::move(response);
    // A redirected POST or PUT would arrive as a GET without its body, or at another server,
    // and report success: only a GET follows, and only on its own server.
    if (verb == "GET" && isRedirect(status) && location.isValid()) {
      if (hop == maxRedirects) {
        throw ApiError(ApiError::Kind::Connection, where + ": too many redirects");
      }
      const QUrl next = current.resolved(location);
      if (sameOrigin(url, next)) {
        current = next;
        continue;
      }
      throw ApiError(
          ApiError::Kind::Status,
          where + ": HTTP " + std::to_string(status) + ", redirect to another server refused",
          std::move(response));
    }
    // The status text is the server's own words: kept in the answer, not in the message.
    throw ApiError(ApiError::Kind::Status, where + ": HTTP " + std::to_string(status),
                   std::move(response));
  }
}

QCoro::Task<std::pair<ApiResponse, QUrl>> ApiClient::exchange(
    const QByteArray& verb, const QUrl& url, const std::optional<QByteArray>& data,
    const ApiHeaders& headers, ApiTimeouts timeouts, qint64 deadlineAt, const std::string& where,
    ApiDecoding decoding) {
  if (closed_)
    throw ApiError(ApiError::Kind::Connection, where + ": the kiosk is closing", {}, kNotSent);
  QNetworkRequest request = buildRequest(url, headers, data.has_value());
  QNetworkReply* started = nullptr;
  if (!data) {
    started = verb == "GET" ? manager_.get(request) : manager_.sendCustomRequest(request, verb);
  } else if (verb == "POST" && !data->isEmpty()) {
    request.setHeader(QNetworkRequest::ContentLengthHeader, data->size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* device = new OneShotBody(*data, nullptr);
    started = manager_.sendCustomRequest(request, verb, device);
    device->setParent(started);
  } else {
    started = manager_.sendCustomRequest(request, verb, *data);
  }
  std::unique_ptr<QNetworkReply, DeleteLater> reply(started);
  std::erase_if(running_, [](const QPointer<QNetworkReply>& r) { return !r || r->isFinished(); });
  running_.emplace_back(started);

  RequestDeadline deadline(
      clock_, reply.get(), orDefault(timeouts.sendMs, ApiTimeouts::defaultSendMs),
      orDefault(timeouts.receiveMs, ApiTimeouts::defaultReceiveMs), deadlineAt);
  deadline.setHeadDeadline(orDefault(timeouts.headMs, ApiTimeouts::defaultHeadMs));
  const std::int64_t maxBody = maxBodyOf(timeouts);
  // Qt's network thread reads at most this far ahead of the client. A request with a body starts
  // on the event loop's next turn, and only a size set after that reaches its network thread.
  const qint64 readBuffer = readBufferFor(maxBody);
  reply->setReadBufferSize(readBuffer);
  QMetaObject::invokeMethod(
      reply.get(), [raw = reply.get(), readBuffer] { raw->setReadBufferSize(readBuffer); },
      Qt::QueuedConnection);
  QByteArray body;  // the answer's bytes taken from the reply so far
  bool tooLarge = false;
  bool coded = false;
  {
    QObject watch;  // the connections below end with this scope
    QNetworkReply* raw = reply.get();
    // The answer's bytes are taken as they arrive, one byte past the bound at most. A body
    // announced or received beyond the bound ends the request: nothing more is taken, so the
    // network thread stops within one buffer, and the abort is queued, since it would end this
    // request inside the reply's own signal.
    const auto bound = [raw, maxBody, &body, &tooLarge] {
      if (tooLarge) return;
      const qint64 announced = raw->header(QNetworkRequest::ContentLengthHeader).toLongLong();
      if (announced <= maxBody) {
        if (announced > body.capacity()) body.reserve(qsizetype(announced) + jsonTextPadding);
        takeArrived(*raw, body, maxBody + 1);
        if (body.size() <= maxBody) return;
      }
      tooLarge = true;
      body = QByteArray();
      QMetaObject::invokeMethod(
          raw, [raw] { raw->abort(); }, Qt::QueuedConnection);
    };
    QObject::connect(raw, &QNetworkReply::uploadProgress, &watch,
                     [&deadline](qint64 sent, qint64 total) { deadline.uploaded(sent, total); });
    if (auto* bounded = qobject_cast<BoundedHttpReply*>(raw)) {
      QObject::connect(bounded, &BoundedHttpReply::headBegun, &watch,
                       [&deadline] { deadline.headBegun(); });
      QObject::connect(bounded, &BoundedHttpReply::interimHeadEnded, &watch,
                       [&deadline] { deadline.interimHeadArrived(); });
    }
    QObject::connect(raw, &QNetworkReply::metaDataChanged, &watch, [raw, &deadline, &coded, bound] {
      deadline.headArrived();
      deadline.dataArrived();
      if (!coded && isContentCoded(*raw)) {
        coded = true;
        QMetaObject::invokeMethod(
            raw, [raw] { raw->abort(); }, Qt::QueuedConnection);
        return;
      }
      bound();
    });
    QObject::connect(raw, &QNetworkReply::readyRead, &watch, [&deadline, &coded, bound] {
      deadline.dataArrived();
      if (!coded) bound();
    });
    if (!data || data->isEmpty())
      deadline.startReceive();
    else
      deadline.startSend();

    co_await ReplyFinished{reply.get(), &watch};
    deadline.finish();
  }

  const QNetworkReply::NetworkError error = reply->error();
  const bool sent = requestWritten(*reply);
  if (tooLarge) {
    throw ApiError(ApiError::Kind::TooLarge,
                   where + ": answer larger than " + std::to_string(maxBody) + " bytes");
  }
  if (deadline.timedOut())
    throw ApiError(ApiError::Kind::Timeout, where + ": timed out", std::nullopt, sent);
  if (coded) {
    throw ApiError(ApiError::Kind::Connection, where + ": answer in a content coding refused");
  }

  ApiResponse response = readResponse(*reply, std::move(body), decoding);
  if (response.status == 0 || isTransportError(error, response.status)) {
    std::optional<ApiResponse> answer;
    if (response.status != 0) answer = std::move(response);
    const bool answered = answer.has_value();
    throw ApiError(ApiError::Kind::Connection, where + ": " + transportFailure(*reply, error),
                   std::move(answer), sent || answered);
  }
  QUrl location = QUrl::fromEncoded(reply->rawHeader("Location"), QUrl::StrictMode);
  co_return std::pair{std::move(response), std::move(location)};
}
