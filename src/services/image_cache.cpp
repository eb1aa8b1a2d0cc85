#include "services/image_cache.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/clock.h"
#include "platform/durable_file.h"
#include "services/delete_later.h"
#include "services/log_categories.h"
#include "services/log_helper.h"
#include "services/reply_finished.h"
#include "services/request_deadline.h"

namespace {
QByteArray readFile(const QString& path, qint64 maxBytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes) return {};
  return file.readAll();
}

// Whether the bytes hold the whole picture, as far as its format tells: decoders draw what they
// have of one cut short (a JPEG's lower part grey) without an error.
bool isWhole(const QByteArray& bytes, const QByteArray& format) {
  if (format == "jpeg" || format == "jpg") {
    // The end marker after the last scan; inside a scan every 0xFF byte is escaped.
    const qsizetype lastScan = bytes.lastIndexOf("\xFF\xDA");
    return lastScan >= 0 && bytes.lastIndexOf("\xFF\xD9") > lastScan;
  }
  if (format == "png") return bytes.lastIndexOf("IEND") > bytes.lastIndexOf("IDAT");
  if (format == "gif") return bytes.endsWith('\x3B');
  return true;
}
}  // namespace

ImageCache::ImageCache(QNetworkAccessManager& network, Clock& clock, QString directory,
                       QObject* parent)
    : QObject(parent),
      manager_(network),
      clock_(clock),
      memory_(int(kDecodedBudgetBytes / 1024)),  // cost in KiB
      directory_(directory.isEmpty()
                     ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/images"
                     : std::move(directory)) {
  manager_.setProxy(QNetworkProxy::NoProxy);
}

ImageCache::~ImageCache() {
  // Finish every running download so no awaiting coroutine is left hanging.
  close();
}

int ImageCache::close() {
  closed_ = true;
  std::vector<QPointer<QNetworkReply>> running;
  for (const auto& [key, loading] : loading_) running.push_back(loading.reply);
  int aborted = 0;
  for (const QPointer<QNetworkReply>& reply : running)
    if (reply && reply->isRunning()) {
      reply->abort();
      ++aborted;
    }
  return aborted;
}

bool ImageCache::isFetchable(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}

QSize ImageCache::decodedSize(QSize size, QSize shown, const ImageLimits& limits) {
  if (size.isEmpty()) return size;
  // Covering what is shown (any fit can be drawn from it), within the screen-sized bound.
  QSize target = shown.isEmpty() ? size.scaled(limits.maxDecoded, Qt::KeepAspectRatio)
                                 : size.scaled(shown.boundedTo(limits.maxDecoded),
                                               Qt::KeepAspectRatioByExpanding);
  if (target.width() > size.width() || target.height() > size.height()) target = size;
  const qint64 bytes = qint64(target.width()) * target.height() * 4;
  if (bytes > kPictureBudgetBytes) {
    const double factor = std::sqrt(double(kPictureBudgetBytes) / double(bytes));
    target = QSize(int(target.width() * factor), int(target.height() * factor));
  }
  return target.expandedTo(QSize(1, 1));
}

QImage ImageCache::decode(const QByteArray& bytes, const ImageLimits& limits, QSize shown) {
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
  if (!isWhole(bytes, reader.format())) return {};
  const QSize target = decodedSize(size, shown, limits);
  if (target != size) reader.setScaledSize(target);
  QImage image = reader.read();
  if (image.isNull() || image.width() > limits.maxWidth || image.height() > limits.maxHeight)
    return {};
  return image;
}

QString ImageCache::keyOf(const QUrl& url, QSize shown) {
  return keyOf(url) + QStringLiteral("@%1x%2").arg(shown.width()).arg(shown.height());
}

QString ImageCache::diskPath(const QUrl& url) const {
  const QByteArray hash =
      QCryptographicHash::hash(keyOf(url).toUtf8(), QCryptographicHash::Sha256).toHex();
  return directory_ + '/' + QString::fromLatin1(hash);
}

QCoro::Task<QImage> ImageCache::load(QUrl url, QSize shown) {
  if (closed_ || !isFetchable(url)) co_return QImage();
  const QString key = keyOf(url, shown);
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
  const bool fresh = info.exists() && info.lastModified().daysTo(clock_.now()) < kMaxAgeDays;
  QImage image;
  if (fresh) image = decode(readFile(path, limits_.maxBytes), limits_, shown);
  if (image.isNull()) {
    const QByteArray bytes = co_await fetch(url, key);
    image = decode(bytes, limits_, shown);
    if (!image.isNull()) {
      store(url, bytes);
    } else if (info.exists()) {
      image = decode(readFile(path, limits_.maxBytes), limits_, shown);  // stale beats nothing
      if (image.isNull()) QFile::remove(path);
    }
  }
  loading_.erase(key);
  if (!image.isNull() && image.sizeInBytes() <= kKeptPictureBytes) {
    const qint64 kib = qMax<qint64>(1, image.sizeInBytes() / 1024);
    memory_.insert(key, new QImage(image), int(qMin<qint64>(kib, memory_.maxCost())));
  }
  pending.complete(image);
  co_return image;
}

void ImageCache::release(const QUrl& url, QSize shown) {
  const QString key = keyOf(url, shown);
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

QCoro::Task<QByteArray> ImageCache::fetch(QUrl url, QString key) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(5);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  std::unique_ptr<QNetworkReply, DeleteLater> reply(manager_.get(request));
  if (auto it = loading_.find(key); it != loading_.end()) it->second.reply = reply.get();
  const qint64 maxBytes = limits_.maxBytes;
  bool tooLarge = false;
  RequestDeadline deadline(clock_, reply.get(), limits_.idleMs, limits_.idleMs,
                           RequestDeadline::at(clock_, limits_.totalMs));
  {
    QObject watch;  // the connections below end with this scope
    QNetworkReply* raw = reply.get();
    // Refused as soon as the announced length or the bytes received pass the limit; the abort
    // is queued, since it would end this load inside the reply's own signal.
    const auto arrived = [raw, maxBytes, &tooLarge, &deadline] {
      deadline.dataArrived();
      if (tooLarge) return;
      const qint64 announced = raw->header(QNetworkRequest::ContentLengthHeader).toLongLong();
      if (announced <= maxBytes && raw->bytesAvailable() <= maxBytes) return;
      tooLarge = true;
      QMetaObject::invokeMethod(
          raw, [raw] { raw->abort(); }, Qt::QueuedConnection);
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, &watch, arrived);
    QObject::connect(raw, &QNetworkReply::readyRead, &watch, arrived);
    deadline.startReceive();
    co_await ReplyFinished{raw, &watch};
    deadline.finish();
  }
  if (tooLarge || deadline.timedOut() || reply->error() != QNetworkReply::NoError)
    co_return QByteArray();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status < 200 || status > 299 || !isFetchable(reply->url())) co_return QByteArray();
  QByteArray bytes = reply->readAll();
  if (bytes.size() > maxBytes) co_return QByteArray();
  co_return bytes;
}

void ImageCache::store(const QUrl& url, const QByteArray& bytes) {
  const DurableFile::Result written = DurableFile::write(diskPath(url), bytes);
  if (written) {
    storeFailing_ = false;
    return;
  }
  // The picture is shown all the same and fetched again next time; staff hear of it once.
  if (std::exchange(storeFailing_, true)) return;
  qCWarning(kioskLog, "the image cache could not write a file: %s", written.error.c_str());
  LogHelper::logError("the image cache could not write a file; pictures are fetched again (" +
                      written.error + ")");
}
