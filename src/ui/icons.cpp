#include "ui/icons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>
#include <utility>

namespace {

using Draw = std::function<void(QPainter&)>;  // draws into a 24 x 24 box

QPainterPath rounded(qreal x, qreal y, qreal w, qreal h, qreal r) {
  QPainterPath path;
  path.addRoundedRect(QRectF(x, y, w, h), r, r);
  return path;
}

QPainterPath circle(qreal cx, qreal cy, qreal r) {
  QPainterPath path;
  path.addEllipse(QPointF(cx, cy), r, r);
  return path;
}

// A bar of width w from a to b, as a fillable path.
QPainterPath bar(QPointF a, QPointF b, qreal w) {
  QPainterPathStroker stroker;
  stroker.setWidth(w);
  stroker.setCapStyle(Qt::RoundCap);
  QPainterPath line(a);
  line.lineTo(b);
  return stroker.createStroke(line);
}

void stroke(QPainter& p, const QPainterPath& path, qreal width = 2.2) {
  QPen pen(p.brush().color(), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.strokePath(path, pen);
}

QPainterPath polyline(std::initializer_list<QPointF> points) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& point : points) {
    if (first)
      path.moveTo(point);
    else
      path.lineTo(point);
    first = false;
  }
  return path;
}

Draw glyph(uint code) {
  switch (code) {
    case KelIcon::plus:
      return [](QPainter& p) {
        p.fillPath(bar({5, 12}, {19, 12}, 3).united(bar({12, 5}, {12, 19}, 3)), p.brush());
      };
    case KelIcon::minus:
      return [](QPainter& p) { p.fillPath(bar({5, 12}, {19, 12}, 3), p.brush()); };
    case KelIcon::enter:
      return [](QPainter& p) {
        stroke(p, polyline({{19, 5}, {19, 13}, {7, 13}}), 2.5);
        QPainterPath head(QPointF(3.5, 13));
        head.lineTo(9, 8);
        head.lineTo(9, 18);
        head.closeSubpath();
        p.fillPath(head, p.brush());
      };
    case KelIcon::toGo:
      return [](QPainter& p) {
        p.fillPath(rounded(4, 8, 16, 13, 2), p.brush());
        QPainterPath handle;
        handle.arcMoveTo(QRectF(8.5, 3.5, 7, 9), 180);
        handle.arcTo(QRectF(8.5, 3.5, 7, 9), 180, -180);
        stroke(p, handle, 2);
      };
    case KelIcon::stay:
      return [](QPainter& p) {
        for (qreal x : {5.5, 8.0, 10.5}) stroke(p, polyline({{x, 3}, {x, 8}}), 1.6);
        QPainterPath neck;
        neck.moveTo(5.5, 8);
        neck.quadTo(5.5, 11, 8, 11);
        neck.quadTo(10.5, 11, 10.5, 8);
        stroke(p, neck, 1.6);
        stroke(p, polyline({{8, 11}, {8, 21}}), 2.2);
        QPainterPath blade(QPointF(16, 21));
        blade.lineTo(16, 3);
        blade.cubicTo(19.5, 5, 19.5, 11, 19, 13);
        blade.lineTo(16.8, 13);
        stroke(p, blade, 2);
        p.fillPath(blade, p.brush());
      };
    case KelIcon::notes:
      return [](QPainter& p) {
        stroke(p, rounded(5, 3, 14, 18, 2), 2);
        for (qreal y : {8.0, 12.0, 16.0}) stroke(p, polyline({{8.5, y}, {15.5, y}}), 1.8);
      };
    case KelIcon::removeLine:
      return [](QPainter& p) {
        p.fillPath(rounded(4, 5, 16, 2.2, 1).united(rounded(9.5, 2.5, 5, 2.5, 1)), p.brush());
        QPainterPath body(QPointF(6, 8.5));
        body.lineTo(18, 8.5);
        body.lineTo(16.8, 21);
        body.lineTo(7.2, 21);
        body.closeSubpath();
        body = body.subtracted(bar({10, 11.5}, {10, 18}, 1.4))
                   .subtracted(bar({14, 11.5}, {14, 18}, 1.4));
        p.fillPath(body, p.brush());
      };
    case KelIcon::creditCard:
      return [](QPainter& p) {
        QPainterPath stripe;
        stripe.addRect(2, 8, 20, 2.5);
        const QPainterPath card =
            rounded(2, 5, 20, 14, 2).subtracted(stripe).subtracted(rounded(5, 14, 6, 2, 0.5));
        p.fillPath(card, p.brush());
      };
    case KelIcon::cash:
      return [](QPainter& p) {
        stroke(p, rounded(2.5, 6, 19, 12, 1.5), 2);
        p.fillPath(circle(12, 12, 3), p.brush());
        p.fillPath(circle(6, 12, 1).united(circle(18, 12, 1)), p.brush());
      };
    case KelIcon::poweredBy:
      return [](QPainter& p) {
        stroke(p, circle(12, 12, 10), 2);
        stroke(p, polyline({{7, 8}, {12, 17}, {17, 8}}), 2.5);
      };
    case KelIcon::food:
      return [](QPainter& p) {
        QPainterPath bowl(QPointF(3, 12));
        bowl.lineTo(21, 12);
        bowl.arcTo(QRectF(3, 3, 18, 18), 0, -180);
        bowl.closeSubpath();
        p.fillPath(bowl, p.brush());
        p.fillPath(rounded(8, 20, 8, 1.8, 0.9), p.brush());
        for (qreal x : {9.0, 12.0, 15.0}) {
          QPainterPath steam(QPointF(x, 10));
          steam.cubicTo(x - 1.5, 8, x + 1.5, 6, x, 3.5);
          stroke(p, steam, 1.4);
        }
      };
    case KelIcon::drink:  // a cup with a straw
      return [](QPainter& p) {
        p.fillPath(polyline({{5, 7}, {19, 7}, {17, 22}, {7, 22}}), p.brush());
        p.fillPath(bar({13, 7}, {16, 1.5}, 1.6), p.brush());
        p.fillPath(rounded(4, 5, 16, 2.4, 1), p.brush());
      };
    case KelIcon::breakfast:  // a cup of coffee with steam
      return [](QPainter& p) {
        p.fillPath(rounded(3, 10, 14, 10, 3), p.brush());
        stroke(p, circle(18.5, 14, 3), 2);
        p.fillPath(rounded(2, 21, 17, 1.8, 0.9), p.brush());
        for (qreal x : {7.0, 12.0}) {
          QPainterPath steam(QPointF(x, 8));
          steam.cubicTo(x - 1.5, 6, x + 1.5, 4, x, 1.5);
          stroke(p, steam, 1.4);
        }
      };
    case KelIcon::sides:  // fries in a carton
      return [](QPainter& p) {
        for (qreal x : {7.0, 10.0, 13.0, 16.0})
          p.fillPath(bar({x, 12}, {x + 0.5, 3}, 2), p.brush());
        p.fillPath(polyline({{4, 11}, {20, 11}, {18, 22}, {6, 22}}), p.brush());
      };
    case KelIcon::person:  // a head over shoulders
      return [](QPainter& p) {
        p.fillPath(circle(12, 8, 4.5), p.brush());
        QPainterPath body(QPointF(3, 22));
        body.cubicTo(3, 14, 21, 14, 21, 22);
        body.closeSubpath();
        p.fillPath(body, p.brush());
      };
    case KelIcon::star:  // a five-pointed star
      return [](QPainter& p) {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
          const qreal r = i % 2 ? 4.5 : 10.5, a = M_PI / 2 + i * M_PI / 5;
          const QPointF point(12 + r * qCos(a), 12.5 - r * qSin(a));
          i ? star.lineTo(point) : star.moveTo(point);
        }
        star.closeSubpath();
        p.fillPath(star, p.brush());
      };
    case KelIcon::combo:  // a burger beside a cup
      return [](QPainter& p) {
        QPainterPath bun(QPointF(2, 12));
        bun.arcTo(QRectF(2, 5, 12, 12), 180, -180);
        bun.closeSubpath();
        p.fillPath(bun, p.brush());
        p.fillPath(rounded(2, 13.5, 12, 2, 1), p.brush());
        p.fillPath(rounded(2, 17, 12, 3, 1.5), p.brush());
        p.fillPath(polyline({{15.5, 8}, {22, 8}, {21, 21}, {16.5, 21}}), p.brush());
      };
    default:
      return {};
  }
}

