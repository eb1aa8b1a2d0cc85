#include "services/image_cache.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <memory>
#include <vector>

#include "foundation/clock.h"
#include "services/delete_later.h"
#include "services/reply_finished.h"

namespace {
QByteArray readFile(const QString& path, qint64 maxBytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes) return {};
  return file.readAll();
}
}  // namespace

ImageCache::ImageCache(QNetworkAccessManager& network, QString directory, QObject* parent)
    : QObject(parent),
      manager_(network),
      memory_(96 * 1024),  // cost in KiB
      directory_(directory.isEmpty()
                     ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/images"
                     : std::move(directory)) {
  manager_.setProxy(QNetworkProxy::NoProxy);
}

ImageCache::~ImageCache() {
  // Finish every running download so no awaiting coroutine is left hanging.
  std::vector<QPointer<QNetworkReply>> running;
  for (const auto& [key, loading] : loading_) running.push_back(loading.reply);
  for (const QPointer<QNetworkReply>& reply : running)
    if (reply && reply->isRunning()) reply->abort();
}

bool ImageCache::isFetchable(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}

QImage ImageCache::decode(const QByteArray& bytes, const ImageLimits& limits) {
  if (bytes.isEmpty() || bytes.size() > limits.maxBytes) return {};
  QByteArray data = bytes;
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer);
  if (!reader.canRead()) return {};
  // Refuse before decoding: the header's size bounds the memory the decoder takes.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > limits.maxWidth || size.height() > limits.maxHeight)
    return {};
  QImage image = reader.read();
  if (image.isNull() || image.width() > limits.maxWidth || image.height() > limits.maxHeight)
    return {};
  return image;
}

QString ImageCache::diskPath(const QUrl& url) const {
  const QByteArray hash =
      QCryptographicHash::hash(keyOf(url).toUtf8(), QCryptographicHash::Sha256).toHex();
  return directory_ + '/' + QString::fromLatin1(hash);
}

QCoro::Task<QImage> ImageCache::load(QUrl url) {
  if (!isFetchable(url)) co_return QImage();
  const QString key = keyOf(url);
  if (const QImage* cached = memory_.object(key)) co_return *cached;
  if (auto it = loading_.find(key); it != loading_.end()) {
    ++it->second.waiters;
    PendingResult<QImage> running = it->second.result;
    co_return co_await running;
  }
  PendingResult<QImage> pending;
  loading_.emplace(key, Loading{pending, nullptr});

  const QString path = diskPath(url);
  const QFileInfo info(path);
  const bool fresh =
      info.exists() && info.lastModified().daysTo(Clock::instance().now()) < kMaxAgeDays;
  QImage image;
  if (fresh) image = decode(readFile(path, limits_.maxBytes), limits_);
  if (image.isNull()) {
    const QByteArray bytes = co_await fetch(url);
    image = decode(bytes, limits_);
    if (!image.isNull()) {
      store(url, bytes);
    } else if (info.exists()) {
      image = decode(readFile(path, limits_.maxBytes), limits_);  // stale beats nothing
      if (image.isNull()) QFile::remove(path);
    }
  }
  loading_.erase(key);
  if (!image.isNull()) {
    const qint64 kib = qMax<qint64>(1, image.sizeInBytes() / 1024);
    memory_.insert(key, new QImage(image), int(qMin<qint64>(kib, memory_.maxCost())));
  }
  pending.complete(image);
  co_return image;
}

void ImageCache::release(const QUrl& url) {
  const QString key = keyOf(url);
  const auto it = loading_.find(key);
  if (it == loading_.end() || --it->second.waiters > 0) return;
  // Aborted on the next turn of the event loop unless a new waiter has joined by then (a view
  // closed and opened again on the same address); abort() ends the load at once.
  QMetaObject::invokeMethod(
      this,
      [this, key] {
        const auto left = loading_.find(key);
        if (left == loading_.end() || left->second.waiters > 0) return;
        if (QNetworkReply* reply = left->second.reply; reply && reply->isRunning()) reply->abort();
      },
      Qt::QueuedConnection);
}

QCoro::Task<QByteArray> ImageCache::fetch(QUrl url) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(5);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  std::unique_ptr<QNetworkReply, DeleteLater> reply(manager_.get(request));
  if (auto it = loading_.find(keyOf(url)); it != loading_.end()) it->second.reply = reply.get();
  const qint64 maxBytes = limits_.maxBytes;
  bool tooLarge = false;
  {
    QObject watch;  // the connection below ends with this scope
    QNetworkReply* raw = reply.get();
    QObject::connect(raw, &QNetworkReply::downloadProgress, &watch,
                     [raw, maxBytes, &tooLarge](qint64 received, qint64 total) {
                       if (received > maxBytes || total > maxBytes) {
                         tooLarge = true;
                         raw->abort();
                       }
                     });
    co_await ReplyFinished{raw, &watch};
  }
  if (tooLarge || reply->error() != QNetworkReply::NoError) co_return QByteArray();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status < 200 || status > 299 || !isFetchable(reply->url())) co_return QByteArray();
  QByteArray bytes = reply->readAll();
  if (bytes.size() > maxBytes) co_return QByteArray();
  co_return bytes;
}

void ImageCache::store(const QUrl& url, const QByteArray& bytes) const {
  if (!QDir().mkpath(directory_)) return;
  QSaveFile file(diskPath(url));
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(bytes);
  file.commit();
}
