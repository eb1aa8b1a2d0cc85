#pragma once

class ApiClient;
class CardSale;
class CartProvider;
class CheckoutService;
class Clock;
class ImageCache;
class LeftMenuSelectedProvider;
class MenuProdiver;
class MyOrderProvider;
class ReceiptPrinter;
class SelectItemProvider;
class SettingsProvider;
class TranslationService;
class UnbookedJournal;
class UserNotifier;

// The services and shared state objects of one kiosk, as the composition root hands them to the
// screens through the route tables. Each outlives every screen.
struct KioskServices {
  Clock& clock;
  ApiClient& api;
  TranslationService& translations;
  UserNotifier& notifier;
  SettingsProvider& settings;
  MyOrderProvider& myOrder;
  LeftMenuSelectedProvider& leftMenuSelected;
  MenuProdiver& menu;
  SelectItemProvider& selectItem;
  CartProvider& cart;
  ReceiptPrinter& printer;
  CheckoutService& checkout;
  CardSale& cardSale;
  ImageCache& images;
  UnbookedJournal& journal;
};
