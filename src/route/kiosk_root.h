#pragma once

#include <QString>
#include <memory>

#include "platform/process_exit.h"
#include "platform/touch_keyboard.h"
#include "services/printer_choices.h"

class ApiClient;
class CardSale;
class CartProvider;
class CheckoutService;
class Clock;
class DeviceInfo;
class KeyValueStore;
class ImageCache;
class LeftMenuSelectedProvider;
class LogHelper;
class MenuProdiver;
class MyOrderProvider;
class NetworkInterfaces;
class QNetworkAccessManager;
class ReceiptPrinter;
class SelectItemProvider;
class SettingsProvider;
class ToastService;
class TranslationService;
class UnbookedJournal;
class UsbPrinter;
class User32;
class UserNotifier;
struct KioskServices;

// The composition root: builds the services and the shared state objects once, in the order in
// which they depend on each other, hands each what it uses, and owns them for the run. The shell
// builds one at start. While a root is the newest alive, the settings store (SpUtil) reads and
// writes its settings table.
class KioskRoot {
 public:
  // The outside world the root runs against.
  struct Options {
    QNetworkAccessManager* network = nullptr;  // nullptr: the root makes a real one
    Clock* clock = nullptr;                    // nullptr: a system clock of the root's own
    QString settingsFile;  // the settings table's file; empty: the user's config folder
    KeyValueStore* settingsTable = nullptr;  // a loaded table to use instead of settingsFile
    QString imageCacheDir;                   // the picture files; empty: the user's cache folder
    UserNotifier* notifier = nullptr;        // nullptr: the root's toasts

    // The machine the kiosk runs on; each left out: this machine's own.
    const DeviceInfo* device = nullptr;
    User32* user32 = nullptr;                       // the Windows user interface
    TouchKeyboard::Panel* keyboardPanel = nullptr;  // the input method's panel
    UsbPrinter* usbPrinter = nullptr;               // libusb
    ProcessExit::Ending exitProcess;                // the event loop ends with the code
    const NetworkInterfaces* interfaces = nullptr;  // the system's network interfaces
    PrinterSources printerSources;  // each left empty: the system's, through the root's client
  };

  KioskRoot();  // the real outside world
  explicit KioskRoot(Options options);
  ~KioskRoot();
  KioskRoot(const KioskRoot&) = delete;
  KioskRoot& operator=(const KioskRoot&) = delete;

  // The newest root alive; a program that built none (a tool) gets one made on first use.
  static KioskRoot& current();

  // Everything below, as the screens receive it.
  const KioskServices& services() const;

  Clock& clock() const;
  // The window's toasts and busy overlay, on the root's clock; the screens get them beside the
  // services. Without a window they keep their state and expire all the same.
  ToastService& toasts() const;
  UserNotifier& notifier() const;
  QNetworkAccessManager& network() const;
  ApiClient& api() const;
  TranslationService& translations() const;
  SettingsProvider& settings() const;
  MyOrderProvider& myOrder() const;
  LeftMenuSelectedProvider& leftMenuSelected() const;
  MenuProdiver& menu() const;
  SelectItemProvider& selectItem() const;
  CartProvider& cart() const;
  ReceiptPrinter& printer() const;
  CheckoutService& checkout() const;
  CardSale& cardSale() const;
  ImageCache& images() const;
  UnbookedJournal& journal() const;
  LogHelper& log() const;

  const DeviceInfo& device() const;
  User32& user32() const;
  TouchKeyboard& keyboard() const;
  UsbPrinter& usbPrinter() const;
  ProcessExit& processExit() const;
  // The settings table that SpUtil reads and writes while this is the newest root.
  KeyValueStore& settingsTable() const;
  const NetworkInterfaces& interfaces() const;
  const PrinterSources& printerSources() const;

 private:
  struct Parts;
  // The table first: the parts read it as they are made.
  std::unique_ptr<KeyValueStore> ownTable_;
  KeyValueStore& table_;
  KeyValueStore* previousTable_;
  std::unique_ptr<Parts> parts_;
  KioskRoot* previous_ = nullptr;
};
