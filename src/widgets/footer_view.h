#pragma once

#include <QWidget>

class CartProvider;
class QLabel;
class OutlineButton;
class TranslationService;

// The menu's footer: a bar with the order's type, its item count and subtotal over the cancel
// and view-order buttons. It follows the cart: every cart change redraws it, and an order
// dropped under it shows as an empty cart with the view-order button disabled.
class FooterView : public QWidget {
  Q_OBJECT
 public:
  // Shows cart's order in the language of translations.
  FooterView(CartProvider& cart, TranslationService& translations, QWidget* parent = nullptr);

  QLabel* orderText() const { return order_; }
  QLabel* countText() const { return count_; }
  QLabel* subtotalText() const { return subtotal_; }
  OutlineButton* cancelButton() const { return cancel_; }
  OutlineButton* viewOrderButton() const { return viewOrder_; }

 Q_SIGNALS:
  void cancelTapped();
  void viewOrderTapped();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();
  void relayout();

  CartProvider& cart_;
  TranslationService& translations_;
  QWidget* bar_;
  QLabel* order_;
  QLabel* count_;
  QLabel* subtotal_;
  OutlineButton* cancel_;
  OutlineButton* viewOrder_;
};
