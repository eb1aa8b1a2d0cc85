#include "pages/start_page.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <tuple>

#include "foundation/clock.h"
#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "services/settings_provider.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/drop_shadow.h"
#include "ui/fill_colour.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/network_image.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "ui/toast_service.h"
#include "widgets/image_carousel.h"
#include "widgets/powered_by_velmix.h"
#include "widgets/tap_area.h"

namespace {

QWidget* filled(QWidget* parent, QColor color) {
  auto* widget = new QWidget(parent);
  setFillColour(widget, color);
  widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  return widget;
}

QLabel* passiveLabel(const QString& text, QWidget* parent) {
  QLabel* label = plainLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// The short bar under a still advertisement, where a playing carousel shows its dots.
class SingleBar : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
  }
};

}  // namespace

StartPage::StartPage(const Parts& parts, ToastService& toasts, QWidget* parent)
    : Page(parts.translations, QStringLiteral("StartPage"), parent),
      settings_(parts.settings),
      cart_(parts.cart),
      toasts_(toasts),
      adArea_(new TapArea(this)),
      carousel_(new ImageCarousel(parts.images, parts.clock, adArea_)),
      singleBar_(new SingleBar(adArea_)),
      logo_(new NetworkImage(parts.images, adArea_)),
      settingsIcon_(new TapArea(adArea_)),
      settingsGlyph_(new QLabel(settingsIcon_)),
      panel_(filled(this, Qt::white)),
      english_(new TapArea(panel_)),
      chinese_(new TapArea(panel_)),
      englishLabel_(passiveLabel(QStringLiteral("English"), english_)),
      chineseLabel_(passiveLabel(QStringLiteral("中文"), chinese_)),
      englishBar_(filled(english_, AppTheme::primary)),
      chineseBar_(filled(chinese_, AppTheme::primary)),
      divider_(filled(panel_, AppTheme::grey)),
      tapArea_(new TapArea(panel_)),
      tapOrder_(passiveLabel(QString(), tapArea_)),
      footer_(new PoweredByVELMIX(tapArea_)),
      languages_(new QButtonGroup(this)) {
  panel_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  setDropShadow(panel_, QColor(158, 158, 158, 128), 7, {1, 0});

  carousel_->setObjectName(QStringLiteral("adCarousel"));
  carousel_->setInterval(kCarouselIntervalMs);
  carousel_->setTransitionDuration(kCarouselTransitionMs);
  carousel_->setFit(NetworkImage::Fit::Fill);
  logo_->setObjectName(QStringLiteral("companyLogo"));
  logo_->setFit(NetworkImage::Fit::Contain);
  logo_->setPlaceholderColor(Qt::transparent);
  logo_->setAttribute(Qt::WA_TransparentForMouseEvents);
  singleBar_->setObjectName(QStringLiteral("singleBar"));
  singleBar_->setAttribute(Qt::WA_TransparentForMouseEvents);
  settingsIcon_->setObjectName(QStringLiteral("settingsIcon"));
  settingsGlyph_->setAttribute(Qt::WA_TransparentForMouseEvents);
  settingsGlyph_->setAlignment(Qt::AlignCenter);
  adArea_->setObjectName(QStringLiteral("adArea"));
  panel_->setObjectName(QStringLiteral("startPanel"));
  english_->setObjectName(QStringLiteral("english"));
  chinese_->setObjectName(QStringLiteral("chinese"));
  divider_->setObjectName(QStringLiteral("languageDivider"));
  tapArea_->setObjectName(QStringLiteral("tapArea"));
  tapOrder_->setObjectName(QStringLiteral("tapOrder"));
  footer_->setObjectName(QStringLiteral("footer"));
  footer_->setAttribute(Qt::WA_TransparentForMouseEvents);
  setLabelColor(tapOrder_, AppTheme::primary);

  // The advertisements fill their area; the logo, the still image's bar and the settings icon
  // lie over them.
  auto* ads = new ScaledGrid(adArea_);
  ads->addWidget(carousel_, 0, 0);
  ads->addFixed(logo_, 0, 0, 400, 400, Qt::AlignCenter);
  auto* bar = new ScaledColumn;
  bar->addStretch();
  singleBar_->setFixedSize(16, 4);  // logical pixels, as the carousel's dots
  bar->addWidget(singleBar_, 0, Qt::AlignHCenter);
  bar->addSpacing(10);
  ads->addLayout(bar, 0, 0);
  auto* corner = new ScaledColumn;
  corner->setMargins(0, 20, 20, 0);
  corner->addFixed(settingsIcon_, 50, 50, Qt::AlignRight);
  corner->addStretch();
  ads->addLayout(corner, 0, 0);
  (new ScaledColumn(settingsIcon_))->addWidget(settingsGlyph_);
  settingsIcon_->raise();

  // The panel: the language row with a rule between its halves, then the tap area.
  auto* page = new ScaledColumn(this);
  page->addWidget(adArea_, 1);
  page->addFixed(panel_, 0, kPanelHeight);
  auto* panel = new ScaledColumn(panel_);
  auto* languageRow = new ScaledRow;
  languageRow->addWidget(english_, 1);
  languageRow->addFixed(divider_, 0, 40, Qt::AlignVCenter);
  divider_->setFixedWidth(2);
  languageRow->addWidget(chinese_, 1);
  for (QWidget* half : {english_, chinese_})
    languageRow->units()->fixSize(half, 0, kLanguageRowHeight);
  panel->addLayout(languageRow);
  panel->addWidget(tapArea_, 1);
  for (auto [box, label, underline] : {std::tuple{english_, englishLabel_, englishBar_},
                                       std::tuple{chinese_, chineseLabel_, chineseBar_}}) {
    auto* column = new ScaledColumn(box);
    column->addStretch();
    column->addWidget(label);
    column->addFixed(underline, 100, 5, Qt::AlignHCenter);
    column->addStretch();
    box->setCheckable(true);
    languages_->addButton(box, box == english_ ? 0 : 1);
  }
  languages_->setExclusive(true);
  auto* tap = new ScaledColumn(tapArea_);
  tap->addGap(40);
  tap->addWidget(tapOrder_);
  tap->addGap(80);
  tap->addWidget(footer_);
  tap->addStretch();

  connect(adArea_, &TapArea::tapped, this, &StartPage::_startClick);
  connect(carousel_, &ImageCarousel::tapped, this, &StartPage::_startClick);
  connect(tapArea_, &TapArea::tapped, this, &StartPage::_startClick);
  connect(languages_, &QButtonGroup::idClicked, this, &StartPage::_languageSelection);
  connect(settingsIcon_, &TapArea::tapped, this, [this] {
    _screenSaverView();
    QPointer<StartPage> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
          if (self) self->passCode();
        },
        Qt::QueuedConnection);
  });

  _screenSaverView();
  refreshHighlight();
}

