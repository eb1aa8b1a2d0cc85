#include "components/choice_group_page.h"

#include <QLabel>
#include <QScrollArea>
#include <string>

#include "components/configured_line.h"
#include "components/option_list_text.h"
#include "foundation/clock.h"
#include "model/left_menu_catalogue.h"
#include "model/money_text.h"
#include "model/order_entity.h"
#include "model/record_text.h"
#include "services/menu_catalogue.h"
#include "services/name_helper.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "widgets/choice_tile.h"
#include "widgets/kinetic_scroll.h"

namespace {

// Cells of the grid: width over height.
constexpr double kCellAspect = (1080.0 - 10.0) / (1920.0 - 485.0);

// The line's entry of the modifier item.
std::shared_ptr<OrderDetailsListModifierList> entryOf(
    const std::shared_ptr<OrderDetailsList>& line,
    const LeftmanuDataModificationGroupsModifierItems& item) {
  if (!line) return nullptr;
  for (const auto& entry : rec::elements(line->modifierList))
    if (entry && entry->modifierItemID == item.id) return entry;
  return nullptr;
}

// The item's price entry of the variant: variantIds is the variant's id in decimal.
std::shared_ptr<LeftmanuDatamanuItemsPriceList> priceOf(
    const LeftmanuDatamanuItems& item, const LeftmanuDataVariantGroupsVariantList& v) {
  if (!v.id) return nullptr;
  const std::string id = std::to_string(*v.id);
  for (const auto& entry : rec::elements(item.priceList))
    if (entry && entry->variantIds == id) return entry;
  return nullptr;
}

}  // namespace

ChoiceGroupPage::ChoiceGroupPage(Clock& clock, CartProvider& cart, TranslationService& translations,
                                 std::shared_ptr<LeftmanuDatamanuItems> item,
                                 std::shared_ptr<LeftmanuDataVariantGroups> group, QWidget* parent)
    : QWidget(parent),
      cart_(cart),
      translations_(translations),
      item_(std::move(item)),
      variantGroup_(std::move(group)) {
  std::vector<Cell> cells;
  for (const auto& variant : rec::elements(variantGroup_->variantList)) {
    Cell cell;
    cell.variant = variant;
    if (variant && priceOf(*item_, *variant)) {
      cell.tile = new ChoiceTile(clock, ChoiceTile::Look::Filled);
      cell.tile->setObjectName(QStringLiteral("variantTile_%1").arg(variant->id.value_or(0)));
    }
    cells.push_back(cell);
  }
  build(QStringLiteral("variantPage_%1").arg(variantGroup_->id.value_or(0)), std::move(cells));
}

ChoiceGroupPage::ChoiceGroupPage(Clock& clock, CartProvider& cart, TranslationService& translations,
                                 std::shared_ptr<LeftmanuDataModificationGroups> group,
                                 QWidget* parent)
    : QWidget(parent), cart_(cart), translations_(translations), modifierGroup_(std::move(group)) {
  if (modifierGroup_->modifierItems) sortByOrderIndex(*modifierGroup_->modifierItems);
  const std::string type = modifierGroup_->type.value_or("");
  const bool same = modifierGroup_->allowSameOption.value_or(false);
  std::vector<Cell> cells;
  for (const auto& item : rec::elements(modifierGroup_->modifierItems)) {
    Cell cell;
    cell.modifier = item;
    if (item && (type == "0" || type == "1")) {
      cell.request = type == "0";
      cell.tile = new ChoiceTile(
          clock, cell.request ? ChoiceTile::Look::Filled : ChoiceTile::Look::Outlined);
      cell.tile->setObjectName(QStringLiteral("modifierTile_%1").arg(item->id.value_or(0)));
      if (!cell.request && same) {
        cell.stepper = new ChoiceStepper;
        cell.stepper->setObjectName(
            QStringLiteral("modifierTile_%1_stepper").arg(item->id.value_or(0)));
      }
    }
    cells.push_back(cell);
  }
  build(QStringLiteral("modifierPage_%1").arg(modifierGroup_->id.value_or(0)), std::move(cells));
}

ChoiceGroupPage::~ChoiceGroupPage() = default;

