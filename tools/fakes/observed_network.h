#pragma once

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <vector>

// A network manager that knows its replies: how many still run and how many are still sending
// their body. Tests wait on it instead of asking the client.
class ObservedNetwork : public QNetworkAccessManager {
  Q_OBJECT
 public:
  using QNetworkAccessManager::QNetworkAccessManager;

  // Replies started and not finished yet.
  int openReplies() const;
  // Of those, the ones whose body is not sent in full yet.
  int sending() const;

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
};
