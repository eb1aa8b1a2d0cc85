#include "pages/option_page.h"

#include <QVBoxLayout>
#include <algorithm>

#include "components/choice_group_page.h"
#include "components/combo_section_view.h"
#include "components/configured_line.h"
#include "components/item_summary_pane.h"
#include "foundation/clock.h"
#include "model/left_menu_catalogue.h"
#include "model/order_entity.h"
#include "model/order_line_options.h"
#include "pages/combo_item_option_page.h"
#include "services/cart_provider.h"
#include "services/menu_catalogue.h"
#include "services/my_order_provider.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"
#include "ui/scaled_layout.h"
#include "ui/toast_service.h"
#include "widgets/label_button.h"
#include "widgets/page_slider.h"
#include "widgets/rounded_panel.h"

namespace {

template <class T>
const std::vector<std::shared_ptr<T>>& orEmpty(
    const std::optional<std::vector<std::shared_ptr<T>>>& list) {
  static const std::vector<std::shared_ptr<T>> empty;
  return list ? *list : empty;
}

}  // namespace

OptionPage::OptionPage(const Parts& parts, ToastService& toasts,
                       std::shared_ptr<LeftmanuDatamanuItems> menuItem, bool isEdit,
                       QWidget* parent)
    : Page(parts.translations, QStringLiteral("OptionPage"), parent),
      parts_(parts),
      toasts_(toasts),
      menuItem_(menuItem ? std::move(menuItem) : std::make_shared<LeftmanuDatamanuItems>()),
      isEdit_(isEdit),
      pages_(new PageSlider(parts.clock)),
      back_(new LabelButton(
          {.outline = QColor(0x9E, 0x9E, 0x9E), .outlineUnits = 1, .label = AppTheme::text})),
      next_(new LabelButton({.fill = AppTheme::accent, .label = Qt::white})) {
  back_->setObjectName(QStringLiteral("backButton"));
  next_->setObjectName(QStringLiteral("nextButton"));
  pages_->setObjectName(QStringLiteral("optionPages"));
  openingWork();
  summary_ = new ItemSummaryPane(parts_.cart, parts_.translations, parts_.myOrder, parts_.images,
                                 menuItem_, variantGroups_, this);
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
  connect(&parts_.cart, &CartProvider::changed, this, &OptionPage::refresh);
  moveTo(0);
}

OptionPage::~OptionPage() = default;

void OptionPage::openingWork() {
  CartProvider& cart = parts_.cart;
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
  const auto line = configuredLine(parts_.cart);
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
  const auto& all = parts_.myOrder.menuItems();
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
    comboView_ = new ComboSectionView(
        parts_.clock, parts_.cart, translations(), comboSections_,
        [parts = parts_, &toasts = toasts_](std::shared_ptr<ComboItem> item) -> QWidget* {
          return new ComboItemOptionPage(parts.cart, parts.translations, parts.clock, toasts,
                                         std::move(item));
        },
        pages_);
    pages_->addPage(comboView_);
  }
  const auto add = [this](ChoiceGroupPage* page) {
    groupPages_.push_back(page);
    pages_->addPage(page);
    return page;
  };
  for (const auto& group : variantGroups_)
    connect(add(new ChoiceGroupPage(parts_.clock, parts_.cart, translations(), menuItem_, group)),
            &ChoiceGroupPage::variantTapped, this, &OptionPage::_variantClick);
  for (const auto& group : modifierGroups_) {
    ChoiceGroupPage* page =
        add(new ChoiceGroupPage(parts_.clock, parts_.cart, translations(), group));
    connect(page, &ChoiceGroupPage::requestTapped, this, &OptionPage::_requestItemClick);
    connect(page, &ChoiceGroupPage::optionAdded, this,
            [this](const ChoiceGroupPage::ModifierItem& item, bool allowSameOption) {
              if (canAct() && configuredLine(parts_.cart))
                parts_.cart.addModifier(item, allowSameOption);
            });
    connect(page, &ChoiceGroupPage::optionReduced, this,
            [this](const ChoiceGroupPage::ModifierItem& item) {
              if (canAct() && configuredLine(parts_.cart)) parts_.cart.minusModifier(item);
            });
  }
}

void OptionPage::retranslate() {
  for (ChoiceGroupPage* page : groupPages_) page->retranslate();
  back_->setText(translations().translate(QStringLiteral("back")));
  summary_->retranslate();
  if (comboView_) comboView_->retranslate();
  refresh();
}

void OptionPage::relayout() {
  for (ChoiceGroupPage* page : groupPages_) page->relayout();
  summary_->relayout();
  if (comboView_) comboView_->relayout();
}

void OptionPage::refresh() {
  for (ChoiceGroupPage* page : groupPages_) page->refresh();
  next_->setText(translations().translate(currentPage_ == pageCount_ - 1
                                              ? QStringLiteral("option.addToCart")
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
  const auto line = configuredLine(parts_.cart);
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
  const auto line = configuredLine(parts_.cart);
  if (!line) return closeWizard();  // the order went away under the wizard
  if (!isComboMeetRequirements()) {
    const auto& section = *unmetComboSections_.front();
    toasts_.show(translations().translate(
        QStringLiteral("option.atLeast"),
        {{QStringLiteral("min"), QString::number(section.minSelections.value_or(0))},
         {QStringLiteral("name"), QString::fromStdString(section.sectionName.value_or(""))}}));
    return;
  }
  if (currentModifierGroup_) {
    const std::string type = currentModifierGroup_->type.value_or("");
    const std::int64_t min = currentModifierGroup_->minSelections.value_or(0);
    if ((type == "0" || type == "1") &&
        min > orders::getModifierDetailsInGroup(*line, currentModifierGroup_->id.value_or(0))) {
      toasts_.show(translations().translate(QStringLiteral("option.mustSelect"),
                                            {{QStringLiteral("min"), QString::number(min)}}));
      return;
    }
  }
  if (currentPage_ >= pageCount_ - 1) {
    parts_.cart.addToCart();
    return closeWizard();
  }
  moveTo(currentPage_ + 1);
}

void OptionPage::_backClick() {
  if (!canAct()) return;
  if (currentPage_ == 0) {
    if (!isEdit_ && configuredLine(parts_.cart)) parts_.cart.removeItem();
    return closeWizard();
  }
  moveTo(currentPage_ - 1);
}

void OptionPage::_variantClick(
    const std::shared_ptr<LeftmanuDataVariantGroupsVariantList>& variant) {
  if (!canAct() || !configuredLine(parts_.cart)) return;
  parts_.cart.addVariant(variant);
  if (currentPage_ < pageCount_ - 1) moveTo(currentPage_ + 1);
}

void OptionPage::_requestItemClick(
    const std::shared_ptr<LeftmanuDataModificationGroupsModifierItems>& item) {
  if (!canAct() || !configuredLine(parts_.cart)) return;
  if (parts_.cart.addRequestModifier(item) && currentPage_ < pageCount_ - 1)
    moveTo(currentPage_ + 1);
}

bool OptionPage::canAct() const { return isTopPage() && !closing_ && !pages_->isSliding(); }

void OptionPage::closeWizard() {
  if (closing_) return;
  closing_ = true;
  if (Navigator* nav = navigator()) nav->pop();
}
