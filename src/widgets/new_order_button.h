#pragma once

#include <qcoro/qcorotask.h>

#include <QWidget>

class CartProvider;
class OutlineButton;
class TranslationService;

// The band with the button that gives up the order: after "yes" in its question the cart is
// emptied, the tip choice reset, the stack cleared to the start and the language set to English.
class NewOrderButton : public QWidget {
  Q_OBJECT
 public:
  // Gives up cart's order; the label and the question follow translations.
  NewOrderButton(CartProvider& cart, TranslationService& translations, QWidget* parent = nullptr);

  OutlineButton* button() const { return button_; }
  QSize sizeHint() const override;

 private:
  void retranslate();
  void relayout();
  void _newOrderClick();
  QCoro::Task<> askNewOrder();

  CartProvider& cart_;
  TranslationService& translations_;
  OutlineButton* button_;
  bool asking_ = false;
};
