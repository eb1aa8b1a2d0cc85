#include "pages/home_page.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "services/cart_provider.h"
#include "services/settings_provider.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/drop_shadow.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "widgets/powered_by_velmix.h"
#include "widgets/tap_area.h"

namespace {

// A rounded face with an optional outline, under the tap target's contents.
class Face : public TapArea {
 public:
  Face(QWidget* parent, QColor fill, double radius, QColor outline = Qt::transparent)
      : TapArea(parent), fill_(fill), radius_(radius), outline_(outline) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    painter.fillPath(path, fill_);
    if (outline_.alpha() > 0) painter.strokePath(path, QPen(outline_, 1));
  }

 private:
  QColor fill_;
  double radius_;
  QColor outline_;
};

// The tile's icon and label, in a column from the top in design units.
class Tile : public Face {
 public:
  Tile(TranslationService& translations, QWidget* parent, uint icon, const QString& labelKey)
      : Face(parent, AppTheme::background, 46),
        translations_(translations),
        icon_(new QLabel(this)),
        labelKey_(labelKey) {
    label_ = plainLabel(QString(), this);
    label_->setAlignment(Qt::AlignCenter);
    setLabelColor(label_, AppTheme::primary);
    for (QLabel* child : {icon_, label_}) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon_->setAlignment(Qt::AlignCenter);
    iconCode_ = icon;
    auto* column = new ScaledColumn(this);
    column->setMargins(0, 77, 0, 0);
    column->addFixed(icon_, 0, 188);
    column->addGap(44);
    column->addWidget(label_);
    column->addStretch();
    setDropShadow(this, QColor(0, 0, 0, 31), 10, {-5, 5});
    retranslate();
    relayout();
  }

  void retranslate() { label_->setText(translations_.translate(labelKey_)); }

  void relayout() {
    icon_->setPixmap(Icons::pixmap(iconCode_, DesignScale::px(188), AppTheme::primary));
    label_->setFont(DesignScale::font(70, QFont::Bold));
  }

 private:
  TranslationService& translations_;
  QLabel* icon_;
  QLabel* label_;
  uint iconCode_ = 0;
  QString labelKey_;
};

Tile* tileOf(QWidget* tile) { return static_cast<Tile*>(tile); }

}  // namespace

QWidget* content(TranslationService& translations, QWidget* parent, uint icon,
                 std::function<void()> onTap, const QString& labelKey) {
  auto* tile = new Tile(translations, parent, icon, labelKey);
  if (onTap) QObject::connect(tile, &TapArea::tapped, tile, std::move(onTap));
  return tile;
}

HomePage::HomePage(CartProvider& cart, const SettingsProvider& settings,
                   TranslationService& translations, const AdBanner::Parts& ads, QWidget* parent)
    : Page(translations, QStringLiteral("HomePage"), parent),
      cart_(cart),
      settings_(settings),
      topAd_(new QWidget(this)),
      bottomAd_(new QWidget(this)),
      welcome_(plainLabel(QString(), this)),
      where_(plainLabel(QString(), this)),
      toGo_(content(
          translations, this, KelIcon::toGo, [this] { _orderTypeClick(kToGo); },
          QStringLiteral("HomePage.toGo"))),
      stay_(content(
          translations, this, KelIcon::stay, [this] { _orderTypeClick(kStay); },
          QStringLiteral("HomePage.stay"))),
      back_(new Face(this, Qt::white, 8, Qt::black)),
      backLabel_(plainLabel(QString(), back_)),
      footer_(new PoweredByVELMIX(this)) {
  // The advertisement banners go into these slots, full width, as high as they ask.
  topAd_->setObjectName(QStringLiteral("topAdSlot"));
  bottomAd_->setObjectName(QStringLiteral("bottomAdSlot"));
  (new ScaledColumn(topAd_))->addWidget(new TopAd(ads, topAd_));
  (new ScaledColumn(bottomAd_))->addWidget(new BottomAd(ads, bottomAd_));
  toGo_->setObjectName(QStringLiteral("toGoTile"));
  stay_->setObjectName(QStringLiteral("stayTile"));
  back_->setObjectName(QStringLiteral("backButton"));
  welcome_->setObjectName(QStringLiteral("welcomeText"));
  where_->setObjectName(QStringLiteral("whereText"));
  footer_->setObjectName(QStringLiteral("footer"));
  welcome_->setAlignment(Qt::AlignCenter);
  where_->setAlignment(Qt::AlignCenter);
  setLabelColor(welcome_, AppTheme::primary);
  setLabelColor(where_, palette().color(QPalette::WindowText));
  backLabel_->setAlignment(Qt::AlignCenter);
  backLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  setLabelColor(backLabel_, AppTheme::text);
  (new ScaledColumn(back_))->addWidget(backLabel_);
  footer_->setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(back_, &TapArea::tapped, this, &HomePage::_backClick);

  // The banners at the top and the bottom; the column lies over them.
  auto* grid = new ScaledGrid(this);
  auto* banners = new ScaledColumn;
  banners->addWidget(topAd_);
  banners->addStretch();
  banners->addWidget(bottomAd_);
  grid->addLayout(banners, 0, 0);
  auto* column = new ScaledColumn;
  column->addGap(450);
  column->addWidget(welcome_);
  column->addGap(71);
  column->addWidget(where_);
  column->addGap(71);
  auto* tiles = new ScaledRow;
  tiles->setMargins(91, 0, 0, 0);
  tiles->setGap(30);
  tiles->addFixed(toGo_, 433, 421);
  tiles->addFixed(stay_, 433, 421);
  tiles->addStretch();
  column->addLayout(tiles);
  column->addGap(138);
  column->addFixed(back_, 284, 80, Qt::AlignHCenter);
  column->addGap(120);
  column->addWidget(footer_);
  column->addStretch();
  grid->addLayout(column, 0, 0);
  for (QWidget* slot : {topAd_, bottomAd_}) slot->lower();
}

void HomePage::_orderTypeClick(std::int64_t orderType) {
  if (!isTopPage()) return;  // already on the way
  cart_.initOrder(orderType);
  navigator()->push(settings_.enableRewards() ? RouteNames::joinLoyalty : RouteNames::menu);
}

void HomePage::_backClick() {
  if (!isTopPage()) return;
  navigator()->pushNamedAndRemoveAll(RouteNames::start);
}

void HomePage::retranslate() {
  welcome_->setText(translations().translate(QStringLiteral("HomePage.welcome")));
  where_->setText(translations().translate(QStringLiteral("HomePage.where")));
  backLabel_->setText(translations().translate(QStringLiteral("back")));
  for (QWidget* tile : {toGo_, stay_}) tileOf(tile)->retranslate();
}

void HomePage::relayout() {
  welcome_->setFont(DesignScale::font(80, QFont::Bold));
  where_->setFont(DesignScale::font(42, QFont::Bold));
  backLabel_->setFont(DesignScale::font(30, QFont::Bold));
  for (QWidget* tile : {toGo_, stay_}) tileOf(tile)->relayout();
}
