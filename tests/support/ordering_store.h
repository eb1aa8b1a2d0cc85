#pragma once

// The lookups of a store download handed to the cart and the menu-item state, and the company
// logo stored, as the menu screen does after its download, for tests that open the ordering screens
// directly.

#include <memory>
#include <utility>
#include <vector>

#include "generated/json/base/json.h"
#include "model/left_menu_entity.h"
#include "route/kiosk_services.h"
#include "services/cart_provider.h"
#include "services/kiosk_settings.h"
#include "services/my_order_provider.h"
#include "services/settings_keys.h"
#include "services/store_lookups.h"

inline std::shared_ptr<LeftMenuData> handStoreToCart(const KioskServices& services,
                                                     const Json& store) {
  auto data = std::make_shared<LeftMenuData>();
  data->fromJson(store);
  CartProvider& cart = services.cart;
  cart.setVariantGroups(data->variantGroups);
  cart.setModificationGroups(data->modificationGroups);
  cart.setTaxes(data->taxes);
  cart.setPromotions(data->promotions.value_or(decltype(data->promotions)::value_type{}));
  services.myOrder.setMenuItems(data->menuItems.value_or(decltype(data->menuItems)::value_type{}));
  services.myOrder.setImages(data->images.value_or(decltype(data->images)::value_type{}));
  if (const auto logo = companyLogoUrl(*data))
    services.kioskSettings.putString(SettingsKeys::logoUrl, *logo);
  return data;
}

// The store's menu item with the id, or nullptr.
inline std::shared_ptr<LeftmanuDatamanuItems> storeItem(const KioskServices& services,
                                                        std::int64_t id) {
  for (const auto& item : services.myOrder.menuItems())
    if (item && item->id == id) return item;
  return nullptr;
}

// A cart line of the store's item, with a variant and modifiers (id, quantity) when given, as the
// option wizard makes it.
inline void addStoreLine(const KioskServices& services, std::int64_t id, std::int64_t variant = 0,
                         const std::vector<std::pair<std::int64_t, int>>& modifiers = {}) {
  CartProvider& cart = services.cart;
  cart.addItem(storeItem(services, id));
  if (variant)
    for (const auto& group : *cart.variantGroups())
      for (const auto& v : *group->variantList)
        if (v->id == variant) cart.addVariant(v);
  for (const auto& [modifier, qty] : modifiers)
    for (const auto& group : *cart.modificationGroups())
      for (const auto& item : *group->modifierItems)
        if (item->id == modifier)
          for (int i = 0; i < qty; ++i) cart.addModifier(item, true);
  cart.addToCart();
}
