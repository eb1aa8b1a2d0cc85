#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class TapArea;

// The header bar of the administration dialogs: 74 design units high in the theme's primary
// colour with the title centred in white, and over its right end (10 from the top and the
// right) the close key, a white rounded square with a cross.
class DialogHeader : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kHeight = 74, kCloseSize = 46, kCloseInset = 10, kTitleSize = 28;

  DialogHeader(const QString& title, QWidget* parent = nullptr);

 Q_SIGNALS:
  void closeTapped();

 private:
  void relayout();

  QLabel* title_;
  TapArea* close_;
  QLabel* cross_;
};
