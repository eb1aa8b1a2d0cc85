#include "pages/payment_method_page.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "model/left_menu_store.h"
#include "model/order_entity.h"
#include "pages/tip_input_page.h"
#include "services/asset_paths.h"
#include "services/cart_provider.h"
#include "services/cashier_session.h"
#include "services/detached_task.h"
#include "services/settings_provider.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "widgets/label_button.h"
#include "widgets/powered_by_velmix.h"
#include "widgets/top_total_view.h"

namespace {

const QColor kTileGrey(238, 238, 238);

// One method: an icon over its label, or a picture, on a light grey rounded face.
class MethodTile : public TapArea {
 public:
  MethodTile(TranslationService& translations, QWidget* parent, uint icon, QString labelKey)
      : TapArea(parent), translations_(&translations), icon_(icon), labelKey_(std::move(labelKey)) {
    label_ = plainLabel(QString(), this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    setLabelColor(label_, AppTheme::primary);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  MethodTile(QWidget* parent, const QString& imagePath) : TapArea(parent) {
    image_.load(AssetPaths::locate(imagePath));
  }
  QString labelText() const { return label_ ? label_->text() : QString(); }
  void retranslate() {
    if (label_) label_->setText(translations_->translate(labelKey_));
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (!label_) return;
    label_->setFont(DesignScale::font(36, QFont::Bold));
    const int labelHeight = DesignScale::px(100);
    label_->setGeometry(0, height() - labelHeight - DesignScale::px(30), width(), labelHeight);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = DesignScale::pxF(46);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, kTileGrey);
    if (label_) {
      const int side = DesignScale::px(120);
      const QPixmap glyph = Icons::pixmap(icon_, side, AppTheme::primary);
      const int labelTop = label_->geometry().top();
      painter.drawPixmap((width() - side) / 2, std::max(0, (labelTop - side) / 2 + side / 4),
                         glyph);
    } else if (!image_.isNull()) {
      painter.setClipPath(path);
      const QRect inner =
          rect().adjusted(width() / 10, height() / 10, -width() / 10, -height() / 10);
      const QSize fitted = image_.size().scaled(inner.size(), Qt::KeepAspectRatio);
      QRect target(QPoint(0, 0), fitted);
      target.moveCenter(inner.center());
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(target, image_);
    }
  }

 private:
  TranslationService* translations_ = nullptr;  // a tile with a label only
  uint icon_ = 0;
  QString labelKey_;
  QLabel* label_ = nullptr;
  QImage image_;
};

// Square cells, as many columns as asked, as large as the box allows; 10 units around each tile.
class MethodGrid : public QWidget {
 public:
  explicit MethodGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("paymentMethodGrid"));
  }
  void setTiles(std::vector<MethodTile*> tiles, int columns) {
    for (MethodTile* tile : tiles_) tile->deleteLater();
    tiles_ = std::move(tiles);
    columns_ = columns;
    for (MethodTile* tile : tiles_) {
      tile->setParent(this);
      tile->show();
    }
    place();
  }
  const std::vector<MethodTile*>& tiles() const { return tiles_; }
  int columns() const { return columns_; }

 protected:
  void resizeEvent(QResizeEvent*) override { place(); }

 private:
  void place() {
    if (tiles_.empty() || columns_ < 1) return;
    const int rows = int((tiles_.size() + columns_ - 1) / columns_);
    const int cell = std::min(width() / columns_, height() / rows);
    const int margin = DesignScale::px(10);
    if (cell <= 2 * margin) return;  // not laid out yet
    const int left = (width() - cell * std::min<int>(columns_, int(tiles_.size()))) / 2;
    const int x0 = int(tiles_.size()) < columns_ ? 0 : left;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
      const int row = int(i) / columns_, column = int(i) % columns_;
      tiles_[i]->setGeometry(x0 + column * cell + margin, row * cell + margin, cell - 2 * margin,
                             cell - 2 * margin);
    }
  }

  std::vector<MethodTile*> tiles_;
  int columns_ = 2;
};

MethodGrid* gridOf(QWidget* grid) { return static_cast<MethodGrid*>(grid); }

}  // namespace

