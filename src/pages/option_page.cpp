#include "pages/option_page.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "components/combo_section_view.h"
#include "components/configured_line.h"
#include "components/item_summary_pane.h"
#include "components/option_list_text.h"
#include "model/left_menu_catalogue.h"
#include "model/money_text.h"
#include "model/order_entity.h"
#include "model/order_line_options.h"
#include "model/record_text.h"
#include "services/cart_provider.h"
#include "services/menu_catalogue.h"
#include "services/my_order_provider.h"
#include "services/name_helper.h"
#include "services/shared_state.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "ui/toast_service.h"
#include "widgets/choice_tile.h"
#include "widgets/kinetic_scroll.h"
#include "widgets/label_button.h"
#include "widgets/page_slider.h"
#include "widgets/rounded_panel.h"

namespace {

// Cells of the variant and modifier pages: width over height.
constexpr double kCellAspect = (1080.0 - 10.0) / (1920.0 - 485.0);

template <class T>
const std::vector<std::shared_ptr<T>>& orEmpty(
    const std::optional<std::vector<std::shared_ptr<T>>>& list) {
  static const std::vector<std::shared_ptr<T>> empty;
  return list ? *list : empty;
}

// The line's entry of the modifier item.
std::shared_ptr<OrderDetailsListModifierList> entryOf(
    const LeftmanuDataModificationGroupsModifierItems& item) {
  const auto line = configuredLine();
  if (!line || !line->modifierList) return nullptr;
  for (const auto& entry : *line->modifierList)
    if (entry && entry->modifierItemID == item.id) return entry;
  return nullptr;
}

// The item's price entry of the variant: variantIds is the variant's id in decimal.
std::shared_ptr<LeftmanuDatamanuItemsPriceList> priceOf(
    const LeftmanuDatamanuItems& item, const LeftmanuDataVariantGroupsVariantList& v) {
  if (!v.id) return nullptr;
  const std::string id = std::to_string(*v.id);
  for (const auto& entry : orEmpty(item.priceList))
    if (entry && entry->variantIds == id) return entry;
  return nullptr;
}

}  // namespace

OptionPage::OptionPage(std::shared_ptr<LeftmanuDatamanuItems> menuItem, bool isEdit,
                       QWidget* parent)
    : Page(QStringLiteral("OptionPage"), parent),
      menuItem_(menuItem ? std::move(menuItem) : std::make_shared<LeftmanuDatamanuItems>()),
      isEdit_(isEdit),
      pages_(new PageSlider),
      back_(new LabelButton(
          {.outline = QColor(0x9E, 0x9E, 0x9E), .outlineUnits = 1, .label = AppTheme::text})),
      next_(new LabelButton({.fill = AppTheme::accent, .label = Qt::white})) {
  back_->setObjectName(QStringLiteral("backButton"));
  next_->setObjectName(QStringLiteral("nextButton"));
  pages_->setObjectName(QStringLiteral("optionPages"));
  openingWork();
  summary_ = new ItemSummaryPane(menuItem_, variantGroups_, this);
  buildPages();

  auto* card = new RoundedPanel(Qt::white, 15, this);
  card->setObjectName(QStringLiteral("optionCard"));
  auto* cardColumn = new ScaledColumn(card);
  cardColumn->setMargins(20, 20, 20, 0);
  pages_->setParent(card);
  cardColumn->addWidget(pages_, 1);
  auto* footer = new ScaledRow;
  back_->setParent(card);
  next_->setParent(card);
  footer->addFixed(back_, 350, 80, Qt::AlignVCenter);
  footer->addGap(20);
  footer->addFixed(next_, 0, 80, Qt::AlignVCenter);
  footer->setStretchFactor(next_, 1);
  auto* footerBox = new QWidget(card);
  footerBox->setObjectName(QStringLiteral("optionFooter"));
  footerBox->setLayout(footer);
  cardColumn->addFixed(footerBox, 0, 132);

  auto* column = new ScaledColumn(this);
  column->addFixed(summary_, 0, ItemSummaryPane::kHeight);
  column->addWidget(card, 1);

  connect(back_, &TapArea::tapped, this, &OptionPage::_backClick);
  connect(next_, &TapArea::tapped, this, &OptionPage::_nextOrSkipClick);
  connect(summary_, &ItemSummaryPane::lineRemoved, this, &OptionPage::closeWizard);
  connect(&SharedState::cart(), &CartProvider::changed, this, &OptionPage::refresh);
  moveTo(0);
}

