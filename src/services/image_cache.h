#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <unordered_map>

#include "services/pending_result.h"

// What an image may be before it is decoded.
struct ImageLimits {
  int maxWidth = 4096;
  int maxHeight = 4096;
  qint64 maxBytes = 8 * 1024 * 1024;
};

// Network images, shared: a memory cache of decoded images and an on-disk cache of the
// downloaded bytes (QStandardPaths::CacheLocation + "/images", one file per address, named by
// the SHA-256 of the address). Only http and https addresses are fetched. Bytes are decoded
// only within the limits; anything else counts as no image.
class ImageCache : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxAgeDays = 30;  // older disk entries are fetched again

  // The composition root's cache.
  static ImageCache& instance();

  // Downloads through network, which outlives the cache; keeps its files in directory (the
  // user's cache folder when empty).
  explicit ImageCache(QNetworkAccessManager& network, QString directory = {},
                      QObject* parent = nullptr);
  ~ImageCache() override;

  // The image at the address; a null image when it cannot be had. Loads of the same address
  // at the same time share one download.
  QCoro::Task<QImage> load(QUrl url);
  // One waiter of a running load no longer wants its image (its widget closes); the download is
  // aborted when nobody waits for it any more by the next turn of the event loop, which ends
  // the load with a null image.
  void release(const QUrl& url);
  // Loads still running (downloads included).
  int running() const { return int(loading_.size()); }

  static bool isFetchable(const QUrl& url);
  // Decodes bytes; null when they are no image or exceed the limits.
  static QImage decode(const QByteArray& bytes, const ImageLimits& limits = {});

  ImageLimits limits() const { return limits_; }
  void setLimits(ImageLimits limits) { limits_ = limits; }
  QString directory() const { return directory_; }
  void setDirectory(QString directory) { directory_ = std::move(directory); }
  QString diskPath(const QUrl& url) const;
  void clearMemory() { memory_.clear(); }

 private:
  static QString keyOf(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }
  QCoro::Task<QByteArray> fetch(QUrl url);
  void store(const QUrl& url, const QByteArray& bytes) const;

  QNetworkAccessManager& manager_;
  QCache<QString, QImage> memory_;
  struct Loading {
    PendingResult<QImage> result;
    QPointer<QNetworkReply> reply;  // while downloading
    int waiters = 1;
  };
  std::unordered_map<QString, Loading> loading_;
  ImageLimits limits_;
  QString directory_;
};
