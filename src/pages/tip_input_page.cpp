#include "pages/tip_input_page.h"

#include <QLabel>
#include <QLineEdit>

#include "model/left_menu_store.h"
#include "model/money_text.h"
#include "model/order_entity.h"
#include "model/tip_selection.h"
#include "services/cart_provider.h"
#include "services/settings_provider.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "widgets/label_button.h"
#include "widgets/money_entry.h"
#include "widgets/number_key_pad.h"
#include "widgets/top_total_view.h"

namespace {

// A preset: its percentage (when it has one) over "$" and the amount, on a rounded face.
class PresetTile : public TapArea {
 public:
  PresetTile(QWidget* parent, const TipSelection& preset, bool chosen)
      : TapArea(parent), chosen_(chosen) {
    auto* column = new ScaledColumn(this);
    column->addStretch();
    const QColor text = chosen ? Qt::white : AppTheme::primary;
    if (preset.percentage) {
      percent_ = plainLabel(QString::number(*preset.percentage, 'f', 0) + u'%', this);
      percent_->setObjectName(QStringLiteral("presetPercent"));
      percent_->setAlignment(Qt::AlignCenter);
      setLabelColor(percent_, text);
      column->addWidget(percent_);
    }
    amount_ = plainLabel(moneyLabel(preset.amount.value_or(0.0)), this);
    amount_->setObjectName(QStringLiteral("presetAmount"));
    amount_->setAlignment(Qt::AlignCenter);
    setLabelColor(amount_, text);
    column->addWidget(amount_);
    column->addStretch();
    for (QLabel* label : {percent_, amount_})
      if (label) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    relayout();
  }
  bool isChosen() const { return chosen_; }
  void relayout() {
    if (percent_) percent_->setFont(DesignScale::font(60, QFont::Bold));
    amount_->setFont(DesignScale::font(percent_ ? 34 : 48, QFont::Bold));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    paintFace(this, chosen_ ? AppTheme::primary : AppTheme::background, 20);
  }

 private:
  bool chosen_;
  QLabel* percent_ = nullptr;
  QLabel* amount_ = nullptr;
};

// The custom tip box: a thin rounded outline in the cursor colour.
class OutlinedBox : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    paintFace(this, Qt::transparent, 8, AppTheme::cursor, 2);
  }
};

}  // namespace

TipInputPage::TipInputPage(const Parts& parts, QString paymentType, QWidget* parent)
    : Page(parts.translations, QStringLiteral("TipInputPage"), parent),
      cart_(parts.cart),
      settings_(parts.settings),
      paymentType_(std::move(paymentType)),
      total_(new TopTotalView(parts.translations, 0, this)),
      tipAmount_(plainLabel(QString(), this)),
      presetRow_(new QWidget(this)),
      enterTip_(nullptr),
      field_(nullptr),
      noTip_(new LabelButton(
          {AppTheme::background, Qt::transparent, 0, 8, AppTheme::primary, 30, QFont::Bold, false},
          this)),
      back_(new LabelButton(FaceLooks::back(), this)),
      confirm_(new LabelButton(FaceLooks::filled(AppTheme::primaryDark), this)) {
  tipAmount_->setObjectName(QStringLiteral("tipAmountText"));
  tipAmount_->setAlignment(Qt::AlignCenter);
  setLabelColor(tipAmount_, AppTheme::text);
  presetRow_->setObjectName(QStringLiteral("presetRow"));
  presetLayout_ = new ScaledRow(presetRow_);
  noTip_->setObjectName(QStringLiteral("noTipButton"));
  back_->setObjectName(QStringLiteral("backButton"));
  confirm_->setObjectName(QStringLiteral("confirmButton"));

  // The custom tip box.
  auto* box = new OutlinedBox(this);
  box->setObjectName(QStringLiteral("customTipBox"));
  auto* boxColumn = new ScaledColumn(box);
  boxColumn->setMargins(20, 20, 20, 20);
  boxColumn->setGap(12);
  enterTip_ = plainLabel(QString(), box);
  enterTip_->setObjectName(QStringLiteral("enterTipLabel"));
  enterTip_->setAlignment(Qt::AlignCenter);
  setLabelColor(enterTip_, AppTheme::text);
  field_ = new QLineEdit(box);
  field_->setObjectName(QStringLiteral("tipField"));
  field_->setReadOnly(true);
  field_->setFocusPolicy(Qt::NoFocus);
  field_->setAlignment(Qt::AlignCenter);
  field_->setFrame(false);
  field_->setText(MoneyEntry::format(0));
  boxColumn->addWidget(enterTip_);
  boxColumn->addFixed(field_, 222, 60, Qt::AlignHCenter);

  // The pad at the bottom: each key goes into the field.
  auto* pad = new NumberKeyPad(
      [this](const VirtualNumberKey& key) {
        if (key.isBackspace())
          _backSpaceClick();
        else if (key.text && key.text->size() == 1 && key.text->front().isDigit())
          _numberClick(key.text->front().digitValue());
      },
      this);
  pad->setObjectName(QStringLiteral("tipPad"));

  auto* buttons = new ScaledRow;
  buttons->addStretch();
  buttons->addFixed(back_, 284, 80);
  buttons->addGap(30);
  buttons->addFixed(confirm_, 284, 80);
  buttons->addStretch();

  auto* column = new ScaledColumn(this);
  CheckoutFrame::addHeader(parts.frame, column, this, total_, true, 50);
  column->addGap(20);
  column->addWidget(tipAmount_);
  column->addStretch(3);
  column->addFixed(presetRow_, 0, 240, Qt::AlignHCenter);
  column->addGap(40);
  column->addWidget(box, 0, Qt::AlignHCenter);
  column->addGap(40);
  column->addFixed(noTip_, 300, 80, Qt::AlignHCenter);
  column->addGap(40);
  column->addLayout(buttons);
  column->addStretch(1);
  column->addFixed(pad, 0, NumberKeyPad::kHeightUnits);

  connect(noTip_, &TapArea::tapped, this, &TipInputPage::_noTipClick);
  connect(back_, &TapArea::tapped, this, &TipInputPage::_backClick);
  connect(confirm_, &TapArea::tapped, this, &TipInputPage::_confirmClick);
  connect(&cart_, &CartProvider::changed, this, &TipInputPage::redraw);
  redraw();
}

