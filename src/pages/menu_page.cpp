#include "pages/menu_page.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>

#include "components/ad_banner.h"
#include "foundation/clock.h"
#include "model/left_menu_entity.h"
#include "model/record_text.h"
#include "pages/option_page.h"
#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "services/menu_catalogue.h"
#include "services/menu_download.h"
#include "services/menu_selection.h"
#include "services/my_order_provider.h"
#include "services/name_helper.h"
#include "services/notifier.h"
#include "services/settings_provider.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/fill_colour.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "ui/spinner.h"
#include "widgets/category_list_view.h"
#include "widgets/confirm_dialog.h"
#include "widgets/footer_view.h"
#include "widgets/item_grid_view.h"

namespace {

// The category's icon: its code point in hexadecimal; a missing, malformed or unknown one
// shows the general food icon.
uint categoryIcon(const LeftmanuDatamanuCategories& category) {
  const uint code =
      category.unicode ? Icons::fromHex(QString::fromStdString(*category.unicode)) : 0;
  return code && Icons::has(code) ? code : KelIcon::food;
}

// Whether the page is still on its navigator's stack: a closed page may linger until deleted.
bool isOpen(const Page* page) {
  const Navigator* navigator = page ? page->navigator() : nullptr;
  if (!navigator) return false;
  for (int i = 0; i < navigator->depth(); ++i)
    if (navigator->pageAt(i) == page) return true;
  return false;
}

}  // namespace

