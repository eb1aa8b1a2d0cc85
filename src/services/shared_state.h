#pragma once

class CartProvider;
class LeftMenuSelectedProvider;
class MenuProdiver;
class MyOrderProvider;
class SelectItemProvider;
class SettingsProvider;

// The shared state objects at the root of the interface. Each is made on its first lookup and
// lives for the rest of the run; the cart's lookup hands out the process-wide single instance.
class SharedState {
 public:
  static MyOrderProvider& myOrder();
  static SettingsProvider& settings();
  static CartProvider& cart();
  static LeftMenuSelectedProvider& leftMenuSelected();
  static MenuProdiver& menu();
  static SelectItemProvider& selectItem();

  // Drops the settings and menu-item objects so the next lookup makes fresh ones (tests only).
  static void reset();
};
