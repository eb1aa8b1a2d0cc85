#pragma once

#include <cstdint>
#include <functional>

#include "components/ad_banner.h"
#include "ui/page.h"

class CartProvider;
class QLabel;
class PoweredByVELMIX;
class SettingsProvider;
class TapArea;
class TranslationService;

// One order-type tile of the eat-in or take-out screen: an icon over a label on a rounded,
// shadowed face; the whole tile is the tap target.
QWidget* content(TranslationService& translations, QWidget* parent, uint icon,
                 std::function<void()> onTap, const QString& labelKey);

// The eat-in or take-out screen ("/home"): welcomes the customer and starts the order with the
// chosen type, 3 take-out or 5 eat-in; back returns to the start.
class HomePage : public Page {
  Q_OBJECT
 public:
  static constexpr std::int64_t kToGo = 3;
  static constexpr std::int64_t kStay = 5;

  // The order is started in cart; settings say whether the loyalty screen comes next.
  HomePage(CartProvider& cart, const SettingsProvider& settings, TranslationService& translations,
           const AdBanner::Parts& ads, QWidget* parent = nullptr);

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  void _orderTypeClick(std::int64_t orderType);
  void _backClick();

  CartProvider& cart_;
  const SettingsProvider& settings_;
  QWidget* topAd_;
  QWidget* bottomAd_;
  QLabel* welcome_;
  QLabel* where_;
  QWidget* toGo_;
  QWidget* stay_;
  TapArea* back_;
  QLabel* backLabel_;
  PoweredByVELMIX* footer_;
};
