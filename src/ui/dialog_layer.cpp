#include "ui/dialog_layer.h"

#include <QResizeEvent>
#include <utility>

#include "ui/dialog_frame.h"

DialogLayer::DialogLayer(Clock& clock, QWidget* parent) : QWidget(parent), clock_(clock) {
  QWidget::hide();  // shown while a dialog is open
}

DialogLayer::~DialogLayer() {
  destroying_ = true;
  std::vector<QPointer<DialogFrame>> frames = std::exchange(frames_, {});
  // Openers still waiting learn that their dialog is gone.
  for (const auto& frame : frames)
    if (frame) frame->result().complete(QVariant());
}

QCoro::Task<QVariant> DialogLayer::show(QWidget* content, DialogOptions options) {
  if (!content || destroying_) co_return QVariant();
  auto* frame = new DialogFrame(this, content, options);
  frames_.emplace_back(frame);
  PendingResult<QVariant> result = frame->result();
  setGeometry(parentWidget() ? parentWidget()->rect() : geometry());
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
  QWidget::show();
  frame->open();
  co_return co_await result;
}

bool DialogLayer::close(QWidget* insideDialog, QVariant result) {
  DialogFrame* frame = frameOf(insideDialog);
  if (!frame || frame->isClosing()) return false;
  closeFrame(frame, std::move(result));
  return true;
}

bool DialogLayer::closeTop(QVariant result) {
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
    if (*it && !(*it)->isClosing()) {
      closeFrame(*it, std::move(result));
      return true;
    }
  }
  return false;
}

DialogFrame* DialogLayer::keyedFrame() const {
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
    if (*it && !(*it)->isClosing() && (*it)->options().carriesNavigatorKey) return *it;
  }
  return nullptr;
}

QWidget* DialogLayer::keyedDialogContent() const {
  DialogFrame* frame = keyedFrame();
  return frame ? frame->content() : nullptr;
}

bool DialogLayer::closeKeyedDialog(QVariant result) {
  DialogFrame* frame = keyedFrame();
  if (!frame) return false;
  closeFrame(frame, std::move(result));
  return true;
}

void DialogLayer::setScreensArea(QRect area) {
  if (area == screensArea_) return;
  screensArea_ = area;
  placeFrames();
}

QRect DialogLayer::areaRect(DesignScale::Area area) const {
  if (area == DesignScale::Area::Screens && !screensArea_.isNull())
    return screensArea_.intersected(rect());
  return rect();
}

bool DialogLayer::hasOpen(DesignScale::Area area) const {
  for (const auto& frame : frames_)
    if (frame && !frame->isClosing() && frame->options().area == area) return true;
  return false;
}

int DialogLayer::count() const {
  int open = 0;
  for (const auto& frame : frames_)
    if (frame && !frame->isClosing()) ++open;
  return open;
}

QWidget* DialogLayer::topContent() const {
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
    if (*it && !(*it)->isClosing()) return (*it)->content();
  return nullptr;
}

DialogFrame* DialogLayer::frameOf(const QWidget* widget) const {
  for (const QWidget* w = widget; w && w != this; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<DialogFrame*>(const_cast<QWidget*>(w))) {
      return frame->parentWidget() == this ? frame : nullptr;
    }
  }
  return nullptr;
}

void DialogLayer::closeFrame(DialogFrame* frame, QVariant result) {
  frame->startClosing();
  // Only leaving dialogs are left: touches go through the layer to the screen below.
  if (count() == 0) setAttribute(Qt::WA_TransparentForMouseEvents);
  frame->result().complete(std::move(result));
}

void DialogLayer::frameGone(const DialogFrame* frame, PendingResult<QVariant> result) {
  if (destroying_) return;
  std::erase_if(frames_,
                [frame](const QPointer<DialogFrame>& f) { return f.isNull() || f == frame; });
  if (frames_.empty()) QWidget::hide();
  result.complete(QVariant());
}

void DialogLayer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeFrames();
}

void DialogLayer::placeFrames() {
  for (const auto& frame : frames_) {
    if (!frame) continue;
    frame->setGeometry(areaRect(frame->options().area));
    frame->layoutContent();
  }
}

DialogLayer* DialogLayer::of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* layer = qobject_cast<DialogLayer*>(const_cast<QWidget*>(w))) return layer;
    if (auto* beside = w->findChild<DialogLayer*>(QString(), Qt::FindDirectChildrenOnly))
      return beside;
  }
  return nullptr;
}

bool DialogLayer::closeDialogOf(QWidget* insideDialog, QVariant result) {
  DialogLayer* layer = nullptr;
  for (QWidget* w = insideDialog; w && !layer; w = w->parentWidget())
    layer = qobject_cast<DialogLayer*>(w);
  return layer && layer->close(insideDialog, std::move(result));
}
