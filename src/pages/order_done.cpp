#include "pages/order_done.h"

#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "services/shared_state.h"
#include "services/translation_service.h"
#include "ui/navigator.h"
#include "ui/route_names.h"

void completeOrderDone(QWidget* page) {
  if (Navigator* nav = Navigator::of(page))
    runDetached(nullptr, "return to the start", nav->pushNamedAndRemoveAll(RouteNames::start));
  TranslationService::instance().setLocale(u"en_US");
  SharedState::cart().clearCart();
}
