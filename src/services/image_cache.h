#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <unordered_map>

#include "services/pending_result.h"

class Clock;

// What an image may be before it is decoded, and how long its download may take.
struct ImageLimits {
  int maxWidth = 4096;
  int maxHeight = 4096;
  qint64 maxBytes = 8 * 1024 * 1024;  // announced or received
  int idleMs = 10000;                 // silence while downloading
  int totalMs = 30000;                // the whole download, however it is paced
  QSize maxDecoded{1920, 1920};       // a picture asked for without the size it is shown at
};

// Network images, shared: a memory cache of decoded images and an on-disk cache of the
// downloaded bytes (QStandardPaths::CacheLocation + "/images", one file per address, named by
// the SHA-256 of the address, each written whole through DurableFile; staff hear once when they
// cannot be written, and the pictures are fetched again). Only http and https addresses are
// fetched, each download within the time-outs and the byte limit. Bytes are decoded only within the
// limits and only when the picture is whole; anything else counts as no image. A picture is decoded
// at the size it is shown at, and the decoded pictures the cache keeps stay within
// kDecodedBudgetBytes; a picture larger than kKeptPictureBytes (a screen-sized advertisement) is
// kept only by what shows it, and decoded from the disk again when it is shown again.
class ImageCache : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxAgeDays = 30;  // older disk entries are fetched again
  static constexpr qint64 kDecodedBudgetBytes = 16 * 1024 * 1024;
  // No one picture is decoded larger than this.
  static constexpr qint64 kPictureBudgetBytes = 16 * 1024 * 1024;
  // The largest picture the memory cache keeps.
  static constexpr qint64 kKeptPictureBytes = 2 * 1024 * 1024;

  // Downloads through network and times on clock, both of which outlive the cache; keeps its
  // files in directory (the user's cache folder when empty).
  ImageCache(QNetworkAccessManager& network, Clock& clock, QString directory = {},
             QObject* parent = nullptr);
  ~ImageCache() override;

  // Ends the cache's work: every download running is aborted now (its load ends with a null
  // image before this returns) and every later load gives a null image at once. How many were
  // aborted.
  int close();

  // The image at the address, decoded to cover the size it is shown at (device pixels; never
  // larger than the picture, no larger than maxDecoded when no size is given); a null image when
  // it cannot be had. Loads of the same address and size at the same time share one download.
  QCoro::Task<QImage> load(QUrl url, QSize shown = {});
  // One waiter of a running load no longer wants its image (its widget closes); the download is
  // aborted when nobody waits for it any more by the next turn of the event loop, which ends
  // the load with a null image.
  void release(const QUrl& url, QSize shown = {});
  // Loads still running (downloads included).
  int running() const { return int(loading_.size()); }

  static bool isFetchable(const QUrl& url);
  // Decodes bytes at the size for `shown` (see load); null when they are no image, not a whole
  // one (cut short) or exceed the limits.
  static QImage decode(const QByteArray& bytes, const ImageLimits& limits = {}, QSize shown = {});
  // The size a picture of `size` is decoded at for `shown`.
  static QSize decodedSize(QSize size, QSize shown, const ImageLimits& limits);

  void setLimits(ImageLimits limits) { limits_ = limits; }
  QString directory() const { return directory_; }
  void setDirectory(QString directory) { directory_ = std::move(directory); }
  QString diskPath(const QUrl& url) const;
  void clearMemory() { memory_.clear(); }

 private:
  static QString keyOf(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }
  static QString keyOf(const QUrl& url, QSize shown);
  // The bytes at the address; empty on any failure. key: the load it is for.
  QCoro::Task<QByteArray> fetch(QUrl url, QString key);
  void store(const QUrl& url, const QByteArray& bytes);

  QNetworkAccessManager& manager_;
  Clock& clock_;
  QCache<QString, QImage> memory_;
  struct Loading {
    PendingResult<QImage> result;
    QPointer<QNetworkReply> reply;  // while downloading
    int waiters = 1;
  };
  std::unordered_map<QString, Loading> loading_;
  ImageLimits limits_;
  QString directory_;
  bool closed_ = false;
  bool storeFailing_ = false;  // the last file written failed
};
