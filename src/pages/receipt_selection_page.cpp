#include "pages/receipt_selection_page.h"

#include <QLabel>

#include "services/checkout_service.h"
#include "services/detached_task.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/asset_pixmap.h"
#include "ui/design_scale.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/route_table.h"
#include "ui/scaled_layout.h"
#include "widgets/powered_by_velmix.h"
#include "widgets/text_button.h"

ReceiptSelectionPage::ReceiptSelectionPage(const Parts& parts, PaymentHandle payment,
                                           QWidget* parent)
    : Page(parts.translations, QStringLiteral("ReceiptSelectionPage"), parent),
      parts_(parts),
      payment_(std::move(payment)),
      topAd_(new QWidget(this)),
      bottomAd_(new QWidget(this)),
      thankYou_(plainLabel(QString(), this)),
      greeting_(plainLabel(QString(), this)),
      footer_(new PoweredByVELMIX(this)) {
  topAd_->setObjectName(QStringLiteral("topAdSlot"));
  bottomAd_->setObjectName(QStringLiteral("bottomAdSlot"));
  (new ScaledColumn(topAd_))->addWidget(new TopAd(parts.ads, topAd_));
  (new ScaledColumn(bottomAd_))->addWidget(new BottomAd(parts.ads, bottomAd_));
  thankYou_->setObjectName(QStringLiteral("thankYouText"));
  greeting_->setObjectName(QStringLiteral("receiptGreeting"));
  for (QLabel* label : {thankYou_, greeting_}) label->setAlignment(Qt::AlignCenter);
  setLabelColor(thankYou_, AppTheme::primary);
  setLabelColor(greeting_, AppTheme::text);
  footer_->setObjectName(QStringLiteral("footer"));
  footer_->setAttribute(Qt::WA_TransparentForMouseEvents);

  static const struct {
    const char* type;
    const char* labelKey;
    const char* image;
  } kinds[] = {{"text", "receiptMethod.text", "sms.png"},
               {"email", "receiptMethod.email", "email.png"},
               {"print", "receiptMethod.print", "print.png"}};
  auto* row = new ScaledRow;
  row->setGap(24);
  row->addStretch();
  for (int i = 0; i < 3; ++i) {
    Tile& tile = tiles_[i];
    tile.area = new TextButton({.fill = AppTheme::background, .radiusUnits = 46}, this);
    tile.area->setObjectName(QStringLiteral("%1Tile").arg(QLatin1String(kinds[i].type)));
    tile.picture = new QLabel(tile.area);
    tile.picture->setAlignment(Qt::AlignCenter);
    tile.label = plainLabel(QString(), tile.area);
    tile.label->setAlignment(Qt::AlignCenter);
    setLabelColor(tile.label, AppTheme::text);
    for (QLabel* child : {tile.picture, tile.label})
      child->setAttribute(Qt::WA_TransparentForMouseEvents);
    tile.labelKey = kinds[i].labelKey;
    tile.image = kinds[i].image;
    auto* inner = new ScaledColumn(tile.area);
    inner->setMargins(0, 20, 0, 20);
    inner->addFixed(tile.picture, 0, 214);
    inner->addWidget(tile.label);
    row->addFixed(tile.area, 310, 310);
    const QString type = QLatin1String(kinds[i].type);
    connect(tile.area, &TapArea::tapped, this, [this, type] { _receiptSelectClick(type); });
  }
  row->addStretch();

  auto* column = new ScaledColumn(this);
  column->addWidget(topAd_);
  column->addGap(90);
  column->addWidget(thankYou_);
  column->addGap(90);
  column->addWidget(greeting_);
  column->addGap(120);
  column->addLayout(row);
  column->addStretch();
  column->addWidget(footer_);
  column->addGap(20);
  column->addWidget(bottomAd_);
}

void ReceiptSelectionPage::_receiptSelectClick(const QString& type) {
  // One choice: a second tap while the next screen comes up starts nothing more.
  if (!isTopPage() || chosen_) return;
  Navigator* nav = navigator();
  if (type == QLatin1String("print")) {
    chosen_ = true;
    runDetached(nullptr, "print the receipt", parts_.checkout.printInvoiceReceipt(payment_));
    runDetached(nullptr, "open the completion", nav->push(RouteNames::ccPaymentComplete));
    return;
  }
  // Opened on top; its back replaces it with a fresh choice screen, so this one stays usable.
  runDetached(nullptr, "open the receipt entry",
              nav->push(RouteNames::textOrEmail, RouteTable::pageArgument(new TextOrEmailPage(
                                                     parts_.textOrEmail, payment_, type))));
}

void ReceiptSelectionPage::retranslate() {
  thankYou_->setText(translations().translate(QStringLiteral("thankYou")));
  greeting_->setText(translations().translate(QStringLiteral("receiptMethod.receiptGreeting")));
  for (Tile& tile : tiles_)
    tile.label->setText(translations().translate(QLatin1String(tile.labelKey)));
}

void ReceiptSelectionPage::relayout() {
  thankYou_->setFont(DesignScale::font(80, QFont::Bold));
  greeting_->setFont(DesignScale::font(42));
  for (Tile& tile : tiles_) {
    tile.label->setFont(DesignScale::font(40, QFont::Bold));
    tile.picture->setPixmap(assetPixmap(QLatin1String(tile.image), DesignScale::size(214, 214)));
  }
}
