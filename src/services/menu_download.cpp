#include "services/menu_download.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <memory>
#include <tuple>
#include <utility>

#include "generated/json/base/json_convert.h"
#include "model/left_menu_entity.h"
#include "model/order_entity.h"
#include "services/api_timeouts.h"
#include "services/cart_provider.h"
#include "services/kiosk_settings.h"
#include "services/menu_catalogue.h"
#include "services/my_order_provider.h"
#include "services/settings_keys.h"
#include "services/settings_provider.h"
#include "services/store_download.h"
#include "services/store_lookups.h"

namespace MenuDownload {

namespace {

// Keeps the previous download's records until the event loop's next turn, once the screen that
// hands the new ones over has been drawn: freeing a large store takes milliseconds its first
// frame need not wait for.
template <class T>
void releaseLater(T previous) {
  auto held = std::make_shared<T>(std::move(previous));
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [held]() mutable {
        held.reset();
        // Until the next download (the start-up check's, when the order is over) the reader's
        // memory is not needed either. What the old records held stays with the heap, for the
        // next download's records.
        JsonConvert::releaseReadingMemory();
      },
      Qt::QueuedConnection);
}

}  // namespace

void prepareReading() { JsonConvert::prepareReading(); }

QCoro::Task<std::shared_ptr<LeftMenuData>> fetch(ApiClient& api, const Endpoints& endpoints,
                                                 const KioskSettings& kioskSettings) {
  co_return co_await StoreDownload::fetch(api, endpoints, kioskSettings, ApiTimeouts::download);
}

void handToCart(CartProvider& cart, const LeftMenuData& data, const MenuCatalogue& catalogue) {
  releaseLater(std::make_tuple(cart.variantGroups(), cart.modificationGroups(), cart.promotions(),
                               cart.taxes()));
  cart.setMenu(catalogue.currentMenu());
  cart.setVariantGroups(data.variantGroups);
  cart.setModificationGroups(data.modificationGroups);
  const auto promotions = rec::elements(data.promotions);
  cart.setPromotions({promotions.begin(), promotions.end()});
  cart.setTaxes(data.taxes);
}

std::string handOverStore(const LeftMenuData& data, CartProvider& cart, SettingsProvider& settings,
                          MyOrderProvider& myOrder, KioskSettings& kioskSettings) {
  std::string logo;
  if (data.company && data.company->imageID) {
    // A logo id that names no image leaves the stored address as it was.
    if (const auto url = companyLogoUrl(data)) {
      logo = *url;
      kioskSettings.putString(SettingsKeys::logoUrl, logo);
    }
  }
  if (const auto& order = cart.order())  // the order may have been dropped meanwhile
    order->createdBy = kioskCreatorId(data, order->createdBy);
  if (const auto branch = branchById(data, kioskSettings.getString(SettingsKeys::branchId)))
    kioskSettings.putObject(branch.get());
  settings.setTipsSetting(data.tipsSetting);
  releaseLater(std::make_pair(myOrder.menuItems(), myOrder.images()));
  const auto items = rec::elements(data.menuItems);
  myOrder.setMenuItems({items.begin(), items.end()});
  const auto images = rec::elements(data.images);
  myOrder.setImages({images.begin(), images.end()});
  return logo;
}

}  // namespace MenuDownload
