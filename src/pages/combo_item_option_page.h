#pragma once

#include <memory>
#include <vector>

#include "ui/page.h"

class CartProvider;
class ChoiceStepper;
class ChoiceTile;
class Clock;
class LabelButton;
class QLabel;
class ToastService;
class TranslationService;
struct ComboItem;
struct ComboItemPrice;
struct LeftmanuDataModificationGroups;
struct LeftmanuDataModificationGroupsModifierItems;

// The combo item screen ("/combo-option", shown as its own argument): configures the combo line
// the cart has just added for a combo item: a size block from the combo item's prices (the first
// size taken when the line has none) and one block per modifier group of its menu item. "cancel"
// removes the combo line; "confirm" keeps it once every group's minimum is met. Every choice
// goes to the cart at once.
class ComboItemOptionPage : public Page {
  Q_OBJECT
 public:
  // The tiles' presses run on clock.
  ComboItemOptionPage(CartProvider& cart, TranslationService& translations, Clock& clock,
                      ToastService& toasts, std::shared_ptr<ComboItem> comboItem,
                      QWidget* parent = nullptr);
  ~ComboItemOptionPage() override;

  bool isComboMeetRequirements();

 protected:
  void retranslate() override;
  void relayout() override;

 private:
  struct SizeCell {
    std::shared_ptr<ComboItemPrice> price;
    ChoiceTile* tile;
  };
  struct ModifierCell {
    std::shared_ptr<LeftmanuDataModificationGroupsModifierItems> item;
    std::shared_ptr<LeftmanuDataModificationGroups> group;
    ChoiceTile* tile;
    ChoiceStepper* stepper;
  };
  struct Header {
    QLabel* text;
    QLabel* requirement;
    std::shared_ptr<LeftmanuDataModificationGroups> group;  // nullptr: the size block
  };

  void refresh();
  void preselectSize();
  void _backClick();
  void _confirmClick();

  CartProvider& cart_;
  ToastService& toasts_;
  std::shared_ptr<ComboItem> comboItem_;
  std::vector<std::shared_ptr<LeftmanuDataModificationGroups>> groups_;
  std::vector<std::shared_ptr<LeftmanuDataModificationGroups>> unmet_;
  std::vector<Header> headers_;
  std::vector<SizeCell> sizes_;
  std::vector<ModifierCell> modifiers_;
  LabelButton* cancel_;
  LabelButton* confirm_;
  bool closing_ = false;
};
