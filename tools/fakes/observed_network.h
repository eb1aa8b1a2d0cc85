#pragma once

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <vector>

#include "services/bounded_network.h"

// The kiosk's network (BoundedNetwork), knowing its replies: how many still run, how many are still
// sending their body, how many answers' heads and how often answer data have arrived, and how much
// of it. Tests wait on it instead of asking the client.
class ObservedNetwork : public BoundedNetwork {
  Q_OBJECT
 public:
  using BoundedNetwork::BoundedNetwork;

  // Replies started and not finished yet.
  int openReplies() const;
  // Of those, the ones whose body is not sent in full yet.
  int sending() const;
  // How many times data of an answer has arrived for its client to read, over all its replies.
  int arrivals() const { return arrivals_; }
  // How many times an answer's status line and headers have arrived, over all its replies.
  int heads() const { return heads_; }
  // How many heads have begun to arrive on the kiosk's transport, interim answers' included.
  int headsBegun() const { return headsBegun_; }
  // Since forgetAmounts(): the most answer bytes one reply has held unread when data arrived, and
  // the most it has taken from the network in all (what its client read and what it still held).
  qint64 mostHeld() const { return mostHeld_; }
  qint64 mostReceived() const { return mostReceived_; }
  void forgetAmounts() { mostHeld_ = mostReceived_ = 0; }

 protected:
  QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                               QIODevice* body) override;
  // Counts the reply from now on; sendsBody when it has a body to send.
  QNetworkReply* observe(QNetworkReply* reply, bool sendsBody);

 private:
  struct Observed {
    QPointer<QNetworkReply> reply;
    bool sending;
  };
  std::vector<Observed> replies_;
  int arrivals_ = 0;
  int heads_ = 0;
  int headsBegun_ = 0;
  qint64 mostHeld_ = 0;
  qint64 mostReceived_ = 0;
};
