#pragma once

#include "components/ad_banner.h"

class CartProvider;
class QWidget;
class ScaledColumn;
class TopTotalView;
class TranslationService;

// The frame of the checkout screens, placed in one way: at the top the top banner, the new-order
// band when asked for, a gap and the order-total bar, centred; at the bottom a stretch, the
// maker's footer line and the bottom banner.
namespace CheckoutFrame {
// The banners' parts, and the cart and texts of the new-order band.
struct Parts {
  AdBanner::Parts ads;
  CartProvider& cart;
  TranslationService& translations;
};
void addHeader(const Parts& parts, ScaledColumn* column, QWidget* page, TopTotalView* totalView,
               bool newOrder, double gapUnits);
void addFooter(const AdBanner::Parts& ads, ScaledColumn* column, QWidget* page, QWidget* footer);
}  // namespace CheckoutFrame
