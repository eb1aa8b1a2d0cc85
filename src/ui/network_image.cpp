#include "ui/network_image.h"

#include <QPainter>
#include <QPointer>

#include "services/detached_task.h"
#include "services/image_cache.h"

NetworkImage::NetworkImage(ImageCache& images, QWidget* parent)
    : QWidget(parent), images_(images) {}

NetworkImage::NetworkImage(ImageCache& images, const QString& url, QWidget* parent)
    : QWidget(parent), images_(images) {
  setUrl(url);
}

NetworkImage::~NetworkImage() { abandonLoad(); }

// A load still running is no longer wanted: its download ends unless others wait for it too.
void NetworkImage::abandonLoad() {
  if (state_ != State::Loading) return;
  state_ = State::Empty;
  ++generation_;  // the load may end at once, inside release
  if (cache_) cache_->release(url_, requested_);
}

void NetworkImage::setUrl(const QString& url) {
  QString text = url.trimmed();
  text.replace('\\', '/');
  setUrl(QUrl(text, QUrl::StrictMode));
}

void NetworkImage::setUrl(const QUrl& url) {
  if (url == url_ && state_ == State::Loading) return;  // already on its way
  abandonLoad();
  url_ = url;
  image_ = QImage();
  scaled_ = QPixmap();
  const quint64 generation = ++generation_;
  update();
  if (url.isEmpty()) {
    state_ = State::Empty;
    return;
  }
  if (!ImageCache::isFetchable(url)) {
    finish(QImage());
    return;
  }
  state_ = State::Loading;
  cache_ = &images_;
  requested_ = shownSize();
  runDetached(this, "image load", fetch(this, url, requested_, generation));
}

QSize NetworkImage::shownSize() const {
  if (!testAttribute(Qt::WA_Resized) || size().isEmpty()) return {};
  return size() * devicePixelRatioF();
}

QCoro::Task<> NetworkImage::fetch(QPointer<NetworkImage> self, QUrl url, QSize shown,
                                  quint64 generation) {
  const QImage image = co_await self->cache_->load(url, shown);
  if (!self || self->generation_ != generation) co_return;  // gone, or another address since
  self->finish(image);
}

void NetworkImage::finish(const QImage& image) {
  image_ = image;
  fitted_ = false;
  // In the format the screen paints fastest, once, so it can be drawn as it is.
  const QImage::Format paintable =
      image_.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  if (!image_.isNull() && image_.format() != paintable) image_.convertTo(paintable);
  scaled_ = QPixmap();
  state_ = image.isNull() ? State::Failed : State::Loaded;
  update();
}

void NetworkImage::setFit(Fit fit) {
  fit_ = fit;
  scaled_ = QPixmap();
  update();
}

void NetworkImage::setPlaceholderColor(QColor color) {
  placeholderColor_ = color;
  update();
}

void NetworkImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (image_.isNull()) {
    if (placeholderColor_.alpha() > 0) painter.fillRect(rect(), placeholderColor_);
    return;
  }
  const Qt::AspectRatioMode mode = fit_ == Fit::Fill      ? Qt::IgnoreAspectRatio
                                   : fit_ == Fit::Contain ? Qt::KeepAspectRatio
                                                          : Qt::KeepAspectRatioByExpanding;
  const QSize expected = image_.size().scaled(size(), mode);
  painter.setClipRect(rect());
  // Decoded at the size it is drawn at (the usual case): drawn as it is, without a copy.
  if (expected == image_.size()) {
    scaled_ = QPixmap();
    painter.drawImage((width() - image_.width()) / 2, (height() - image_.height()) / 2, image_);
    return;
  }
  if (fit_ == Fit::Fill) {
    // A stretched picture is kept as it is drawn, at the widget's size, not beside it.
    image_ = image_.scaled(size(), mode, Qt::SmoothTransformation);
    fitted_ = true;
    painter.drawImage(0, 0, image_);
    return;
  }
  if (scaled_.isNull() || scaled_.size() != expected)
    scaled_ = QPixmap::fromImage(image_.scaled(size(), mode, Qt::SmoothTransformation));
  painter.drawPixmap((width() - scaled_.width()) / 2, (height() - scaled_.height()) / 2, scaled_);
}

void NetworkImage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A stretched picture kept smaller than the widget is now: decoded again at the new size,
  // drawn as it is until then.
  if (!fitted_ || state_ != State::Loaded ||
      (image_.width() >= width() && image_.height() >= height()))
    return;
  fitted_ = false;
  state_ = State::Loading;
  cache_ = &images_;
  requested_ = shownSize();
  runDetached(this, "image load", fetch(this, url_, requested_, ++generation_));
}
