#include "pages/start_page.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <algorithm>
#include <tuple>

#include "route/shared_state.h"
#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "services/settings_provider.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/network_image.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/toast_service.h"
#include "widgets/image_carousel.h"
#include "widgets/powered_by_velmix.h"
#include "widgets/tap_area.h"

namespace {

QWidget* filled(QWidget* parent, QColor color) {
  auto* widget = new QWidget(parent);
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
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

StartPage::StartPage(QWidget* parent)
    : QWidget(parent),
      adArea_(new TapArea(this)),
      carousel_(new ImageCarousel(adArea_)),
      singleBar_(new SingleBar(adArea_)),
      logo_(new NetworkImage(adArea_)),
      settingsIcon_(new TapArea(this)),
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
      footer_(new PoweredByVELMIX(tapArea_)) {
  setObjectName(QStringLiteral("StartPage"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);

  panel_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  auto* shadow = new QGraphicsDropShadowEffect(panel_);
  shadow->setColor(QColor(158, 158, 158, 128));
  shadow->setBlurRadius(7);
  shadow->setOffset(1, 0);
  panel_->setGraphicsEffect(shadow);

  carousel_->setObjectName(QStringLiteral("adCarousel"));
  carousel_->setInterval(kCarouselIntervalMs);
  carousel_->setTransitionDuration(kCarouselTransitionMs);
  carousel_->setFit(NetworkImage::Fit::Fill);
  logo_->setObjectName(QStringLiteral("companyLogo"));
  logo_->setFit(NetworkImage::Fit::Contain);
  logo_->setPlaceholderColor(Qt::transparent);
  logo_->setAttribute(Qt::WA_TransparentForMouseEvents);
  singleBar_->setAttribute(Qt::WA_TransparentForMouseEvents);
  settingsIcon_->setObjectName(QStringLiteral("settingsIcon"));
  settingsGlyph_->setAttribute(Qt::WA_TransparentForMouseEvents);
  settingsGlyph_->setAlignment(Qt::AlignCenter);
  adArea_->setObjectName(QStringLiteral("adArea"));
  english_->setObjectName(QStringLiteral("english"));
  chinese_->setObjectName(QStringLiteral("chinese"));
  tapArea_->setObjectName(QStringLiteral("tapArea"));
  footer_->setAttribute(Qt::WA_TransparentForMouseEvents);
  for (QLabel* label : {englishLabel_, chineseLabel_}) {
    label->setFont(DesignScale::font(30, QFont::Bold));
  }

  connect(adArea_, &TapArea::tapped, this, &StartPage::_startClick);
  connect(carousel_, &ImageCarousel::tapped, this, &StartPage::_startClick);
  connect(tapArea_, &TapArea::tapped, this, &StartPage::_startClick);
  connect(english_, &TapArea::tapped, this, [this] { _languageSelection(0); });
  connect(chinese_, &TapArea::tapped, this, [this] { _languageSelection(1); });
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
  connect(&TranslationService::instance(), &TranslationService::localeChanged, this,
          &StartPage::retranslate);

  _screenSaverView();
  retranslate();
  refreshHighlight();
}

void StartPage::passCode() { Q_EMIT passCodeRequested(); }

void StartPage::_screenSaverView() {
  const SettingsProvider& settings = SharedState::settings();
  QStringList urls;
  if (const auto& setting = settings.kioskSetting(); setting && setting->kioskADImagesList)
    for (const auto& image : *setting->kioskADImagesList)
      if (image && image->type == 1) urls << QString::fromStdString(image->url.value_or(""));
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
  TranslationService::instance().setLocale(index == 0 ? u"en_US" : u"zh_CH");
}

void StartPage::_startClick() {
  Navigator* navigator = Navigator::of(this);
  if (!navigator || navigator->currentPage() != this) return;  // already on the way
  const auto& setting = SharedState::settings().kioskSetting();
  if (!setting) {
    ToastService::show(QStringLiteral("Please check your network."));
    return;
  }
  // An absent flag counts as off.
  if (setting->showStayToGo.value_or(false)) {
    runDetached(this, "open the order type", navigator->push(RouteNames::home));
    return;
  }
  SharedState::cart().initOrder(3);
  runDetached(this, "open the order",
              navigator->push(setting->enableRewards.value_or(false) ? RouteNames::joinLoyalty
                                                                     : RouteNames::menu));
}

void StartPage::retranslate() { tapOrder_->setText(i18n(QStringLiteral("tapOrder"))); }

void StartPage::refreshHighlight() {
  setLabelColor(englishLabel_, languageIndex_ == 0 ? AppTheme::primary : AppTheme::grey);
  setLabelColor(chineseLabel_, languageIndex_ == 1 ? AppTheme::primary : AppTheme::grey);
  englishBar_->setVisible(languageIndex_ == 0);
  chineseBar_->setVisible(languageIndex_ == 1);
}

void StartPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void StartPage::relayout() {
  using DS = DesignScale;
  const int w = width();
  const int panelHeight = DS::px(kPanelHeight);
  const int adHeight = std::max(0, height() - panelHeight);

  adArea_->setGeometry(0, 0, w, adHeight);
  carousel_->setGeometry(adArea_->rect());
  const QSize logoSize = DS::size(400, 400);
  logo_->setGeometry((w - logoSize.width()) / 2, (adHeight - logoSize.height()) / 2,
                     logoSize.width(), logoSize.height());
  singleBar_->setGeometry((w - 16) / 2, adHeight - 10 - 4, 16, 4);

  const QSize iconBox = DS::size(50, 50);
  settingsIcon_->setGeometry(w - DS::px(20) - iconBox.width(), DS::px(20), iconBox.width(),
                             iconBox.height());
  settingsGlyph_->setGeometry(settingsIcon_->rect());
  settingsGlyph_->setPixmap(Icons::pixmap(StandardIcon::Settings, DS::px(50), AppTheme::text));
  settingsIcon_->raise();

  panel_->setGeometry(0, adHeight, w, panelHeight);

  // Language row: two halves with a rule between them.
  const int rowHeight = DS::px(kLanguageRowHeight);
  const int half = w / 2;
  english_->setGeometry(0, 0, half - 1, rowHeight);
  chinese_->setGeometry(half + 1, 0, w - half - 1, rowHeight);
  divider_->setGeometry(half - 1, (rowHeight - DS::px(40)) / 2, 2, DS::px(40));
  const QFont languageFont = DS::font(30, QFont::Bold);
  for (auto [box, label, bar] : {std::tuple{english_, englishLabel_, englishBar_},
                                 std::tuple{chinese_, chineseLabel_, chineseBar_}}) {
    label->setFont(languageFont);
    const int labelHeight = label->sizeHint().height();
    const int barHeight = DS::px(5);
    const int columnHeight = labelHeight + barHeight;
    const int top = (box->height() - columnHeight) / 2;
    label->setGeometry(0, top, box->width(), labelHeight);
    bar->setGeometry((box->width() - DS::px(100)) / 2, top + labelHeight, DS::px(100), barHeight);
  }

  // The tap area: a gap, the invitation, a gap and the maker's line.
  tapArea_->setGeometry(0, rowHeight, w, panelHeight - rowHeight);
  tapOrder_->setFont(DS::font(80, QFont::ExtraBold));
  setLabelColor(tapOrder_, AppTheme::primary);
  const int tapHeight = tapOrder_->sizeHint().height();
  tapOrder_->setGeometry(0, DS::px(40), w, tapHeight);
  footer_->setGeometry(0, DS::px(40) + tapHeight + DS::px(80), w, footer_->sizeHint().height());
}
