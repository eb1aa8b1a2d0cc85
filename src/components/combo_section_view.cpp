#include "components/combo_section_view.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "components/configured_line.h"
#include "foundation/clock.h"
#include "model/left_menu_options.h"
#include "model/money_text.h"
#include "model/order_entity.h"
#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "services/menu_catalogue.h"
#include "services/name_helper.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "widgets/choice_tile.h"
#include "widgets/kinetic_scroll.h"

namespace {

// Cells of sections that allow the same item more than once hold the buttons under the tile.
constexpr double kStepperAspect = (1080.0 - 10.0) / (1920.0 - 480.0);

// The combo line of the item in its section on the line being configured.
std::shared_ptr<OrderDetailsListComboDetailList> comboLineOf(const CartProvider& cart,
                                                             const ComboItem& item) {
  const auto line = configuredLine(cart);
  if (!line || !line->comboDetailsList) return nullptr;
  for (const auto& combo : *line->comboDetailsList)
    if (combo && combo->menuItemID == item.menuItemId && combo->comboSectionID == item.sectionId)
      return combo;
  return nullptr;
}

}  // namespace

ComboSectionView::ComboSectionView(Clock& clock, CartProvider& cart,
                                   TranslationService& translations,
                                   std::vector<std::shared_ptr<ComboSection>> sections,
                                   ItemPageFactory itemPage, QWidget* parent)
    : QWidget(parent),
      cart_(cart),
      translations_(translations),
      sections_(std::move(sections)),
      itemPage_(std::move(itemPage)) {
  setObjectName(QStringLiteral("comboSectionView"));
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("comboSections"));
  auto* column = new ScaledColumn(content);
  column->setMargins(20, 20, 20, 20);
  for (const auto& section : sections_) {
    if (!section) continue;
    const QString id = QString::fromStdString(section->id.value_or(""));
    Block block{section, plainLabel(QString(), content), plainLabel(QString(), content)};
    block.header->setObjectName(QStringLiteral("comboHeader_") + id);
    block.requirement->setObjectName(QStringLiteral("comboRequirement_") + id);
    block.header->setWordWrap(true);
    auto* header = new ScaledRow;
    header->addWidget(block.header, 1);
    header->addWidget(block.requirement);
    column->addLayout(header);
    column->addGap(20);

    const bool same = section->allowSameOption.value_or(false);
    auto* grid = new QWidget(content);
    grid->setObjectName(QStringLiteral("comboGrid_") + id);
    auto* cells = new TileGridLayout(4, 20, same ? 1 : 20, same ? kStepperAspect : 1.0, grid);
    // Items by ascending orderIndex, in place, as the section is shown.
    if (section->items) sortByOrderIndex(*section->items);
    for (const auto& item : section->items.value_or(decltype(section->items)::value_type{})) {
      if (!item || !item->menuItem.lock()) continue;  // no menu item to show or add
      const QString name =
          QStringLiteral("comboTile_%1_%2").arg(id).arg(item->menuItemId.value_or(0));
      Cell entry{item, section, new ChoiceTile(clock, ChoiceTile::Look::Outlined), nullptr};
      entry.tile->setObjectName(name);
      if (same) {
        entry.stepper = new ChoiceStepper;
        entry.stepper->setObjectName(name + QStringLiteral("_stepper"));
      }
      cells->addWidget(choiceCell(entry.tile, entry.stepper, grid));
      cells_.push_back(entry);
    }
    column->addWidget(grid);
    column->addGap(30);
    blocks_.push_back(block);
  }
  column->addStretch();
  for (const Cell& cell : cells_) {
    connect(cell.tile, &TapArea::tapped, this, [this, cell] { _itemClick(cell); });
    if (cell.stepper) {
      connect(cell.stepper->plus(), &TapArea::tapped, this, [this, cell] { _itemClick(cell); });
      connect(cell.stepper->minus(), &TapArea::tapped, this,
              [this, cell] { _removeComboItem(cell); });
    }
  }
  auto* outer = new ScaledColumn(this);
  QScrollArea* scroll = kineticScrollArea(content, this);
  scroll->setObjectName(QStringLiteral("comboScroll"));
  outer->addWidget(scroll);
  connect(&cart_, &CartProvider::changed, this, &ComboSectionView::refresh);
  retranslate();
  relayout();
}

