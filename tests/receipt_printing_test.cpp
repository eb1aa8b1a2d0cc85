// Printing the order slip and the receipt: the print server's image to a system printer (here a
// PDF file) or as ESC/POS bytes to a USB printer (a fake layer).

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "platform/escpos.h"
#include "platform/system_printer.h"
#include "platform/usb_printer.h"
#include "server_roads_fixture.h"
#include "services/api_client.h"
#include "services/notifier.h"
#include "services/receipt_printer.h"
#include "services/translation_service.h"
#include "services/unbooked_journal.h"

namespace {

const char* const kUsbPrinter =
    R"({"vendorId":"1208","productId":"514","manufacturer":"EPSON","productName":"TM-T20"})";

class FakeUsbPrinter final : public UsbPrinter {
 public:
  bool attached = true;
  bool failWrites = false;
  std::vector<std::pair<int, int>> connects;
  std::vector<QByteArray> writes;

  // Attached and working, nothing asked yet.
  void reset() {
    attached = true;
    failWrites = false;
    connects.clear();
    writes.clear();
  }

  bool connect(int vendorId, int productId) override {
    connects.emplace_back(vendorId, productId);
    return attached;
  }
  void write(const QByteArray& bytes) override {
    if (failWrites) throw Error("transfer stalled");
    writes.push_back(bytes);
  }
};

class RecordingNotifier final : public UserNotifier {
 public:
  struct Toast {
    QString text;
    Position position;
    int durationMs;
  };
  std::vector<Toast> toasts;
  void toast(const QString& text, Position position, int durationMs) override {
    toasts.push_back({text, position, durationMs});
  }
};

int pageCount(const QByteArray& pdf) {
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
  return int(QString::fromLatin1(pdf).count(page));
}

}  // namespace

class ReceiptPrintingTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();

  void receiptBeforeAnyPaymentSendsNothing();
  void toPdfPrinter_data();
  void toPdfPrinter();
  void toUsbPrinter_data();
  void toUsbPrinter();
  void usbProblems_data();
  void usbProblems();
  void missingSystemPrinter();
  void printServerFailure_data();
  void printServerFailure();

 private:
  CartProvider& cart() { return roadsRoot().cart(); }
  // The cart's checkout printing through this test's printer.
  CheckoutService& checkout() { return *checkout_; }
  bool print(bool receipt) {
    TaskRun run(completed(receipt ? checkout().printInvoiceReceipt(lastRoadPayment())
                                  : checkout().printOrderReceipt(cart().order())));
    const bool done = run.wait();
    roads_->settle();
    return done;
  }
  // A filed order whose QR payment is invoiced.
  void invoiced() {
    QCOMPARE(runTask(checkout().doAlipay(roadPayment())), std::optional<bool>(true));
    QCOMPARE(runTask(checkout().completePayment(roadPayment(), 11)), std::optional<bool>(true));
  }

  QTemporaryDir dir_;
  TestClock& clock_ = NetworkRoot::programClock();  // the clock the roads run on
  std::unique_ptr<ServerRoads> roads_;
  FakeUsbPrinter usb_;
  RecordingNotifier notifier_;
  std::vector<QString> printerNames_;
  QString pdfPath_;
  // System-printer output goes to the PDF file, and the printer names are recorded.
  // System-printer output goes to the PDF file, and the printer names are recorded; both on the
  // roads' root, once it is made.
  std::unique_ptr<ReceiptPrinter> printer_;
  std::unique_ptr<CheckoutService> checkout_;
};

void ReceiptPrintingTest::initTestCase() {
  QVERIFY(dir_.isValid());
  configureKiosk(dir_);
  KioskRoot& root = roadsRoot();
  printer_ =
      std::make_unique<ReceiptPrinter>(usb_, root.api(), root.endpoints(), root.kioskSettings(),
                                       notifier_, [this](const QImage& image, const QString& name) {
                                         printerNames_.push_back(name);
                                         return SystemPrinter::writePdf(image, pdfPath_);
                                       });
  checkout_ = std::make_unique<CheckoutService>(root.cart(), *printer_, root.api(),
                                                root.endpoints(), root.kioskSettings(),
                                                root.journal(), root.translations(), clock_);
  pdfPath_ = dir_.filePath(QStringLiteral("receipt.pdf"));
}

void ReceiptPrintingTest::init() {
  roads_ = std::make_unique<ServerRoads>(74, 75);
  roads_->configure();
  usb_.reset();
  notifier_.toasts.clear();
  printerNames_.clear();
  QFile::remove(pdfPath_);
  SpUtil::putString("printerName", "Front Counter");
  SpUtil::putString("androidPrinter", "");
  freshOrder();
}

