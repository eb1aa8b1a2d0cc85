#include "fakes/fake_network_reply.h"

#include <algorithm>
#include <cstring>

#include "fakes/fake_server.h"
#include "services/bounded_http_reply.h"
#include "services/bounded_network.h"

FakeNetworkReply::FakeNetworkReply(QNetworkAccessManager::Operation op,
                                   const QNetworkRequest& request, QObject* parent)
    : QNetworkReply(parent) {
  setRequest(request);
  setUrl(request.url());
  setOperation(op);
  QIODevice::open(QIODevice::ReadOnly);
  setAttribute(BoundedNetwork::requestWritten, false);
}

void FakeNetworkReply::written() { setAttribute(BoundedNetwork::requestWritten, true); }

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
  // An answer without end is read as it comes: what was read goes.
  if (offset_ == buffer_.size()) {
    buffer_.clear();
    offset_ = 0;
  }
  return n;
}

void FakeNetworkReply::receive(const QByteArray& bytes) {
  if (bytes.isEmpty() || isFinished()) return;
  buffer_ += bytes;
  received_ += bytes.size();
  Q_EMIT readyRead();
  Q_EMIT downloadProgress(received_, announced_);
}

void FakeNetworkReply::more(const QByteArray& bytes) { receive(bytes); }

void FakeNetworkReply::uploaded(qint64 size) {
  if (!isFinished()) Q_EMIT uploadProgress(size, size);
}

void FakeNetworkReply::setMetaData(const FakeReply& reply, bool redirectTarget) {
  setAttribute(QNetworkRequest::HttpStatusCodeAttribute, reply.status);
  setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, httpReasonPhrase(reply.status));
  const bool chunked = reply.dripMs > 0 || reply.flood;
  announced_ = chunked ? -1 : reply.announcedLength();
  if (!reply.contentType.isEmpty()) setRawHeader("Content-Type", reply.contentType);
  if (chunked)
    setRawHeader("Transfer-Encoding", "chunked");
  else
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
  // A chunked answer's bytes come through more(); one announcing more than it sends waits.
  if (reply.dripMs > 0 || reply.flood) return;
  receive(reply.sentBody());
  if (isFinished()) return;        // a reader aborted
  if (reply.claimedLength >= 0) {  // the rest never comes
    if (received_ == 0) Q_EMIT downloadProgress(0, announced_);
    return;
  }
  if (reply.halfBody) {
    fail(RemoteHostClosedError, QStringLiteral("Connection closed"));
    return;
  }
  if (const NetworkError error = httpStatusError(reply.status); error != NoError) {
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
  if (announced_ < 0 || received_ == announced_) Q_EMIT downloadProgress(received_, received_);
  Q_EMIT readChannelFinished();
  Q_EMIT finished();
}
