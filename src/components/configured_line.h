#pragma once

#include <memory>

class CartProvider;
struct OrderDetailsList;
struct OrderDetailsListComboDetailList;

// The order line the option screens configure: the cart's selected line, while the cart holds an
// order (after the order was cleared there is none).
std::shared_ptr<OrderDetailsList> configuredLine(const CartProvider& cart);
// The combo line the combo item screen configures, under the same condition.
std::shared_ptr<OrderDetailsListComboDetailList> configuredComboLine(const CartProvider& cart);

class QWidget;
// Whether the widget lies on the page its navigator shows on top (taps that arrive after another
// page was opened over it are late).
bool isOnTopPage(const QWidget* widget);
