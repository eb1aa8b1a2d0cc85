#include "fakes/fake_print_server.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include "fakes/fake_images.h"

namespace {

constexpr int kWidth = 576;
constexpr int kMargin = 16;
constexpr int kLine = 34;

struct Row {
  QString left;
  QString right;
  bool heading = false;
  bool rule = false;
};

QString text(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump());
}

QString money(const Json& object, const char* key) {
  if (!object.is_object()) return QStringLiteral("-");
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return QStringLiteral("-");
  return QStringLiteral("$ ") + QString::number(it->get<double>(), 'f', 2);
}

const Json& list(const Json& object, const char* key) {
  static const Json empty = Json::array();
  if (!object.is_object()) return empty;
  const auto it = object.find(key);
  return it != object.end() && it->is_array() ? *it : empty;
}

QImage draw(const std::vector<Row>& rows) {
  const int height = 2 * kMargin + int(rows.size()) * kLine;
  QImage image(kWidth, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const bool fonts = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  QFont font;
  if (fonts) {
    font = painter.font();
    font.setPixelSize(24);
  }
  int y = kMargin;
  for (const Row& row : rows) {
    const QRect box(kMargin, y, kWidth - 2 * kMargin, kLine);
    if (row.rule) {
      painter.setPen(QPen(Qt::black, 2, Qt::DashLine));
      painter.drawLine(box.left(), box.center().y(), box.right(), box.center().y());
    } else if (fonts) {
      QFont rowFont = font;
      rowFont.setBold(row.heading);
      if (row.heading) rowFont.setPixelSize(30);
      painter.setFont(rowFont);
      painter.setPen(Qt::black);
      if (row.right.isEmpty() && row.heading) {
        painter.drawText(box, Qt::AlignCenter, row.left);
      } else {
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, row.left);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, row.right);
      }
    } else {  // no fonts without a GUI application: grey bars stand for the text
      const int length = std::min(box.width(), int(row.left.size() + row.right.size()) * 12);
      painter.fillRect(box.left(), box.top() + 8, length, kLine - 16, Qt::gray);
    }
    y += kLine;
  }
  return image;
}

void totals(std::vector<Row>& rows, const Json& source, const char* subtotalKey) {
  rows.push_back({{}, {}, false, true});
  rows.push_back({QStringLiteral("Subtotal"), money(source, subtotalKey)});
  rows.push_back({QStringLiteral("Tax"), money(source, "totalTaxAmt")});
  rows.push_back({QStringLiteral("Tips"), money(source, "tipsAmt")});
  rows.push_back({QStringLiteral("Total"), money(source, "totalAmt"), true});
  rows.push_back({{}, {}, false, true});
}

QString orderType(const Json& source) {
  const QString type = text(source, "orderTypeID");
  if (type == QLatin1String("5")) return QStringLiteral("Eat in");
  if (type == QLatin1String("3")) return QStringLiteral("Take out");
  return type;
}

}  // namespace

FakePrintServer::FakePrintServer(Clock& clock, QHostAddress address, quint16 port)
    : server_(clock, std::move(address), port) {
  server_.on("POST", QStringLiteral("/api/print/order/image"),
             [this](const RecordedRequest& r) { return print(Route::Order, r); });
  server_.on("POST", QStringLiteral("/api/print/invoice/image"),
             [this](const RecordedRequest& r) { return print(Route::Invoice, r); });
}

QImage FakePrintServer::renderOrderSlip(const Json& order) {
  std::vector<Row> rows;
  rows.push_back({QStringLiteral("ORDER"), {}, true});
  rows.push_back({QStringLiteral("Order# ") + text(order, "seqNum"), orderType(order), true});
  if (const QString name = text(order, "customerName"); !name.isEmpty()) rows.push_back({name, {}});
  rows.push_back({text(order, "checkInTime"), text(order, "terminal")});
  rows.push_back({{}, {}, false, true});
  for (const Json& line : list(order, "detailsList"))
    rows.push_back(
        {text(line, "qty") + QStringLiteral(" x ") + text(line, "name"), money(line, "totalAmt")});
  totals(rows, order, "subtotalAmt");
  rows.push_back({QStringLiteral("Please pay at the cashier"), {}, true});
  return draw(rows);
}

QImage FakePrintServer::renderReceipt(const Json& invoice, bool includeCardDetails) {
  std::vector<Row> rows;
  rows.push_back({QStringLiteral("RECEIPT"), {}, true});
  rows.push_back(
      {QStringLiteral("Order# ") + text(invoice, "invoiceNum"), orderType(invoice), true});
  rows.push_back({text(invoice, "invoiceTime"), text(invoice, "terminal")});
  rows.push_back({{}, {}, false, true});
  for (const Json& line : list(invoice, "detailsList"))
    rows.push_back({text(line, "qty") + QStringLiteral(" x item ") + text(line, "menuItemID"),
                    money(line, "totalAmt")});
  totals(rows, invoice, "subTotalAmt");
  for (const Json& payment : list(invoice, "paymentList")) {
    const QString type = text(payment, "paymentTypeID");
    const QString name = type == QLatin1String("3")    ? QStringLiteral("Card")
                         : type == QLatin1String("11") ? QStringLiteral("QR payment")
                                                       : QStringLiteral("Payment ") + type;
    rows.push_back({name, money(payment, "paidAmt")});
    if (!includeCardDetails) continue;
    for (const Json& card : list(payment, "creditCardTransactions")) {
      const QString number = text(card, "cardNum");
      rows.push_back(
          {text(card, "cardType") + QStringLiteral(" ") + number.right(4), text(card, "authCode")});
    }
  }
  rows.push_back({QStringLiteral("Thank you!"), {}, true});
  return draw(rows);
}

FakeReply FakePrintServer::print(Route route, const RecordedRequest& request) {
  const auto fault = faults_.find(route);
  const FakeFault f = fault == faults_.end() ? FakeFault::None : fault->second;
  if (auto replaced = faultReply(f)) return *replaced;

  const Json body = request.json();
  const char* key = route == Route::Order ? "order" : "Invoice";
  FakeReply answer;
  if (!body.is_object() || !body.contains(key) || !body[key].is_object()) {
    answer = FakeReply::json({{"code", 1}, {"message", "Nothing to print"}, {"data", nullptr}});
  } else {
    const QString printer = text(body, "PrinterID");
    if (!printers_.isEmpty() && !printers_.contains(printer)) {
      answer = FakeReply::json({{"code", 2}, {"message", "Printer not found"}, {"data", nullptr}});
    } else {
      const QImage image = route == Route::Order
                               ? renderOrderSlip(body[key])
                               : renderReceipt(body[key], text(body, "includeCCDetails") == "true");
      QByteArray png = pngBytes(image);
      const std::string base64 = png.toBase64().toStdString();
      printed_.push_back({route, printer, std::move(png)});
      answer = FakeReply::json({{"code", 0}, {"message", "success"}, {"data", base64}});
    }
  }
  if (f == FakeFault::Slow) answer.delayMs = slowMs_;
  return answer;
}
