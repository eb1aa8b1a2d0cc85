#include "fakes/fake_network_reply.h"

#include <algorithm>
#include <cstring>

#include "fakes/fake_server.h"

namespace {

// The error Qt reports for an answer of that status (none below 400).
QNetworkReply::NetworkError statusError(int status) {
  switch (status) {
    case 400:
    case 418:
      return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
      return QNetworkReply::AuthenticationRequiredError;
    case 403:
      return QNetworkReply::ContentAccessDenied;
    case 404:
      return QNetworkReply::ContentNotFoundError;
    case 405:
      return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
      return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
      return QNetworkReply::ContentConflictError;
    case 410:
      return QNetworkReply::ContentGoneError;
    case 500:
      return QNetworkReply::InternalServerError;
    case 501:
      return QNetworkReply::OperationNotImplementedError;
    case 503:
      return QNetworkReply::ServiceUnavailableError;
    default:
      if (status > 500) return QNetworkReply::UnknownServerError;
      if (status >= 400) return QNetworkReply::UnknownContentError;
      return QNetworkReply::NoError;
  }
}

}  // namespace

FakeNetworkReply::FakeNetworkReply(QNetworkAccessManager::Operation op,
                                   const QNetworkRequest& request, QObject* parent)
    : QNetworkReply(parent) {
  setRequest(request);
  setUrl(request.url());
  setOperation(op);
  QIODevice::open(QIODevice::ReadOnly);
}

void FakeNetworkReply::abort() {
  if (isFinished()) return;
  close();
  fail(OperationCanceledError, QStringLiteral("Operation canceled"));
}

qint64 FakeNetworkReply::bytesAvailable() const {
  return qint64(buffer_.size()) - offset_ + QNetworkReply::bytesAvailable();
}

qint64 FakeNetworkReply::readData(char* out, qint64 max) {
  const qint64 n = std::min(max, qint64(buffer_.size()) - offset_);
  if (n <= 0) return isFinished() ? -1 : 0;
  std::memcpy(out, buffer_.constData() + offset_, size_t(n));
  offset_ += n;
  return n;
}

void FakeNetworkReply::uploaded(qint64 size) {
  if (!isFinished()) Q_EMIT uploadProgress(size, size);
}

void FakeNetworkReply::setMetaData(const FakeReply& reply, bool redirectTarget) {
  setAttribute(QNetworkRequest::HttpStatusCodeAttribute, reply.status);
  setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, httpReasonPhrase(reply.status));
  announced_ = reply.announcedLength();
  if (!reply.contentType.isEmpty()) setRawHeader("Content-Type", reply.contentType);
  setRawHeader("Content-Length", QByteArray::number(announced_));
  for (const auto& [name, value] : reply.headers) setRawHeader(name, value);
  setRawHeader("Connection", "close");
  if (redirectTarget && reply.status >= 300 && reply.status < 400 && hasRawHeader("Location"))
    setAttribute(QNetworkRequest::RedirectionTargetAttribute,
                 QUrl::fromEncoded(rawHeader("Location")));
  Q_EMIT metaDataChanged();
}

void FakeNetworkReply::answer(const FakeReply& reply) {
  if (isFinished()) return;
  setMetaData(reply);
  if (const QByteArray body = reply.sentBody(); !body.isEmpty()) {
    buffer_ += body;
    Q_EMIT readyRead();
    Q_EMIT downloadProgress(buffer_.size(), announced_);
  }
  if (isFinished()) return;  // a reader aborted
  if (reply.halfBody) {
    fail(RemoteHostClosedError, QStringLiteral("Connection closed"));
    return;
  }
  if (const NetworkError error = statusError(reply.status); error != NoError) {
    setError(error,
             QStringLiteral("Error transferring %1 - server replied: %2")
                 .arg(url().toString(), QString::fromLatin1(httpReasonPhrase(reply.status))));
    Q_EMIT errorOccurred(error);
  }
  finish();
}

void FakeNetworkReply::redirectTo(const QUrl& target) {
  if (isFinished()) return;
  setUrl(target);
  Q_EMIT redirected(target);
}

void FakeNetworkReply::fail(NetworkError error, const QString& text) {
  if (isFinished()) return;
  setError(error, text);
  Q_EMIT errorOccurred(error);
  finish();
}

void FakeNetworkReply::finish() {
  setFinished(true);
  // Qt reports the end as progress unless the announced body fell short.
  if (announced_ < 0 || buffer_.size() == announced_)
    Q_EMIT downloadProgress(buffer_.size(), buffer_.size());
  Q_EMIT readChannelFinished();
  Q_EMIT finished();
}
