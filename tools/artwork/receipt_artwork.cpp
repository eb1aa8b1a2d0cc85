// Paints the checkout screens' pictures under assets/images: the QR result marks, the QR help
// card, the receipt choice tiles and the order slip. Run: kiosk_receipt_artwork <folder>.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

const QColor kTeal(108, 190, 191);
const QColor kDeep(5, 101, 132);
const QColor kInk(74, 74, 74);
const QColor kRed(214, 69, 65);
const QColor kAmber(232, 160, 40);

QImage canvas(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

void begin(QPainter& p, QImage& image) {
  p.begin(&image);
  p.setRenderHint(QPainter::Antialiasing);
}

QImage roundMark(QColor colour, const std::function<void(QPainter&)>& glyph) {
  QImage image = canvas(256, 256);
  QPainter p;
  begin(p, image);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QRectF(8, 8, 240, 240));
  p.setPen(QPen(Qt::white, 26, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  glyph(p);
  p.end();
  return image;
}

QImage tick() {
  return roundMark(QColor(76, 175, 80), [](QPainter& p) {
    QPainterPath path;
    path.moveTo(70, 132);
    path.lineTo(110, 172);
    path.lineTo(188, 90);
    p.drawPath(path);
  });
}

QImage declined() {
  return roundMark(kRed, [](QPainter& p) {
    p.drawLine(QPointF(86, 86), QPointF(170, 170));
    p.drawLine(QPointF(170, 86), QPointF(86, 170));
  });
}

// A code with a question mark over it.
QImage invalidBarcode() {
  QImage image = canvas(256, 256);
  QPainter p;
  begin(p, image);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  for (int i = 0; i < 22; ++i) {
    const int w = (i * 7) % 3 + 2;
    p.drawRect(QRectF(28 + i * 9, 40, w * 2, 150));
  }
  p.setBrush(kAmber);
  p.drawEllipse(QRectF(136, 120, 110, 110));
  p.setPen(Qt::white);
  QFont font;
  font.setPixelSize(84);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(136, 120, 110, 110), Qt::AlignCenter, QStringLiteral("?"));
  p.end();
  return image;
}

// A phone showing a payment code held up to a scanner, with three steps as pictures.
QImage qrcHelp() {
  QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p;
  begin(p, image);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(0, 0, 800, 800), 40,
                    40);  // the card; the dialog shows no box of its own
  const auto phone = [&](QPointF at, bool code) {
    p.setBrush(QColor(40, 44, 52));
    p.drawRoundedRect(QRectF(at, QSizeF(170, 300)), 24, 24);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(at + QPointF(12, 34), QSizeF(146, 232)), 8, 8);
    if (!code) {
      p.setBrush(kTeal);
      for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(at + QPointF(26, 60 + i * 60), QSizeF(118, 40)), 10, 10);
      return;
    }
    p.setBrush(kInk);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 11; ++x)
        if ((x * 5 + y * 3 + x * y) % 4 < 2 || (x < 3 && y < 3) || (x > 7 && y < 3) ||
            (x < 3 && y > 7))
          p.drawRect(QRectF(at.x() + 30 + x * 10, at.y() + 90 + y * 10, 10, 10));
  };
  const auto number = [&](QPointF at, int n) {
    p.setBrush(kDeep);
    p.drawEllipse(QRectF(at, QSizeF(70, 70)));
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(44);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(at, QSizeF(70, 70)), Qt::AlignCenter, QString::number(n));
    p.setPen(Qt::NoPen);
  };
  // 1: open the payment app; 2: show its code; 3: hold it under the scanner.
  number(QPointF(40, 40), 1);
  phone(QPointF(110, 80), false);
  number(QPointF(430, 40), 2);
  phone(QPointF(500, 80), true);
  number(QPointF(40, 380), 3);
  p.setBrush(QColor(60, 66, 72));
  p.drawRoundedRect(QRectF(250, 360, 300, 80), 24, 24);
  p.setBrush(QColor(200, 40, 40));
  p.drawRoundedRect(QRectF(320, 425, 160, 10), 4, 4);
  QPainterPath beam;
  beam.moveTo(330, 435);
  beam.lineTo(470, 435);
  beam.lineTo(520, 560);
  beam.lineTo(280, 560);
  beam.closeSubpath();
  p.fillPath(beam, QColor(230, 50, 50, 70));
  phone(QPointF(315, 480), true);
  p.end();
  return image;
}

