#include "widgets/image_carousel.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui/easing.h"

namespace {
// The row of dots over the bottom of the slides; sizes in logical pixels.
class CarouselDots : public QWidget {
 public:
  explicit CarouselDots(ImageCarousel* carousel) : QWidget(carousel), carousel_(carousel) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const int count = carousel_->count();
    const ImageCarousel::Indicator& look = carousel_->indicator();
    const int kDot = look.dot, kGap = look.gap, kBottom = look.bottom;
    if (count == 1 && look.barForSingle) {
      QPainter(this).fillRect(QRect((width() - kDot) / 2, height() - kBottom - 2, kDot, 2),
                              QColor(255, 255, 255, 230));
      return;
    }
    if (count < 2) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int rowWidth = count * kDot + (count - 1) * kGap;
    int x = (width() - rowWidth) / 2;
    for (int i = 0; i < count; ++i, x += kDot + kGap) {
      painter.setBrush(i == carousel_->currentIndex() ? QColor(255, 255, 255, 230)
                                                      : QColor(255, 255, 255, 100));
      painter.drawEllipse(QRect(x, height() - kBottom - kDot, kDot, kDot));
    }
  }

 private:
  ImageCarousel* carousel_;
};
}  // namespace

ImageCarousel::ImageCarousel(QWidget* parent)
    : QWidget(parent), autoplay_(this), slide_(kDefaultTransitionMs, this) {
  dots_ = new CarouselDots(this);
  autoplay_.setInterval(intervalMs_);
  connect(&autoplay_, &ClockTimer::timeout, this, &ImageCarousel::next);
  connect(&slide_, &ClockAnimation::tick, this, &ImageCarousel::layoutSlides);
  connect(&slide_, &ClockAnimation::finished, this, [this] {
    previous_ = -1;
    layoutSlides();
  });
}

void ImageCarousel::setUrls(const QStringList& urls) {
  if (urls == urls_) return;
  for (NetworkImage* slide : slides_) slide->deleteLater();
  slides_.clear();
  urls_ = urls;
  current_ = 0;
  previous_ = -1;
  slide_.jumpTo(1.0);  // stops a running turn
  for (const QString& url : urls_) {
    auto* image = new NetworkImage(this);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setFit(fit_);
    image->setUrl(url);
    image->lower();
    slides_.push_back(image);
  }
  dots_->raise();
  layoutSlides();
  restartAutoplay();
}

void ImageCarousel::setInterval(int ms) {
  intervalMs_ = ms;
  autoplay_.setInterval(ms);
  restartAutoplay();
}

void ImageCarousel::setFit(NetworkImage::Fit fit) {
  fit_ = fit;
  for (NetworkImage* slide : slides_) slide->setFit(fit);
}

NetworkImage* ImageCarousel::slide(int index) const {
  return index >= 0 && index < count() ? slides_[std::size_t(index)] : nullptr;
}

void ImageCarousel::next() {
  if (count() > 1) go((current_ + 1) % count(), 1);
}

void ImageCarousel::previous() {
  if (count() > 1) go((current_ + count() - 1) % count(), -1);
}

void ImageCarousel::go(int index, int direction) {
  if (index == current_) return;
  slide_.complete();
  previous_ = current_;
  current_ = index;
  direction_ = direction;
  slide_.jumpTo(0.0);
  slide_.forward();
  layoutSlides();
  dots_->update();
  Q_EMIT currentChanged(current_);
}

void ImageCarousel::restartAutoplay() {
  if (count() > 1 && intervalMs_ > 0)
    autoplay_.start();
  else
    autoplay_.stop();
}

void ImageCarousel::layoutSlides() {
  const double t = previous_ >= 0 ? Easing::fastOutSlowIn(slide_.value()) : 1.0;
  const int shift = int(std::lround((1.0 - t) * width())) * direction_;
  for (int i = 0; i < count(); ++i) {
    NetworkImage* image = slides_[std::size_t(i)];
    if (i == current_) {
      image->setGeometry(rect().translated(shift, 0));
      image->show();
    } else if (i == previous_) {
      image->setGeometry(rect().translated(shift - direction_ * width(), 0));
      image->show();
    } else {
      image->hide();
    }
  }
}

void ImageCarousel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  dots_->setGeometry(rect());
  layoutSlides();
}

void ImageCarousel::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  pressAt_ = event->position().toPoint();
  event->accept();
}

void ImageCarousel::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_) return;
  pressed_ = false;
  const int dx = event->position().toPoint().x() - pressAt_.x();
  if (std::abs(dx) > std::max(40, width() / 10) && count() > 1) {
    if (dx < 0)
      next();
    else
      previous();
    restartAutoplay();
    return;
  }
  if (rect().contains(event->position().toPoint())) Q_EMIT tapped();
}
