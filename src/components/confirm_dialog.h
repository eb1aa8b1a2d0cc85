#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QVariant>
#include <QWidget>

class LabelButton;
class QLabel;

// The yes-or-no question of the ordering screens: a white box 716 x 396 design units with the
// looked-up question centred above "no" (grey outline) and "yes" (primary outline). It lies over
// the whole window: "no" closes it with false, "yes" with true, a tap outside the box with no
// result.
class ConfirmDialog : public QWidget {
  Q_OBJECT
 public:
  explicit ConfirmDialog(const QString& questionKey, QWidget* parent = nullptr);

  // Opens the question above every screen, carrying the dialog navigator key (so the inactivity
  // watchdog may close it with false), and gives its result.
  static QCoro::Task<QVariant> ask(QWidget* context, const QString& questionKey);

  QWidget* box() const { return box_; }
  LabelButton* yes() const { return yes_; }
  LabelButton* no() const { return no_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();

  QString questionKey_;
  QWidget* box_;
  QLabel* question_;
  LabelButton* no_;
  LabelButton* yes_;
};
