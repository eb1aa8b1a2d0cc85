#pragma once

#include <QWidget>

class Button;
class QLabel;

// The notice over the passcode dialog after a wrong or empty passcode: a white card with a
// header, a block icon, the request to grant oneself permission and an "OK" that closes it.
class Permission : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kWidth = 388, kHeight = 282;
  static const QString& title();
  static const QString& message();

  explicit Permission(QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void relayout();

  QWidget* header_;
  QLabel* title_;
  QLabel* icon_;
  QLabel* message_;
  Button* ok_;
};