// A speech bubble with three dots.
QImage sms() {
  QImage image = canvas(256, 256);
  QPainter p;
  begin(p, image);
  p.setPen(Qt::NoPen);
  p.setBrush(kTeal);
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(20, 36, 216, 150), 40, 40);
  QPainterPath tail;
  tail.moveTo(60, 170);
  tail.lineTo(48, 226);
  tail.lineTo(110, 180);
  tail.closeSubpath();
  p.drawPath(bubble.united(tail));
  p.setBrush(Qt::white);
  for (int i = 0; i < 3; ++i) p.drawEllipse(QRectF(70 + i * 46, 96, 28, 28));
  p.end();
  return image;
}

// An envelope.
QImage email() {
  QImage image = canvas(256, 256);
  QPainter p;
  begin(p, image);
  p.setPen(Qt::NoPen);
  p.setBrush(kTeal);
  p.drawRoundedRect(QRectF(20, 56, 216, 150), 18, 18);
  p.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath flap;
  flap.moveTo(40, 76);
  flap.lineTo(128, 146);
  flap.lineTo(216, 76);
  p.drawPath(flap);
  p.end();
  return image;
}

// A printer with a receipt coming out.
QImage print() {
  QImage image = canvas(256, 256);
  QPainter p;
  begin(p, image);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.setPen(QPen(kTeal, 8));
  p.drawRect(QRectF(72, 24, 112, 70));
  p.setPen(Qt::NoPen);
  p.setBrush(kTeal);
  p.drawRoundedRect(QRectF(20, 84, 216, 104), 20, 20);
  p.setBrush(Qt::white);
  p.setPen(QPen(kTeal, 8));
  QPainterPath paper;
  paper.moveTo(72, 150);
  paper.lineTo(184, 150);
  paper.lineTo(184, 236);
  for (int i = 0; i < 7; ++i) paper.lineTo(184 - (i + 0.5) * 16, i % 2 ? 236 : 226);
  paper.lineTo(72, 236);
  paper.closeSubpath();
  p.drawPath(paper);
  p.setPen(QPen(kInk, 6, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 3; ++i)
    p.drawLine(QPointF(92, 172 + i * 18), QPointF(164 - i * 14, 172 + i * 18));
  p.end();
  return image;
}

// An order slip with a torn edge; the order number box is drawn over its middle by the screen.
QImage slipNumber() {
  QImage image = canvas(624, 524);
  QPainter p;
  begin(p, image);
  QPainterPath slip;
  slip.moveTo(112, 10);
  slip.lineTo(512, 10);
  slip.lineTo(512, 490);
  for (int i = 0; i < 20; ++i) slip.lineTo(512 - (i + 0.5) * 20, i % 2 ? 490 : 514);
  slip.lineTo(112, 490);
  slip.closeSubpath();
  p.fillPath(slip, QColor(209, 231, 229));
  p.strokePath(slip, QPen(kTeal, 4));
  p.setPen(QPen(QColor(150, 180, 180), 10, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 3; ++i)
    p.drawLine(QPointF(160, 60 + i * 30), QPointF(464 - i * 50, 60 + i * 30));
  for (int i = 0; i < 3; ++i)
    p.drawLine(QPointF(160, 400 + i * 30), QPointF(420 - i * 40, 400 + i * 30));
  p.end();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: kiosk_checkout_artwork <assets/images folder>\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  const std::pair<const char*, QImage> pictures[] = {{"tick.png", tick()},
                                                     {"declined.png", declined()},
                                                     {"invalidBarcode.png", invalidBarcode()},
                                                     {"qrcHelp.png", qrcHelp()},
                                                     {"sms.png", sms()},
                                                     {"email.png", email()},
                                                     {"print.png", print()},
                                                     {"slipNumber.png", slipNumber()}};
  for (const auto& [name, image] : pictures) {
    if (!image.save(dir.filePath(QLatin1String(name)))) {
      std::fprintf(stderr, "cannot write %s\n", name);
      return 1;
    }
  }
  return 0;
}
