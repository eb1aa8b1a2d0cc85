#include "png_file.h"

#include <png.h>

#include <QFile>
#include <QSysInfo>
#include <csetjmp>
#include <cstdio>

bool writeFastPng(const QImage& image, const QString& path) {
  const bool alpha = image.hasAlphaChannel();
  // 32-bit pixels without alpha are written as they are: libpng turns their blue-green-red bytes
  // around and drops the fourth.
  const bool padded = !alpha && image.format() == QImage::Format_RGB32 &&
                      QSysInfo::ByteOrder == QSysInfo::LittleEndian;
  const QImage rows =
      padded ? image
             : image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  if (rows.isNull()) return false;
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool written = false;
  // libpng reports a failure by a jump back here; nothing with a destructor starts in between.
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(rows.width()), png_uint_32(rows.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (rows.dotsPerMeterX() > 0 && rows.dotsPerMeterY() > 0)
      png_set_pHYs(png, info, png_uint_32(rows.dotsPerMeterX()), png_uint_32(rows.dotsPerMeterY()),
                   PNG_RESOLUTION_METER);
    png_write_info(png, info);
    if (padded) {
      png_set_bgr(png);
      png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    for (int y = 0; y < rows.height(); ++y) png_write_row(png, rows.constScanLine(y));
    png_write_end(png, info);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}
