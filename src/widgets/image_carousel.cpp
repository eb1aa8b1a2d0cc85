#include "widgets/image_carousel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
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

ImageCarousel::ImageCarousel(ImageCache& images, Clock& clock, QWidget* parent)
    : QWidget(parent),
      images_(images),
      autoplay_(clock, this),
      slide_(clock, kDefaultTransitionMs, this) {
  dots_ = new CarouselDots(this);
  autoplay_.setInterval(intervalMs_);
  connect(&autoplay_, &ClockTimer::timeout, this, &ImageCarousel::next);
  connect(&slide_, &ClockAnimation::tick, this, &ImageCarousel::layoutSlides);
  connect(&slide_, &ClockAnimation::finished, this, [this] {
    if (!dragging_) other_ = -1;
    layoutSlides();
  });
}

void ImageCarousel::setUrls(const QStringList& urls) {
  if (urls == urls_) return;
  for (NetworkImage* slide : slides_) slide->deleteLater();
  slides_.clear();
  urls_ = urls;
  current_ = 0;
  other_ = -1;
  dragging_ = false;
  slide_.jumpTo(1.0);  // stops a running turn
  for (const QString& url : urls_) {
    auto* image = new NetworkImage(images_, this);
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

void ImageCarousel::go(int index, int direction) {
  if (index == current_) return;
  slide_.complete();
  other_ = current_;
  otherSide_ = -direction;
  current_ = index;
  settleFrom(direction);
  dots_->update();
}

void ImageCarousel::settleFrom(double from) {
  from_ = from;
  slide_.jumpTo(0.0);
  slide_.forward();
  layoutSlides();
}

void ImageCarousel::restartAutoplay() {
  if (count() > 1 && intervalMs_ > 0)
    autoplay_.start();
  else
    autoplay_.stop();
}

void ImageCarousel::layoutSlides() {
  double shift = 0;
  if (dragging_)
    shift = shift_;
  else if (other_ >= 0 || slide_.isRunning())
    shift = from_ * (1.0 - Easing::fastOutSlowIn(slide_.value()));
  const int x = int(std::lround(shift * width()));
  for (int i = 0; i < count(); ++i) {
    NetworkImage* image = slides_[std::size_t(i)];
    if (i == current_) {
      image->setGeometry(rect().translated(x, 0));
      image->show();
    } else if (i == other_) {
      image->setGeometry(rect().translated(x + otherSide_ * width(), 0));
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

void ImageCarousel::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Hidden under a finger: no release comes, so the press ends here, without a tap.
  if (!pressed_) return;
  pressed_ = false;
  dragging_ = false;
  other_ = -1;
  restartAutoplay();
  layoutSlides();
}

void ImageCarousel::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  pressAt_ = event->position().toPoint();
  // The finger holds the slides: a running turn ends where it goes, the next one waits.
  slide_.complete();
  autoplay_.stop();
  event->accept();
}

void ImageCarousel::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_ || count() < 2) return;
  const int dx = event->position().toPoint().x() - pressAt_.x();
  if (!dragging_ && std::abs(dx) < kDragSlopPx) return;
  dragging_ = true;
  dragTo(dx);
}

void ImageCarousel::dragTo(int dx) {
  const int w = std::max(1, width());
  shift_ = std::clamp(double(dx) / w, -1.0, 1.0);
  // The neighbour the finger pulls in: the next slide from the right, the previous from the left.
  otherSide_ = dx < 0 ? 1 : -1;
  other_ = dx == 0 ? -1 : (current_ + count() + (dx < 0 ? 1 : -1)) % count();
  layoutSlides();
}

void ImageCarousel::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_) return;
  pressed_ = false;
  endPress(event->position().toPoint());
}

void ImageCarousel::endPress(QPoint at) {
  const int dx = at.x() - pressAt_.x();
  const bool dragged = dragging_;
  dragging_ = false;
  restartAutoplay();  // the period starts again when the finger lifts
  if (!dragged) {
    if (rect().contains(at)) Q_EMIT tapped();
    return;
  }
  if (std::abs(dx) > std::max(40, width() / 10) && other_ >= 0) {
    // Turns on to the neighbour from where the finger left it.
    const int next = other_;
    const int side = otherSide_;
    other_ = current_;
    otherSide_ = -side;
    current_ = next;
    settleFrom(shift_ + side);
    dots_->update();
    return;
  }
  settleFrom(shift_);  // too short: back into place
}
