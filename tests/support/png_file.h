#pragma once

#include <QImage>
#include <QString>

// Writes the image to a PNG file in a fraction of the time QImage::save takes: the rows go
// unfiltered to the fastest deflate level, where Qt's writer has libpng try every filter on every
// row. The pixels are the same (8-bit RGB, or RGBA when the image has an alpha channel); the
// file is somewhat larger.
bool writeFastPng(const QImage& image, const QString& path);