void ReceiptPrintingTest::cleanup() {
  roads_->settle();
  roads_.reset();
}

void ReceiptPrintingTest::receiptBeforeAnyPaymentSendsNothing() {
  QVERIFY(!roadPayment()->invoiceDto);
  QVERIFY(print(true));
  QVERIFY(roads_->print.requests().empty());
  QVERIFY(printerNames_.empty());
}

void ReceiptPrintingTest::toPdfPrinter_data() {
  QTest::addColumn<bool>("receipt");
  QTest::newRow("order slip") << false;
  QTest::newRow("receipt") << true;
}

void ReceiptPrintingTest::toPdfPrinter() {
  QFETCH(bool, receipt);
  if (receipt) invoiced();
  QVERIFY(print(receipt));

  const auto& requests = roads_->print.requests();
  QCOMPARE(requests.size(), std::size_t(1));
  QCOMPARE(requests[0].path, receipt ? QStringLiteral("/api/print/invoice/image")
                                     : QStringLiteral("/api/print/order/image"));
  const Json body = requests[0].json();
  std::vector<std::string> keys;
  for (const auto& [k, v] : body.items()) keys.push_back(k);
  if (receipt) {
    QCOMPARE(keys,
             (std::vector<std::string>{"PrinterID", "Invoice", "includeCCDetails", "isQuillFern"}));
    QVERIFY(body["includeCCDetails"] == Json(true) && body["isQuillFern"] == Json(true));
    QVERIFY(body["Invoice"]["id"] == Json(*roadPayment()->invoice->id));
  } else {
    QCOMPARE(keys, (std::vector<std::string>{"PrinterID", "order"}));
    QVERIFY(body["order"]["id"] == Json(*cart().order()->id));
  }
  QVERIFY(body["PrinterID"] == Json("printer-1"));

  QCOMPARE(printerNames_, std::vector<QString>{QStringLiteral("Front Counter")});
  QCOMPARE(roads_->print.printed().size(), std::size_t(1));
  const QImage image = QImage::fromData(roads_->print.printed().front().png);
  QVERIFY(!image.isNull());
  QFile file(pdfPath_);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  QCOMPARE(pageCount(pdf), 1);
  // 72 mm wide; the image fills the width, so the page is as tall as the image in proportion.
  static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
  const auto match = box.match(QString::fromLatin1(pdf));
  QVERIFY(match.hasMatch());
  const double width = match.captured(1).toDouble(), height = match.captured(2).toDouble();
  QVERIFY2(qAbs(width - SystemPrinter::kPageWidthPoints) < 0.5, qPrintable(match.captured(0)));
  QVERIFY2(qAbs(height - SystemPrinter::kPageWidthPoints * image.height() / image.width()) < 0.5,
           qPrintable(match.captured(0)));
  QVERIFY(notifier_.toasts.empty());
}

void ReceiptPrintingTest::toUsbPrinter_data() {
  QTest::addColumn<bool>("receipt");
  QTest::newRow("order slip") << false;
  QTest::newRow("receipt") << true;
}

void ReceiptPrintingTest::toUsbPrinter() {
  QFETCH(bool, receipt);
  if (receipt) invoiced();
  SpUtil::putString("androidPrinter", kUsbPrinter);
  QVERIFY(print(receipt));

  QCOMPARE(usb_.connects, (std::vector<std::pair<int, int>>{{1208, 514}}));
  QCOMPARE(roads_->print.printed().size(), std::size_t(1));
  const QImage image = QImage::fromData(roads_->print.printed().front().png);
  QCOMPARE(image.width(), 576);
  const QByteArray expected = EscPos::receipt(image);
  // Scaled to 572 dots before the conversion, then image, feed and cut.
  QVERIFY(expected.contains(QByteArray("\x1b*\x21\x3c\x02", 5)));
  QVERIFY(
      expected.endsWith(QByteArray("\x1b"
                                   "d\x01"
                                   "\n\n\n\n\n"
                                   "\x1dV0",
                                   11)));
  QVERIFY(expected.size() > EscPos::kChunkSize);  // more than one chunk
  QByteArray written;
  for (std::size_t i = 0; i < usb_.writes.size(); ++i) {
    if (i + 1 < usb_.writes.size()) QCOMPARE(int(usb_.writes[i].size()), EscPos::kChunkSize);
    QVERIFY(!usb_.writes[i].isEmpty() && usb_.writes[i].size() <= EscPos::kChunkSize);
    written += usb_.writes[i];
  }
  QCOMPARE(int(usb_.writes.size()),
           int((expected.size() + EscPos::kChunkSize - 1) / EscPos::kChunkSize));
  QVERIFY(written == expected);
  QVERIFY(printerNames_.empty());
  QVERIFY(notifier_.toasts.empty());
  QVERIFY(roads_->waitForLog(std::string("found android printer: ") + kUsbPrinter));
  QVERIFY(roads_->waitForLog("android printer connected"));
}

