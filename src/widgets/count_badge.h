#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

// A count bubble at the top-right corner of a widget; it follows the widget's size and hides
// while its text is empty.
class CountBadge : public QWidget {
  Q_OBJECT
 public:
  // Lies on `target` (as its child), over the corner.
  explicit CountBadge(QWidget* target);

  void setText(const QString& text);
  // The count as text; 0 or less hides the badge.
  void setCount(int count);

  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void place();

  QPointer<QWidget> target_;
  QString text_;
  QColor background_ = QColor(220, 50, 50);
  QColor foreground_ = Qt::white;
  double fontUnits_ = 22;
};
