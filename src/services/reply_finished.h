#pragma once

#include <QNetworkReply>
#include <QObject>
#include <coroutine>

// Awaits a reply's end. QNetworkReply can emit finished() twice (abort() while its own end is
// already queued); the connection here resumes the coroutine once and ends with `scope`, so a
// late second emission never reaches a coroutine that has moved on or ended.
//
//   QObject scope;
//   co_await ReplyFinished{reply, &scope};
struct ReplyFinished {
  QNetworkReply* reply;
  QObject* scope;

  bool await_ready() const noexcept { return reply->isFinished(); }
  void await_suspend(std::coroutine_handle<> waiting) const {
    QObject::connect(
        reply, &QNetworkReply::finished, scope, [waiting] { waiting.resume(); },
        Qt::SingleShotConnection);
  }
  void await_resume() const noexcept {}
};
