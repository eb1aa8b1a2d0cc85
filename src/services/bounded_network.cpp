#include "services/bounded_network.h"

#include <QIODevice>

#include "services/bounded_http_reply.h"

QNetworkReply* BoundedNetwork::createRequest(Operation op, const QNetworkRequest& request,
                                             QIODevice* body) {
  const QString scheme = request.url().scheme().toLower();
  if (!request.attribute(boundedTransport).toBool() || (scheme != "http" && scheme != "https"))
    return QNetworkAccessManager::createRequest(op, request, body);
  QByteArray verb;
  switch (op) {
    case HeadOperation:
      verb = "HEAD";
      break;
    case GetOperation:
      verb = "GET";
      break;
    case PutOperation:
      verb = "PUT";
      break;
    case PostOperation:
      verb = "POST";
      break;
    case DeleteOperation:
      verb = "DELETE";
      break;
    default:
      verb = request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
  }
  std::optional<QByteArray> data;
  if (body) data = body->readAll();
  return new BoundedHttpReply(op, request, verb, std::move(data), this);
}
