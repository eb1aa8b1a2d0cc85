#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/citcon_records.h"
#include "model/invoice_dto_entity.h"
#include "model/left_menu_entity.h"
#include "model/left_menu_store.h"
#include "model/order_entity.h"
#include "model/pricing_context.h"
#include "model/tip_selection.h"
#include "services/payment_process_result.h"

class QImage;

// The one shared state object through which the ordering and checkout screens change the current
// order. Every operation that changes what the screens show ends with the repricing it needs and
// exactly one changed() signal; initOrder, setItemQty, setModifierQty, setDefaultVariant, the
// lookup setters and the plain setters announce nothing.
class CartProvider : public QObject {
  Q_OBJECT
 public:
  using Lines = std::vector<std::shared_ptr<OrderDetailsList>>;

  // The one instance, made on first use.
  static CartProvider& instance();

  // ---- store lookups, handed over after each menu download (no announcement) --------------
  const rec::List<LeftmanuDataTaxes>& taxes() const { return taxes_; }
  void setTaxes(rec::List<LeftmanuDataTaxes> taxes) { taxes_ = std::move(taxes); }
  const std::vector<std::shared_ptr<LeftmanuDataPromotions>>& promotions() const {
    return promotions_;
  }
  void setPromotions(std::vector<std::shared_ptr<LeftmanuDataPromotions>> promotions) {
    promotions_ = std::move(promotions);
  }
  const rec::List<LeftmanuDataVariantGroups>& variantGroups() const { return variantGroups_; }
  void setVariantGroups(rec::List<LeftmanuDataVariantGroups> groups) {
    variantGroups_ = std::move(groups);
  }
  const rec::List<LeftmanuDataModificationGroups>& modificationGroups() const {
    return modificationGroups_;
  }
  // Also links every modifier item of every group to its group.
  void setModificationGroups(rec::List<LeftmanuDataModificationGroups> groups);
  const std::shared_ptr<LeftmanuDatamanus>& menu() const { return menu_; }
  void setMenu(std::shared_ptr<LeftmanuDatamanus> menu) { menu_ = std::move(menu); }

  // What pricing reads: the lookups and the clock's present moment.
  orders::PricingContext pricing() const;

  // Copies of the settings "branchId", "companyId", "deviceId" and "printerId", taken when the
  // cart is made and refreshed whenever one of those settings is written.
  const std::string& branchId() const { return branchId_; }
  const std::string& companyId() const { return companyId_; }
  const std::string& posId() const { return posId_; }
  const std::string& printerId() const { return printerId_; }

  // ---- state ----------------------------------------------------------------------------
  const std::shared_ptr<OrderEntity>& order() const { return order_; }
  // The lines shown in the cart. After removeItem this is the order's own line list.
  const Lines& cartLines() const;

  const std::shared_ptr<LeftmanuDatamanuItems>& selectedMenuItem() const {
    return selectedMenuItem_;
  }
  void setSelectedMenuItem(std::shared_ptr<LeftmanuDatamanuItems> item) {
    selectedMenuItem_ = std::move(item);
  }
  const std::shared_ptr<OrderDetailsList>& selectedOrderDetail() const {
    return selectedOrderDetail_;
  }
  void setSelectedOrderDetail(std::shared_ptr<OrderDetailsList> line) {
    selectedOrderDetail_ = std::move(line);
  }
  const std::shared_ptr<OrderDetailsListModifierList>& selectedModifierDetail() const {
    return selectedModifierDetail_;
  }
  void setSelectedModifierDetail(std::shared_ptr<OrderDetailsListModifierList> entry) {
    selectedModifierDetail_ = std::move(entry);
  }
  const std::shared_ptr<OrderDetailsListComboDetailList>& selectedComboItemDetail() const {
    return selectedComboItemDetail_;
  }
  void setSelectedComboItemDetail(std::shared_ptr<OrderDetailsListComboDetailList> combo) {
    selectedComboItemDetail_ = std::move(combo);
  }
  const std::shared_ptr<ComboDetailListModifierList>& selectedComboItemModifierDetail() const {
    return selectedComboItemModifierDetail_;
  }
  void setSelectedComboItemModifierDetail(std::shared_ptr<ComboDetailListModifierList> entry) {
    selectedComboItemModifierDetail_ = std::move(entry);
  }
  const TipSelection& selectedTip() const { return selectedTip_; }
  void setSelectedTip(TipSelection tip) { selectedTip_ = std::move(tip); }

