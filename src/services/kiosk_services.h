#pragma once

class ApiClient;
class CardSale;
class CartProvider;
class CheckoutService;
class Clock;
class DeviceInfo;
class Endpoints;
class ImageCache;
class KioskSettings;
class LeftMenuSelectedProvider;
class MenuProdiver;
class MyOrderProvider;
class NetworkInterfaces;
class ProcessExit;
class ReceiptPrinter;
class SelectItemProvider;
class SettingsProvider;
class TouchKeyboard;
class TranslationService;
class UnbookedJournal;
class UserNotifier;
struct PrinterSources;

// The services and shared state objects of one kiosk, as the composition root hands them to the
// screens through the route tables. Each outlives every screen.
struct KioskServices {
  Clock& clock;
  // The settings table and the addresses formed from it.
  KioskSettings& kioskSettings;
  const Endpoints& endpoints;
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
  // The machine's parts the screens use.
  const DeviceInfo& device;
  TouchKeyboard& keyboard;
  ProcessExit& processExit;
  const NetworkInterfaces& interfaces;
  // The settings pages' printer lists.
  const PrinterSources& printerSources;
};
