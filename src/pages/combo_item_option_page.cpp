#include "pages/combo_item_option_page.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "components/configured_line.h"
#include "components/option_list_text.h"
#include "foundation/clock.h"
#include "model/left_menu_options.h"
#include "model/money_text.h"
#include "model/order_entity.h"
#include "model/record_text.h"
#include "services/cart_provider.h"
#include "services/menu_catalogue.h"
#include "services/name_helper.h"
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
#include "widgets/rounded_panel.h"

namespace {

// Cells of groups that allow the same item more than once hold the buttons under the tile.
constexpr double kPageStepperAspect = (1080.0 - 10.0) / (1920.0 - 400.0);

std::shared_ptr<ComboDetailListModifierList> entryOf(
    const std::shared_ptr<OrderDetailsListComboDetailList>& combo,
    const LeftmanuDataModificationGroupsModifierItems& item) {
  if (!combo || !combo->modifierList) return nullptr;
  for (const auto& entry : *combo->modifierList)
    if (entry && entry->modifierItemID == item.id) return entry;
  return nullptr;
}

}  // namespace

ComboItemOptionPage::ComboItemOptionPage(CartProvider& cart, TranslationService& translations,
                                         Clock& clock, ToastService& toasts,
                                         std::shared_ptr<ComboItem> comboItem, QWidget* parent)
    : Page(translations, QStringLiteral("ComboItemOptionPage"), parent),
      cart_(cart),
      toasts_(toasts),
      comboItem_(std::move(comboItem)),
      cancel_(new LabelButton(
          {.outline = QColor(0x9E, 0x9E, 0x9E), .outlineUnits = 1, .label = AppTheme::text}, this)),
      confirm_(new LabelButton({.fill = AppTheme::accent, .label = Qt::white}, this)) {
  cancel_->setObjectName(QStringLiteral("cancelButton"));
  confirm_->setObjectName(QStringLiteral("confirmButton"));

  // The groups of the combo item's menu item that the cart knows, by ascending orderIndex.
  const auto menuItem = comboItem_ ? comboItem_->menuItem.lock() : nullptr;
  std::vector<std::int64_t> ids;
  if (menuItem && menuItem->modifierGroups)
    for (const auto& link : *menuItem->modifierGroups)
      if (link && link->modifierGroupID) ids.push_back(*link->modifierGroupID);
  if (const auto& all = cart_.modificationGroups())
    for (const auto& group : *all)
      if (group && group->id && std::ranges::find(ids, *group->id) != ids.end())
        groups_.push_back(group);
  sortByOrderIndex(groups_);

  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("comboOptionBlocks"));
  auto* column = new ScaledColumn(content);
  column->setMargins(20, 20, 20, 20);
  const auto addHeader = [&](const QString& name,
                             std::shared_ptr<LeftmanuDataModificationGroups> group) {
    Header header{plainLabel(QString(), content), plainLabel(QString(), content), group};
    header.text->setObjectName(name + QStringLiteral("Header"));
    header.requirement->setObjectName(name + QStringLiteral("Requirement"));
    header.text->setWordWrap(true);
    auto* row = new ScaledRow;
    row->addWidget(header.text, 1);
    row->addWidget(header.requirement);
    column->addLayout(row);
    column->addGap(20);
    headers_.push_back(header);
  };

  // The size block.
  if (comboItem_ && comboItem_->prices && !comboItem_->prices->empty()) {
    addHeader(QStringLiteral("size"), nullptr);
    auto* grid = new QWidget(content);
    grid->setObjectName(QStringLiteral("sizeGrid"));
    auto* cells = new TileGridLayout(4, 20, 20, 1.0, grid);
    for (const auto& price : *comboItem_->prices) {
      if (!price) continue;
      SizeCell cell{price, new ChoiceTile(clock, ChoiceTile::Look::Filled, grid)};
      cell.tile->setObjectName(QStringLiteral("sizeTile_%1").arg(price->variantId.value_or(0)));
      cells->addWidget(cell.tile);
      sizes_.push_back(cell);
    }
    column->addWidget(grid);
    column->addGap(30);
  }
  // One block per group.
  for (const auto& group : groups_) {
    const QString id = QString::number(group->id.value_or(0));
    addHeader(QStringLiteral("group_") + id, group);
    const bool same = group->allowSameOption.value_or(false);
    auto* grid = new QWidget(content);
    grid->setObjectName(QStringLiteral("groupGrid_") + id);
    auto* cells = new TileGridLayout(4, 20, same ? 1 : 20, same ? kPageStepperAspect : 1.0, grid);
    if (group->modifierItems) sortByOrderIndex(*group->modifierItems);
    for (const auto& item :
         group->modifierItems.value_or(decltype(group->modifierItems)::value_type{})) {
      if (!item) continue;
      const QString name = QStringLiteral("modifierTile_%1").arg(item->id.value_or(0));
      ModifierCell entry{item, group, new ChoiceTile(clock, ChoiceTile::Look::Outlined), nullptr};
      entry.tile->setObjectName(name);
      if (same) {
        entry.stepper = new ChoiceStepper;
        entry.stepper->setObjectName(name + QStringLiteral("_stepper"));
      }
      cells->addWidget(choiceCell(entry.tile, entry.stepper, grid));
      modifiers_.push_back(entry);
    }
    column->addWidget(grid);
    column->addGap(30);
  }
  column->addStretch();

  auto* card = new RoundedPanel(AppTheme::background, 15, this, QColor(0, 0, 0, 30));
  card->setObjectName(QStringLiteral("comboOptionCard"));
  auto* cardColumn = new ScaledColumn(card);
  cardColumn->setMargins(4, 4, 4, 4);
  QScrollArea* scroll = kineticScrollArea(content, card);
  scroll->setObjectName(QStringLiteral("comboOptionScroll"));
  cardColumn->addWidget(scroll);

  auto* page = new ScaledColumn(this);
  page->setMargins(20, 20, 20, 0);
  page->addWidget(card, 1);
  page->addGap(20);
  auto* footer = new ScaledRow;
  footer->addFixed(cancel_, 350, 80, Qt::AlignVCenter);
  footer->addGap(20);
  footer->addFixed(confirm_, 0, 80, Qt::AlignVCenter);
  footer->setStretchFactor(confirm_, 1);
  auto* footerBox = new QWidget(this);
  footerBox->setObjectName(QStringLiteral("comboOptionFooter"));
  footerBox->setLayout(footer);
  page->addFixed(footerBox, 0, 132);

  for (const SizeCell& cell : sizes_)
    connect(cell.tile, &TapArea::tapped, this, [this, price = cell.price] {
      if (isTopPage() && configuredComboLine(cart_)) cart_.addComboItemVariant(*price);
    });
  for (const ModifierCell& cell : modifiers_) {
    const auto add = [this, cell] {
      if (isTopPage() && configuredComboLine(cart_))
        cart_.addComboItemModifier(cell.item, cell.group->allowSameOption.value_or(false));
    };
    connect(cell.tile, &TapArea::tapped, this, add);
    if (cell.stepper) {
      connect(cell.stepper->plus(), &TapArea::tapped, this, add);
      connect(cell.stepper->minus(), &TapArea::tapped, this, [this, cell] {
        if (isTopPage() && configuredComboLine(cart_)) cart_.minusComboItemModifier(cell.item);
      });
    }
  }
  connect(cancel_, &TapArea::tapped, this, &ComboItemOptionPage::_backClick);
  connect(confirm_, &TapArea::tapped, this, &ComboItemOptionPage::_confirmClick);
  connect(&cart_, &CartProvider::changed, this, &ComboItemOptionPage::refresh);
  preselectSize();
}