  // ---- order lifecycle ------------------------------------------------------------------
  // Starts a new order of the type (3 take-out, 5 eat-in) and prices it; no announcement.
  void initOrder(std::int64_t orderTypeID);
  // Empties the cart lines, drops the order and clears the tip choice for the next order.
  void clearCart();

  // ---- lines ----------------------------------------------------------------------------
  // Adds a line for the item, selects it and returns it (nullptr without an order or item).
  std::shared_ptr<OrderDetailsList> addItem(std::shared_ptr<LeftmanuDatamanuItems> menuItem);
  void addToCart();
  void removeItem();
  void addQty();
  void reduceQty();
  // Below 1 the line leaves the cart lines and a neighbour is selected; no announcement.
  void setItemQty(std::int64_t qty);
  void addNote(std::string text);

  // ---- variants and modifiers of the selected line --------------------------------------
  void addVariant(const std::shared_ptr<LeftmanuDataVariantGroupsVariantList>& variant);
  void setDefaultVariant(const std::shared_ptr<LeftmanuDataVariantGroupsVariantList>& variant);
  void addModifier(const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item,
                   bool allowSameOption);
  void minusModifier(const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item);
  void setModifierQty(std::int64_t qty);
  // True when the request item was added, false when it was taken away.
  bool addRequestModifier(const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item);

  // ---- combo lines of the selected line -------------------------------------------------
  // True only when a new combo line was made.
  bool addComboItem(const ComboItem& item, const ComboSection& section);
  void minusComboItem(const ComboItem& item, const ComboSection& section);
  void removeComboItem();
  void addComboItemVariant(const ComboItemPrice& price);
  void addComboItemModifier(
      const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item,
      bool allowSameOption);
  void minusComboItemModifier(
      const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item);

  // ---- tips -----------------------------------------------------------------------------
  void noTip();
  // The preset's amount rounded to 2 decimals becomes the order's tip.
  void selectTip(const TipSelection& tip);
  // A typed amount, taken as given.
  void inputTip(double amount);

  // The payment, order submission, invoice, printing and receipt operations join here.

  // ---- payment roads (cart_payments.cpp) -------------------------------------------------
  // Each files the order first: created while its seqNum is "0", updated afterwards.
  // The card sale; success keeps creditCardTransaction until the customer has signed.
  QCoro::Task<PaymentProcessResult> doCCPayment();
  // Payment at the cashier: only files the order. False when it could not be filed.
  QCoro::Task<bool> doCashPayment();
  // Files the order before a QR payment. False when it could not be filed.
  QCoro::Task<bool> doAlipay();
  // Pays with the scanned code; a pending payment is asked after every 2 s for up to 60 s, then
  // cancelled. Success completes the invoice in the background.
  QCoro::Task<PaymentProcessResult> proccessingCitconPayment(QString code);
  QCoro::Task<PaymentProcessResult> citconInquiry(CitconResponse answer);
  // Cancels the transaction of the latest QR pay answer; nothing is sent without one.
  QCoro::Task<std::optional<CitconResponse>> citconCancel();
  QCoro::Task<PaymentProcessResult> _processCreditCard();

  // ---- order filing, invoice and receipt message (cart_submission.cpp) -------------------
  // The order's sequence number from the local server; 0 when it was not created.
  QCoro::Task<std::int64_t> _createOrder();
  QCoro::Task<std::int64_t> _updateOrder();
  // Builds the invoice with its payment (3 card, 11 QR) and posts it. True when the server took
  // it and the order is paid in full. A post that does not reach the server or gets a server
  // error is sent once more, unchanged.
  QCoro::Task<bool> completePayment(std::int64_t paymentType,
                                    std::optional<std::string> signature = std::nullopt);
  // The plain-text receipt by text message ("text") or e-mail ("email").
  QCoro::Task<> sendReceipt(QString recipient, QString type);
  // The receipt message of the order for the branch.
  static std::string receiptMessage(const OrderEntity& order, const LeftmanuDataBranches& branch);

  // ---- receipt printing (cart_printing.cpp) ----------------------------------------------
  QCoro::Task<> printOrderReceipt();
  QCoro::Task<> printInvoiceReceipt();
  // The Base64 receipt image to the USB printer of "androidPrinter" when one is chosen, else to
  // the system printer named by "printerName".
  QCoro::Task<> _printToPrinter(QString base64Image);
  // Where system-printer output goes: SystemPrinter::printImage unless replaced (tests).
  using SystemPrintFn = std::function<bool(const QImage& image, const QString& printerName)>;
  static void setSystemPrint(SystemPrintFn print);