void StartPage::passCode() { Q_EMIT passCodeRequested(); }

void StartPage::_screenSaverView() {
  const SettingsProvider& settings = settings_;
  QStringList urls;
  for (const std::string& url : settings.screenSaverImageUrls())
    urls << QString::fromStdString(url);
  adUrls_ = urls;
  carousel_->setVisible(!urls.isEmpty());
  singleBar_->setVisible(urls.size() == 1);
  logo_->setVisible(urls.isEmpty());
  if (urls.isEmpty()) {
    carousel_->setUrls({});
    logo_->setUrl(QString::fromStdString(settings.companyLogoUrl()));
  } else {
    carousel_->setUrls(urls);
  }
}

void StartPage::_languageSelection(int index) {
  languageIndex_ = index;
  refreshHighlight();
  translations().setLocale(index == 0 ? u"en_US" : u"zh_CH");
}

void StartPage::_startClick() {
  if (!isTopPage()) return;  // already on the way
  Navigator* navigator = this->navigator();
  const SettingsProvider& settings = settings_;
  if (!settings.kioskSetting()) {
    toasts_.show(QStringLiteral("Please check your network."));
    return;
  }
  if (settings.showStayToGo()) {
    runDetached(this, "open the order type", navigator->push(RouteNames::home));
    return;
  }
  cart_.initOrder(3);
  runDetached(
      this, "open the order",
      navigator->push(settings.enableRewards() ? RouteNames::joinLoyalty : RouteNames::menu));
}

void StartPage::retranslate() {
  tapOrder_->setText(translations().translate(QStringLiteral("tapOrder")));
}

void StartPage::refreshHighlight() {
  setLabelColor(englishLabel_, languageIndex_ == 0 ? AppTheme::primary : AppTheme::grey);
  setLabelColor(chineseLabel_, languageIndex_ == 1 ? AppTheme::primary : AppTheme::grey);
  englishBar_->setVisible(languageIndex_ == 0);
  chineseBar_->setVisible(languageIndex_ == 1);
  if (QAbstractButton* chosen = languages_->button(languageIndex_)) chosen->setChecked(true);
}

void StartPage::relayout() {
  using DS = DesignScale;
  settingsGlyph_->setPixmap(Icons::pixmap(StandardIcon::Settings, DS::px(50), AppTheme::text));
  for (QLabel* label : {englishLabel_, chineseLabel_}) label->setFont(DS::font(30, QFont::Bold));
  tapOrder_->setFont(DS::font(80, QFont::ExtraBold));
}