OptionPage::~OptionPage() = default;

void OptionPage::openingWork() {
  CartProvider& cart = SharedState::cart();
  const auto& item = *menuItem_;
  // The item's modifier and variant groups among the download's, by ascending orderIndex.
  std::vector<std::int64_t> modifierIds, variantIds;
  for (const auto& link : orEmpty(item.modifierGroups))
    if (link && link->modifierGroupID) modifierIds.push_back(*link->modifierGroupID);
  for (const auto& link : orEmpty(item.variantGroups))
    if (link && link->variantGroupID) variantIds.push_back(*link->variantGroupID);
  for (const auto& group : orEmpty(cart.modificationGroups()))
    if (group && group->id && std::ranges::find(modifierIds, *group->id) != modifierIds.end())
      modifierGroups_.push_back(group);
  for (const auto& group : orEmpty(cart.variantGroups()))
    if (group && group->id && std::ranges::find(variantIds, *group->id) != variantIds.end())
      variantGroups_.push_back(group);
  sortByOrderIndex(modifierGroups_);
  sortByOrderIndex(variantGroups_);

  // The default variant for a line without one: the variant of the default price entry.
  const auto line = configuredLine();
  if (line && !variantGroups_.empty() && (!line->variantList || line->variantList->empty())) {
    std::shared_ptr<LeftmanuDatamanuItemsPriceList> fallback;
    for (const auto& entry : orEmpty(item.priceList))
      if (entry && entry->isDefault.value_or(false)) {
        fallback = entry;
        break;
      }
    const auto defaultVariant = [&]() -> std::shared_ptr<LeftmanuDataVariantGroupsVariantList> {
      if (!fallback || !fallback->variantIds) return nullptr;
      for (const auto& group : variantGroups_)
        for (const auto& variant : orEmpty(group->variantList))
          if (variant && variant->id && std::to_string(*variant->id) == *fallback->variantIds)
            return variant;  // the first match
      return nullptr;
    }();
    if (defaultVariant) cart.setDefaultVariant(defaultVariant);
  }

  // Combo sections by ascending orderIndex, each combo item linked to its menu item.
  comboSections_ = orEmpty(item.comboSections);
  std::erase(comboSections_, nullptr);
  sortByOrderIndex(comboSections_);
  const auto& all = SharedState::myOrder().menuItems();
  for (const auto& section : comboSections_)
    for (const auto& comboItem : orEmpty(section->items)) {
      if (!comboItem) continue;
      std::shared_ptr<LeftmanuDatamanuItems> match;
      int matches = 0;
      for (const auto& candidate : all)
        if (candidate && candidate->id && candidate->id == comboItem->menuItemId)
          match = candidate, ++matches;
      comboItem->menuItem = matches == 1 ? match : nullptr;
    }
  pageCount_ =
      int(variantGroups_.size() + modifierGroups_.size()) + (comboSections_.empty() ? 0 : 1);
}

void OptionPage::buildPages() {
  if (!comboSections_.empty()) {
    comboView_ = new ComboSectionView(comboSections_, pages_);
    pages_->addPage(comboView_);
  }
  for (const auto& group : variantGroups_) {
    std::vector<Cell> cells;
    for (const auto& variant : orEmpty(group->variantList)) {
      Cell cell;
      cell.variant = variant;
      if (variant && priceOf(*menuItem_, *variant)) {
        cell.tile = new ChoiceTile(ChoiceTile::Look::Filled);
        cell.tile->setObjectName(QStringLiteral("variantTile_%1").arg(variant->id.value_or(0)));
      }
      cells.push_back(cell);
    }
    pages_->addPage(gridPage(QStringLiteral("variantPage_%1").arg(group->id.value_or(0)),
                             {nullptr, nullptr, group, nullptr}, std::move(cells)));
  }
  for (const auto& group : modifierGroups_) {
    if (group->modifierItems) sortByOrderIndex(*group->modifierItems);
    const std::string type = group->type.value_or("");
    const bool same = group->allowSameOption.value_or(false);
    std::vector<Cell> cells;
    for (const auto& item : orEmpty(group->modifierItems)) {
      Cell cell;
      cell.modifier = item;
      cell.group = group;
      if (item && (type == "0" || type == "1")) {
        cell.request = type == "0";
        cell.tile =
            new ChoiceTile(cell.request ? ChoiceTile::Look::Filled : ChoiceTile::Look::Outlined);
        cell.tile->setObjectName(QStringLiteral("modifierTile_%1").arg(item->id.value_or(0)));
        if (!cell.request && same) {
          cell.stepper = new ChoiceStepper;
          cell.stepper->setObjectName(
              QStringLiteral("modifierTile_%1_stepper").arg(item->id.value_or(0)));
        }
      }
      cells.push_back(cell);
    }
    pages_->addPage(gridPage(QStringLiteral("modifierPage_%1").arg(group->id.value_or(0)),
                             {nullptr, nullptr, nullptr, group}, std::move(cells)));
  }
}

