#include "platform/escpos.h"

namespace EscPos {

namespace {
constexpr char ESC = 0x1b;
constexpr char GS = 0x1d;
constexpr char LF = 0x0a;
}  // namespace

QByteArray image(const QImage& source) {
  const QImage gray = source.convertToFormat(QImage::Format_Grayscale8);
  const int width = gray.width();
  QByteArray out;
  out.append(ESC).append('a').append(char(1));  // centre
  out.append(ESC).append('3').append(char(16));
  for (int top = 0; top < gray.height(); top += 24) {
    out.append(ESC).append('*').append(char(33)).append(char(width & 0xff)).append(char(width >> 8));
    for (int x = 0; x < width; ++x) {
      for (int slice = 0; slice < 3; ++slice) {
        unsigned char byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int y = top + slice * 8 + bit;
          if (y < gray.height() && gray.constScanLine(y)[x] < 128) byte |= 0x80 >> bit;
        }
        out.append(char(byte));
      }
    }
    out.append(LF);
  }
  out.append(ESC).append('2');
  return out;
}

QByteArray feed(int lines) {
  QByteArray out;
  out.append(ESC).append('d').append(char(lines));
  return out;
}

QByteArray cut() {
  QByteArray out(5, LF);
  out.append(GS).append('V').append(char(48));
  return out;
}

QByteArray receipt(const QImage& source) {
  const QImage scaled =
      source.scaledToWidth(kReceiptWidth, Qt::SmoothTransformation);
  return image(scaled) + feed(1) + cut();
}

std::vector<QByteArray> chunks(const QByteArray& bytes, int size) {
  std::vector<QByteArray> out;
  for (qsizetype at = 0; at < bytes.size(); at += size) out.push_back(bytes.mid(at, size));
  return out;
}

}  // namespace EscPos
