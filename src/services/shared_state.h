#pragma once

class CartProvider;
class LeftMenuSelectedProvider;
class MenuProdiver;
class MyOrderProvider;
class SelectItemProvider;
class SettingsProvider;

// The shared state objects of the interface, looked up by the screens: those of the composition
// root, which makes them once and keeps them for the run.
class SharedState {
 public:
  static MyOrderProvider& myOrder();
  static SettingsProvider& settings();
  static CartProvider& cart();
  static LeftMenuSelectedProvider& leftMenuSelected();
  static MenuProdiver& menu();
  static SelectItemProvider& selectItem();
};
