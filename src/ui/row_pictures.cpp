#include "ui/row_pictures.h"

#include <QAbstractItemModel>
#include <QImage>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "services/detached_task.h"
#include "services/image_cache.h"

namespace {

// An address as servers write it: backslashes count as "/".
QUrl imageAddress(QString text) {
  text.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QUrl(text, QUrl::StrictMode);
}

}  // namespace

RowPictures::RowPictures(ImageCache& images, QAbstractItemModel& model,
                         std::function<QString(int)> addressOf, QObject* parent, int budgetKiB)
    : QObject(parent),
      images_(images),
      model_(model),
      addressOf_(std::move(addressOf)),
      pictures_(budgetKiB) {}

void RowPictures::setPlace(QSize logical, qreal ratio) {
  if (logical == place_ && ratio == ratio_) return;
  place_ = logical;
  ratio_ = ratio;
  clear();
  if (const int rows = model_.rowCount(); rows > 0)
    Q_EMIT model_.dataChanged(model_.index(0, 0), model_.index(rows - 1, 0), {Qt::DecorationRole});
}

void RowPictures::fetch(int first, int last) {
  last = std::min(last, model_.rowCount() - 1);
  for (int row = std::max(first, 0); row <= last; ++row) request(addressOf_(row));
}

QVariant RowPictures::pictureOf(int row) const {
  const QPixmap found = picture(addressOf_(row));
  return found.isNull() ? QVariant() : QVariant(found);
}

void RowPictures::announce(const QString& address) {
  const auto announceRow = [&](int row) {
    if (addressOf_(row) == address)
      Q_EMIT model_.dataChanged(model_.index(row, 0), model_.index(row, 0), {Qt::DecorationRole});
  };
  if (rowsMade_) {
    for (const int row : rowsMade_()) announceRow(row);
    return;
  }
  for (int row = 0, rows = model_.rowCount(); row < rows; ++row) announceRow(row);
}

void RowPictures::clear() {
  ++generation_;
  pictures_.clear();
  pending_.clear();
}

QPixmap RowPictures::picture(const QString& address) const {
  const QPixmap* found = pictures_.object(address);
  return found ? *found : QPixmap();
}

void RowPictures::request(const QString& address) {
  if (address.isEmpty() || place_.isEmpty() || pending_.contains(address) ||
      pictures_.contains(address))
    return;
  pending_.insert(address, true);
  ++started_;
  runDetached(this, "row picture", load(QPointer<RowPictures>(this), address, generation_));
}

QCoro::Task<> RowPictures::load(QPointer<RowPictures> self, QString address, quint64 generation) {
  const QSize box = self->place_ * self->ratio_;
  const qreal ratio = self->ratio_;
  const QImage image = co_await self->images_.load(imageAddress(address), box);
  if (!self) co_return;
  ++self->done_;
  if (generation != self->generation_) co_return;  // asked for an earlier place or list
  if (image.isNull()) {
    self->pending_.insert(address, false);  // cannot be had: its rows stay without a picture
  } else {
    self->pending_.remove(address);
    const bool fits = image.size().scaled(box, Qt::KeepAspectRatio) == image.size();
    QPixmap scaled = QPixmap::fromImage(
        fits ? image : image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    scaled.setDevicePixelRatio(ratio);
    const qint64 kib = std::max<qint64>(1, qint64(scaled.width()) * scaled.height() * 4 / 1024);
    self->pictures_.insert(address, new QPixmap(std::move(scaled)),
                           int(std::min<qint64>(kib, self->pictures_.maxCost())));
    self->announce(address);
  }
  Q_EMIT self->arrived(address);
}
