#include "pages/checkout_frame.h"

#include "components/ad_banner.h"
#include "services/kiosk_services.h"
#include "services/translation_service.h"
#include "ui/scaled_layout.h"
#include "widgets/new_order_button.h"
#include "widgets/top_total_view.h"

namespace CheckoutFrame {

void addHeader(const KioskServices& services, ScaledColumn* column, QWidget* page,
               TopTotalView* totalView, bool newOrder, double gapUnits) {
  column->addFixed(new TopAd(services, page), 0, AdBanner::kHeightUnits);
  if (newOrder) column->addWidget(new NewOrderButton(services.cart, services.translations, page));
  column->addGap(gapUnits);
  column->addFixed(totalView, TopTotalView::kWidthUnits, TopTotalView::kHeightUnits,
                   Qt::AlignHCenter);
}

void addFooter(const KioskServices& services, ScaledColumn* column, QWidget* page,
               QWidget* footer) {
  column->addStretch();
  column->addWidget(footer);
  column->addFixed(new BottomAd(services, page), 0, AdBanner::kHeightUnits);
}

}  // namespace CheckoutFrame
