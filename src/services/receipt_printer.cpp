#include "services/receipt_printer.h"

#include <QImage>
#include <charconv>
#include <exception>

#include "generated/json/base/json_convert.h"
#include "generated/json/base/json_text.h"
#include "model/android_printer.h"
#include "model/invoice_dto_entity.h"
#include "model/invoice_print_entity.h"
#include "model/order_printer_model_entity.h"
#include "model/response_entity.h"
#include "platform/escpos.h"
#include "platform/system_printer.h"
#include "platform/usb_printer.h"
#include "services/api_client.h"
#include "services/endpoints.h"
#include "services/kiosk_settings.h"
#include "services/log_helper.h"
#include "services/notifier.h"
#include "services/settings_keys.h"
#include "services/url_query.h"

namespace {

void printerNotFound(UserNotifier& notifier) {
  notifier.toast(QStringLiteral("Printer not found!!!"), UserNotifier::Position::Center, 3000);
}

// A decimal integer that fills the whole text.
std::optional<int> decimalId(const rec::Text& text) {
  if (!text || text->empty()) return std::nullopt;
  int value = 0;
  const char* last = text->data() + text->size();
  const auto [end, error] = std::from_chars(text->data(), last, value);
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

// The image in Base64 text; a null image when the text or the picture does not decode.
QImage decodeImage(const QString& base64) {
  const auto decoded =
      QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return {};
  return QImage::fromData(*decoded);
}

// The print server's Base64 image for the request; nothing on any failure.
QCoro::Task<std::optional<QString>> renderedImage(ApiClient& api, QUrl url, Json body) {
  try {
    const ApiResponse response =
        co_await api.post(url, ApiBody::json(std::move(body)), {}, ApiTimeouts::print);
    const auto envelope = JsonConvert::fromJsonAsT<ResponseData>(response.data);
    if (!envelope || !envelope->data->is_string()) co_return std::nullopt;
    co_return QString::fromStdString(envelope->data->get<std::string>());
  } catch (...) {
    co_return std::nullopt;
  }
}

}  // namespace

ReceiptPrinter::ReceiptPrinter(UsbPrinter& usb, ApiClient& api, const Endpoints& endpoints,
                               const KioskSettings& settings, UserNotifier& notifier,
                               SystemPrintFn systemPrint)
    : usb_(usb),
      api_(api),
      endpoints_(endpoints),
      settings_(settings),
      notifier_(notifier),
      systemPrint_(systemPrint ? std::move(systemPrint)
                               : SystemPrintFn(SystemPrinter::printImage)) {}

QUrl ReceiptPrinter::imageUrl(const QString& kind) const {
  return joinUrl(endpoints_.printServer(), {"api", "print", kind, "image"});
}

QCoro::Task<> ReceiptPrinter::printOrderReceipt(std::shared_ptr<OrderEntity> order,
                                                std::string printerId) {
  if (!order) co_return;
  OrderPrinterModelEntity request;
  request.PrinterID = std::move(printerId);
  request.order = std::move(order);
  auto image = co_await renderedImage(api_, imageUrl(QStringLiteral("order")), request.toJson());
  if (image) co_await _printToPrinter(std::move(*image));
}

QCoro::Task<> ReceiptPrinter::printInvoiceReceipt(std::shared_ptr<InvoiceDtoEntity> invoiceDto,
                                                  std::string printerId) {
  if (!invoiceDto || !invoiceDto->invoices || invoiceDto->invoices->empty() ||
      !invoiceDto->invoices->front())
    co_return;
  InvoicePrintEntity request;
  request.PrinterID = std::move(printerId);
  request.Invoice = invoiceDto->invoices->front();
  request.includeCCDetails = true;
  request.isQuillFern = true;
  auto image = co_await renderedImage(api_, imageUrl(QStringLiteral("invoice")), request.toJson());
  if (image) co_await _printToPrinter(std::move(*image));
}

QCoro::Task<> ReceiptPrinter::_printToPrinter(QString base64Image) {
  if (!settings_.getString(SettingsKeys::androidPrinter).empty())
    co_await _printToAndroidPrinter(std::move(base64Image));
  else
    co_await _printToWindowPrinter(std::move(base64Image));
}

QCoro::Task<> ReceiptPrinter::_printToWindowPrinter(QString base64Image) {
  const QImage image = decodeImage(base64Image);
  if (image.isNull()) co_return;
  // No printer of that name: nothing is printed, nothing is shown.
  systemPrint_(image, QString::fromStdString(settings_.getString(SettingsKeys::printerName)));
}

QCoro::Task<> ReceiptPrinter::_printToAndroidPrinter(QString base64Image) {
  const std::string setting = settings_.getString(SettingsKeys::androidPrinter);
  LogHelper::logInfo("found android printer: " + setting);
  const Json json = parseJson(setting);
  if (!json.is_object()) co_return;
  std::optional<int> vendorId, productId;
  try {
    const AndroidPrinter printer = AndroidPrinter::read(json);
    vendorId = decimalId(printer.vendorId);
    productId = decimalId(printer.productId);
  } catch (...) {
    co_return;
  }
  if (!vendorId || !productId) co_return;

  UsbPrinter& usb = usb_;
  try {
    if (!usb.connect(*vendorId, *productId)) {
      printerNotFound(notifier_);
      co_return;
    }
    LogHelper::logInfo("android printer connected");
    const QImage image = decodeImage(base64Image);
    if (image.isNull()) co_return;
    for (const QByteArray& chunk : EscPos::chunks(EscPos::receipt(image))) usb.write(chunk);
  } catch (const UsbPrinter::Error& error) {
    LogHelper::logInfo(std::string("Android printer exception: ") + error.what());
    printerNotFound(notifier_);
  } catch (...) {
  }
}