QString TipInputPage::fieldText() const { return field_->text(); }

void TipInputPage::redraw() {
  CartProvider& cart = cart_;
  const auto& order = cart.order();
  total_->setAmount(order ? order->totalAmt.value_or(0.0) : 0.0);
  tipAmount_->setText(translations().translate(
      QStringLiteral("tipInput.tipAmount"),
      {{QStringLiteral("tip"),
        QString::fromStdString(fixed2Text(order ? order->tipsAmt.value_or(0.0) : 0.0))}}));
  // The presets are worked out afresh from the order at every redraw.
  for (TapArea* tile : presetTiles_) tile->deleteLater();
  presetTiles_.clear();
  while (QLayoutItem* item = presetLayout_->takeAt(0)) delete item;
  if (order) {
    for (const TipSelection& preset : settings_.getTipsSetting(*order)) {
      auto* tile = new PresetTile(presetRow_, preset, preset.index == cart.selectedTip().index);
      tile->setObjectName(QStringLiteral("preset%1").arg(preset.index));
      const std::int64_t index = preset.index;
      connect(tile, &TapArea::tapped, this, [this, index] { _tipClick(index); });
      auto* cell = new ScaledRow;
      cell->setMargins(20, 20, 20, 20);
      cell->addFixed(tile, 200, 200);
      presetLayout_->addLayout(cell);
      presetTiles_.push_back(tile);
      tile->show();
    }
  }
  presetRow_->setFixedWidth(DesignScale::px(240) *
                            int(std::max<std::size_t>(1, presetTiles_.size())));
  presetLayout_->activate();
}

void TipInputPage::changeField(const QString& text) {
  fieldCents_ = MoneyEntry::rewrite(text, fieldCents_);
  field_->setText(MoneyEntry::format(fieldCents_));
  field_->setCursorPosition(field_->text().size());
  cart_.inputTip(double(fieldCents_) / 100.0);
}

void TipInputPage::setFieldToZero() {
  const QString zero = MoneyEntry::format(0);
  if (field_->text() == zero) return;  // no change, nothing applied
  changeField(zero);
}

void TipInputPage::_numberClick(int digit) {
  if (!isTopPage()) return;
  changeField(MoneyEntry::typeDigit(field_->text(), digit));
}

void TipInputPage::_backSpaceClick() {
  if (!isTopPage() || fieldCents_ < 1) return;
  changeField(MoneyEntry::backspace(field_->text()));
}

void TipInputPage::_tipClick(std::int64_t index) {
  if (!isTopPage()) return;
  CartProvider& cart = cart_;
  if (!cart.order()) return;
  setFieldToZero();
  for (const TipSelection& preset : settings_.getTipsSetting(*cart.order()))
    if (preset.index == index) return cart.selectTip(preset);
}

void TipInputPage::_noTipClick() {
  if (!isTopPage()) return;
  cart_.noTip();
  setFieldToZero();
}

void TipInputPage::_confirmClick() {
  if (!isTopPage()) return;
  if (paymentType_ == kCreditCard)
    navigator()->push(RouteNames::ccProcessing);
  else if (paymentType_ == kQrCode)
    navigator()->push(RouteNames::qrcodePay);
}

void TipInputPage::_backClick() {
  if (!isTopPage()) return;
  const auto& setting = settings_.kioskSetting();
  const bool acceptCash = setting && setting->acceptCashPmt.value_or(false);
  navigator()->pushReplacement(acceptCash ? RouteNames::paymentMethod : RouteNames::viewOrder);
}

void TipInputPage::retranslate() {
  enterTip_->setText(translations().translate(QStringLiteral("tipInput.enterTip")));
  noTip_->setText(translations().translate(QStringLiteral("tipInput.noTip")));
  back_->setText(translations().translate(QStringLiteral("back")));
  confirm_->setText(translations().translate(QStringLiteral("confirm")));
  redraw();
}

void TipInputPage::relayout() {
  tipAmount_->setFont(DesignScale::font(40, QFont::DemiBold));
  enterTip_->setFont(DesignScale::font(30));
  field_->setFont(DesignScale::font(40, QFont::Bold));
  for (TapArea* tile : presetTiles_) static_cast<PresetTile*>(tile)->relayout();
  presetRow_->setFixedWidth(DesignScale::px(240) *
                            int(std::max<std::size_t>(1, presetTiles_.size())));
}
