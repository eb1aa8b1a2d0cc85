#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "platform/escpos.h"
#include "platform/system_printer.h"

// Receipt output: the ESC/POS bytes for USB printers and the one-page PDF for system printers.
class PrintingTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void chunks_data();
  void chunks();
  void imageBandsCarryTheDots();
  void receiptIsScaledToThePaperAndCut();
  void pdfPageIs72mmWideAndAsTallAsTheImage();
  void unknownPrinterPrintsNothing();
};

void PrintingTest::chunks_data() {
  QTest::addColumn<int>("length");
  QTest::addColumn<QList<int>>("sizes");
  QTest::newRow("none") << 0 << QList<int>{};
  QTest::newRow("one short") << 10 << QList<int>{10};
  QTest::newRow("exactly one") << 16384 << QList<int>{16384};
  QTest::newRow("40000") << 40000 << QList<int>{16384, 16384, 7232};
}

void PrintingTest::chunks() {
  QFETCH(int, length);
  QFETCH(QList<int>, sizes);
  QByteArray bytes(length, '\0');
  for (int i = 0; i < length; ++i) bytes[i] = char(i % 251);
  const auto parts = EscPos::chunks(bytes);
  QList<int> got;
  QByteArray joined;
  for (const auto& p : parts) {
    got << int(p.size());
    joined += p;
  }
  QCOMPARE(got, sizes);
  QCOMPARE(joined, bytes);
}

void PrintingTest::imageBandsCarryTheDots() {
  // 2 columns, 25 rows: two bands; only the top-left pixel and the one at row 24 are dark.
  QImage image(2, 25, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setPixel(0, 0, qRgb(0, 0, 0));
  image.setPixel(1, 24, qRgb(0, 0, 0));
  const QByteArray bytes = EscPos::image(image);
  const QByteArray header(
      "\x1b"
      "a\x01"
      "\x1b"
      "3\x10",
      6);
  QVERIFY(bytes.startsWith(header));
  const QByteArray band1(
      "\x1b*\x21\x02\x00"
      "\x80\x00\x00"
      "\x00\x00\x00"
      "\n",
      12);
  const QByteArray band2(
      "\x1b*\x21\x02\x00"
      "\x00\x00\x00"
      "\x80\x00\x00"
      "\n",
      12);
  QCOMPARE(bytes.mid(6, 12), band1);
  QCOMPARE(bytes.mid(18, 12), band2);
  QCOMPARE(bytes.mid(30), QByteArray("\x1b"
                                     "2"));
}

void PrintingTest::receiptIsScaledToThePaperAndCut() {
  QImage image(576, 48, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QByteArray bytes = EscPos::receipt(image);
  // The width in every band header is 572 (0x23c).
  QVERIFY(bytes.contains(QByteArray("\x1b*\x21\x3c\x02", 5)));
  QVERIFY(!bytes.contains(QByteArray("\x1b*\x21\x40\x02", 5)));
  QVERIFY(
      bytes.endsWith(QByteArray("\x1b"
                                "d\x01"
                                "\n\n\n\n\n"
                                "\x1dV0",
                                11)));
}

void PrintingTest::pdfPageIs72mmWideAndAsTallAsTheImage() {
  QTemporaryDir dir;
  const QString path = dir.filePath("receipt.pdf");
  QImage image(572, 1144, QImage::Format_RGB32);
  image.fill(Qt::black);
  QVERIFY(SystemPrinter::writePdf(image, path));
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
  static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
  const auto match = box.match(QString::fromLatin1(pdf));
  QVERIFY(match.hasMatch());
  QVERIFY(qAbs(match.captured(1).toDouble() - 204.09) < 0.5);
  QVERIFY(qAbs(match.captured(2).toDouble() - 408.19) < 0.5);
}

void PrintingTest::unknownPrinterPrintsNothing() {
  QImage image(10, 10, QImage::Format_RGB32);
  QVERIFY(!SystemPrinter::printImage(image, QStringLiteral("No Such Printer")));
  QVERIFY(!SystemPrinter::printImage(image, QString()));
}

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
