#include "pages/order_done.h"

#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "services/translation_service.h"
#include "ui/navigator.h"
#include "ui/route_names.h"

void completeOrderDone(TranslationService& translations, CartProvider& cart, QWidget* page) {
  if (Navigator* nav = Navigator::of(page))
    runDetached(nullptr, "return to the start", nav->pushNamedAndRemoveAll(RouteNames::start));
  translations.setLocale(u"en_US");
  cart.clearCart();
}