QWidget* OptionPage::gridPage(const QString& name, PageHeader header, std::vector<Cell> cells) {
  auto* page = new QWidget;
  page->setObjectName(name);
  header.text = plainLabel(QString(), page);
  header.requirement = plainLabel(QString(), page);
  header.text->setObjectName(QStringLiteral("pageHeader"));
  header.requirement->setObjectName(QStringLiteral("pageRequirement"));
  header.text->setWordWrap(true);
  auto* column = new ScaledColumn(page);
  auto* row = new ScaledRow;
  row->addWidget(header.text, 1);
  row->addWidget(header.requirement);
  column->addLayout(row);
  column->addGap(20);
  auto* grid = new QWidget;
  grid->setObjectName(name + QStringLiteral("_grid"));
  auto* layout = new TileGridLayout(4, 20, 20, kCellAspect, grid);
  for (Cell& cell : cells) {
    if (!cell.tile) {
      layout->addEmptyCell();
      continue;
    }
    layout->addWidget(choiceCell(cell.tile, cell.stepper, grid));
    if (cell.variant) {
      connect(cell.tile, &TapArea::tapped, this, [this, cell] { _variantClick(cell); });
    } else if (cell.request) {
      connect(cell.tile, &TapArea::tapped, this, [this, cell] { _requestItemClick(cell); });
    } else {
      const auto add = [this, cell] {
        if (canAct() && configuredLine())
          SharedState::cart().addModifier(cell.modifier,
                                          cell.group->allowSameOption.value_or(false));
      };
      connect(cell.tile, &TapArea::tapped, this, add);
      if (cell.stepper) {
        connect(cell.stepper->plus(), &TapArea::tapped, this, add);
        connect(cell.stepper->minus(), &TapArea::tapped, this, [this, cell] {
          if (canAct() && configuredLine()) SharedState::cart().minusModifier(cell.modifier);
        });
      }
    }
    cells_.push_back(cell);
  }
  QScrollArea* scroll = kineticScrollArea(grid, page);
  scroll->setObjectName(name + QStringLiteral("_scroll"));
  column->addWidget(scroll, 1);
  headers_.push_back(header);
  return page;
}

void OptionPage::retranslate() {
  for (const PageHeader& header : headers_) {
    QString key;
    if (header.variantGroup) {
      header.text->setText(
          i18n(QStringLiteral("option.select")) +
          recordText(NameHelper::currentName(header.variantGroup->nameList, true)));
      key = QStringLiteral("option.required");
    } else {
      header.text->setText(OptionText::modifierHeader(*header.modifierGroup));
      key = OptionText::requirementKey(header.modifierGroup->minSelections);
    }
    header.requirement->setText(i18n(key));
    setLabelColor(header.requirement,
                  key == QLatin1String("option.required") ? AppTheme::primary : AppTheme::cursor);
  }
  for (const Cell& cell : cells_) {
    if (cell.variant) {
      const auto price = priceOf(*menuItem_, *cell.variant);
      cell.tile->setTexts(recordText(NameHelper::currentName(cell.variant->nameList, true)),
                          QString::fromStdString(moneyText(price->price.value_or(0.0))));
    } else {
      const double price = cell.modifier->price.value_or(0.0);
      // A request shows its price only when there is one; an option always.
      cell.tile->setTexts(
          recordText(NameHelper::currentName(cell.modifier->nameList)),
          cell.request && price <= 0 ? QString() : QString::fromStdString(moneyText(price)));
    }
  }
  back_->setText(i18n(QStringLiteral("back")));
  summary_->retranslate();
  if (comboView_) comboView_->retranslate();
  refresh();
}

