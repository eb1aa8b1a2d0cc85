#pragma once

#include <QRect>
#include <QWidget>

// The maker's footer line of the customer screens: the maker's mark and "Powered By VELMIX",
// centred in a row 50 design units high; the mark is 40 units square, so it fits the row at
// any scale. Taps do nothing.
class PoweredByVELMIX : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kHeightUnits = 50;
  static constexpr double kIconUnits = 40;
  static constexpr double kGapUnits = 20;
  static constexpr double kFontUnits = 30;

  explicit PoweredByVELMIX(QWidget* parent = nullptr);

  static QString text() { return QStringLiteral("Powered By VELMIX"); }
  QSize sizeHint() const override;
  // Where the mark is drawn, in the widget's coordinates.
  QRect iconRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int rowWidth() const;
};
