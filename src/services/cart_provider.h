#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/pricing_context.h"
#include "model/tip_selection.h"

class Clock;
class KioskSettings;
struct ComboDetailListModifierList;
struct ComboItem;
struct ComboItemPrice;
struct ComboSection;
struct LeftmanuDataModificationGroups;
struct LeftmanuDataModificationGroupsModifierItems;
struct LeftmanuDataPromotions;
struct LeftmanuDataTaxes;
struct LeftmanuDataVariantGroups;
struct LeftmanuDataVariantGroupsVariantList;
struct LeftmanuDatamanuItems;
struct LeftmanuDatamanus;
struct OrderDetailsList;
struct OrderDetailsListComboDetailList;
struct OrderDetailsListModifierList;
struct OrderEntity;

// The one shared state object through which the ordering and checkout screens change the current
// order. Every operation that changes what the screens show ends with the repricing it needs and
// exactly one changed() signal; initOrder, setItemQty, setModifierQty, setDefaultVariant, the
// lookup setters and the plain setters announce nothing. Paying for the order is the checkout
// service's (checkout_service.h), printing the receipt printer's (receipt_printer.h).
class CartProvider : public QObject {
  Q_OBJECT
 public:
  using Lines = std::vector<std::shared_ptr<OrderDetailsList>>;
  // The store lookups as the records hold lists (rec::List).
  template <class T>
  using List = std::optional<std::vector<std::shared_ptr<T>>>;

  // Made once by the composition root; reads the ids it copies from settings. Its orders and
  // lines are stamped and priced at the clock's present moment; both outlive it.
  CartProvider(Clock& clock, KioskSettings& settings);

  // ---- store lookups, handed over after each menu download (no announcement) --------------
  const List<LeftmanuDataTaxes>& taxes() const { return taxes_; }
  void setTaxes(List<LeftmanuDataTaxes> taxes) { taxes_ = std::move(taxes); }
  const std::vector<std::shared_ptr<LeftmanuDataPromotions>>& promotions() const {
    return promotions_;
  }
  void setPromotions(std::vector<std::shared_ptr<LeftmanuDataPromotions>> promotions) {
    promotions_ = std::move(promotions);
  }
  const List<LeftmanuDataVariantGroups>& variantGroups() const { return variantGroups_; }
  void setVariantGroups(List<LeftmanuDataVariantGroups> groups) {
    variantGroups_ = std::move(groups);
  }
  const List<LeftmanuDataModificationGroups>& modificationGroups() const {
    return modificationGroups_;
  }
  // Also links every modifier item of every group to its group.
  void setModificationGroups(List<LeftmanuDataModificationGroups> groups);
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
  // Starts a new order of the type (3 take-out, 5 eat-in) and prices it; no announcement but
  // orderLeft for the order it replaces.
  void initOrder(std::int64_t orderTypeID);
  // Empties the cart lines, drops the order (orderLeft first) and clears the tip choice for the
  // next order.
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

 Q_SIGNALS:
  void changed();
  // The cart is about to leave its order, which it still holds: clearCart drops it, or initOrder
  // replaces it. The one notice for whoever keeps work on an order (its card payment).
  void orderLeft(const std::shared_ptr<OrderEntity>& order);

 private:
  Lines& lines();
  void reprice();
  void repriceSelected();
  void resolveLinks(LeftmanuDatamanuItems& item) const;
  std::shared_ptr<LeftmanuDataTaxes> _getItemTax(std::int64_t taxId) const;
  std::shared_ptr<LeftmanuDataModificationGroups> _getItemModifierGroup(std::int64_t groupId) const;
  void refreshCopy(const QString& key);

  Clock& clock_;
  KioskSettings& settings_;

  // lookups
  std::shared_ptr<LeftmanuDatamanus> menu_;
  List<LeftmanuDataModificationGroups> modificationGroups_;
  List<LeftmanuDataVariantGroups> variantGroups_;
  List<LeftmanuDataTaxes> taxes_;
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
