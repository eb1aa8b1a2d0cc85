#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class Clock;
class ChoiceStepper;
class ChoiceTile;
class CartProvider;
class QLabel;
class TranslationService;
struct ComboItem;
struct ComboSection;

// The combo page of the option wizard (ComboSectionWidget): one block per combo section, its
// header stating how many items it takes, and a grid of its combo items. A tap adds the combo
// item to the line being configured through the cart; a new combo line whose item has sizes or
// modifiers opens the combo item screen. Sections that allow the same item more than once have
// minus and plus under each tile. What is chosen is read from the line at every cart change.
// Combo items without their menu item are left out.
class ComboSectionView : public QWidget {
  Q_OBJECT
 public:
  // Builds the combo item screen for a combo item; the option wizard hands it in.
  using ItemPageFactory = std::function<QWidget*(std::shared_ptr<ComboItem>)>;

  ComboSectionView(Clock& clock, CartProvider& cart, TranslationService& translations,
                   std::vector<std::shared_ptr<ComboSection>> sections, ItemPageFactory itemPage,
                   QWidget* parent = nullptr);

  // The header of section i: "<name> (<select><min - ><max>)".
  static QString headerText(const TranslationService& translations, const ComboSection& section);

  void retranslate();
  void relayout();

 private:
  struct Cell {
    std::shared_ptr<ComboItem> item;
    std::shared_ptr<ComboSection> section;
    ChoiceTile* tile;
    ChoiceStepper* stepper;  // nullptr without allowSameOption
  };
  struct Block {
    std::shared_ptr<ComboSection> section;
    QLabel* header;
    QLabel* requirement;
  };

  void refresh();
  void _itemClick(const Cell& cell);
  void _removeComboItem(const Cell& cell);

  CartProvider& cart_;
  TranslationService& translations_;
  std::vector<std::shared_ptr<ComboSection>> sections_;
  ItemPageFactory itemPage_;
  std::vector<Block> blocks_;
  std::vector<Cell> cells_;
};