QString ComboSectionView::headerText(const TranslationService& translations,
                                     const ComboSection& section) {
  const std::int64_t min = section.minSelections.value_or(0);
  const std::int64_t max = section.maxSelections.value_or(0);
  QString text = QString::fromStdString(section.sectionName.value_or("")) + QStringLiteral(" (") +
                 translations.translate(QStringLiteral("option.select"));
  if (min >= 1 && min != max) text += QString::number(min) + QStringLiteral(" - ");
  if (max >= 1) text += QString::number(max);
  return text + QLatin1Char(')');
}

void ComboSectionView::retranslate() {
  for (const Block& block : blocks_) {
    block.header->setText(headerText(translations_, *block.section));
    const bool required = block.section->minSelections.value_or(0) >= 1;
    block.requirement->setText(translations_.translate(
        required ? QStringLiteral("option.required") : QStringLiteral("option.optional")));
    setLabelColor(block.requirement, required ? AppTheme::primary : AppTheme::text);
    setLabelColor(block.header, AppTheme::text);
  }
  for (const Cell& cell : cells_) {
    const auto menuItem = cell.item->menuItem.lock();
    cell.tile->setTexts(
        QString::fromStdString(
            menuItem ? NameHelper::currentName(menuItem->nameList, translations_).value_or("")
                     : ""),
        moneyLabel(cell.item->price.value_or(0.0)));
  }
  refresh();
}

void ComboSectionView::relayout() {
  for (const Block& block : blocks_)
    for (QLabel* label : {block.header, block.requirement})
      label->setFont(DesignScale::font(32, QFont::DemiBold));
  for (const Cell& cell : cells_)
    if (cell.stepper) cell.stepper->setFixedHeight(DesignScale::px(60));
}

void ComboSectionView::refresh() {
  for (const Cell& cell : cells_) {
    const auto combo = comboLineOf(cart_, *cell.item);
    const int qty = combo ? int(combo->qty.value_or(0)) : 0;
    cell.tile->setChosen(bool(combo));
    cell.tile->setCount(qty);
    cell.tile->setEnabled(bool(configuredLine(cart_)));
    if (cell.stepper) {
      cell.stepper->setCount(qty);
      cell.stepper->plus()->setEnabled(bool(configuredLine(cart_)));
    }
  }
}

void ComboSectionView::_itemClick(const Cell& cell) {
  if (!isOnTopPage(this) || !configuredLine(cart_)) return;
  // The shown section of the item's section id.
  std::shared_ptr<ComboSection> section;
  for (const auto& shown : sections_)
    if (shown && shown->id == cell.item->sectionId) section = shown;
  if (!section) section = cell.section;
  const bool added = cart_.addComboItem(*cell.item, *section);
  const auto menuItem = cell.item->menuItem.lock();
  const bool hasSizes = cell.item->prices && !cell.item->prices->empty();
  const bool hasModifiers =
      menuItem && menuItem->modifierGroups && !menuItem->modifierGroups->empty();
  if (!added || !(hasSizes || hasModifiers)) return;
  if (Navigator* navigator = Navigator::of(this))
    runDetached(
        this, "open the combo item screen",
        navigator->push(RouteNames::comboOption, RouteTable::pageArgument(itemPage_(cell.item))));
}

void ComboSectionView::_removeComboItem(const Cell& cell) {
  if (!isOnTopPage(this) || !configuredLine(cart_)) return;
  cart_.minusComboItem(*cell.item, *cell.section);
}
