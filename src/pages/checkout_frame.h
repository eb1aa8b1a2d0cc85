#pragma once

#include <QString>

class QWidget;
class ScaledColumn;

// The frame views of the checkout screens, made in one place: the advertisement bands at the
// top and bottom edges, the new-order band and the order-total bar. Each has its object name
// ("topAd", "bottomAd", "newOrderButton", "topTotalView").
namespace CheckoutFrame {
inline constexpr double kAdHeightUnits = 300;
inline constexpr double kNewOrderHeightUnits = 120;
inline constexpr double kTotalWidthUnits = 672;
inline constexpr double kTotalHeightUnits = 150;

QWidget* topAd(QWidget* parent);
QWidget* bottomAd(QWidget* parent);
QWidget* newOrderButton(QWidget* parent);
QWidget* totalView(QWidget* parent);
// The top of a checkout screen's column: the top banner, the new-order band when asked for, the
// gap and the total bar, centred.
void addHeader(ScaledColumn* column, QWidget* page, QWidget* totalView, bool newOrder,
               double gapUnits);
// The bottom: a stretch, the maker's footer line and the bottom banner.
void addFooter(ScaledColumn* column, QWidget* page, QWidget* footer);
// The amount the total bar shows.
void setTotal(QWidget* totalView, double amount);
// "total" looked up, then "$" and the amount with two decimals.
QString totalText(double amount);
}  // namespace CheckoutFrame
