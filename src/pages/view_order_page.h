#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

#include "components/ad_banner.h"
#include "components/order_line_tile.h"
#include "pages/option_page.h"
#include "pages/pay_at_cashier_dialog.h"
#include "services/cashier_session.h"
#include "ui/page.h"

class CartProvider;
class CheckoutService;
class ImageCache;
class KioskSettings;
class LabelButton;
class ListView;
class MyOrderProvider;
class OrderLinesModel;
class QLabel;
class SettingsProvider;
class ToastService;
class TouchKeyboard;
class TranslationService;
struct OrderDetailsList;

// The order review ("/viewOrder"): one tile per cart line on which the customer changes the
// quantity, reopens the option wizard, writes a note or deletes the line; the footer with the
// item count, subtotal, tax and total, "back" to the menu and check-out, which goes by the payment
// settings to the payment method screen, the tip screen, or straight to an order for payment at
// the cashier. The lines are a model over the cart's (OrderLinesModel) painted by the tile
// delegate; the footer is drawn from the cart at every cart change; an order cleared under it
// shows as an empty one.
class ViewOrderPage : public Page {
  Q_OBJECT
 public:
  using Control = OrderLineDelegate::Control;

  // The cart and its lines' texts and pictures, the order's filing and the payment settings; the
  // notes' keyboard; the top banner, the option wizard and the road to the cashier.
  struct Parts {
    CartProvider& cart;
    CheckoutService& checkout;
    const MyOrderProvider& myOrder;
    const KioskSettings& kioskSettings;
    const SettingsProvider& settings;
    TranslationService& translations;
    ImageCache& images;
    TouchKeyboard& keyboard;
    AdBanner::Parts ads;
    OptionPage::Parts option;
    PayAtCashierDialog::Parts cashier;
  };

  ViewOrderPage(const Parts& parts, ToastService& toasts, QWidget* parent = nullptr);
  ~ViewOrderPage() override;

  ListView* list() const { return list_; }
  OrderLinesModel* lines() const { return model_; }
  // A control of a line's tile, in the list's viewport.
  QRect controlRect(int row, Control control) const;
  // Runs a control of a line as a tap on it does.
  void tapControl(int row, Control control);
  // The footer's texts.
  QString countText() const;
  QString subtotalText() const;
  QString taxText() const;  // empty while the tax row is hidden
  QString totalText() const;
  LabelButton* checkOut() const { return checkOut_; }
  LabelButton* back() const { return back_; }
  QWidget* topAdSlot() const { return topAd_; }
  // The notes text shared by the notes dialogs of this screen.
  const QString& notesText() const { return notesText_; }
  bool isCheckingOut() const { return cashier_->isRunning(); }

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  std::shared_ptr<OrderDetailsList> lineAt(int row) const;
  void refresh();
  void select(const std::shared_ptr<OrderDetailsList>& line);
  void _reduceQty(const std::shared_ptr<OrderDetailsList>& line);
  void _addQty(const std::shared_ptr<OrderDetailsList>& line);
  void _editClick(const std::shared_ptr<OrderDetailsList>& line);
  QCoro::Task<> _commentClick(std::shared_ptr<OrderDetailsList> line);
  QCoro::Task<> _deleteClick(std::shared_ptr<OrderDetailsList> line);
  void _backClick();
  QCoro::Task<> _checkOutClick();

  const Parts parts_;
  ToastService& toasts_;  // the option wizard's
  CashierSession* cashier_;
  QWidget* topAd_;
  QLabel* title_;
  ListView* list_;
  OrderLinesModel* model_;
  OrderLineDelegate* delegate_;
  QWidget* footer_;
  QLabel* count_;
  QLabel* subtotalLabel_;
  QLabel* subtotal_;
  QLabel* taxLabel_;
  QLabel* tax_;
  QLabel* totalLabel_;
  QLabel* total_;
  LabelButton* back_;
  LabelButton* checkOut_;
  QString notesText_;
  bool dialogOpen_ = false;
};
