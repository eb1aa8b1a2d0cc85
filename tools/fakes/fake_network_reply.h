#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QUrl>

struct FakeReply;

// A reply of FakeNetwork: the answer comes from a FakeServer script instead of a socket. It
// signals as Qt's HTTP replies do (metaDataChanged, readyRead, downloadProgress, uploadProgress,
// errorOccurred, finished) and carries their attributes and headers; FakeNetwork drives it, always
// from the event loop or the clock, never inside the call that started it.
class FakeNetworkReply final : public QNetworkReply {
  Q_OBJECT
 public:
  FakeNetworkReply(QNetworkAccessManager::Operation op, const QNetworkRequest& request,
                   QObject* parent);

  void abort() override;
  qint64 bytesAvailable() const override;

  // The request has reached the server (BoundedNetwork::requestWritten: until then none of it
  // went out).
  void written();
  // The body went out in full.
  void uploaded(qint64 size);
  // The status line and headers of the answer, with metaDataChanged; a redirect's target unless
  // Qt follows it.
  void setMetaData(const FakeReply& reply, bool redirectTarget = true);
  // The scripted answer arrives (setMetaData first): status line, headers and (all or half of) the
  // body, then the end. A chunked answer (drip, flood) and one that announces more than its body
  // stay open after what they sent: more() carries a chunked answer on.
  void answer(const FakeReply& reply);
  // The next bytes of a chunked answer.
  void more(const QByteArray& bytes);
  // A redirect Qt follows by itself: the request goes on at the target.
  void redirectTo(const QUrl& target);
  // The request ends without an answer.
  void fail(NetworkError error, const QString& text);

 protected:
  qint64 readData(char* out, qint64 max) override;

 private:
  void finish();

  // Adds received bytes, with readyRead and downloadProgress.
  void receive(const QByteArray& bytes);

  QByteArray buffer_;  // received and not read yet, from offset_
  qint64 offset_ = 0;
  qint64 received_ = 0;    // every byte of the body so far
  qint64 announced_ = -1;  // the answer's Content-Length, once it came; -1 for a chunked one
};
