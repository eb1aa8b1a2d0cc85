#pragma once

#include <qcoro/qcorotask.h>

#include <QCache>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>

class ImageCache;

// The pictures of a list model's rows: loaded through the image cache when the model asks for
// them (for the rows in sight, never from a paint), each scaled to fit the place its delegate
// draws it in and kept in a bounded cache. A picture that cannot be had is not asked for again
// until clear(). arrived(address) once a load has ended, with or without a picture.
class RowPictures : public QObject {
  Q_OBJECT
 public:
  // Scaled pictures kept, in KiB of pixels.
  static constexpr int kDefaultBudgetKiB = 16 * 1024;

  explicit RowPictures(ImageCache& images, int budgetKiB = kDefaultBudgetKiB,
                       QObject* parent = nullptr);

  // The place a picture is fitted into, in logical pixels, and the device pixel ratio it is
  // drawn at; a new one drops the pictures scaled for the old one (and says so).
  bool setPlace(QSize logical, qreal ratio);
  QSize place() const { return place_; }

  // The picture of an address, fitted into the place; null while it loads, when it cannot be
  // had and before it was asked for.
  QPixmap picture(const QString& address) const;
  // Starts loading an address that is neither loaded, loading nor known to fail.
  void request(const QString& address);
  // Forgets every picture and failure (a new list).
  void clear();

  // Loads started and loads ended so far (for checks).
  int loadsStarted() const { return started_; }
  int loadsDone() const { return done_; }

 Q_SIGNALS:
  void arrived(const QString& address);

 private:
  static QCoro::Task<> load(QPointer<RowPictures> self, QString address, quint64 generation);

  ImageCache& images_;
  QSize place_;
  qreal ratio_ = 1;
  QCache<QString, QPixmap> pictures_;
  QHash<QString, bool> pending_;  // address -> loading (true) or failed (false)
  quint64 generation_ = 0;        // a load of an earlier place or list is dropped
  int started_ = 0;
  int done_ = 0;
};
