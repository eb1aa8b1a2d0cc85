#include "pages/checkout_frame.h"

#include "ui/scaled_layout.h"
#include "widgets/new_order_button.h"
#include "widgets/top_total_view.h"

namespace CheckoutFrame {

void addHeader(const Parts& parts, ScaledColumn* column, QWidget* page, TopTotalView* totalView,
               bool newOrder, double gapUnits) {
  column->addFixed(new TopAd(parts.ads, page), 0, AdBanner::kHeightUnits);
  if (newOrder) column->addWidget(new NewOrderButton(parts.cart, parts.translations, page));
  column->addGap(gapUnits);
  column->addFixed(totalView, TopTotalView::kWidthUnits, TopTotalView::kHeightUnits,
                   Qt::AlignHCenter);
}

void addFooter(const AdBanner::Parts& ads, ScaledColumn* column, QWidget* page, QWidget* footer) {
  column->addStretch();
  column->addWidget(footer);
  column->addFixed(new BottomAd(ads, page), 0, AdBanner::kHeightUnits);
}

}  // namespace CheckoutFrame
