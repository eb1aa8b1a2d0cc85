#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// One row of the settings pages: its label (bold, size 16) on the left and its control on the
// right, 69 design units high, with 24 units of space at either end.
class SettingRow : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kHeight = 69, kWidth = 724, kInset = 24, kLabelSize = 16;

  // The control at its fixed size in design units.
  SettingRow(const QString& label, QWidget* control, double controlWidth, double controlHeight,
             QWidget* parent, double width = kWidth);

 private:
  void relayout();

  QLabel* label_;
};
