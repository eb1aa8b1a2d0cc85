#pragma once

#include <QWidget>

class TranslationService;

// The bar with the order's total: a box 672 design units wide with a thick rounded outline in
// the theme's primary colour and, centred, the looked-up "total" followed by the amount.
class TopTotalView : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kWidthUnits = 672;
  static constexpr double kHeightUnits = 150;

  // "total" is looked up in translations, again at every language change.
  explicit TopTotalView(TranslationService& translations, double amount = 0,
                        QWidget* parent = nullptr);

  void setAmount(double amount);
  // The text shown: "total" looked up, then "$" and the amount with two decimals.
  QString text() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TranslationService& translations_;
  double amount_;
};
