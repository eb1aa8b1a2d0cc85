#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

#include "components/ad_banner.h"
#include "pages/option_page.h"
#include "ui/page.h"

class ApiClient;
class CartProvider;
class CategoryListView;
class Clock;
class Endpoints;
class FooterView;
class ImageCache;
class ItemGridView;
class KioskSettings;
class LeftMenuSelectedProvider;
class MyOrderProvider;
class QLabel;
class QStackedWidget;
class SettingsProvider;
class Spinner;
class ToastService;
class TopAd;
class TranslationService;
class UserNotifier;
struct LeftMenuData;
struct MenuCatalogue;

// The menu screen ("/menu"): downloads the menu each time it opens (a spinner until then), then
// shows the categories for the kiosk on the left, the selected category's items as tiles on the
// right and the footer with the order's count and subtotal; the top banner stands above it when
// the store has top banner images. A tile adds its item to the order and opens the option wizard
// for an item with options. The catalogue it shows is the menu-item state object's, which the
// download replaces; the grid's rows are a model over it.
class MenuPage : public Page {
  Q_OBJECT
 public:
  // The download with the settings it reads and the toast of its failure; the cart, the
  // catalogue, the store's settings and the last category the download hands over to; the texts,
  // the pictures and the clock of the grid; the top banner and the option wizard.
  struct Parts {
    ApiClient& api;
    const Endpoints& endpoints;
    KioskSettings& kioskSettings;
    UserNotifier& notifier;
    CartProvider& cart;
    MyOrderProvider& myOrder;
    SettingsProvider& settings;
    LeftMenuSelectedProvider& leftMenuSelected;
    TranslationService& translations;
    ImageCache& images;
    Clock& clock;
    AdBanner::Parts ads;
    OptionPage::Parts option;
  };

  // `load`: start the download at once (off only for measurements that hand the download in).
  MenuPage(const Parts& parts, ToastService& toasts, QWidget* parent = nullptr, bool load = true);
  ~MenuPage() override;

  // What the load does once the download has arrived: keeps the kiosk's records, hands the
  // lookups over and shows the first category. A null download shows the empty menu.
  void applyDownload(const std::shared_ptr<LeftMenuData>& data);

  bool isLoading() const { return loading_; }
  int selectedIndex() const { return selected_; }
  // The offered catalogue the screen shows (the menu-item state object's).
  const MenuCatalogue& catalogue() const;
  QString companyLogoUrl() const { return companyLogoUrl_; }
  CategoryListView* categoryList() const { return categories_; }
  ItemGridView* itemGrid() const { return grid_; }
  FooterView* footer() const { return footer_; }
  TopAd* topAd() const { return topAd_; }

  // Selects a category as a tap on its tile does.
  void _categoryOnChanged(int index);

 protected:
  void retranslate() override;

 private:
  QCoro::Task<> _loadMenu();
  void showCategories();
  void showItems();
  void _addToOrderClick(int tile);
  void _cancelClick();
  QCoro::Task<> askCancel();
  void _viewOrderClick();

  const Parts parts_;
  ToastService& toasts_;  // the option wizard's
  int selected_ = 0;
  QString companyLogoUrl_;
  bool loading_ = true;
  bool asking_ = false;

  QStackedWidget* stack_;
  Spinner* spinner_;
  QWidget* content_;
  TopAd* topAd_;
  CategoryListView* categories_;
  ItemGridView* grid_;
  QLabel* empty_;
  FooterView* footer_;
};
