#include "services/shared_state.h"

#include <memory>

#include "services/cart_provider.h"
#include "services/menu_selection.h"
#include "services/my_order_provider.h"
#include "services/settings_provider.h"

namespace {
std::unique_ptr<MyOrderProvider>& myOrderSlot() {
  static std::unique_ptr<MyOrderProvider> slot;
  return slot;
}
std::unique_ptr<SettingsProvider>& settingsSlot() {
  static std::unique_ptr<SettingsProvider> slot;
  return slot;
}
template <class T>
T& rootObject() {
  static T object;  // lives for the whole run
  return object;
}
}  // namespace

MyOrderProvider& SharedState::myOrder() {
  auto& slot = myOrderSlot();
  if (!slot) slot = std::make_unique<MyOrderProvider>();
  return *slot;
}

SettingsProvider& SharedState::settings() {
  auto& slot = settingsSlot();
  if (!slot) slot = std::make_unique<SettingsProvider>();
  return *slot;
}

CartProvider& SharedState::cart() { return CartProvider::instance(); }

LeftMenuSelectedProvider& SharedState::leftMenuSelected() {
  return rootObject<LeftMenuSelectedProvider>();
}

MenuProdiver& SharedState::menu() { return rootObject<MenuProdiver>(); }

SelectItemProvider& SharedState::selectItem() { return rootObject<SelectItemProvider>(); }

void SharedState::reset() {
  myOrderSlot().reset();
  settingsSlot().reset();
}
