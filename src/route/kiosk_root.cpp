#include "route/kiosk_root.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <memory>
#include <vector>

#include "foundation/clock.h"
#include "foundation/scoped_clock.h"
#include "platform/device_info.h"
#include "platform/key_value_store.h"
#include "platform/network_interfaces.h"
#include "platform/usb_printer.h"
#include "platform/user32.h"
#include "route/kiosk_services.h"
#include "route/toast_notifier.h"
#include "services/api_client.h"
#include "services/bounded_network.h"
#include "services/card_sale.h"
#include "services/cart_provider.h"
#include "services/checkout_service.h"
#include "services/endpoints.h"
#include "services/image_cache.h"
#include "services/kiosk_settings.h"
#include "services/log_helper.h"
#include "services/menu_selection.h"
#include "services/my_order_provider.h"
#include "services/receipt_printer.h"
#include "services/settings_provider.h"
#include "services/sp_util.h"
#include "services/translation_service.h"
#include "services/unbooked_journal.h"
#include "ui/toast_service.h"

namespace {

// The settings of the roots alive, oldest first: SpUtil's face shows the newest one's.
std::vector<KioskSettings*>& aliveSettings() {
  static std::vector<KioskSettings*> settings;
  return settings;
}

std::unique_ptr<KeyValueStore> ownTableUnless(const KioskRoot::Options& options) {
  if (options.settingsTable) return nullptr;
  return std::make_unique<KeyValueStore>(
      options.settingsFile.isEmpty() ? KeyValueStore::defaultPath() : options.settingsFile);
}

std::unique_ptr<QNetworkAccessManager> ownNetworkUnless(QNetworkAccessManager* given) {
  if (given) return nullptr;
  auto network = std::make_unique<BoundedNetwork>();
  // Every address the kiosk calls is reached directly.
  network->setProxy(QNetworkProxy::NoProxy);
  return network;
}

}  // namespace

// The given part, else the one made for the root.
template <class Part>
Part& givenOr(Part* given, const std::unique_ptr<Part>& own) {
  return given ? *given : *own;
}
template <class Part, class Make>
std::unique_ptr<Part> ownUnless(const Part* given, Make make) {
  return given ? nullptr : make();
}

// In dependency order: each part is made after what it uses and goes before it.
struct KioskRoot::Parts {
  Parts(const Options& options, KioskSettings& kioskSettings, const Endpoints& endpoints)
      : ownClock(ownUnless(options.clock, [] { return std::make_unique<SystemClock>(); })),
        givenClock(givenOr(options.clock, ownClock)),
        clock(givenClock),
        ownNetwork(ownNetworkUnless(options.network)),
        network(options.network ? *options.network : *ownNetwork),
        device(options.device ? *options.device : ownDevice),
        ownUser32(ownUnless(options.user32, makeSystemUser32)),
        user32(givenOr(options.user32, ownUser32)),
        keyboard(device, user32, options.keyboardPanel ? *options.keyboardPanel : ownPanel),
        ownUsbPrinter(ownUnless(options.usbPrinter, makeLibUsbPrinter)),
        usbPrinter(givenOr(options.usbPrinter, ownUsbPrinter)),
        processExit(options.exitProcess),
        interfaces(options.interfaces ? *options.interfaces : ownInterfaces),
        toasts(clock),
        ownNotifier(toasts),
        notifier(options.notifier ? *options.notifier : ownNotifier),
        api(network, clock),
        journal(api, kioskSettings, endpoints),
        log(api, endpoints),
        settings(api, endpoints, kioskSettings, notifier),
        cart(clock, kioskSettings),
        printer(usbPrinter, api, endpoints, kioskSettings, notifier),
        checkout(cart, printer, api, endpoints, kioskSettings, journal, translations, clock),
        cardSale(cart, checkout),
        images(network, clock, options.imageCacheDir),
        printerSources(
            PrinterSources::systemExcept(options.printerSources, api, endpoints, kioskSettings)),
        services{clock,    kioskSettings, endpoints,        api,           translations, notifier,
                 settings, myOrder,       leftMenuSelected, menu,          selectItem,   cart,
                 printer,  checkout,      cardSale,         images,        journal,      device,
                 keyboard, processExit,   interfaces,       printerSources} {
    // A line the local server took is a sign it is back: the journal posts what it keeps.
    QObject::connect(&log, &LogHelper::lineTaken, [this] { journal.localServerAnswered(); });
  }
  Parts(const Parts&) = delete;
  Parts& operator=(const Parts&) = delete;

  // Ends the work in flight while every part is alive: requests are aborted and timers dropped
  // (their waiters resume and end, which may start more, ended in the next round), then a taken
  // payment that nothing will book any more goes to the journal.
  void close() {
    constexpr int kMaxRounds = 64;
    for (int round = 0; round < kMaxRounds; ++round)
      if (api.close() + images.close() + clock.dropPending() == 0) break;
    cardSale.close();
    api.close();  // the journal's line of it waits for the next start
  }

