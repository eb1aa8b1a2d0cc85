#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

// A small ESC/POS command builder for receipt printers: raster images, feeds and the cut.
namespace EscPos {

inline constexpr int kReceiptWidth = 572;  // dots across the paper
inline constexpr int kChunkSize = 16384;

// The image centred, as 24-dot double-density bit-image bands (ESC * 33), dark pixels printed.
QByteArray image(const QImage& image);
QByteArray feed(int lines);
// Five line feeds, then the full cut (GS V 48).
QByteArray cut();

// The receipt bytes: the image scaled to the paper width, one line of feed, the cut.
QByteArray receipt(const QImage& image);

// Consecutive chunks of at most `size` bytes, in order.
std::vector<QByteArray> chunks(const QByteArray& bytes, int size = kChunkSize);

}  // namespace EscPos