Draw standard(StandardIcon which) {
  switch (which) {
    case StandardIcon::Settings:
      return [](QPainter& p) {
        QPainterPath gear = circle(12, 12, 7);
        for (int i = 0; i < 8; ++i) {
          const qreal a = qDegreesToRadians(45.0 * i);
          gear = gear.united(bar({12 + 6 * qCos(a), 12 + 6 * qSin(a)},
                                 {12 + 9.5 * qCos(a), 12 + 9.5 * qSin(a)}, 3.4));
        }
        p.fillPath(gear.subtracted(circle(12, 12, 3)), p.brush());
      };
    case StandardIcon::Backspace:
      return [](QPainter& p) {
        QPainterPath key(QPointF(8, 5));
        key.lineTo(21, 5);
        key.lineTo(21, 19);
        key.lineTo(8, 19);
        key.lineTo(2, 12);
        key.closeSubpath();
        key =
            key.subtracted(bar({11.5, 9}, {17.5, 15}, 2)).subtracted(bar({17.5, 9}, {11.5, 15}, 2));
        p.fillPath(key, p.brush());
      };
    case StandardIcon::Close:
      return [](QPainter& p) {
        p.fillPath(bar({6, 6}, {18, 18}, 2.5).united(bar({18, 6}, {6, 18}, 2.5)), p.brush());
      };
    case StandardIcon::Email:
      return [](QPainter& p) {
        stroke(p, rounded(3, 5, 18, 14, 1.5), 2);
        stroke(p, polyline({{3.5, 6.5}, {12, 13}, {20.5, 6.5}}), 2);
      };
    case StandardIcon::Key:
      return [](QPainter& p) {
        stroke(p, circle(7, 12, 4), 2.4);
        stroke(p, polyline({{11, 12}, {21, 12}}), 2.4);
        stroke(p, polyline({{17, 12}, {17, 16}}), 2.4);
        stroke(p, polyline({{20.5, 12}, {20.5, 15}}), 2.4);
      };
    case StandardIcon::Block:
      return [](QPainter& p) {
        stroke(p, circle(12, 12, 9), 2.4);
        stroke(p, polyline({{5.7, 5.7}, {18.3, 18.3}}), 2.4);
      };
    case StandardIcon::ExpandMore:
      return [](QPainter& p) { stroke(p, polyline({{6, 9}, {12, 15}, {18, 9}}), 2.5); };
  }
  return {};
}

