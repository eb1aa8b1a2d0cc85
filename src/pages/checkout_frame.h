#pragma once

class QWidget;
class ScaledColumn;
class TopTotalView;
struct KioskServices;

// The frame of the checkout screens, placed in one way: at the top the top banner, the new-order
// band when asked for, a gap and the order-total bar, centred; at the bottom a stretch, the
// maker's footer line and the bottom banner.
namespace CheckoutFrame {
void addHeader(const KioskServices& services, ScaledColumn* column, QWidget* page,
               TopTotalView* totalView, bool newOrder, double gapUnits);
void addFooter(const KioskServices& services, ScaledColumn* column, QWidget* page, QWidget* footer);
}  // namespace CheckoutFrame