PaymentMethodPage::PaymentMethodPage(const Parts& parts, QWidget* parent)
    : Page(parts.translations, QStringLiteral("PaymentMethodPage"), parent),
      parts_(parts),
      cashier_(new CashierSession(parts.checkout, parts.cart, this)),
      total_(new TopTotalView(parts.translations, 0, this)),
      title_(plainLabel(QString(), this)),
      grid_(new MethodGrid(this)),
      back_(new LabelButton(FaceLooks::back(), this)),
      footer_(new PoweredByVELMIX(this)) {
  title_->setObjectName(QStringLiteral("paymentMethodTitle"));
  title_->setAlignment(Qt::AlignCenter);
  setLabelColor(title_, AppTheme::text);
  back_->setObjectName(QStringLiteral("backButton"));
  footer_->setObjectName(QStringLiteral("footer"));
  footer_->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto* column = new ScaledColumn(this);
  CheckoutFrame::addHeader(parts.frame, column, this, total_, true, 50);
  column->addGap(98);
  column->addWidget(title_);
  column->addGap(50);
  column->addWidget(grid_, 1, Qt::AlignHCenter);
  column->addGap(10);
  column->addFixed(back_, 284, 80, Qt::AlignHCenter);
  column->addGap(120);
  CheckoutFrame::addFooter(parts.frame.ads, column, this, footer_);

  connect(back_, &TapArea::tapped, this, &PaymentMethodPage::_backClick);
  connect(&parts_.cart, &CartProvider::changed, this, &PaymentMethodPage::redraw);
  rebuildGrid();
  redraw();
}

std::vector<QWidget*> PaymentMethodPage::tiles() const {
  const auto& tiles = gridOf(grid_)->tiles();
  return {tiles.begin(), tiles.end()};
}

int PaymentMethodPage::columns() const { return gridOf(grid_)->columns(); }

void PaymentMethodPage::rebuildGrid() {
  const auto& setting = parts_.settings.kioskSetting();
  // Without kiosk settings, or without a flag, that payment counts as not offered.
  acceptCash_ = setting && setting->acceptCashPmt.value_or(false);
  const bool acceptQr = setting && setting->acceptCitconPmt.value_or(false);
  std::vector<MethodTile*> tiles;
  auto* card = new MethodTile(translations(), grid_, KelIcon::creditCard,
                              QStringLiteral("paymentMethod.creditCard"));
  card->setObjectName(QStringLiteral("creditCardTile"));
  connect(card, &TapArea::tapped, this, &PaymentMethodPage::_creditCardlick);
  tiles.push_back(card);
  if (acceptCash_) {
    auto* cash =
        new MethodTile(translations(), grid_, KelIcon::cash, QStringLiteral("paymentMethod.cash"));
    cash->setObjectName(QStringLiteral("cashTile"));
    connect(cash, &TapArea::tapped, this,
            [this] { runDetached(this, "cash payment", _cashPaymentClick()); });
    tiles.push_back(cash);
  }
  if (acceptQr) {
    int n = 0;
    for (const char* image : {"images/citconVenmo.png", "images/citconAlipay.png"}) {
      auto* qr = new MethodTile(grid_, QString::fromLatin1(image));
      qr->setObjectName(QStringLiteral("qrTile%1").arg(++n));
      connect(qr, &TapArea::tapped, this, &PaymentMethodPage::_qrcodeClick);
      tiles.push_back(qr);
    }
  }
  for (MethodTile* tile : tiles) tile->retranslate();
  gridOf(grid_)->setTiles(std::move(tiles), acceptCash_ ? 2 : 3);
  relayout();
}

void PaymentMethodPage::redraw() {
  const auto& order = parts_.cart.order();
  total_->setAmount(order ? order->totalAmt.value_or(0.0) : 0.0);
}

void PaymentMethodPage::_creditCardlick() {
  if (!isTopPage() || cashier_->isRunning()) return;
  navigator()->push(RouteNames::tipInput, TipInputPage::kCreditCard);
}

void PaymentMethodPage::_qrcodeClick() {
  if (!isTopPage() || cashier_->isRunning()) return;
  navigator()->push(RouteNames::tipInput, TipInputPage::kQrCode);
}

QCoro::Task<> PaymentMethodPage::_cashPaymentClick() {
  // A second tap while the order is being filed files nothing more.
  if (!isTopPage() || cashier_->isRunning()) co_return;
  co_await PayAtCashierDialog::payAtCashier(parts_.cashier, *cashier_, this);
}

void PaymentMethodPage::_backClick() {
  if (!isTopPage() || cashier_->isRunning()) return;
  navigator()->pushReplacement(RouteNames::viewOrder);
}

void PaymentMethodPage::retranslate() {
  title_->setText(translations().translate(QStringLiteral("paymentMethod.wouldLike")));
  back_->setText(translations().translate(QStringLiteral("back")));
  for (MethodTile* tile : gridOf(grid_)->tiles()) tile->retranslate();
}

void PaymentMethodPage::relayout() {
  title_->setFont(DesignScale::font(50, QFont::Bold));
  grid_->setFixedWidth(acceptCash_ ? DesignScale::px(700) : width());
}
