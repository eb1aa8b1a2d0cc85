#include "components/ad_banner.h"

#include <QStringList>

#include "foundation/clock.h"
#include "services/image_cache.h"
#include "services/settings_provider.h"
#include "services/shared_state.h"
#include "ui/scaled_layout.h"
#include "widgets/image_carousel.h"

AdBanner::AdBanner(Edge edge, QWidget* parent)
    : QWidget(parent),
      edge_(edge),
      carousel_(new ImageCarousel(ImageCache::instance(), Clock::instance(), this)) {
  setObjectName(edge == Edge::Top ? QStringLiteral("topAd") : QStringLiteral("bottomAd"));
  carousel_->setObjectName(edge == Edge::Top ? QStringLiteral("topAdCarousel")
                                             : QStringLiteral("bottomAdCarousel"));
  carousel_->setFit(NetworkImage::Fit::Cover);
  carousel_->setInterval(kIntervalMs);
  carousel_->setTransitionDuration(kTransitionMs);
  carousel_->setIndicator({10, 3, 10, true});
  auto* column = new ScaledColumn(this);
  column->addFixed(carousel_, 0, kHeightUnits);
  refresh();
}

void AdBanner::refresh() {
  const SettingsProvider& settings = SharedState::settings();
  const auto& urls = edge_ == Edge::Top ? settings.topAdImageUrls() : settings.bottomAdImageUrls();
  QStringList list;
  for (const std::string& url : urls) list << QString::fromStdString(url);
  carousel_->setUrls(list);
}
