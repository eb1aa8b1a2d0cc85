#pragma once

#include <QWidget>

// The maker's footer line of the customer screens: the maker's mark and "Powered By VELMIX",
// centred in a row 50 design units high. Taps do nothing.
class PoweredByVELMIX : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kHeightUnits = 50;
  static constexpr int kIconPx = 40;  // logical pixels, not scaled
  static constexpr double kGapUnits = 20;
  static constexpr double kFontUnits = 30;

  explicit PoweredByVELMIX(QWidget* parent = nullptr);

  static QString text() { return QStringLiteral("Powered By VELMIX"); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
