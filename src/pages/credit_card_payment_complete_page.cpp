#include "pages/credit_card_payment_complete_page.h"

#include <QLabel>

#include "model/order_entity.h"
#include "pages/order_done.h"
#include "services/cart_provider.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/drop_shadow.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "widgets/powered_by_velmix.h"
#include "widgets/text_button.h"

CreditCardPaymentCompletePage::CreditCardPaymentCompletePage(CartProvider& cart,
                                                             TranslationService& translations,
                                                             const AdBanner::Parts& ads,
                                                             QWidget* parent)
    : Page(translations, QStringLiteral("CreditCardPaymentCompletePage"), parent),
      cart_(cart),
      topAd_(new QWidget(this)),
      bottomAd_(new QWidget(this)),
      allSet_(plainLabel(QString(), this)),
      title_(plainLabel(QString(), this)),
      orderLabel_(plainLabel(QString(), this)),
      numberCard_(new TextButton({.fill = Qt::white, .radiusUnits = 46}, this)),
      number_(plainLabel(QString(), numberCard_)),
      done_(new TextButton({.fill = AppTheme::primary, .label = Qt::white}, this)),
      footer_(new PoweredByVELMIX(this)) {
  topAd_->setObjectName(QStringLiteral("topAdSlot"));
  bottomAd_->setObjectName(QStringLiteral("bottomAdSlot"));
  (new ScaledColumn(topAd_))->addWidget(new TopAd(ads, topAd_));
  (new ScaledColumn(bottomAd_))->addWidget(new BottomAd(ads, bottomAd_));
  allSet_->setObjectName(QStringLiteral("allSetText"));
  title_->setObjectName(QStringLiteral("completeTitle"));
  orderLabel_->setObjectName(QStringLiteral("orderNumberLabel"));
  numberCard_->setObjectName(QStringLiteral("orderNumberCard"));
  numberCard_->setAttribute(Qt::WA_TransparentForMouseEvents);
  number_->setObjectName(QStringLiteral("orderNumber"));
  done_->setObjectName(QStringLiteral("doneButton"));
  footer_->setObjectName(QStringLiteral("footer"));
  footer_->setAttribute(Qt::WA_TransparentForMouseEvents);
  for (QLabel* label : {allSet_, title_, orderLabel_, number_})
    label->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  setLabelColor(allSet_, AppTheme::primary);
  setLabelColor(number_, AppTheme::primary);
  for (QLabel* label : {title_, orderLabel_}) setLabelColor(label, AppTheme::text);
  setDropShadow(numberCard_, QColor(0, 0, 0, 31), 16, {0, 4});
  (new ScaledColumn(numberCard_))->addWidget(number_);

  auto* column = new ScaledColumn(this);
  column->addWidget(topAd_);
  column->addGap(146);
  column->addWidget(allSet_);
  column->addGap(78);
  // Room for two lines: a wrapped label's own height does not follow its fixed width here.
  column->addFixed(title_, 611, 120, Qt::AlignHCenter);
  column->addGap(69);
  column->addWidget(orderLabel_);
  column->addGap(30);
  column->addFixed(numberCard_, 640, 400, Qt::AlignHCenter);
  column->addGap(30);
  column->addFixed(done_, 284, 80, Qt::AlignHCenter);
  column->addStretch();
  column->addWidget(footer_);
  column->addGap(20);
  column->addWidget(bottomAd_);

  connect(done_, &TapArea::tapped, this, &CreditCardPaymentCompletePage::_doneClick);
  connect(&cart_, &CartProvider::changed, this, &CreditCardPaymentCompletePage::redrawNumber);
}

void CreditCardPaymentCompletePage::_doneClick() {
  if (!isTopPage()) return;
  completeOrderDone(translations(), cart_, this);
}

void CreditCardPaymentCompletePage::redrawNumber() {
  // Once "done" has dropped the order the number stays as it was while the screen goes.
  if (const auto& order = cart_.order())
    number_->setText(QString::fromStdString(order->seqNum.value_or("")));
}

void CreditCardPaymentCompletePage::retranslate() {
  allSet_->setText(translations().translate(QStringLiteral("ccComplete.allSet")));
  title_->setText(translations().translate(QStringLiteral("ccComplete.ccCompleteTitle")));
  orderLabel_->setText(translations().translate(QStringLiteral("ccComplete.orderNumber")));
  done_->setText(translations().translate(QStringLiteral("done")));
  redrawNumber();
}

void CreditCardPaymentCompletePage::relayout() {
  allSet_->setFont(DesignScale::font(80, QFont::ExtraBold));
  title_->setFont(DesignScale::font(40));
  orderLabel_->setFont(DesignScale::font(45, QFont::Bold));
  number_->setFont(DesignScale::font(200, QFont::Black));
}
