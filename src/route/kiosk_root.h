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
class Endpoints;
class KeyValueStore;
class KioskSettings;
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
// builds one at start. Its settings (over its settings table), the endpoints formed from them and
// the language of its translations go to what uses them; while a root is the newest alive, the
// static face SpUtil reads and writes its settings too.
class KioskRoot {
 public:
  // The outside world the root runs against.
  struct Options {
    QNetworkAccessManager* network = nullptr;  // nullptr: the root makes a real one
    Clock* clock = nullptr;                    // nullptr: a system clock of the root's own
    QString settingsFile;  // the settings table's file; empty: the user's config folder
    // A loaded table to use instead of settingsFile. Roots that share one each announce only the
    // writes made through their own settings.
    KeyValueStore* settingsTable = nullptr;
    QString imageCacheDir;             // the picture files; empty: the user's cache folder
    UserNotifier* notifier = nullptr;  // nullptr: the root's toasts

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

  // The parts the screens use (the toasts aside), as one bundle from which the route tables and
  // the shell pick the parts each screen names.
  const KioskServices& services() const;

  Clock& clock() const;
  // The settings over the root's table, and the addresses of the outside services they name.
  KioskSettings& kioskSettings() const;
  const Endpoints& endpoints() const;
  // The window's toasts and busy overlay, on the root's clock; the screens that show toasts get
  // them beside their other parts. Without a window they keep their state and expire all the same.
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
  // The table under kioskSettings().
  KeyValueStore& settingsTable() const;
  const NetworkInterfaces& interfaces() const;
  const PrinterSources& printerSources() const;

 private:
  struct Parts;
  // The table and its settings first: the parts read them as they are made.
  std::unique_ptr<KeyValueStore> ownTable_;
  KeyValueStore& table_;
  std::unique_ptr<KioskSettings> settings_;
  std::unique_ptr<Endpoints> endpoints_;
  std::unique_ptr<Parts> parts_;
};
