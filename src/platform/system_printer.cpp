#include "platform/system_printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace SystemPrinter {

namespace {

QPageLayout receiptLayout(const QImage& image) {
  const double height =
      image.width() > 0 ? kPageWidthPoints * image.height() / image.width() : kPageWidthPoints;
  const QPageSize size(QSizeF(kPageWidthPoints, std::max(1.0, height)), QPageSize::Point,
                       QStringLiteral("Receipt"), QPageSize::ExactMatch);
  return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

bool paint(QPrinter& printer, const QImage& image) {
  printer.setResolution(203);
  printer.setFullPage(true);
  if (!printer.setPageLayout(receiptLayout(image))) return false;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // "contain": scaled to the page width, aspect kept, centred.
  const QRectF page = printer.pageLayout().fullRectPixels(printer.resolution());
  QSizeF target = QSizeF(image.size()).scaled(page.size(), Qt::KeepAspectRatio);
  const QRectF rect(page.x() + (page.width() - target.width()) / 2,
                    page.y() + (page.height() - target.height()) / 2, target.width(),
                    target.height());
  painter.drawImage(rect, image);
  return painter.end();
}

}  // namespace

bool printImage(const QImage& image, const QString& printerName) {
  if (image.isNull() || printerName.isEmpty()) return false;
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
    if (info.printerName() != printerName) continue;
    QPrinter printer(info, QPrinter::HighResolution);
    return paint(printer, image);
  }
  return false;
}

bool writePdf(const QImage& image, const QString& path) {
  if (image.isNull()) return false;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  return paint(printer, image);
}

}  // namespace SystemPrinter
