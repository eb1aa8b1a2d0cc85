#pragma once

#include <QWidget>

class Clock;
class ImageCache;
class ImageCarousel;
class SettingsProvider;

// An advertisement band 300 design units high across its width: a carousel of the banner
// images (each filling the band, centred and cropped), turning every 3 s with a 300 ms move and
// wrapping round, or blank without images. The list is read from the store settings each time
// the band is made or refreshed.
class AdBanner : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kHeightUnits = 300;
  static constexpr int kIntervalMs = 3000;
  static constexpr int kTransitionMs = 300;

  // The banner images' list, their pictures and the carousel's clock.
  struct Parts {
    const SettingsProvider& settings;
    ImageCache& images;
    Clock& clock;
  };

  ImageCarousel* carousel() const { return carousel_; }
  // Reads the list again.
  void refresh();

 protected:
  enum class Edge { Top, Bottom };
  AdBanner(const Parts& parts, Edge edge, QWidget* parent);

 private:
  const SettingsProvider& settings_;
  Edge edge_;
  ImageCarousel* carousel_;
};

// The banner at the top edge of a screen: the store's top banner images.
class TopAd : public AdBanner {
  Q_OBJECT
 public:
  explicit TopAd(const Parts& parts, QWidget* parent = nullptr)
      : AdBanner(parts, Edge::Top, parent) {}
};

// The banner at the bottom edge of a screen: the store's bottom banner images.
class BottomAd : public AdBanner {
  Q_OBJECT
 public:
  explicit BottomAd(const Parts& parts, QWidget* parent = nullptr)
      : AdBanner(parts, Edge::Bottom, parent) {}
};