void OptionPage::relayout() {
  for (const PageHeader& header : headers_)
    for (QLabel* label : {header.text, header.requirement})
      label->setFont(DesignScale::font(32, QFont::DemiBold));
  for (const Cell& cell : cells_)
    if (cell.stepper) cell.stepper->setFixedHeight(DesignScale::px(60));
  summary_->relayout();
  if (comboView_) comboView_->relayout();
}

void OptionPage::refresh() {
  const auto line = configuredLine();
  for (const Cell& cell : cells_) {
    cell.tile->setEnabled(bool(line));
    if (cell.stepper) cell.stepper->plus()->setEnabled(bool(line));
    if (cell.variant) {
      bool chosen = false;
      if (line)
        for (const auto& entry : orEmpty(line->variantList))
          if (entry && entry->variantID == cell.variant->id) chosen = true;
      cell.tile->setChosen(chosen);
      continue;
    }
    const auto entry = entryOf(*cell.modifier);
    const int qty = entry ? int(entry->qty.value_or(0)) : 0;
    cell.tile->setChosen(bool(entry));
    cell.tile->setCount(qty);
    if (cell.stepper) cell.stepper->setCount(qty);
  }
  next_->setText(i18n(currentPage_ == pageCount_ - 1 ? QStringLiteral("option.addToCart")
                                                     : QStringLiteral("option.next")));
}

void OptionPage::moveTo(int page) {
  currentPage_ = page;
  pages_->slideTo(page);
  const int firstModifierPage = int(variantGroups_.size()) + (comboSections_.empty() ? 0 : 1);
  const int modifierIndex = page - firstModifierPage;
  currentModifierGroup_ = modifierIndex >= 0 && modifierIndex < int(modifierGroups_.size())
                              ? modifierGroups_[modifierIndex]
                              : nullptr;
  refresh();
}

bool OptionPage::isComboMeetRequirements() {
  unmetComboSections_.clear();
  const auto line = configuredLine();
  for (const auto& section : comboSections_) {
    std::int64_t sum = 0;
    if (line)
      for (const auto& combo : orEmpty(line->comboDetailsList))
        if (combo && combo->comboSectionID == section->id) sum += combo->qty.value_or(0);
    if (sum < section->minSelections.value_or(0)) unmetComboSections_.push_back(section);
  }
  return unmetComboSections_.empty();
}

void OptionPage::_nextOrSkipClick() {
  if (!canAct()) return;
  const auto line = configuredLine();
  if (!line) return closeWizard();  // the order went away under the wizard
  if (!isComboMeetRequirements()) {
    const auto& section = *unmetComboSections_.front();
    ToastService::show(
        i18n(QStringLiteral("option.atLeast"),
             {{QStringLiteral("min"), QString::number(section.minSelections.value_or(0))},
              {QStringLiteral("name"), QString::fromStdString(section.sectionName.value_or(""))}}));
    return;
  }
  if (currentModifierGroup_) {
    const std::string type = currentModifierGroup_->type.value_or("");
    const std::int64_t min = currentModifierGroup_->minSelections.value_or(0);
    if ((type == "0" || type == "1") &&
        min > orders::getModifierDetailsInGroup(*line, currentModifierGroup_->id.value_or(0))) {
      ToastService::show(i18n(QStringLiteral("option.mustSelect"),
                              {{QStringLiteral("min"), QString::number(min)}}));
      return;
    }
  }
  if (currentPage_ >= pageCount_ - 1) {
    SharedState::cart().addToCart();
    return closeWizard();
  }
  moveTo(currentPage_ + 1);
}

void OptionPage::_backClick() {
  if (!canAct()) return;
  if (currentPage_ == 0) {
    if (!isEdit_ && configuredLine()) SharedState::cart().removeItem();
    return closeWizard();
  }
  moveTo(currentPage_ - 1);
}

void OptionPage::_variantClick(const Cell& cell) {
  if (!canAct() || !configuredLine()) return;
  SharedState::cart().addVariant(cell.variant);
  if (currentPage_ < pageCount_ - 1) moveTo(currentPage_ + 1);
}

void OptionPage::_requestItemClick(const Cell& cell) {
  if (!canAct() || !configuredLine()) return;
  if (SharedState::cart().addRequestModifier(cell.modifier) && currentPage_ < pageCount_ - 1)
    moveTo(currentPage_ + 1);
}

bool OptionPage::canAct() const { return isTopPage() && !closing_ && !pages_->isSliding(); }

void OptionPage::closeWizard() {
  if (closing_) return;
  closing_ = true;
  if (Navigator* nav = navigator()) nav->pop();
}
