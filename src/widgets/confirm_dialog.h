#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QVariant>
#include <QWidget>

class QAbstractButton;
class QLabel;
class OutlineButton;
class TranslationService;

// The yes-or-no question of the ordering screens: a white box 716 x 396 with the looked-up
// question above the buttons "no" and "yes", over the whole window. "no" closes it with false,
// "yes" with true, a tap beside the box with no result (a null QVariant).
class ConfirmDialog : public QWidget {
  Q_OBJECT
 public:
  // The question is looked up in translations, again at every language change.
  ConfirmDialog(TranslationService& translations, QString questionKey, QWidget* parent = nullptr);

  // Opens the question above every screen, carrying dialogNavigatorKey so that the inactivity
  // watchdog can close it; completes with the result it was closed with.
  static QCoro::Task<QVariant> ask(TranslationService& translations, QWidget* context,
                                   const QString& questionKey);

  QWidget* box() const { return box_; }
  QAbstractButton* yes() const;
  QAbstractButton* no() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void retranslate();
  void relayout();

  TranslationService& translations_;
  QString questionKey_;
  QWidget* box_;
  QLabel* question_;
  OutlineButton* no_;
  OutlineButton* yes_;
};
