#pragma once

#include <QImage>
#include <QString>

// Receipts on the system's printers (CUPS here, Windows printers there): the image on one page
// 72 mm wide, as tall as the image scaled to that width.
namespace SystemPrinter {

inline constexpr double kPageWidthPoints = 204.0944881889764;  // 72 mm

// Prints to the installed printer with exactly this name; false when there is none.
bool printImage(const QImage& image, const QString& printerName);

// Writes the same one-page document as a PDF file (for checking the layout).
bool writePdf(const QImage& image, const QString& path);

}  // namespace SystemPrinter