MenuPage::MenuPage(const Parts& parts, ToastService& toasts, QWidget* parent, bool load)
    : Page(parts.translations, QStringLiteral("MenuPage"), parent),
      parts_(parts),
      toasts_(toasts),
      stack_(new QStackedWidget(this)),
      spinner_(new Spinner(parts.clock)),
      content_(new QWidget),
      topAd_(new TopAd(parts.ads, content_)),
      categories_(new CategoryListView(content_)),
      grid_(new ItemGridView(parts.myOrder, parts.translations, parts.cart, parts.images,
                             parts.clock, content_)),
      empty_(plainLabel(QString(), content_)),
      footer_(new FooterView(parts.cart, parts.translations, content_)) {
  stack_->setObjectName(QStringLiteral("menuStack"));
  spinner_->setObjectName(QStringLiteral("menuSpinner"));
  content_->setObjectName(QStringLiteral("menuContent"));
  empty_->setObjectName(QStringLiteral("menuEmpty"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  setLabelColor(empty_, AppTheme::cursor);
  setFillColour(content_, AppTheme::background);

  auto* spinnerPage = new QWidget;
  spinnerPage->setObjectName(QStringLiteral("menuLoading"));
  auto* spinnerColumn = new ScaledColumn(spinnerPage);
  spinnerColumn->addStretch();
  spinnerColumn->addFixed(spinner_, 80, 80, Qt::AlignHCenter);
  spinnerColumn->addStretch();
  stack_->addWidget(spinnerPage);
  stack_->addWidget(content_);

  auto* column = new ScaledColumn(content_);
  column->addWidget(topAd_);
  auto* row = new ScaledRow;
  row->addFixed(categories_, 192, 0);
  auto* area = new ScaledColumn;
  area->setMargins(20, 20, 20, 20);
  area->addWidget(grid_, 1);
  area->addWidget(empty_, 1);
  row->addLayout(area, 1);
  column->addLayout(row, 1);
  column->addGap(10);
  column->addFixed(footer_, 0, 185);
  empty_->hide();

  (new ScaledColumn(this))->addWidget(stack_);

  categories_->setOnChanged([this](int index) {
    if (!isTopPage()) return;
    _categoryOnChanged(index);
    parts_.leftMenuSelected.setIndex(index);
  });
  connect(grid_, &ItemGridView::tileTapped, this, &MenuPage::_addToOrderClick);
  connect(footer_, &FooterView::cancelTapped, this, &MenuPage::_cancelClick);
  connect(footer_, &FooterView::viewOrderTapped, this, &MenuPage::_viewOrderClick);

  MenuDownload::prepareReading();  // the download comes next
  if (load) runDetached(this, "menu load", _loadMenu());
}

MenuPage::~MenuPage() = default;

QCoro::Task<> MenuPage::_loadMenu() {
  QPointer<MenuPage> self(this);
  const std::shared_ptr<LeftMenuData> data =
      co_await MenuDownload::fetch(parts_.api, parts_.endpoints, parts_.kioskSettings);
  if (!isOpen(self)) co_return;  // the screen closed meanwhile: nothing is touched
  if (!data) {
    parts_.notifier.toast(QStringLiteral("Please set local server first."),
                          UserNotifier::Position::Top);
    applyDownload(nullptr);
    co_return;
  }
  applyDownload(data);
}

void MenuPage::applyDownload(const std::shared_ptr<LeftMenuData>& data) {
  loading_ = false;
  if (data) {
    MenuCatalogue offered = offeredCatalogue(*data);
    MenuDownload::handToCart(parts_.cart, *data, offered);
    (void)parts_.leftMenuSelected.index();  // a new screen starts on its first category
    selected_ = 0;
    companyLogoUrl_ = QString::fromStdString(MenuDownload::handOverStore(
        *data, parts_.cart, parts_.settings, parts_.myOrder, parts_.kioskSettings));
    parts_.myOrder.setCatalogue(std::move(offered));
  } else {
    parts_.myOrder.setCatalogue({});  // nothing to offer
    selected_ = 0;
  }
  topAd_->refresh();
  topAd_->setVisible(!parts_.settings.topAdImageUrls().empty());
  showCategories();
  showItems();
  stack_->setCurrentWidget(content_);
}

const MenuCatalogue& MenuPage::catalogue() const { return parts_.myOrder.catalogue(); }

void MenuPage::showCategories() {
  std::vector<CategoryListView::Category> shown;
  shown.reserve(catalogue().categories.size());
  for (const auto& category : catalogue().categories)
    shown.push_back({recordText(NameHelper::currentName(category->nameList, translations())),
                     categoryIcon(*category)});
  categories_->setCategories(std::move(shown), selected_);
}

void MenuPage::showItems() {
  const auto& categories = catalogue().categories;
  const bool has = selected_ >= 0 && selected_ < int(categories.size());
  grid_->setVisible(has);
  empty_->setVisible(!has);
  if (!has) {
    empty_->setText(translations().translate(QStringLiteral("menu.noMenu")));
    empty_->setFont(DesignScale::font(36));
    grid_->showCategory(-1, companyLogoUrl_);
    return;
  }
  grid_->setTitle(
      recordText(NameHelper::currentName(categories[selected_]->nameList, translations())));
  grid_->showCategory(selected_, companyLogoUrl_);
}

void MenuPage::_categoryOnChanged(int index) {
  if (index < 0 || index >= int(catalogue().categories.size())) return;
  selected_ = index;
  categories_->setSelected(index);
  showItems();
}

void MenuPage::_addToOrderClick(int tile) {
  if (!isTopPage() || tile < 0 || tile >= grid_->tileCount()) return;
  const DisplayItem& item = grid_->tile(tile);
  const auto line = parts_.cart.addItem(item.item);
  if (!line || !item.hasOptions()) return;
  runDetached(
      this, "open the options",
      navigator()->push(RouteNames::option, QVariant::fromValue<QWidget*>(new OptionPage(
                                                parts_.option, toasts_, item.item, false))));
}

void MenuPage::_cancelClick() {
  if (!isTopPage() || asking_) return;
  runDetached(this, "cancel question", askCancel());
}

QCoro::Task<> MenuPage::askCancel() {
  QPointer<MenuPage> self(this);
  asking_ = true;
  const QVariant answer = co_await ConfirmDialog::ask(parts_.translations, this,
                                                      QStringLiteral("menu.deleteWholeOrder"));
  if (!self) co_return;
  asking_ = false;
  if (!answer.isValid() || !answer.toBool()) co_return;
  translations().setLocale(u"en_us");
  parts_.cart.clearCart();
  if (Navigator* nav = navigator())
    runDetached(nav, "cancel the order", nav->pushNamedAndRemoveAll(RouteNames::start));
}

void MenuPage::_viewOrderClick() {
  if (!isTopPage()) return;
  runDetached(this, "open the order", navigator()->push(RouteNames::viewOrder));
}

void MenuPage::retranslate() {
  if (loading_) return;
  showCategories();
  showItems();
}
