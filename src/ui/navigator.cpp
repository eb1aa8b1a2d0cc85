#include "ui/navigator.h"

#include <QGraphicsOpacityEffect>
#include <QResizeEvent>
#include <cmath>
#include <utility>

#include "ui/easing.h"

namespace {
QCoro::Task<QVariant> awaitResult(PendingResult<QVariant> result) { co_return co_await result; }

void setOpacity(QWidget* page, double opacity) {
  if (opacity >= 1.0) {
    page->setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(effect);
  }
  effect->setOpacity(opacity);
}
}  // namespace

Navigator::Navigator(Clock& clock, RouteTable routes, QWidget* parent)
    : QWidget(parent), routes_(std::move(routes)), transition_(clock, kTransitionMs, this) {
  connect(&transition_, &ClockAnimation::tick, this, &Navigator::applyTransition);
  connect(&transition_, &ClockAnimation::finished, this, &Navigator::settle);
}

Navigator::~Navigator() {
  destroying_ = true;
  transition_.jumpTo(0.0);
  std::vector<Entry> entries = std::exchange(stack_, {});
  for (const Entry& entry : entries)
    if (entry.page) disconnect(entry.page, nullptr, this, nullptr);
  // Openers still waiting learn that their page is gone.
  for (Entry& entry : entries) entry.result.complete(QVariant());
}

QCoro::Task<QVariant> Navigator::push(QString name, QVariant arguments, Transition transition) {
  return awaitResult(openNamed(name, arguments, Removal::None, {}, transition));
}

QCoro::Task<QVariant> Navigator::pushReplacement(QString name, QVariant arguments, QVariant result,
                                                 Transition transition) {
  return awaitResult(openNamed(name, arguments, Removal::Top, result, transition));
}

QCoro::Task<QVariant> Navigator::pushNamedAndRemoveAll(QString name, QVariant arguments,
                                                       Transition transition) {
  return awaitResult(openNamed(name, arguments, Removal::All, {}, transition));
}

QCoro::Task<QVariant> Navigator::navigateTo(QString path, bool clearStack, Transition transition) {
  QWidget* page = destroying_ ? nullptr : router_.build(path, {});
  if (!page) return awaitResult(open(nullptr, QString(), Removal::None, {}, transition));
  return clearStack ? pushPageAndRemoveAll(page, transition) : pushPage(page, transition);
}

QCoro::Task<QVariant> Navigator::pushPage(QWidget* page, Transition transition) {
  return awaitResult(open(page, QString(), Removal::None, {}, transition));
}

QCoro::Task<QVariant> Navigator::pushPageAndRemoveAll(QWidget* page, Transition transition) {
  return awaitResult(open(page, QString(), Removal::All, {}, transition));
}

PendingResult<QVariant> Navigator::openNamed(const QString& name, const QVariant& arguments,
                                             Removal removal, const QVariant& replacedResult,
                                             Transition transition) {
  if (destroying_) {
    PendingResult<QVariant> none;
    none.complete(QVariant());
    return none;
  }
  currentRouteName_ = name;
  QWidget* page = routes_.build(name, arguments);
  if (!page) page = new QWidget;  // a route that builds nothing shows an empty page
  PendingResult<QVariant> result = open(page, name, removal, replacedResult, transition);
  if (!destroying_) Q_EMIT routeOpened(name);
  return result;
}

PendingResult<QVariant> Navigator::open(QWidget* page, const QString& name, Removal removal,
                                        const QVariant& replacedResult, Transition transition) {
  PendingResult<QVariant> result;
  if (destroying_ || !page) {
    if (page && !page->parent()) page->deleteLater();
    result.complete(QVariant());
    return result;
  }
  finishTransition();

  // Take the pages that this opening removes off the stack, topmost first.
  std::vector<Entry> removed;
  auto takeTop = [&] {
    removed.push_back(std::move(stack_.back()));
    stack_.pop_back();
  };
  if (removal == Removal::Top && !stack_.empty()) {
    takeTop();
  } else if (removal == Removal::All) {
    while (!stack_.empty()) takeTop();
  }

  page->setParent(this);
  page->setGeometry(rect());
  connect(page, &QObject::destroyed, this, &Navigator::onPageDestroyed);
  stack_.push_back(Entry{page, page, name, result, transition});
  for (const Entry& entry : removed) {
    if (!entry.page) continue;
    disconnect(entry.page, nullptr, this, nullptr);
    doomed_.push_back(entry.page);
  }
  page->show();
  page->raise();
  startTransition(page, false, transition);
  Q_EMIT currentPageChanged(page);

  for (std::size_t i = 0; i < removed.size(); ++i) {
    removed[i].result.complete(i == 0 && removal == Removal::Top ? replacedResult : QVariant());
  }
  return result;
}

