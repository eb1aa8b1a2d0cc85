#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>

// The kiosk's network: Qt's, except that a request marked with boundedTransport goes over the
// kiosk's own HTTP/1.1 transport (BoundedHttpReply), which reads no further ahead of its reader
// than the reply's read buffer, whatever the answer's framing, and bounds the answer's head.
// Qt's own transport reads a chunk, however large it is announced, for as long as the socket
// has bytes; the images, which want its redirects, stay on it.
class BoundedNetwork : public QNetworkAccessManager {
  Q_OBJECT
 public:
  using QNetworkAccessManager::QNetworkAccessManager;

  // The request attribute (true) that sends a request over the bounded transport.
  static constexpr QNetworkRequest::Attribute boundedTransport =
      QNetworkRequest::Attribute(QNetworkRequest::User + 1);
  // The reply attribute (bool) that says whether any byte of the request has been written to the
  // connection yet, set by the bounded transport (and by the tests' network). A reply without it
  // may have sent anything.
  static constexpr QNetworkRequest::Attribute requestWritten =
      QNetworkRequest::Attribute(QNetworkRequest::User + 2);

 protected:
  QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                               QIODevice* body) override;
};
