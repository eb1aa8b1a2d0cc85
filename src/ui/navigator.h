#pragma once

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <utility>
#include <vector>

#include "services/pending_result.h"
#include "ui/clock_animation.h"
#include "ui/route_table.h"

// The stack of screens in the main window. Pages fill the navigator; the top one shows, the
// ones below keep their state while hidden. Every opening returns a task that completes with
// the result handed to pop() when that page is closed (a null QVariant when the page is removed
// another way or the navigator goes away); awaiting it is optional.
class Navigator : public QWidget {
  Q_OBJECT
 public:
  enum class Transition { Slide, Fade, None };
  static constexpr int kTransitionMs = 250;

  // The transitions run on clock.
  explicit Navigator(Clock& clock, RouteTable routes = {}, QWidget* parent = nullptr);
  ~Navigator() override;

  // The routes of the openings by name below; each records its name.
  void setRoutes(RouteTable routes) { routes_ = std::move(routes); }
  // The router: the paths of navigateTo, which leave currentRouteName() as it is.
  void setRouter(RouteTable router) { router_ = std::move(router); }
  const RouteTable& router() const { return router_; }

  // Opens a router path with the stack cleared, or on top; currentRouteName() stays. A path the
  // router builds nothing for opens nothing (the task gives a null QVariant).
  QCoro::Task<QVariant> navigateTo(QString path, bool clearStack = true,
                                   Transition transition = Transition::Slide);

  // Openings by name; each records the name as currentRouteName() before the page is built.
  QCoro::Task<QVariant> push(QString name, QVariant arguments = {},
                             Transition transition = Transition::Slide);
  // Closes the top page (its opener gets `result`) and opens the route in its place.
  QCoro::Task<QVariant> pushReplacement(QString name, QVariant arguments = {}, QVariant result = {},
                                        Transition transition = Transition::Slide);
  // Opens the route with the stack cleared.
  QCoro::Task<QVariant> pushNamedAndRemoveAll(QString name, QVariant arguments = {},
                                              Transition transition = Transition::Slide);

  // Pages opened as objects, not by name: currentRouteName() stays as it is.
  QCoro::Task<QVariant> pushPage(QWidget* page, Transition transition = Transition::Slide);
  QCoro::Task<QVariant> pushPageAndRemoveAll(QWidget* page,
                                             Transition transition = Transition::Slide);

  // Closes the top page and hands `result` to its opener; the last page is never closed.
  bool pop(QVariant result = {});

  int depth() const { return int(stack_.size()); }
  QWidget* currentPage() const;
  QWidget* pageAt(int index) const;
  // Name under which the page at index was opened; empty for pages opened as objects.
  QString routeNameAt(int index) const;
  // The name of the last route opened by name, whatever shows now.
  QString currentRouteName() const { return currentRouteName_; }
  bool isAnimating() const { return transition_.isRunning(); }
  // Ends a running transition at once.
  void finishTransition();

  // The navigator that holds a widget, or the one beside the window layer that holds it.
  static Navigator* of(const QWidget* widget);

 Q_SIGNALS:
  void routeOpened(const QString& name);
  void currentPageChanged(QWidget* page);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Entry {
    QWidget* raw = nullptr;  // identity, also while the page is being destroyed
    QPointer<QWidget> page;
    QString name;
    PendingResult<QVariant> result;
    Transition transition = Transition::Slide;  // played backwards when the page closes
  };
  enum class Removal { None, Top, All };

  PendingResult<QVariant> open(QWidget* page, const QString& name, Removal removal,
                               const QVariant& replacedResult, Transition transition);
  PendingResult<QVariant> openNamed(const QString& name, const QVariant& arguments, Removal removal,
                                    const QVariant& replacedResult, Transition transition);
  void startTransition(QWidget* moving, bool closing, Transition transition);
  void applyTransition(double value);
  void settle();
  void onPageDestroyed(QObject* object);

  RouteTable routes_;
  RouteTable router_;
  std::vector<Entry> stack_;
  QString currentRouteName_;
  ClockAnimation transition_;
  QPointer<QWidget> moving_;  // the page sliding or fading
  Transition kind_ = Transition::None;
  std::vector<QPointer<QWidget>> doomed_;  // removed pages, deleted once the transition ends
  bool destroying_ = false;
};
