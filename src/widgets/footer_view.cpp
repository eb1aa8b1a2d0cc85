#include "widgets/footer_view.h"

#include <QLabel>
#include <QPainter>

#include "model/money_text.h"
#include "model/order_entity.h"
#include "services/cart_provider.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/fill_colour.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "widgets/outline_button.h"

FooterView::FooterView(CartProvider& cart, TranslationService& translations, QWidget* parent)
    : QWidget(parent),
      cart_(cart),
      translations_(translations),
      bar_(new QWidget(this)),
      order_(plainLabel(QString(), bar_)),
      count_(plainLabel(QString(), bar_)),
      subtotal_(plainLabel(QString(), bar_)),
      cancel_(new OutlineButton(QColor(224, 224, 224), AppTheme::text, this)),
      viewOrder_(new OutlineButton(AppTheme::primaryDark, Qt::white, this)) {
  setObjectName(QStringLiteral("footerView"));
  bar_->setObjectName(QStringLiteral("footerBar"));
  order_->setObjectName(QStringLiteral("footerOrderType"));
  count_->setObjectName(QStringLiteral("footerCount"));
  subtotal_->setObjectName(QStringLiteral("footerSubtotal"));
  cancel_->setObjectName(QStringLiteral("cancelOrderButton"));
  viewOrder_->setObjectName(QStringLiteral("viewOrderButton"));
  viewOrder_->setFill(AppTheme::primaryDark);
  setFillColour(bar_, AppTheme::primary);
  order_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  count_->setAlignment(Qt::AlignCenter);
  subtotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel* label : {order_, count_, subtotal_}) setLabelColor(label, Qt::white);

  auto* texts = new ScaledRow(bar_);
  texts->setMargins(20, 0, 20, 0);
  texts->addWidget(order_, 1);
  texts->addWidget(count_, 1);
  texts->addWidget(subtotal_, 1);

  auto* column = new ScaledColumn(this);
  column->addFixed(bar_, 0, 55);
  auto* buttons = new ScaledRow;
  buttons->setMargins(20, 20, 20, 0);
  buttons->setGap(20);
  buttons->addFixed(cancel_, 350, 80);
  buttons->addFixed(viewOrder_, 0, 80);
  buttons->setStretch(1, 1);
  column->addLayout(buttons);
  column->addStretch();

  connect(cancel_, &TapArea::tapped, this, &FooterView::cancelTapped);
  connect(viewOrder_, &TapArea::tapped, this, [this] {
    if (viewOrder_->isEnabled()) Q_EMIT viewOrderTapped();
  });
  connect(&cart_, &CartProvider::changed, this, &FooterView::refresh);
  connect(&translations_, &TranslationService::localeChanged, this, &FooterView::refresh);
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, &FooterView::relayout);
  relayout();
  refresh();
}

void FooterView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::white); }

void FooterView::refresh() {
  const auto& order = cart_.order();  // none once the order has been dropped
  QString type = translations_.translate(QStringLiteral("menu.yourOrder"));
  if (order && order->orderTypeID)
    type += QStringLiteral(" - ") +
            translations_.translate(QStringLiteral("menu.%1").arg(*order->orderTypeID));
  order_->setText(type);
  std::int64_t items = 0;
  const bool hasLines = order && !rec::elements(order->detailsList).empty();
  if (order)
    for (const auto& line : rec::elements(order->detailsList))
      if (line) items += line->qty.value_or(0);
  count_->setText(hasLines ? QString::number(items) +
                                 translations_.translate(QStringLiteral("menu.itemInCart"))
                           : translations_.translate(QStringLiteral("menu.emptyCart")));
  const double subtotal = order ? order->subtotalAmt.value_or(0) : 0;
  subtotal_->setText(translations_.translate(QStringLiteral("menu.subTotal")) +
                     moneyLabel(subtotal));
  cancel_->setLabel(translations_.translate(QStringLiteral("menu.cancel")));
  viewOrder_->setLabel(translations_.translate(QStringLiteral("menu.viewOrder")));
  viewOrder_->setEnabled(hasLines);
}

void FooterView::relayout() {
  for (QLabel* label : {order_, count_, subtotal_})
    label->setFont(DesignScale::font(26, QFont::Bold));
  cancel_->setMetrics(32, 2, 12);
  viewOrder_->setMetrics(32, 0, 12);
}
