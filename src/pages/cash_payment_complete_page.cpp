#include "pages/cash_payment_complete_page.h"

#include <QLabel>

#include "model/money_text.h"
#include "model/order_entity.h"
#include "pages/order_done.h"
#include "services/cart_provider.h"
#include "services/checkout_service.h"
#include "services/detached_task.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/asset_pixmap.h"
#include "ui/design_scale.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "widgets/powered_by_velmix.h"
#include "widgets/text_button.h"

CashPaymentCompletePage::CashPaymentCompletePage(CartProvider& cart, CheckoutService& checkout,
                                                 TranslationService& translations,
                                                 const AdBanner::Parts& ads, QWidget* parent)
    : Page(translations, QStringLiteral("CashPaymentCompletePage"), parent),
      cart_(cart),
      checkout_(checkout),
      topAd_(new QWidget(this)),
      bottomAd_(new QWidget(this)),
      totalSlot_(new QWidget(this)),
      total_(plainLabel(QString(), totalSlot_)),
      warning_(plainLabel(QString(), this)),
      slip_(new QLabel(this)),
      box_(new TextButton({.fill = Qt::white, .radiusUnits = 12}, this)),
      orderLabel_(plainLabel(QString(), box_)),
      number_(plainLabel(QString(), box_)),
      done_(new TextButton({.fill = AppTheme::primary, .label = Qt::white}, this)),
      footer_(new PoweredByVELMIX(this)) {
  topAd_->setObjectName(QStringLiteral("topAdSlot"));
  bottomAd_->setObjectName(QStringLiteral("bottomAdSlot"));
  totalSlot_->setObjectName(QStringLiteral("totalSlot"));
  (new ScaledColumn(topAd_))->addWidget(new TopAd(ads, topAd_));
  (new ScaledColumn(bottomAd_))->addWidget(new BottomAd(ads, bottomAd_));
  (new ScaledColumn(totalSlot_))->addWidget(total_);
  total_->setObjectName(QStringLiteral("totalText"));
  warning_->setObjectName(QStringLiteral("completeWarning"));
  slip_->setObjectName(QStringLiteral("slipPicture"));
  box_->setObjectName(QStringLiteral("orderNumberBox"));
  box_->setAttribute(Qt::WA_TransparentForMouseEvents);
  orderLabel_->setObjectName(QStringLiteral("orderNumberLabel"));
  number_->setObjectName(QStringLiteral("orderNumber"));
  done_->setObjectName(QStringLiteral("doneButton"));
  footer_->setObjectName(QStringLiteral("footer"));
  footer_->setAttribute(Qt::WA_TransparentForMouseEvents);
  for (QLabel* label : {total_, warning_, orderLabel_, number_})
    label->setAlignment(Qt::AlignCenter);
  warning_->setWordWrap(true);
  slip_->setAlignment(Qt::AlignCenter);
  setLabelColor(total_, AppTheme::primary);
  setLabelColor(warning_, AppTheme::text);
  setLabelColor(orderLabel_, AppTheme::primary);
  setLabelColor(number_, AppTheme::accent);
  auto* inBox = new ScaledColumn(box_);
  inBox->setMargins(0, 12, 0, 4);
  inBox->addWidget(orderLabel_);
  inBox->addWidget(number_, 1);

  auto* slipArea = new ScaledGrid;
  slipArea->addFixed(slip_, 0, 0, 624, 524);
  slipArea->addFixed(box_, 0, 0, 280, 160, Qt::AlignCenter);

  auto* column = new ScaledColumn(this);
  column->addWidget(topAd_);
  column->addGap(136);
  column->addFixed(totalSlot_, 672, 130, Qt::AlignHCenter);
  column->addGap(20);
  // Room for two lines: a wrapped label's own height does not follow its fixed width here.
  column->addFixed(warning_, 820, 120, Qt::AlignHCenter);
  column->addGap(10);
  column->addLayout(slipArea);
  column->setAlignment(slipArea, Qt::AlignHCenter);
  column->addGap(100);
  column->addFixed(done_, 284, 80, Qt::AlignHCenter);
  column->addStretch();
  column->addWidget(footer_);
  column->addGap(20);
  column->addWidget(bottomAd_);

  connect(done_, &TapArea::tapped, this, &CashPaymentCompletePage::_doneClick);
  _print();
}

void CashPaymentCompletePage::_print() {
  // Built from the order as it stands now; it runs on after the screen is gone.
  runDetached(nullptr, "print the order slip", checkout_.printOrderReceipt(cart_.order()));
}

void CashPaymentCompletePage::_doneClick() {
  if (!isTopPage()) return;
  completeOrderDone(translations(), cart_, this);
}

void CashPaymentCompletePage::retranslate() {
  const auto& order = cart_.order();
  total_->setText(translations().translate(QStringLiteral("total")) +
                  moneyLabel(order ? order->totalAmt.value_or(0.0) : 0.0));
  warning_->setText(translations().translate(QStringLiteral("cashComplete.completeWarning")));
  orderLabel_->setText(translations().translate(QStringLiteral("cashComplete.orderNumber")));
  if (order) number_->setText(QString::fromStdString(order->seqNum.value_or("")));
  done_->setText(translations().translate(QStringLiteral("done")));
}

void CashPaymentCompletePage::relayout() {
  total_->setFont(DesignScale::font(80, QFont::Black));
  warning_->setFont(DesignScale::font(42));
  orderLabel_->setFont(DesignScale::font(25, QFont::Bold));
  number_->setFont(DesignScale::font(90, QFont::Black));
  slip_->setPixmap(assetPixmap(QStringLiteral("slipNumber.png"), DesignScale::size(624, 524)));
}
