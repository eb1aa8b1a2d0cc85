#include "ui/dialog_frame.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/easing.h"

DialogFrame::DialogFrame(DialogLayer* layer, QWidget* content, DialogOptions options)
    : QWidget(layer),
      content_(content),
      options_(options),
      animation_(layer->clock_, options.animation == DialogAnimation::DropIn ? kDropInMs : kFadeMs,
                 this) {
  setFocusPolicy(Qt::StrongFocus);
  // What the content paints and sizes later is at the scale of the dialog's area.
  DesignScale::setArea(this, options.area);
  content->setParent(this);
  connect(&animation_, &ClockAnimation::tick, this, &DialogFrame::apply);
  connect(&animation_, &ClockAnimation::finished, this, &DialogFrame::onFinished);
  connect(content, &QObject::destroyed, this, &DialogFrame::onContentDestroyed);
}

DialogFrame::~DialogFrame() {
  // The content goes with this frame; that is no reason to close anything.
  if (content_) disconnect(content_, nullptr, this, nullptr);
  // During the layer's own destruction its type is no longer DialogLayer: nothing to tell.
  if (auto* layer = qobject_cast<DialogLayer*>(parentWidget())) layer->frameGone(this, result_);
}

// Content deleted by someone else closes its dialog.
void DialogFrame::onContentDestroyed() {
  if (closing_) return;
  if (auto* layer = qobject_cast<DialogLayer*>(parentWidget())) layer->closeFrame(this, QVariant());
}

double DialogFrame::contentOpacity() const {
  if (options_.animation == DialogAnimation::None) return closing_ ? 0.0 : 1.0;
  const double t = animation_.value();
  if (options_.animation == DialogAnimation::Fade) return Easing::easeOut(t);
  return t;
}

double DialogFrame::contentOffset() const {
  if (options_.animation != DialogAnimation::DropIn) return 0.0;
  return (Easing::easeInOutBack(animation_.value()) - 1.0) * kDropDistance;
}

void DialogFrame::open() {
  setGeometry(static_cast<DialogLayer*>(parentWidget())->areaRect(options_.area));
  focusBefore_ = QApplication::focusWidget();
  show();
  raise();
  content_->show();
  if (options_.animation == DialogAnimation::None) {
    animation_.jumpTo(1.0);
  } else {
    animation_.jumpTo(0.0);
    animation_.forward();
  }
  apply();
  if (content_->focusPolicy() != Qt::NoFocus)
    content_->setFocus(Qt::OtherFocusReason);
  else
    setFocus(Qt::OtherFocusReason);
}

void DialogFrame::startClosing() {
  if (closing_) return;
  closing_ = true;
  // While it leaves, touches go to whatever lies below.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  if (focusBefore_ && focusBefore_->isVisible()) focusBefore_->setFocus(Qt::OtherFocusReason);
  if (options_.animation == DialogAnimation::None || animation_.value() <= 0.0) {
    onFinished();
    return;
  }
  animation_.backward();
}

void DialogFrame::onFinished() {
  if (!closing_) return;
  hide();
  deleteLater();
}

void DialogFrame::layoutContent() {
  if (!content_) return;
  const DesignScale::Use scale(this);
  QRect area = rect();
  if (options_.placement == DialogPlacement::Center) {
    const QSize size = content_->sizeHint()
                           .expandedTo(content_->minimumSize())
                           .boundedTo(content_->maximumSize())
                           .boundedTo(rect().size());
    area = QRect(QPoint(0, 0), size);
    area.moveCenter(rect().center());
  }
  area.translate(0, int(std::lround(contentOffset())));
  content_->setGeometry(area);
}

void DialogFrame::apply() {
  if (!content_) return;
  layoutContent();
  const double opacity = std::clamp(contentOpacity(), 0.0, 1.0);
  if (opacity >= 1.0) {
    content_->setGraphicsEffect(nullptr);
  } else {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(content_->graphicsEffect());
    if (!effect) {
      effect = new QGraphicsOpacityEffect(content_);
      content_->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
  }
  update();
}

void DialogFrame::paintEvent(QPaintEvent*) {
  if (options_.barrierColor.alpha() == 0) return;
  QColor barrier = options_.barrierColor;
  const double t =
      options_.animation == DialogAnimation::None ? (closing_ ? 0.0 : 1.0) : animation_.value();
  barrier.setAlphaF(float(barrier.alphaF() * std::clamp(t, 0.0, 1.0)));
  QPainter(this).fillRect(rect(), barrier);
}

// The barrier takes every touch and does nothing with it.
void DialogFrame::mousePressEvent(QMouseEvent* event) { event->accept(); }
void DialogFrame::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void DialogFrame::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void DialogFrame::wheelEvent(QWheelEvent* event) { event->accept(); }