void ChoiceGroupPage::build(const QString& name, std::vector<Cell> cells) {
  setObjectName(name);
  text_ = plainLabel(QString(), this);
  requirement_ = plainLabel(QString(), this);
  text_->setObjectName(QStringLiteral("pageHeader"));
  requirement_->setObjectName(QStringLiteral("pageRequirement"));
  text_->setWordWrap(true);
  auto* column = new ScaledColumn(this);
  auto* row = new ScaledRow;
  row->addWidget(text_, 1);
  row->addWidget(requirement_);
  column->addLayout(row);
  column->addGap(20);
  auto* grid = new QWidget;
  grid->setObjectName(name + QStringLiteral("_grid"));
  auto* layout = new TileGridLayout(4, 20, 20, kCellAspect, grid);
  const bool same = modifierGroup_ && modifierGroup_->allowSameOption.value_or(false);
  for (Cell& cell : cells) {
    if (!cell.tile) {
      layout->addEmptyCell();
      continue;
    }
    layout->addWidget(choiceCell(cell.tile, cell.stepper, grid));
    if (cell.variant) {
      connect(cell.tile, &TapArea::tapped, this, [this, v = cell.variant] { variantTapped(v); });
    } else if (cell.request) {
      connect(cell.tile, &TapArea::tapped, this, [this, m = cell.modifier] { requestTapped(m); });
    } else {
      const auto add = [this, m = cell.modifier, same] { optionAdded(m, same); };
      connect(cell.tile, &TapArea::tapped, this, add);
      if (cell.stepper) {
        connect(cell.stepper->plus(), &TapArea::tapped, this, add);
        connect(cell.stepper->minus(), &TapArea::tapped, this,
                [this, m = cell.modifier] { optionReduced(m); });
      }
    }
    cells_.push_back(cell);
  }
  QScrollArea* scroll = kineticScrollArea(grid, this);
  scroll->setObjectName(name + QStringLiteral("_scroll"));
  column->addWidget(scroll, 1);
}

void ChoiceGroupPage::retranslate() {
  QString key;
  if (variantGroup_) {
    text_->setText(
        translations_.translate(QStringLiteral("option.select")) +
        recordText(NameHelper::currentName(variantGroup_->nameList, translations_, true)));
    key = QStringLiteral("option.required");
  } else {
    text_->setText(OptionText::modifierHeader(translations_, *modifierGroup_));
    key = OptionText::requirementKey(modifierGroup_->minSelections);
  }
  requirement_->setText(translations_.translate(key));
  setLabelColor(requirement_,
                key == QLatin1String("option.required") ? AppTheme::primary : AppTheme::cursor);
  for (const Cell& cell : cells_) {
    if (cell.variant) {
      const auto price = priceOf(*item_, *cell.variant);
      cell.tile->setTexts(
          recordText(NameHelper::currentName(cell.variant->nameList, translations_, true)),
          moneyLabel(price->price.value_or(0.0)));
    } else {
      const double price = cell.modifier->price.value_or(0.0);
      // A request shows its price only when there is one; an option always.
      cell.tile->setTexts(
          recordText(NameHelper::currentName(cell.modifier->nameList, translations_)),
          cell.request && price <= 0 ? QString() : moneyLabel(price));
    }
  }
}

void ChoiceGroupPage::relayout() {
  for (QLabel* label : {text_, requirement_})
    label->setFont(DesignScale::font(32, QFont::DemiBold));
  for (const Cell& cell : cells_)
    if (cell.stepper) cell.stepper->setFixedHeight(DesignScale::px(60));
}

void ChoiceGroupPage::refresh() {
  const auto line = configuredLine(cart_);
  for (const Cell& cell : cells_) {
    cell.tile->setEnabled(bool(line));
    if (cell.stepper) cell.stepper->plus()->setEnabled(bool(line));
    if (cell.variant) {
      bool chosen = false;
      if (line)
        for (const auto& entry : rec::elements(line->variantList))
          if (entry && entry->variantID == cell.variant->id) chosen = true;
      cell.tile->setChosen(chosen);
      continue;
    }
    const auto entry = entryOf(line, *cell.modifier);
    const int qty = entry ? int(entry->qty.value_or(0)) : 0;
    cell.tile->setChosen(bool(entry));
    cell.tile->setCount(qty);
    if (cell.stepper) cell.stepper->setCount(qty);
  }
}