bool Navigator::pop(QVariant result) {
  if (destroying_ || stack_.size() <= 1) return false;
  finishTransition();
  Entry top = std::move(stack_.back());
  stack_.pop_back();
  if (top.page) {
    disconnect(top.page, nullptr, this, nullptr);
    doomed_.push_back(top.page);
  }
  if (QWidget* below = currentPage()) {
    below->setGeometry(rect());
    below->show();
  }
  if (top.page) {
    top.page->raise();
    startTransition(top.page, true, top.transition);
  } else {
    settle();
  }
  Q_EMIT currentPageChanged(currentPage());
  top.result.complete(std::move(result));
  return true;
}

QWidget* Navigator::currentPage() const { return stack_.empty() ? nullptr : stack_.back().page; }

QWidget* Navigator::pageAt(int index) const {
  if (index < 0 || index >= depth()) return nullptr;
  return stack_[std::size_t(index)].page;
}

QString Navigator::routeNameAt(int index) const {
  if (index < 0 || index >= depth()) return QString();
  return stack_[std::size_t(index)].name;
}

void Navigator::startTransition(QWidget* moving, bool closing, Transition transition) {
  moving_ = moving;
  kind_ = transition;
  if (transition == Transition::None) {
    settle();
    return;
  }
  transition_.jumpTo(closing ? 1.0 : 0.0);
  if (closing)
    transition_.backward();
  else
    transition_.forward();
}

void Navigator::applyTransition(double value) {
  if (!moving_) return;
  const double eased = Easing::fastOutSlowIn(value);
  if (kind_ == Transition::Fade) {
    moving_->setGeometry(rect());
    setOpacity(moving_, eased);
  } else if (kind_ == Transition::Slide) {
    const int x = int(std::lround((1.0 - eased) * width()));
    moving_->setGeometry(rect().translated(x, 0));
  }
}

void Navigator::finishTransition() {
  if (transition_.isRunning()) transition_.complete();  // settles through finished()
}

void Navigator::settle() {
  if (moving_) {
    moving_->setGraphicsEffect(nullptr);
    moving_->setGeometry(rect());
  }
  moving_ = nullptr;
  for (const QPointer<QWidget>& page : std::exchange(doomed_, {})) {
    if (!page) continue;
    page->hide();
    page->deleteLater();
  }
  QWidget* top = currentPage();
  for (const Entry& entry : stack_) {
    if (entry.page && entry.page != top) entry.page->hide();
  }
  if (top) {
    top->setGeometry(rect());
    top->show();
  }
}

void Navigator::onPageDestroyed(QObject* object) {
  for (auto it = stack_.begin(); it != stack_.end(); ++it) {
    if (it->raw != object) continue;
    const bool wasTop = std::next(it) == stack_.end();
    PendingResult<QVariant> result = it->result;
    stack_.erase(it);
    if (wasTop) {
      if (QWidget* top = currentPage()) top->show();
      Q_EMIT currentPageChanged(currentPage());
    }
    result.complete(QVariant());
    return;
  }
}

void Navigator::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (const Entry& entry : stack_)
    if (entry.page) entry.page->setGeometry(rect());
  for (const QPointer<QWidget>& page : doomed_)
    if (page) page->setGeometry(rect());
  if (transition_.isRunning()) applyTransition(transition_.value());
}

Navigator* Navigator::of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* navigator = qobject_cast<Navigator*>(const_cast<QWidget*>(w))) return navigator;
    if (auto* beside = w->findChild<Navigator*>(QString(), Qt::FindDirectChildrenOnly))
      return beside;
  }
  return nullptr;
}