ComboItemOptionPage::~ComboItemOptionPage() = default;

void ComboItemOptionPage::preselectSize() {
  const auto combo = configuredComboLine(cart_);
  if (!combo || combo->variantID || sizes_.empty()) return;
  cart_.addComboItemVariant(*sizes_.front().price);
}

void ComboItemOptionPage::retranslate() {
  for (const Header& header : headers_) {
    if (header.group) {
      header.text->setText(OptionText::modifierHeader(translations(), *header.group));
      const QString key = OptionText::requirementKey(header.group->minSelections);
      header.requirement->setText(translations().translate(key));
      setLabelColor(header.requirement,
                    key.endsWith(QLatin1String("required")) ? AppTheme::primary : AppTheme::text);
    } else {
      header.text->setText(translations().translate(QStringLiteral("option.select")) +
                           QStringLiteral("Size "));
      header.requirement->setText(translations().translate(QStringLiteral("option.required")));
      setLabelColor(header.requirement, AppTheme::primary);
    }
  }
  for (const SizeCell& cell : sizes_)
    cell.tile->setTexts(QString::fromStdString(cell.price->variantName.value_or("")),
                        moneyLabel(cell.price->price.value_or(0.0)));
  for (const ModifierCell& cell : modifiers_)
    cell.tile->setTexts(recordText(NameHelper::currentName(cell.item->nameList, translations())),
                        moneyLabel(cell.item->price.value_or(0.0)));
  cancel_->setText(translations().translate(QStringLiteral("cancel")));
  confirm_->setText(translations().translate(QStringLiteral("confirm")));
  refresh();
}

