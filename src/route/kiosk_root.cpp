#include "route/kiosk_root.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include "foundation/clock.h"
#include "route/toast_notifier.h"
#include "services/api_client.h"
#include "services/card_sale.h"
#include "services/cart_provider.h"
#include "services/checkout_service.h"
#include "services/image_cache.h"
#include "services/kiosk_services.h"
#include "services/menu_selection.h"
#include "services/my_order_provider.h"
#include "services/receipt_printer.h"
#include "services/settings_provider.h"
#include "services/shared_state.h"
#include "services/sp_util.h"
#include "services/translation_service.h"
#include "services/unbooked_journal.h"

namespace {

KioskRoot* newest = nullptr;
KioskRoot* madeOnFirstUse = nullptr;

// The settings store on its file, loaded before anything reads it.
bool loadStore(const QString& file) {
  if (file.isEmpty()) return false;
  if (SpUtil::storeFilePath() != file) {
    SpUtil::unload();
    SpUtil::useStoreFile(file);
  }
  SpUtil::getInstance();
  return true;
}

std::unique_ptr<QNetworkAccessManager> ownNetworkUnless(QNetworkAccessManager* given) {
  if (given) return nullptr;
  auto network = std::make_unique<QNetworkAccessManager>();
  // Every address the kiosk calls is reached directly.
  network->setProxy(QNetworkProxy::NoProxy);
  return network;
}

}  // namespace

// In dependency order: each part is made after what it uses and goes before it.
struct KioskRoot::Parts {
  explicit Parts(const Options& options)
      : givenClock(options.clock),
        clock(options.clock ? *options.clock : Clock::instance()),
        ownNetwork(ownNetworkUnless(options.network)),
        network(options.network ? *options.network : *ownNetwork),
        api(network),
        storeLoaded(loadStore(options.settingsFile)),
        checkout(cart, printer),
        cardSale(cart, checkout),
        images(network, options.imageCacheDir),
        services{clock,  api,        translations, notifier, settings, myOrder,  leftMenuSelected,
                 menu,   selectItem, cart,         printer,  checkout, cardSale, images,
                 journal} {
    if (givenClock) Clock::install(givenClock);
  }
  ~Parts() {
    if (givenClock && &Clock::instance() == givenClock) Clock::install(nullptr);
  }

  Clock* givenClock;
  Clock& clock;
  std::unique_ptr<QNetworkAccessManager> ownNetwork;
  QNetworkAccessManager& network;
  ApiClient api;
  bool storeLoaded;
  TranslationService translations;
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
  UnbookedJournal journal;
  ToastNotifier notifier;
  KioskServices services;
};

KioskRoot::KioskRoot() : KioskRoot(Options()) {}

KioskRoot::KioskRoot(Options options)
    : parts_(std::make_unique<Parts>(options)), previous_(newest) {
  newest = this;
}

KioskRoot::~KioskRoot() {
  if (newest == this) newest = previous_;
  if (madeOnFirstUse == this) madeOnFirstUse = nullptr;
}

KioskRoot& KioskRoot::current() {
  if (newest) return *newest;
  madeOnFirstUse = new KioskRoot;
  // Goes with the application, before the event machinery its parts run on.
  qAddPostRoutine([] { delete madeOnFirstUse; });
  return *madeOnFirstUse;
}

const KioskServices& KioskRoot::services() const { return parts_->services; }
Clock& KioskRoot::clock() const { return parts_->clock; }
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

// The lookups the services declare, answered by the newest root.
ApiClient& apiClient() { return KioskRoot::current().api(); }
TranslationService& TranslationService::instance() { return KioskRoot::current().translations(); }
CartProvider& CartProvider::instance() { return KioskRoot::current().cart(); }
CheckoutService& CheckoutService::instance() { return KioskRoot::current().checkout(); }
CardSale& CardSale::instance() { return KioskRoot::current().cardSale(); }
ImageCache& ImageCache::instance() { return KioskRoot::current().images(); }
UnbookedJournal& UnbookedJournal::instance() { return KioskRoot::current().journal(); }

MyOrderProvider& SharedState::myOrder() { return KioskRoot::current().myOrder(); }
SettingsProvider& SharedState::settings() { return KioskRoot::current().settings(); }
CartProvider& SharedState::cart() { return KioskRoot::current().cart(); }
LeftMenuSelectedProvider& SharedState::leftMenuSelected() {
  return KioskRoot::current().leftMenuSelected();
}
MenuProdiver& SharedState::menu() { return KioskRoot::current().menu(); }
SelectItemProvider& SharedState::selectItem() { return KioskRoot::current().selectItem(); }