void ReceiptPrintingTest::usbProblems_data() {
  QTest::addColumn<QString>("setting");
  QTest::addColumn<bool>("attached");
  QTest::addColumn<bool>("failWrites");
  QTest::addColumn<bool>("toast");
  QTest::addColumn<int>("connects");
  QTest::newRow("not connected") << kUsbPrinter << false << false << true << 1;
  QTest::newRow("write fails") << kUsbPrinter << true << true << true << 1;
  QTest::newRow("not JSON") << "EPSON TM-T20" << true << false << false << 0;
  QTest::newRow("id not decimal") << R"({"vendorId":"0x4b8","productId":"514"})" << true << false
                                  << false << 0;
  QTest::newRow("id not text") << R"({"vendorId":1208,"productId":"514"})" << true << false << false
                               << 0;
}

void ReceiptPrintingTest::usbProblems() {
  QFETCH(QString, setting);
  QFETCH(bool, attached);
  QFETCH(bool, failWrites);
  QFETCH(bool, toast);
  QFETCH(int, connects);
  invoiced();
  const auto order = cart().order();
  const auto dto = lastRoadPayment()->invoiceDto;
  SpUtil::putString("androidPrinter", setting.toStdString());
  usb_.attached = attached;
  usb_.failWrites = failWrites;
  QVERIFY(print(true));

  QCOMPARE(int(usb_.connects.size()), connects);
  QVERIFY(usb_.writes.empty());
  QVERIFY(printerNames_.empty());
  QCOMPARE(notifier_.toasts.size(), std::size_t(toast ? 1 : 0));
  if (toast) {
    QCOMPARE(notifier_.toasts[0].text, QStringLiteral("Printer not found!!!"));
    QCOMPARE(notifier_.toasts[0].position, UserNotifier::Position::Center);
    QCOMPARE(notifier_.toasts[0].durationMs, 3000);
  }
  if (failWrites) QVERIFY(roads_->waitForLog("Android printer exception: transfer stalled"));
  // Nothing else is lost: the order and the invoice stay, and printing again works.
  QCOMPARE(cart().order(), order);
  QCOMPARE(lastRoadPayment()->invoiceDto, dto);
  SpUtil::putString("androidPrinter", kUsbPrinter);
  usb_.attached = true;
  usb_.failWrites = false;
  QVERIFY(print(true));
  QVERIFY(!usb_.writes.empty());
}

void ReceiptPrintingTest::missingSystemPrinter() {
  ReceiptPrinter systemPrinters(usb_, roadsRoot().api(), roadsRoot().endpoints(),
                                roadsRoot().kioskSettings(), notifier_);  // the system's own
  SpUtil::putString("printerName", "No Such Printer");
  TaskRun run(completed(systemPrinters.printOrderReceipt(cart().order(), cart().printerId())));
  QVERIFY(run.wait());
  roads_->settle();
  QCOMPARE(roads_->print.printed().size(), std::size_t(1));
  QVERIFY(notifier_.toasts.empty());
  QVERIFY(cart().order());
}

void ReceiptPrintingTest::printServerFailure_data() {
  QTest::addColumn<int>("fault");
  QTest::newRow("server error") << int(FakeFault::ServerError);
  QTest::newRow("not JSON") << int(FakeFault::Garbage);
  QTest::newRow("dropped") << int(FakeFault::Drop);
}

void ReceiptPrintingTest::printServerFailure() {
  QFETCH(int, fault);
  roads_->print.setFault(FakePrintServer::Route::Order, FakeFault(fault));
  SpUtil::putString("androidPrinter", kUsbPrinter);
  QVERIFY(print(false));
  QCOMPARE(roads_->print.requests().size(), std::size_t(1));
  QVERIFY(usb_.connects.empty());
  QVERIFY(printerNames_.empty());
  QVERIFY(notifier_.toasts.empty());
}

QTEST_MAIN(ReceiptPrintingTest)
#include "receipt_printing_test.moc"
