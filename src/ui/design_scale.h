#pragma once

#include <QFont>
#include <QObject>
#include <QSize>
#include <QSizeF>

class QWidget;

// Announces changes of one design scale's factor.
class DesignScaleNotifier : public QObject {
  Q_OBJECT
 Q_SIGNALS:
  void changed(double factor);
};

// Sizes are given in design units of a 1080 x 1920 portrait screen and turned into logical
// pixels by a factor, so shapes keep their proportions on any window. Fonts are sized in pixels,
// never in points, so the system's font scaling does not change them.
//
// A window has two scales, one per area:
// - Screens: the largest factor that fits the portrait design into the window (min of width /
//   1080 and height / 1920); the screens and the customers' dialogs are drawn in that column.
// - Window: the largest that fits a square of the design's width (min of width and height, over
//   1080); the staff dialogs, which are designed within that square, are drawn over the whole
//   window at it, so a landscape window shows them as large as a portrait one of its height.
// On a window of the design's proportions the two are the same.
//
// The static helpers below use the area in use: the screens' unless a Use names another. A
// widget belongs to the area in use when it is made (its scaled layouts and its connection to
// notifier() keep it); code that runs later (painting, a size hint, widgets made on a tap) asks
// for the area of the widget it draws: `const DesignScale::Use scale(this);`.
class DesignScale {
 public:
  static constexpr double kDesignWidth = 1080.0;
  static constexpr double kDesignHeight = 1920.0;

  enum class Area { Screens, Window };

  // Call before the QApplication is made: logical pixels follow the screen's exact scale
  // (no rounding of fractional scale factors) and the font DPI is pinned to 96, unless
  // QT_FONT_DPI is already set.
  static void prepareApplication();

  // Takes both factors from the window's size in logical pixels; an empty size keeps them. A new
  // factor is announced through its notifier, at once or when the outermost Hold ends.
  static void setWindowSize(QSizeF logical);
  static double factor() { return factor(area_); }
  static double factor(Area area) { return factors_[index(area)]; }
  static Area area() { return area_; }
  static DesignScaleNotifier& notifier() { return notifier(area_); }
  static DesignScaleNotifier& notifier(Area area);

  // The area in use for the life of the object. Synchronous code only: never across a co_await.
  class Use {
   public:
    explicit Use(Area area) : before_(area_) { area_ = area; }
    explicit Use(const QWidget* widget) : Use(areaOf(widget)) {}
    ~Use() { area_ = before_; }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    Area before_;
  };
  // Marks a widget, and everything inside it, as drawn at an area's scale.
  static void setArea(QWidget* widget, Area area);
  // The area of the nearest marked widget around this one; the area in use when none is marked.
  static Area areaOf(const QWidget* widget);

  // Postpones the announcement of factor changes to its end, so a window can resize its screens
  // first and each screen lays itself out once.
  class Hold {
   public:
    Hold() { ++holds_; }
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
  };

  // Units to logical pixels, rounded; a positive length never rounds to 0.
  static int px(double units);
  static double pxF(double units) { return units * factor(); }
  static QSize size(double widthUnits, double heightUnits) {
    return QSize(px(widthUnits), px(heightUnits));
  }
  // Font pixel size for a design font size.
  static int fontPx(double units) { return px(units); }
  // The application font at a design size and weight.
  static QFont font(double units, int weight = QFont::Normal);

 private:
  static constexpr int index(Area area) { return area == Area::Window ? 1 : 0; }
  static void announce();

  static inline double factors_[2] = {1.0, 1.0};
  static inline double announced_[2] = {1.0, 1.0};
  static inline Area area_ = Area::Screens;
  static inline int holds_ = 0;
};
