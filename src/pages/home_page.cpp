#include "pages/home_page.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "route/shared_state.h"
#include "services/cart_provider.h"
#include "services/settings_provider.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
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

// The tile's icon and label, laid out from the top in design units.
class Tile : public Face {
 public:
  Tile(QWidget* parent, uint icon, const QString& labelKey)
      : Face(parent, AppTheme::background, 46), icon_(new QLabel(this)), labelKey_(labelKey) {
    label_ = plainLabel(QString(), this);
    label_->setAlignment(Qt::AlignCenter);
    for (QLabel* child : {icon_, label_}) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon_->setAlignment(Qt::AlignCenter);
    iconCode_ = icon;
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 31));
    shadow->setBlurRadius(10);
    shadow->setOffset(-5, 5);
    setGraphicsEffect(shadow);
    retranslate();
  }

  void retranslate() { label_->setText(i18n(labelKey_)); }

  void relayout() {
    using DS = DesignScale;
    setFixedSize(DS::size(433, 421));
    icon_->setPixmap(Icons::pixmap(iconCode_, DS::px(188), AppTheme::primary));
    icon_->setGeometry(0, DS::px(77), width(), DS::px(188));
    label_->setFont(DS::font(70, QFont::Bold));
    setLabelColor(label_, AppTheme::primary);
    label_->setGeometry(0, DS::px(77 + 188 + 44), width(), label_->sizeHint().height());
  }

 private:
  QLabel* icon_;
  QLabel* label_;
  uint iconCode_ = 0;
  QString labelKey_;
};

}  // namespace

QWidget* content(QWidget* parent, uint icon, std::function<void()> onTap, const QString& labelKey) {
  auto* tile = new Tile(parent, icon, labelKey);
  if (onTap) QObject::connect(tile, &TapArea::tapped, tile, std::move(onTap));
  QObject::connect(&TranslationService::instance(), &TranslationService::localeChanged, tile,
                   [tile] { tile->retranslate(); });
  return tile;
}

HomePage::HomePage(QWidget* parent)
    : QWidget(parent),
      topAd_(new QWidget(this)),
      bottomAd_(new QWidget(this)),
      welcome_(plainLabel(QString(), this)),
      where_(plainLabel(QString(), this)),
      toGo_(content(
          this, KelIcon::toGo, [this] { _orderTypeClick(kToGo); },
          QStringLiteral("HomePage.toGo"))),
      stay_(content(
          this, KelIcon::stay, [this] { _orderTypeClick(kStay); },
          QStringLiteral("HomePage.stay"))),
      back_(new Face(this, Qt::white, 8, Qt::black)),
      backLabel_(plainLabel(QString(), back_)),
      footer_(new PoweredByVELMIX(this)) {
  setObjectName(QStringLiteral("HomePage"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);

  // The advertisement banners go into these slots, full width, as high as they ask.
  topAd_->setObjectName(QStringLiteral("topAdSlot"));
  bottomAd_->setObjectName(QStringLiteral("bottomAdSlot"));
  for (QWidget* slot : {topAd_, bottomAd_}) {
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  toGo_->setObjectName(QStringLiteral("toGoTile"));
  stay_->setObjectName(QStringLiteral("stayTile"));
  back_->setObjectName(QStringLiteral("backButton"));
  welcome_->setAlignment(Qt::AlignCenter);
  where_->setAlignment(Qt::AlignCenter);
  backLabel_->setAlignment(Qt::AlignCenter);
  backLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  footer_->setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(back_, &TapArea::tapped, this, &HomePage::_backClick);
  connect(&TranslationService::instance(), &TranslationService::localeChanged, this,
          &HomePage::retranslate);
  retranslate();
}

void HomePage::_orderTypeClick(std::int64_t orderType) {
  Navigator* navigator = Navigator::of(this);
  if (!navigator || navigator->currentPage() != this) return;  // already on the way
  SharedState::cart().initOrder(orderType);
  // Without kiosk settings, or without the flag, rewards count as off.
  const auto& setting = SharedState::settings().kioskSetting();
  const bool rewards = setting && setting->enableRewards.value_or(false);
  navigator->push(rewards ? RouteNames::joinLoyalty : RouteNames::menu);
}

void HomePage::_backClick() {
  Navigator* navigator = Navigator::of(this);
  if (!navigator || navigator->currentPage() != this) return;
  navigator->pushNamedAndRemoveAll(RouteNames::start);
}

void HomePage::retranslate() {
  welcome_->setText(i18n(QStringLiteral("HomePage.welcome")));
  where_->setText(i18n(QStringLiteral("HomePage.where")));
  backLabel_->setText(i18n(QStringLiteral("back")));
  relayout();
}

void HomePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void HomePage::relayout() {
  using DS = DesignScale;
  const int w = width();
  const int topHeight = topAd_->layout()->sizeHint().height();
  topAd_->setGeometry(0, 0, w, topHeight);
  const int bottomHeight = bottomAd_->layout()->sizeHint().height();
  bottomAd_->setGeometry(0, height() - bottomHeight, w, bottomHeight);

  int y = DS::px(450);
  welcome_->setFont(DS::font(80, QFont::Bold));
  setLabelColor(welcome_, AppTheme::primary);
  welcome_->setGeometry(0, y, w, welcome_->sizeHint().height());
  y += welcome_->height() + DS::px(71);
  where_->setFont(DS::font(42, QFont::Bold));
  setLabelColor(where_, palette().color(QPalette::WindowText));
  where_->setGeometry(0, y, w, where_->sizeHint().height());
  y += where_->height() + DS::px(71);

  for (QWidget* tile : {toGo_, stay_}) static_cast<Tile*>(tile)->relayout();
  toGo_->move(DS::px(91), y);
  stay_->move(DS::px(91 + 433 + 30), y);
  y += toGo_->height() + DS::px(138);

  const QSize backSize = DS::size(284, 80);
  back_->setGeometry((w - backSize.width()) / 2, y, backSize.width(), backSize.height());
  backLabel_->setFont(DS::font(30, QFont::Bold));
  setLabelColor(backLabel_, AppTheme::text);
  backLabel_->setGeometry(back_->rect());
  y += backSize.height() + DS::px(120);
  footer_->setGeometry(0, y, w, footer_->sizeHint().height());
  for (QWidget* slot : {topAd_, bottomAd_}) slot->lower();  // the column lies over the banners
}
