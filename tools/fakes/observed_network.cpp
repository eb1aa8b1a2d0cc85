#include "fakes/observed_network.h"

#include <algorithm>

int ObservedNetwork::openReplies() const {
  return int(std::count_if(replies_.begin(), replies_.end(), [](const Observed& observed) {
    return observed.reply && observed.reply->isRunning();
  }));
}

int ObservedNetwork::sending() const {
  return int(std::count_if(replies_.begin(), replies_.end(), [](const Observed& observed) {
    return observed.sending && observed.reply && observed.reply->isRunning();
  }));
}

QNetworkReply* ObservedNetwork::createRequest(Operation op, const QNetworkRequest& request,
                                              QIODevice* body) {
  const bool sendsBody = body && (body->isSequential() ? body->bytesAvailable() : body->size()) > 0;
  return observe(QNetworkAccessManager::createRequest(op, request, body), sendsBody);
}

QNetworkReply* ObservedNetwork::observe(QNetworkReply* reply, bool sendsBody) {
  std::erase_if(replies_, [](const Observed& observed) { return !observed.reply; });
  replies_.push_back({reply, sendsBody});
  connect(reply, &QIODevice::readyRead, this, [this] { ++arrivals_; });
  connect(reply, &QNetworkReply::metaDataChanged, this, [this] { ++heads_; });
  if (sendsBody) {
    connect(reply, &QNetworkReply::uploadProgress, this, [this, reply](qint64 sent, qint64 total) {
      if (total <= 0 || sent < total) return;
      for (Observed& observed : replies_)
        if (observed.reply == reply) observed.sending = false;
    });
  }
  return reply;
}
