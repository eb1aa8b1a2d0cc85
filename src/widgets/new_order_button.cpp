#include "widgets/new_order_button.h"

#include <QHBoxLayout>
#include <QPointer>

#include "model/tip_selection.h"
#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "services/log_helper.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/navigator.h"
#include "ui/route_names.h"
#include "widgets/confirm_dialog.h"
#include "widgets/outline_button.h"

NewOrderButton::NewOrderButton(CartProvider& cart, TranslationService& translations,
                               QWidget* parent)
    : QWidget(parent),
      cart_(cart),
      translations_(translations),
      button_(new OutlineButton(AppTheme::background, AppTheme::primary, this)) {
  setObjectName(QStringLiteral("newOrderBand"));
  button_->setObjectName(QStringLiteral("newOrderButton"));
  button_->setFill(AppTheme::background);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(20, 20, 20, 20);  // logical pixels
  row->addWidget(button_);
  row->addStretch();
  connect(button_, &TapArea::tapped, this, &NewOrderButton::_newOrderClick);
  connect(&translations_, &TranslationService::localeChanged, this, [this] { retranslate(); });
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, [this] { relayout(); });
  retranslate();
  relayout();
}

QSize NewOrderButton::sizeHint() const {
  return QSize(QWidget::sizeHint().width(), button_->minimumHeight() + 40);
}

void NewOrderButton::retranslate() {
  button_->setLabel(translations_.translate(QStringLiteral("startNewOrder")));
  relayout();
}

void NewOrderButton::relayout() {
  button_->setMetrics(30, 0, 8 / DesignScale::factor());
  const QFont font = DesignScale::font(30, QFont::Bold);
  const QFontMetrics metrics(font);
  // The label with an inner margin of 20 logical pixels.
  button_->setFixedSize(metrics.horizontalAdvance(button_->label()) + 40, metrics.height() + 40);
  updateGeometry();
}

void NewOrderButton::_newOrderClick() {
  if (asking_) return;  // one question at a time
  runDetached(this, "new order question", askNewOrder());
}

QCoro::Task<> NewOrderButton::askNewOrder() {
  QPointer<NewOrderButton> self(this);
  Navigator* navigator = Navigator::of(this);
  QPointer<Navigator> nav(navigator);
  // The services outlive the band, which may be gone once the answer comes.
  CartProvider& cart = cart_;
  TranslationService& translations = translations_;
  asking_ = true;
  const QVariant answer =
      co_await ConfirmDialog::ask(translations, this, QStringLiteral("menu.deleteWholeOrder"));
  if (self) self->asking_ = false;
  if (!answer.isValid() || !answer.toBool()) co_return;
  cart.clearCart();
  LogHelper::logInfo("start new order click");
  cart.setSelectedTip(TipSelection{});
  if (nav) runDetached(nav, "new order", nav->pushNamedAndRemoveAll(RouteNames::start));
  translations.setLocale(u"en_US");
}
