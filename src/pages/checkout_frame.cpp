#include "pages/checkout_frame.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "model/money_text.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/scaled_layout.h"

namespace {

// The bar with the order's total: a thick rounded primary outline around the bold text.
class TotalBar : public QWidget {
 public:
  explicit TotalBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("topTotalView"));
    connect(&TranslationService::instance(), &TranslationService::localeChanged, this,
            [this] { update(); });
  }
  void setAmount(double amount) {
    amount_ = amount;
    setAccessibleName(CheckoutFrame::totalText(amount_));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 20, 20);
    painter.strokePath(path, QPen(AppTheme::primary, 8));
    painter.setPen(AppTheme::primary);
    painter.setFont(DesignScale::font(80, QFont::Black));
    painter.drawText(rect(), Qt::AlignCenter, CheckoutFrame::totalText(amount_));
  }

 private:
  double amount_ = 0;
};

QWidget* band(QWidget* parent, const char* name) {
  auto* slot = new QWidget(parent);
  slot->setObjectName(QString::fromLatin1(name));
  return slot;
}

}  // namespace

namespace CheckoutFrame {

QWidget* topAd(QWidget* parent) { return band(parent, "topAd"); }
QWidget* bottomAd(QWidget* parent) { return band(parent, "bottomAd"); }
QWidget* newOrderButton(QWidget* parent) { return band(parent, "newOrderButton"); }
QWidget* totalView(QWidget* parent) { return new TotalBar(parent); }

void addHeader(ScaledColumn* column, QWidget* page, QWidget* totalView, bool newOrder,
               double gapUnits) {
  column->addFixed(topAd(page), 0, kAdHeightUnits);
  if (newOrder) column->addFixed(newOrderButton(page), 0, kNewOrderHeightUnits);
  column->addGap(gapUnits);
  column->addFixed(totalView, kTotalWidthUnits, kTotalHeightUnits, Qt::AlignHCenter);
}

void addFooter(ScaledColumn* column, QWidget* page, QWidget* footer) {
  column->addStretch();
  column->addWidget(footer);
  column->addFixed(bottomAd(page), 0, kAdHeightUnits);
}

void setTotal(QWidget* totalView, double amount) {
  if (auto* bar = dynamic_cast<TotalBar*>(totalView)) bar->setAmount(amount);
}

QString totalText(double amount) {
  return i18n(QStringLiteral("total")) + QString::fromStdString(moneyText(amount));
}

}  // namespace CheckoutFrame
