#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QPixmap>
#include <QPointF>

class QWidget;

// A drop shadow that looks like QGraphicsDropShadowEffect's but is blurred once per size of its
// widget, not at every paint: the widget is painted straight onto its window over the kept
// shadow. The shadow follows the widget's outline when it is made, so it suits widgets whose
// outline stays while what they show changes (cards, panels, tiles). Qt's picture cache keeps the
// shadow of each outline for other widgets of that outline, such as the same page made again.
class DropShadow : public QGraphicsEffect {
 public:
  DropShadow(const QColor& colour, qreal blurRadius, QPointF offset, QObject* parent = nullptr);

  QRectF boundingRectFor(const QRectF& rect) const override;

 protected:
  void draw(QPainter* painter) override;

 private:
  void makeShadow();
  bool insideAnotherEffect() const;

  QColor colour_;
  qreal blurRadius_;
  QPointF offset_;
  QSizeF madeFor_;
  QPixmap shadow_;  // the shadow alone, at shadowAt_ in the widget's coordinates
  QPoint shadowAt_;
  bool pictured_ = false;  // drawn from a picture, which Qt keeps for the widget
};

// Gives the widget a DropShadow of that colour, blur radius and offset, in pixels.
void setDropShadow(QWidget* widget, const QColor& colour, qreal blurRadius, QPointF offset);
