#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ApiClient;
class Endpoints;
class KioskSettings;
class QImage;
class UsbPrinter;
class UserNotifier;
struct InvoiceDtoEntity;
struct OrderEntity;

// Receipt printing: the print server renders the order slip or the receipt as an image, which
// goes to the chosen USB printer as ESC/POS bytes or to the named system printer. Any failure
// ends the printing without a word, except a USB printer that is not found, which a toast names.
// Each printing runs on after its caller has moved on; the printer outlives every printing it
// starts.
class ReceiptPrinter {
 public:
  // Where system-printer output goes.
  using SystemPrintFn = std::function<bool(const QImage& image, const QString& printerName)>;

  // Prints to the USB printers through usb, asks the print server of endpoints through api, reads
  // the chosen printer from settings and tells of a missing USB printer through notifier, all of
  // which outlive it. Prints to the system printers through SystemPrinter::printImage unless
  // another print function is given.
  ReceiptPrinter(UsbPrinter& usb, ApiClient& api, const Endpoints& endpoints,
                 const KioskSettings& settings, UserNotifier& notifier,
                 SystemPrintFn systemPrint = {});

  // The order slip of the order on the printer of the store's printer list with that id.
  QCoro::Task<> printOrderReceipt(std::shared_ptr<OrderEntity> order, std::string printerId);
  // The receipt of the first invoice of the submission; nothing without one.
  QCoro::Task<> printInvoiceReceipt(std::shared_ptr<InvoiceDtoEntity> invoiceDto,
                                    std::string printerId);
  // The Base64 receipt image to the USB printer of "androidPrinter" when one is chosen, else to
  // the system printer named by "printerName".
  QCoro::Task<> _printToPrinter(QString base64Image);

 private:
  // The print server's image of an "order" or an "invoice".
  QUrl imageUrl(const QString& kind) const;
  QCoro::Task<> _printToWindowPrinter(QString base64Image);
  QCoro::Task<> _printToAndroidPrinter(QString base64Image);

  UsbPrinter& usb_;
  ApiClient& api_;
  const Endpoints& endpoints_;
  const KioskSettings& settings_;
  UserNotifier& notifier_;
  SystemPrintFn systemPrint_;
};
