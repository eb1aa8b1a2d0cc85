#pragma once

#include <qcoro/qcorotask.h>

#include <QWidget>

class Spinner;

// The start-up check, the screen of "/" and of every unknown route name: with no branch chosen
// it opens "/login"; otherwise it refreshes the store settings (when a local server address is
// set) and shows the attract screen through the router. Meanwhile only a spinner shows.
class Home : public QWidget {
  Q_OBJECT
 public:
  explicit Home(QWidget* parent = nullptr);

 Q_SIGNALS:
  // The check has decided; next is "/login" or "/".
  void decided(const QString& next);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QCoro::Task<> _checkLogin();
  // Runs after the current frame, while this screen is still the top one.
  void afterFrame(std::function<void()> step);
  bool isTopPage() const;

  Spinner* spinner_;
};
