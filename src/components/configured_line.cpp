#include "components/configured_line.h"

#include "model/order_entity.h"
#include "services/cart_provider.h"
#include "ui/page.h"

std::shared_ptr<OrderDetailsList> configuredLine(const CartProvider& cart) {
  return cart.order() ? cart.selectedOrderDetail() : nullptr;
}

std::shared_ptr<OrderDetailsListComboDetailList> configuredComboLine(const CartProvider& cart) {
  return cart.order() && cart.selectedOrderDetail() ? cart.selectedComboItemDetail() : nullptr;
}

bool isOnTopPage(const QWidget* widget) {
  for (const QWidget* at = widget; at; at = at->parentWidget())
    if (auto* page = qobject_cast<const Page*>(at)) return page->isTopPage();
  return false;
}
