#include "components/ad_banner.h"

#include <QStringList>

#include "services/settings_provider.h"
#include "ui/scaled_layout.h"
#include "widgets/image_carousel.h"

AdBanner::AdBanner(const Parts& parts, Edge edge, QWidget* parent)
    : QWidget(parent),
      settings_(parts.settings),
      edge_(edge),
      carousel_(new ImageCarousel(parts.images, parts.clock, this)) {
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
  const auto& urls =
      edge_ == Edge::Top ? settings_.topAdImageUrls() : settings_.bottomAdImageUrls();
  QStringList list;
  for (const std::string& url : urls) list << QString::fromStdString(url);
  carousel_->setUrls(list);
}
