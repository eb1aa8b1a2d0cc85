#include "fakes/observed_network.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "services/bounded_http_reply.h"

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
  return observe(BoundedNetwork::createRequest(op, request, body), sendsBody);
}

QNetworkReply* ObservedNetwork::observe(QNetworkReply* reply, bool sendsBody) {
  std::erase_if(replies_, [](const Observed& observed) { return !observed.reply; });
  replies_.push_back({reply, sendsBody});
  // What arrived is what the reply holds now less what its client left unread at the last
  // arrival: that is seen by a connection made after the client's own, which it makes as soon as
  // it has the reply, before the answer's head arrives.
  struct Amounts {
    qint64 received = 0;
    qint64 leftUnread = 0;
    bool afterClient = false;
  };
  auto amounts = std::make_shared<Amounts>();
  connect(reply, &QIODevice::readyRead, this, [this, reply, amounts] {
    ++arrivals_;
    const qint64 held = reply->bytesAvailable();
    amounts->received += held - amounts->leftUnread;
    mostHeld_ = std::max(mostHeld_, held);
    mostReceived_ = std::max(mostReceived_, amounts->received);
  });
  connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, amounts] {
    ++heads_;
    if (std::exchange(amounts->afterClient, true)) return;
    connect(reply, &QIODevice::readyRead, this,
            [reply, amounts] { amounts->leftUnread = reply->bytesAvailable(); });
  });
  if (auto* bounded = qobject_cast<BoundedHttpReply*>(reply))
    connect(bounded, &BoundedHttpReply::headBegun, this, [this] { ++headsBegun_; });
  if (sendsBody) {
    connect(reply, &QNetworkReply::uploadProgress, this, [this, reply](qint64 sent, qint64 total) {
      if (total <= 0 || sent < total) return;
      for (Observed& observed : replies_)
        if (observed.reply == reply) observed.sending = false;
    });
  }
  return reply;
}