void ComboItemOptionPage::relayout() {
  for (const Header& header : headers_)
    for (QLabel* label : {header.text, header.requirement})
      label->setFont(DesignScale::font(32, QFont::DemiBold));
  for (const ModifierCell& cell : modifiers_)
    if (cell.stepper) cell.stepper->setFixedHeight(DesignScale::px(60));
}

void ComboItemOptionPage::refresh() {
  const auto combo = configuredComboLine(cart_);
  for (const SizeCell& cell : sizes_) {
    cell.tile->setChosen(combo && combo->variantID && combo->variantID == cell.price->variantId);
    cell.tile->setEnabled(bool(combo));
  }
  for (const ModifierCell& cell : modifiers_) {
    const auto entry = entryOf(combo, *cell.item);
    const int qty = entry ? int(entry->qty.value_or(0)) : 0;
    cell.tile->setChosen(bool(entry));
    cell.tile->setCount(qty);
    cell.tile->setEnabled(bool(combo));
    if (cell.stepper) {
      cell.stepper->setCount(qty);
      cell.stepper->plus()->setEnabled(bool(combo));
    }
  }
}

bool ComboItemOptionPage::isComboMeetRequirements() {
  unmet_.clear();
  const auto combo = configuredComboLine(cart_);
  for (const auto& group : groups_) {
    std::int64_t sum = 0;
    if (combo && combo->modifierList)
      for (const auto& entry : *combo->modifierList)
        if (entry && entry->modifierItem && entry->modifierItem->modifierGroupID == group->id)
          sum += entry->qty.value_or(0);
    if (sum < group->minSelections.value_or(0)) unmet_.push_back(group);
  }
  return unmet_.empty();
}

void ComboItemOptionPage::_backClick() {
  if (!isTopPage() || closing_) return;
  closing_ = true;
  if (configuredComboLine(cart_)) cart_.removeComboItem();
  navigator()->pop();
}

void ComboItemOptionPage::_confirmClick() {
  if (!isTopPage() || closing_) return;
  if (configuredComboLine(cart_) && !isComboMeetRequirements()) {
    const auto& group = *unmet_.front();
    toasts_.show(translations().translate(
        QStringLiteral("option.atLeast"),
        {{QStringLiteral("min"), QString::number(group.minSelections.value_or(0))},
         {QStringLiteral("name"),
          recordText(NameHelper::currentName(group.nameList, translations()))}}));
    return;
  }
  closing_ = true;
  if (configuredComboLine(cart_)) cart_.addToCart();
  navigator()->pop();
}