void paint(QPainter& painter, const QRectF& box, const Draw& draw, QColor color) {
  if (!draw) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal side = std::min(box.width(), box.height());
  painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  painter.scale(side / 24.0, side / 24.0);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  draw(painter);
  painter.restore();
}

QPixmap render(const Draw& draw, int sizePx, QColor color) {
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  const int side = std::max(1, sizePx);
  QPixmap pixmap(QSize(side, side) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  paint(painter, QRectF(0, 0, side, side), draw, color);
  return pixmap;
}

class VectorIconEngine : public QIconEngine {
 public:
  VectorIconEngine(Draw draw, QColor color) : draw_(std::move(draw)), color_(color) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    QColor color = color_;
    if (mode == QIcon::Disabled) color.setAlphaF(color.alphaF() * 0.38f);
    ::paint(*painter, rect, draw_, color);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }
  QIconEngine* clone() const override { return new VectorIconEngine(draw_, color_); }

 private:
  Draw draw_;
  QColor color_;
};

}  // namespace

bool Icons::has(uint codePoint) { return bool(glyph(codePoint)); }

QPixmap Icons::pixmap(uint codePoint, int sizePx, QColor color) {
  return render(glyph(codePoint), sizePx, color);
}

QIcon Icons::icon(uint codePoint, QColor color) {
  return QIcon(new VectorIconEngine(glyph(codePoint), color));
}

QPixmap Icons::pixmap(StandardIcon which, int sizePx, QColor color) {
  return render(standard(which), sizePx, color);
}

QIcon Icons::icon(StandardIcon which, QColor color) {
  return QIcon(new VectorIconEngine(standard(which), color));
}

uint Icons::fromHex(const QString& text) {
  bool ok = false;
  const uint value = text.trimmed().toUInt(&ok, 16);
  return ok && value <= 0x10FFFF ? value : 0;
}
