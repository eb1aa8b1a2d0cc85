#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

#include "ui/page.h"

class Spinner;

// The start-up check, the screen of "/" and of every unknown route name: with no branch chosen
// it opens "/login"; otherwise it refreshes the store settings (when a local server address is
// set) and shows the attract screen through the router. Meanwhile only a spinner shows.
class Home : public Page {
  Q_OBJECT
 public:
  explicit Home(QWidget* parent = nullptr);

 Q_SIGNALS:
  // The check has decided; next is "/login" or "/".
  void decided(const QString& next);

 private:
  QCoro::Task<> _checkLogin();
  // Runs after the current frame, while this screen is still the top one.
  void afterFrame(std::function<void()> step);

  Spinner* spinner_;
};
