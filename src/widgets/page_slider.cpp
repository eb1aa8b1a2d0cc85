#include "widgets/page_slider.h"

#include <cmath>

#include "ui/easing.h"

PageSlider::PageSlider(Clock& clock, QWidget* parent)
    : QWidget(parent), shield_(new QWidget(this)), slide_(clock, kSlideMs, this) {
  shield_->setObjectName(QStringLiteral("slideShield"));
  shield_->hide();
  connect(&slide_, &ClockAnimation::tick, this, &PageSlider::place);
  connect(&slide_, &ClockAnimation::finished, this, [this] {
    from_ = to_;
    place();
  });
}

void PageSlider::addPage(QWidget* page) {
  page->setParent(this);
  pages_.push_back(page);
  place();
}

double PageSlider::position() const {
  if (!isSliding()) return to_;
  return from_ + (to_ - from_) * Easing::easeIn(slide_.value());
}

void PageSlider::slideTo(int index) {
  if (index < 0 || index >= count()) return;
  if (isSliding()) finishSlide();
  if (index == to_) return;
  from_ = to_;
  to_ = index;
  if (!isVisible()) return setCurrentIndex(index);
  slide_.jumpTo(0.0);
  slide_.forward();
}

void PageSlider::setCurrentIndex(int index) {
  if (index < 0 || index >= count()) return;
  slide_.jumpTo(0.0);  // stops a running slide
  from_ = to_ = index;
  place();
}

void PageSlider::finishSlide() {
  if (isSliding()) slide_.complete();
}

void PageSlider::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void PageSlider::place() {
  const double at = position();
  for (int i = 0; i < count(); ++i) {
    QWidget* page = pages_[std::size_t(i)];
    const double offset = i - at;
    if (std::abs(offset) >= 1.0) {
      page->hide();
      continue;
    }
    page->setGeometry(rect().translated(int(std::lround(offset * width())), 0));
    page->show();
  }
  shield_->setGeometry(rect());
  shield_->setVisible(isSliding());
  shield_->raise();
}
