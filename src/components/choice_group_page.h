#pragma once

#include <QWidget>
#include <memory>
#include <vector>

class Clock;
class ChoiceStepper;
class ChoiceTile;
class CartProvider;
class QLabel;
class TranslationService;
struct LeftmanuDataModificationGroups;
struct LeftmanuDataModificationGroupsModifierItems;
struct LeftmanuDataVariantGroups;
struct LeftmanuDataVariantGroupsVariantList;
struct LeftmanuDatamanuItems;

// One page of the option wizard for a variant group or a modifier group: the group's header and
// requirement over a grid of choice tiles, with a stepper under each option of a modifier group
// that allows the same option again. It shows the configured line's choices; taps go out as
// signals, and the wizard decides whether they act.
class ChoiceGroupPage : public QWidget {
  Q_OBJECT
 public:
  using Variant = std::shared_ptr<LeftmanuDataVariantGroupsVariantList>;
  using ModifierItem = std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>;

  // The group's variants; those without a price entry of the item leave their cell empty.
  ChoiceGroupPage(Clock& clock, CartProvider& cart, TranslationService& translations,
                  std::shared_ptr<LeftmanuDatamanuItems> item,
                  std::shared_ptr<LeftmanuDataVariantGroups> group, QWidget* parent = nullptr);
  // The group's items by ascending orderIndex: requests (type "0") or options (type "1").
  ChoiceGroupPage(Clock& clock, CartProvider& cart, TranslationService& translations,
                  std::shared_ptr<LeftmanuDataModificationGroups> group, QWidget* parent = nullptr);
  ~ChoiceGroupPage() override;

  void retranslate();
  void relayout();
  // Marks the configured line's choices; without a line every tile is off.
  void refresh();

 Q_SIGNALS:
  void variantTapped(const Variant& variant);
  void requestTapped(const ModifierItem& item);
  void optionAdded(const ModifierItem& item, bool allowSameOption);
  void optionReduced(const ModifierItem& item);

 private:
  struct Cell {
    ChoiceTile* tile = nullptr;
    ChoiceStepper* stepper = nullptr;
    Variant variant;
    ModifierItem modifier;
    bool request = false;
  };

  void build(const QString& name, std::vector<Cell> cells);

  CartProvider& cart_;
  TranslationService& translations_;
  std::shared_ptr<LeftmanuDatamanuItems> item_;
  std::shared_ptr<LeftmanuDataVariantGroups> variantGroup_;
  std::shared_ptr<LeftmanuDataModificationGroups> modifierGroup_;
  QLabel* text_ = nullptr;
  QLabel* requirement_ = nullptr;
  std::vector<Cell> cells_;
};
