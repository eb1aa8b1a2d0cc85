#pragma once

#include <qcoro/qcorotask.h>

#include <QCache>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

class ImageCache;
class QAbstractItemModel;

// The pictures of a list model's rows: loaded through the image cache when the model asks for
// them (fetch, for the rows in sight, never from a paint), each scaled to fit the place its
// delegate draws it in and kept in a bounded cache. A picture that cannot be had is not asked
// for again until clear(). When one arrives, the model announces the rows that show it
// (dataChanged, Qt::DecorationRole); arrived(address) once a load has ended, with or without a
// picture.
class RowPictures : public QObject {
  Q_OBJECT
 public:
  // Scaled pictures kept, in KiB of pixels.
  static constexpr int kDefaultBudgetKiB = 16 * 1024;

  // The pictures of model's rows, each at the address addressOf(row); both outlive this.
  RowPictures(ImageCache& images, QAbstractItemModel& model,
              std::function<QString(int row)> addressOf, QObject* parent = nullptr,
              int budgetKiB = kDefaultBudgetKiB);

  // The place a picture is fitted into, in logical pixels, and the device pixel ratio it is
  // drawn at; a new one drops the pictures scaled for the old one, and the model announces all
  // its rows.
  void setPlace(QSize logical, qreal ratio);
  QSize place() const { return place_; }

  // The rows an arrival is announced among: by default every row. A model that makes its rows
  // when first asked for names those it has made, the only ones that can have been drawn.
  void setRowsMade(std::function<std::vector<int>()> rowsMade) { rowsMade_ = std::move(rowsMade); }

  // Loads the pictures of rows first..last that are not loaded yet.
  void fetch(int first, int last);
  // The picture of a row as Qt::DecorationRole gives it: a QPixmap, or nothing while there is
  // none.
  QVariant pictureOf(int row) const;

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
  // The model announces the rows that show the address.
  void announce(const QString& address);

  ImageCache& images_;
  QAbstractItemModel& model_;
  std::function<QString(int)> addressOf_;
  std::function<std::vector<int>()> rowsMade_;
  QSize place_;
  qreal ratio_ = 1;
  QCache<QString, QPixmap> pictures_;
  QHash<QString, bool> pending_;  // address -> loading (true) or failed (false)
  quint64 generation_ = 0;        // a load of an earlier place or list is dropped
  int started_ = 0;
  int done_ = 0;
};
