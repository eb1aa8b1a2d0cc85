#pragma once

#include <QFont>
#include <QObject>
#include <QSize>
#include <QSizeF>

// Announces changes of the design scale's factor.
class DesignScaleNotifier : public QObject {
  Q_OBJECT
 Q_SIGNALS:
  void changed(double factor);
};

// Sizes are given in design units of a 1080 x 1920 portrait screen. One factor, the largest
// that fits the design into the window (min of width / 1080 and height / 1920), turns them
// into logical pixels, so shapes keep their proportions on any window. Fonts are sized in
// pixels, never in points, so the system's font scaling does not change them.
class DesignScale {
 public:
  static constexpr double kDesignWidth = 1080.0;
  static constexpr double kDesignHeight = 1920.0;

  // Call before the QApplication is made: logical pixels follow the screen's exact scale
  // (no rounding of fractional scale factors) and the font DPI is pinned to 96, unless
  // QT_FONT_DPI is already set.
  static void prepareApplication();

  // Takes the factor from the window's size in logical pixels; an empty size keeps it. A new
  // factor is announced through notifier(), at once or when the outermost Hold ends.
  static void setWindowSize(QSizeF logical);
  static double factor() { return factor_; }
  static DesignScaleNotifier& notifier();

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
  static double pxF(double units) { return units * factor_; }
  static QSize size(double widthUnits, double heightUnits) {
    return QSize(px(widthUnits), px(heightUnits));
  }
  // Font pixel size for a design font size.
  static int fontPx(double units) { return px(units); }
  // The application font at a design size and weight.
  static QFont font(double units, int weight = QFont::Normal);

 private:
  static void announce();

  static inline double factor_ = 1.0;
  static inline double announced_ = 1.0;
  static inline int holds_ = 0;
};
