#include "pages/view_order_page.h"

#include <QLabel>
#include <QPointer>

#include "components/ad_banner.h"
#include "components/notes_dialog.h"
#include "components/order_lines_model.h"
#include "model/left_menu_store.h"
#include "model/money_text.h"
#include "model/order_entity.h"
#include "pages/option_page.h"
#include "pages/pay_at_cashier_dialog.h"
#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "services/kiosk_settings.h"
#include "services/settings_keys.h"
#include "services/settings_provider.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/dialog_helper.h"
#include "ui/drop_shadow.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "widgets/confirm_dialog.h"
#include "widgets/label_button.h"
#include "widgets/list_view.h"

namespace {

QLabel* footerLabel(QWidget* parent, const QString& name, Qt::Alignment alignment) {
  QLabel* label =
      plainLabel(QString(), LabelStyle{30, QFont::Bold, AppTheme::text, alignment}, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

ViewOrderPage::ViewOrderPage(const Parts& parts, ToastService& toasts, QWidget* parent)
    : Page(parts.translations, QStringLiteral("ViewOrderPage"), parent),
      parts_(parts),
      toasts_(toasts),
      cashier_(new CashierSession(parts.checkout, parts.cart, this)),
      topAd_(new QWidget(this)),
      title_(plainLabel(QString(), LabelStyle{50, QFont::Bold, AppTheme::primary, Qt::AlignCenter},
                        this)),
      list_(new ListView(this)),
      model_(new OrderLinesModel(parts.cart, parts.myOrder, parts.kioskSettings, parts.translations,
                                 parts.images, this)),
      delegate_(new OrderLineDelegate),
      footer_(new QWidget(this)),
      count_(footerLabel(footer_, QStringLiteral("itemCount"), Qt::AlignLeft | Qt::AlignTop)),
      subtotalLabel_(footerLabel(footer_, QStringLiteral("subtotalLabel"), Qt::AlignRight)),
      subtotal_(footerLabel(footer_, QStringLiteral("subtotalAmount"), Qt::AlignRight)),
      taxLabel_(footerLabel(footer_, QStringLiteral("taxLabel"), Qt::AlignRight)),
      tax_(footerLabel(footer_, QStringLiteral("taxAmount"), Qt::AlignRight)),
      totalLabel_(footerLabel(footer_, QStringLiteral("totalLabel"), Qt::AlignRight)),
      total_(footerLabel(footer_, QStringLiteral("totalAmount"), Qt::AlignRight)),
      back_(new LabelButton(
          {.outline = QColor(0x9E, 0x9E, 0x9E), .outlineUnits = 1, .label = AppTheme::text},
          footer_)),
      checkOut_(new LabelButton({.fill = AppTheme::primaryDark, .label = Qt::white}, footer_)) {
  topAd_->setObjectName(QStringLiteral("topAdSlot"));
  (new ScaledColumn(topAd_))->addWidget(new TopAd(parts.ads, topAd_));
  topAd_->setVisible(!parts_.settings.topAdImageUrls().empty());
  title_->setObjectName(QStringLiteral("reviewTitle"));
  list_->setObjectName(QStringLiteral("orderList"));
  footer_->setObjectName(QStringLiteral("orderFooter"));
  back_->setObjectName(QStringLiteral("backButton"));
  checkOut_->setObjectName(QStringLiteral("checkOutButton"));
  list_->setRowDelegate(delegate_);
  list_->setModel(model_);
  connect(delegate_, &OrderLineDelegate::controlTapped, this, &ViewOrderPage::tapControl);
  connect(list_, &ListView::rowsInSight, model_, &OrderLinesModel::fetchPictures);

  footer_->setAutoFillBackground(true);
  footer_->setPalette(QPalette(Qt::white));
  setDropShadow(footer_, QColor(0, 0, 0, 50), 20, {0, -4});
  auto* footerColumn = new ScaledColumn(footer_);
  footerColumn->setMargins(30, 20, 30, 0);
  auto* summary = new ScaledRow;
  summary->addWidget(count_, 1);
  auto* amounts = new ScaledGrid;
  amounts->setGap(8);
  amounts->addWidget(subtotalLabel_, 0, 0);
  amounts->addWidget(subtotal_, 0, 1);
  amounts->addWidget(taxLabel_, 1, 0);
  amounts->addWidget(tax_, 1, 1);
  amounts->addWidget(totalLabel_, 2, 0);
  amounts->addWidget(total_, 2, 1);
  amounts->setColumnWidth(1, 200);
  summary->addLayout(amounts);
  footerColumn->addLayout(summary, 1);
  auto* buttons = new ScaledRow;
  buttons->addFixed(back_, 350, 80, Qt::AlignVCenter);
  buttons->addGap(20);
  buttons->addFixed(checkOut_, 0, 80, Qt::AlignVCenter);
  buttons->setStretchFactor(checkOut_, 1);
  auto* buttonBox = new QWidget(footer_);
  buttonBox->setObjectName(QStringLiteral("footerButtons"));
  buttonBox->setLayout(buttons);
  footerColumn->addFixed(buttonBox, 0, 132);

  auto* column = new ScaledColumn(this);
  column->addWidget(topAd_);
  column->addFixed(title_, 0, 200);
  auto* listRow = new ScaledRow;
  listRow->setMargins(30, 0, 30, 30);
  listRow->addWidget(list_);
  column->addLayout(listRow, 1);
  column->addFixed(footer_, 0, 350);

  connect(back_, &TapArea::tapped, this, &ViewOrderPage::_backClick);
  connect(checkOut_, &TapArea::tapped, this,
          [this] { runDetached(this, "check out", _checkOutClick()); });
  connect(&parts_.cart, &CartProvider::changed, this, &ViewOrderPage::refresh);
  refresh();
}

ViewOrderPage::~ViewOrderPage() = default;

std::shared_ptr<OrderDetailsList> ViewOrderPage::lineAt(int row) const {
  return model_->lineAt(row);
}

QRect ViewOrderPage::controlRect(int row, Control control) const {
  return OrderLineDelegate::controlRect(list_->rowRect(row), control);
}

void ViewOrderPage::retranslate() {
  model_->refresh();  // the names in the new language
  title_->setText(translations().translate(QStringLiteral("viewOrder.reviewOrder")));
  subtotalLabel_->setText(translations().translate(QStringLiteral("viewOrder.subtotal")));
  taxLabel_->setText(translations().translate(QStringLiteral("viewOrder.tax")));
  totalLabel_->setText(translations().translate(QStringLiteral("viewOrder.total")));
  back_->setText(translations().translate(QStringLiteral("back")));
  checkOut_->setText(translations().translate(QStringLiteral("viewOrder.checkOut")));
  delegate_->setEditLabel(translations().translate(QStringLiteral("viewOrder.edit")));
  refresh();
}

void ViewOrderPage::relayout() {
  title_->setFont(DesignScale::font(50, QFont::Bold));
  for (QLabel* label : {count_, subtotalLabel_, subtotal_, taxLabel_, tax_, totalLabel_, total_})
    label->setFont(DesignScale::font(30, QFont::Bold));
  total_->setFont(DesignScale::font(36, QFont::Bold));
  totalLabel_->setFont(DesignScale::font(36, QFont::Bold));
  model_->setPicturePlace(OrderLineDelegate::picturePlace(), devicePixelRatioF());
}

void ViewOrderPage::refresh() {
  const auto& order = parts_.cart.order();
  std::int64_t count = 0;
  if (order && order->detailsList)
    for (const auto& line : *order->detailsList)
      if (line) count += line->qty.value_or(0);
  count_->setText(translations().translate(QStringLiteral("viewOrder.itemInOrder"),
                                           {{QStringLiteral("count"), QString::number(count)}}));
  subtotal_->setText(moneyLabel(order ? order->subtotalAmt.value_or(0.0) : 0.0));
  const bool taxed = order && order->taxList && !order->taxList->empty();
  taxLabel_->setVisible(taxed);
  tax_->setVisible(taxed);
  tax_->setText(taxed ? moneyLabel(order->totalTaxAmt.value_or(0.0)) : QString());
  total_->setText(moneyLabel(order ? order->totalAmt.value_or(0.0) : 0.0));
  checkOut_->setEnabled(order && order->detailsList && !order->detailsList->empty());
}

QString ViewOrderPage::countText() const { return count_->text(); }
QString ViewOrderPage::subtotalText() const { return subtotal_->text(); }
QString ViewOrderPage::taxText() const {
  return tax_->isVisibleTo(this) ? tax_->text() : QString();
}
QString ViewOrderPage::totalText() const { return total_->text(); }

void ViewOrderPage::tapControl(int row, Control control) {
  if (!isTopPage() || dialogOpen_) return;
  const auto line = lineAt(row);
  if (!line) return;
  switch (control) {
    case Control::Minus:
      return _reduceQty(line);
    case Control::Plus:
      return _addQty(line);
    case Control::Edit:
      return _editClick(line);
    case Control::Notes:
      return runDetached(this, "notes", _commentClick(line));
    case Control::Delete:
      return runDetached(this, "delete line", _deleteClick(line));
  }
}

void ViewOrderPage::select(const std::shared_ptr<OrderDetailsList>& line) {
  parts_.cart.setSelectedOrderDetail(line);
}

void ViewOrderPage::_reduceQty(const std::shared_ptr<OrderDetailsList>& line) {
  if (line->qty.value_or(0) <= 1) return;  // minus is disabled at 1
  select(line);
  parts_.cart.reduceQty();
}

void ViewOrderPage::_addQty(const std::shared_ptr<OrderDetailsList>& line) {
  select(line);
  parts_.cart.addQty();
}

void ViewOrderPage::_editClick(const std::shared_ptr<OrderDetailsList>& line) {
  select(line);
  parts_.cart.setSelectedMenuItem(line->menuItem);
  runDetached(this, "edit the line",
              navigator()->pushPage(new OptionPage(parts_.option, toasts_, line->menuItem, true)));
}

QCoro::Task<> ViewOrderPage::_commentClick(std::shared_ptr<OrderDetailsList> line) {
  select(line);
  dialogOpen_ = true;
  QPointer<ViewOrderPage> self(this);
  DialogOptions options;
  options.carriesNavigatorKey = true;
  options.animation = DialogAnimation::DropIn;
  options.placement = DialogPlacement::Fill;
  // Typing writes the note into the line at once, without an announcement.
  auto* dialog = new NotesDialog(
      parts_.keyboard, translations(), notesText_,
      [self, line](const QString& text) {
        if (self) self->notesText_ = text;
        line->comment = text.toStdString();
      },
      [&cart = parts_.cart](const QString& text) { cart.addNote(text.toStdString()); });
  co_await DialogHelper::show(this, dialog, options);
  if (self) self->dialogOpen_ = false;
}

QCoro::Task<> ViewOrderPage::_deleteClick(std::shared_ptr<OrderDetailsList> line) {
  dialogOpen_ = true;
  QPointer<ViewOrderPage> self(this);
  const QVariant answer = co_await ConfirmDialog::ask(parts_.translations, this,
                                                      QStringLiteral("viewOrder.removeItem"));
  if (!self) co_return;
  dialogOpen_ = false;
  if (answer.typeId() != QMetaType::Bool || !answer.toBool() || !parts_.cart.order()) co_return;
  select(line);
  parts_.cart.removeItem();
}

void ViewOrderPage::_backClick() {
  if (!isTopPage() || cashier_->isRunning()) return;
  navigator()->pushReplacement(RouteNames::menu);
}

QCoro::Task<> ViewOrderPage::_checkOutClick() {
  if (!isTopPage() || cashier_->isRunning()) co_return;
  const auto order = parts_.cart.order();
  if (!order || !order->detailsList || order->detailsList->empty()) co_return;
  // Without kiosk settings, or without the flag, cash counts as not accepted.
  const auto& setting = parts_.settings.kioskSetting();
  const bool cash = setting && setting->acceptCashPmt.value_or(false);
  const bool card = parts_.kioskSettings.getBool(SettingsKeys::acceptCreditCardPayment);
  if (card) {
    if (cash)
      navigator()->push(RouteNames::paymentMethod);
    else
      navigator()->push(RouteNames::tipInput, QStringLiteral("creditCard"));
    co_return;
  }
  // Payment at the cashier: the order is filed once, however often check-out is tapped.
  co_await PayAtCashierDialog::payAtCashier(parts_.cashier, *cashier_, this);
}