  // ---- payment and invoice state ---------------------------------------------------------
  const std::shared_ptr<InvoiceDtoInvoicesPaymantListCreditCardTransactions>&
  creditCardTransaction() const {
    return creditCardTransaction_;
  }
  const std::optional<CitconResponse>& citconResponse() const { return citconResponse_; }
  const std::vector<std::shared_ptr<InvoiceDtoInvoice>>& invoices() const { return invoices_; }
  const std::shared_ptr<InvoiceDtoInvoice>& invoice() const { return invoice_; }
  const std::shared_ptr<InvoiceDtoEntity>& invoiceDto() const { return invoiceDto_; }

 private:
  enum class Road { Card, Cash, Alipay };
  // Files the order for a road; the error of a failed request propagates.
  QCoro::Task<bool> fileOrder(std::shared_ptr<OrderEntity> order, Road road);
  QCoro::Task<std::int64_t> createOrderOf(std::shared_ptr<OrderEntity> order);
  QCoro::Task<std::int64_t> updateOrderOf(std::shared_ptr<OrderEntity> order);
  QCoro::Task<bool> fileForCashier(Road road);
  QCoro::Task<PaymentProcessResult> processCreditCardFor(std::shared_ptr<OrderEntity> order);
  QCoro::Task<PaymentProcessResult> inquiryFor(std::shared_ptr<OrderEntity> order,
                                               CitconResponse answer);
  QCoro::Task<bool> completePaymentFor(std::shared_ptr<OrderEntity> order, std::int64_t paymentType,
                                       std::optional<std::string> signature);
  void qrPaid(const std::shared_ptr<OrderEntity>& order);
  void _initInvoice(OrderEntity& order);
  static void _finalizeOrderStatus(OrderEntity& order,
                                   const std::vector<std::shared_ptr<InvoiceDtoInvoice>>& invoices);
  QCoro::Task<> printRequest(QString path, Json body);
  QCoro::Task<> _printToWindowPrinter(QString base64Image);
  QCoro::Task<> _printToAndroidPrinter(QString base64Image);

  std::shared_ptr<InvoiceDtoInvoicesPaymantListCreditCardTransactions> creditCardTransaction_;
  std::optional<CitconResponse> citconResponse_;
  std::vector<std::shared_ptr<InvoiceDtoInvoice>> invoices_;
  std::shared_ptr<InvoiceDtoInvoice> invoice_;
  std::shared_ptr<InvoiceDtoEntity> invoiceDto_;

 Q_SIGNALS:
  void changed();

 private:
  CartProvider();

  Lines& lines();
  void reprice();
  void repriceSelected();
  void resolveLinks(LeftmanuDatamanuItems& item) const;
  std::shared_ptr<LeftmanuDataTaxes> _getItemTax(std::int64_t taxId) const;
  std::shared_ptr<LeftmanuDataModificationGroups> _getItemModifierGroup(std::int64_t groupId) const;
  void refreshCopy(const QString& key);

  // lookups
  std::shared_ptr<LeftmanuDatamanus> menu_;
  rec::List<LeftmanuDataModificationGroups> modificationGroups_;
  rec::List<LeftmanuDataVariantGroups> variantGroups_;
  rec::List<LeftmanuDataTaxes> taxes_;
  std::vector<std::shared_ptr<LeftmanuDataPromotions>> promotions_;
  std::string branchId_, companyId_, posId_, printerId_;

  // state
  std::shared_ptr<LeftmanuDatamanuItems> selectedMenuItem_;
  std::shared_ptr<OrderEntity> order_;
  std::shared_ptr<OrderDetailsList> selectedOrderDetail_;
  TipSelection selectedTip_;
  std::shared_ptr<OrderDetailsListModifierList> selectedModifierDetail_;
  std::shared_ptr<OrderDetailsListComboDetailList> selectedComboItemDetail_;
  std::shared_ptr<ComboDetailListModifierList> selectedComboItemModifierDetail_;
  Lines cartLines_;
  // After removeItem the cart lines are the order's detailsList itself, until the next initOrder.
  bool linesAreOrderLines_ = false;
};