  std::unique_ptr<Clock> ownClock;
  Clock& givenClock;
  // Every part's clock: what they still wait for when the root goes is ended in close().
  ScopedClock clock;
  std::unique_ptr<QNetworkAccessManager> ownNetwork;
  QNetworkAccessManager& network;
  DeviceInfo ownDevice;
  const DeviceInfo& device;
  std::unique_ptr<User32> ownUser32;
  User32& user32;
  TouchKeyboard::Panel ownPanel;
  TouchKeyboard keyboard;
  std::unique_ptr<UsbPrinter> ownUsbPrinter;
  UsbPrinter& usbPrinter;
  ProcessExit processExit;
  NetworkInterfaces ownInterfaces;
  const NetworkInterfaces& interfaces;
  ToastService toasts;
  ToastNotifier ownNotifier;
  UserNotifier& notifier;
  ApiClient api;
  TranslationService translations;
  UnbookedJournal journal;
  LogHelper log;
  SettingsProvider settings;
  MyOrderProvider myOrder;
  LeftMenuSelectedProvider leftMenuSelected;
  MenuProdiver menu;
  SelectItemProvider selectItem;
  CartProvider cart;
  ReceiptPrinter printer;
  CheckoutService checkout;
  CardSale cardSale;
  ImageCache images;
  PrinterSources printerSources;
  KioskServices services;
};

KioskRoot::KioskRoot() : KioskRoot(Options()) {}

KioskRoot::KioskRoot(Options options)
    : ownTable_(ownTableUnless(options)),
      table_(options.settingsTable ? *options.settingsTable : *ownTable_),
      settings_(std::make_unique<KioskSettings>(table_)),
      endpoints_(std::make_unique<Endpoints>(*settings_)),
      parts_(std::make_unique<Parts>(options, *settings_, *endpoints_)) {
  aliveSettings().push_back(settings_.get());
}

KioskRoot::~KioskRoot() {
  parts_->close();
  std::erase(aliveSettings(), settings_.get());
  parts_.reset();  // the parts write to this root's settings to their end
}

const KioskServices& KioskRoot::services() const { return parts_->services; }
Clock& KioskRoot::clock() const { return parts_->clock; }
KioskSettings& KioskRoot::kioskSettings() const { return *settings_; }
const Endpoints& KioskRoot::endpoints() const { return *endpoints_; }
ToastService& KioskRoot::toasts() const { return parts_->toasts; }
UserNotifier& KioskRoot::notifier() const { return parts_->notifier; }
QNetworkAccessManager& KioskRoot::network() const { return parts_->network; }
ApiClient& KioskRoot::api() const { return parts_->api; }
TranslationService& KioskRoot::translations() const { return parts_->translations; }
SettingsProvider& KioskRoot::settings() const { return parts_->settings; }
MyOrderProvider& KioskRoot::myOrder() const { return parts_->myOrder; }
LeftMenuSelectedProvider& KioskRoot::leftMenuSelected() const { return parts_->leftMenuSelected; }
MenuProdiver& KioskRoot::menu() const { return parts_->menu; }
SelectItemProvider& KioskRoot::selectItem() const { return parts_->selectItem; }
CartProvider& KioskRoot::cart() const { return parts_->cart; }
ReceiptPrinter& KioskRoot::printer() const { return parts_->printer; }
CheckoutService& KioskRoot::checkout() const { return parts_->checkout; }
CardSale& KioskRoot::cardSale() const { return parts_->cardSale; }
ImageCache& KioskRoot::images() const { return parts_->images; }
UnbookedJournal& KioskRoot::journal() const { return parts_->journal; }
LogHelper& KioskRoot::log() const { return parts_->log; }
const DeviceInfo& KioskRoot::device() const { return parts_->device; }
User32& KioskRoot::user32() const { return parts_->user32; }
TouchKeyboard& KioskRoot::keyboard() const { return parts_->keyboard; }
UsbPrinter& KioskRoot::usbPrinter() const { return parts_->usbPrinter; }
ProcessExit& KioskRoot::processExit() const { return parts_->processExit; }
KeyValueStore& KioskRoot::settingsTable() const { return table_; }
const NetworkInterfaces& KioskRoot::interfaces() const { return parts_->interfaces; }
const PrinterSources& KioskRoot::printerSources() const { return parts_->printerSources; }

// SpUtil reads and writes the settings of the newest root alive.
KioskSettings* SpUtil::settings() {
  return aliveSettings().empty() ? nullptr : aliveSettings().back();
}
QCoro::Task<SpUtil*> SpUtil::getInstance() {
  static SpUtil instance;
  // A root loads its table as it is made: the newest one's is loaded already.
  co_return &instance;
}
