#include "components/item_summary_pane.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "components/configured_line.h"
#include "components/option_list_text.h"
#include "model/left_menu_catalogue.h"
#include "model/money_text.h"
#include "model/order_entity.h"
#include "model/record_text.h"
#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "services/my_order_provider.h"
#include "services/name_helper.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/icons.h"
#include "ui/network_image.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "widgets/choice_tile.h"
#include "widgets/confirm_dialog.h"
#include "widgets/kinetic_scroll.h"
#include "widgets/label_button.h"
#include "widgets/rounded_panel.h"

namespace {

const QColor kRemoveRed(0xE6, 0x76, 0x76);
const QColor kQuantityGrey(0xCC, 0xCC, 0xCC);

QLabel* optionLabel(const QString& value, double units, QColor color, QWidget* parent) {
  QLabel* label = plainLabel(
      value, LabelStyle{units, QFont::DemiBold, color, Qt::AlignLeft | Qt::AlignVCenter, true},
      parent);
  label->setFont(DesignScale::font(units, QFont::DemiBold));
  return label;
}

}  // namespace

ItemSummaryPane::ItemSummaryPane(CartProvider& cart, TranslationService& translations,
                                 const MyOrderProvider& myOrder, ImageCache& images,
                                 std::shared_ptr<LeftmanuDatamanuItems> menuItem,
                                 std::vector<std::shared_ptr<LeftmanuDataVariantGroups>> groups,
                                 QWidget* parent)
    : QWidget(parent),
      cart_(cart),
      translations_(translations),
      menuItem_(std::move(menuItem)),
      variantGroups_(std::move(groups)),
      card_(new RoundedPanel(Qt::white, 15, this)),
      name_(plainLabel(QString(), card_)),
      options_(new QWidget),
      minus_(new GlyphButton(KelIcon::minus, card_)),
      quantity_(plainLabel(QString(), card_)),
      plus_(new GlyphButton(KelIcon::plus, card_)),
      total_(plainLabel(QString(), card_)),
      remove_(
          new LabelButton({.fill = Qt::white, .outline = kRemoveRed, .label = kRemoveRed}, card_)) {
  setObjectName(QStringLiteral("itemSummaryPane"));
  card_->setObjectName(QStringLiteral("summaryCard"));
  name_->setObjectName(QStringLiteral("summaryName"));
  options_->setObjectName(QStringLiteral("summaryOptions"));
  minus_->setObjectName(QStringLiteral("summaryMinus"));
  quantity_->setObjectName(QStringLiteral("summaryQuantity"));
  plus_->setObjectName(QStringLiteral("summaryPlus"));
  total_->setObjectName(QStringLiteral("summaryTotal"));
  remove_->setObjectName(QStringLiteral("summaryRemove"));
  name_->setWordWrap(true);
  minus_->setColors(kQuantityGrey, QColor(0xE4, 0xE4, 0xE4));
  minus_->setRadiusUnits(8);
  plus_->setColors(AppTheme::accent, AppTheme::accent);
  plus_->setRadiusUnits(8);
  quantity_->setAlignment(Qt::AlignCenter);
  quantity_->setStyleSheet(QStringLiteral("border: 2px solid #cccccc; border-radius: 8px;"));

  // The description row: picture, gap, texts.
  const auto& item = *menuItem_;
  auto* column = new ScaledColumn(card_);
  column->setMargins(20, 20, 20, 0);
  auto* description = new ScaledRow;
  if (item.imageID) {
    picture_ = new NetworkImage(images, card_);
    picture_->setObjectName(QStringLiteral("summaryPicture"));
    picture_->setFit(NetworkImage::Fit::Contain);
    picture_->setPlaceholderColor(Qt::white);
    if (auto url = myOrder.getImageUrl(*item.imageID))
      picture_->setUrl(QString::fromStdString(*url));
    description->addFixed(picture_, 360, 360, Qt::AlignTop);
  }
  description->addGap(20);
  auto* texts = new QWidget;
  texts->setObjectName(QStringLiteral("summaryTexts"));
  auto* textColumn = new ScaledColumn(texts);
  name_->setParent(texts);
  textColumn->addWidget(name_);
  if (const QString about = recordText(item.description); !about.isEmpty()) {
    description_ = plainLabel(about, texts);
    description_->setObjectName(QStringLiteral("summaryDescription"));
    description_->setWordWrap(true);
    setLabelColor(description_, AppTheme::cursor);
    textColumn->addWidget(description_);
  }
  textColumn->addGap(10);
  optionsColumn_ = new QVBoxLayout(options_);
  optionsColumn_->setContentsMargins(0, 0, 0, 0);
  textColumn->addWidget(options_);
  textColumn->addStretch();
  QScrollArea* scroll = kineticScrollArea(texts, card_);
  scroll->setObjectName(QStringLiteral("summaryScroll"));
  description->addWidget(scroll, 1);
  column->addLayout(description, 1);
  // The divider, inset by 20 at both ends.
  auto* divider = new QWidget(card_);
  divider->setObjectName(QStringLiteral("summaryDivider"));
  divider->setAutoFillBackground(true);
  divider->setPalette(QPalette(QColor(0xE0, 0xE0, 0xE0)));
  column->addGap(10);
  column->addFixed(divider, 0, 2);
  // The action row.
  auto* actions = new ScaledRow;
  actions->addFixed(minus_, 60, 60, Qt::AlignVCenter);
  actions->addFixed(quantity_, 200, 60, Qt::AlignVCenter);
  actions->addFixed(plus_, 60, 60, Qt::AlignVCenter);
  actions->addGap(20);
  actions->addWidget(total_, 1);
  actions->addFixed(remove_, 180, 60, Qt::AlignVCenter);
  auto* actionBox = new QWidget(card_);
  actionBox->setObjectName(QStringLiteral("summaryActions"));
  actionBox->setLayout(actions);
  column->addFixed(actionBox, 0, 80);

  auto* band = new ScaledColumn(this);
  band->setMargins(20, 20, 20, 20);
  band->addWidget(card_);

  connect(minus_, &TapArea::tapped, this, [&cart = cart_] {
    if (configuredLine(cart)) cart.reduceQty();
  });
  connect(plus_, &TapArea::tapped, this, [&cart = cart_] {
    if (configuredLine(cart)) cart.addQty();
  });
  connect(remove_, &TapArea::tapped, this,
          [this] { runDetached(this, "remove the line", _removeClick()); });
  connect(&cart_, &CartProvider::changed, this, &ItemSummaryPane::refresh);
  retranslate();
  relayout();
}

void ItemSummaryPane::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), AppTheme::primary);
}

void ItemSummaryPane::retranslate() {
  name_->setText(recordText(NameHelper::currentName(menuItem_->nameList, translations_)));
  remove_->setText(translations_.translate(QStringLiteral("option.remove")));
  refresh();
}

void ItemSummaryPane::relayout() {
  name_->setFont(DesignScale::font(36, QFont::Bold));
  if (description_) description_->setFont(DesignScale::font(20, QFont::Medium));
  quantity_->setFont(DesignScale::font(30, QFont::Bold));
  total_->setFont(DesignScale::font(35, QFont::Bold));
  refresh();
}

void ItemSummaryPane::refresh() {
  const auto line = configuredLine(cart_);
  const std::int64_t qty = line ? line->qty.value_or(0) : 0;
  minus_->setEnabled(line && qty > 1);
  plus_->setEnabled(bool(line));
  remove_->setEnabled(bool(line));
  quantity_->setText(QString::number(qty));
  total_->setText(translations_.translate(QStringLiteral("option.total")) +
                  moneyLabel(line ? line->subtotalAmt.value_or(0.0) : 0.0));

  // The chosen options, drawn anew.
  while (QLayoutItem* item = optionsColumn_->takeAt(0)) {
    delete item->widget();
    delete item->layout();
    delete item;
  }
  if (!line) return;
  const auto add = [&](QLabel* label, const QString& name) {
    label->setObjectName(name);
    optionsColumn_->addWidget(label);
  };
  if (const QString variant = OptionText::variantLine(translations_, *line, variantGroups_);
      !variant.isEmpty())
    add(optionLabel(variant, 24, AppTheme::accent, options_), QStringLiteral("summaryVariant"));
  for (const QString& group : OptionText::modifierGroupLines(translations_, *line))
    add(optionLabel(group, 24, AppTheme::accent, options_), QStringLiteral("summaryModifiers"));
  if (!line->comboDetailsList || line->comboDetailsList->empty()) return;
  auto& combos = *line->comboDetailsList;
  std::stable_sort(combos.begin(), combos.end(), [](const auto& a, const auto& b) {
    return (a ? a->orderIndex.value_or(0) : 0) < (b ? b->orderIndex.value_or(0) : 0);
  });
  optionsColumn_->addSpacing(DesignScale::px(10));
  for (const auto& combo : combos) {
    if (!combo) continue;
    auto* row = new QWidget(options_);
    row->setObjectName(QStringLiteral("summaryCombo"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* name =
        optionLabel(OptionText::withQuantity(OptionText::comboName(translations_, *combo),
                                             combo->qty.value_or(0), QStringLiteral(" *")),
                    24, AppTheme::accent, row);
    name->setObjectName(QStringLiteral("summaryComboName"));
    rowLayout->addWidget(name, 1);
    if (combo->subtotalAmt.value_or(0.0) > 0) {
      QLabel* amount = optionLabel(QStringLiteral("+ ") + moneyLabel(*combo->subtotalAmt), 24,
                                   AppTheme::accent, row);
      amount->setObjectName(QStringLiteral("summaryComboAmount"));
      amount->setWordWrap(false);
      rowLayout->addWidget(amount);
    }
    optionsColumn_->addWidget(row);
    if (combo->variantID)
      add(optionLabel(QString::fromStdString(combo->variantNem.value_or("")), 15,
                      AppTheme::primaryLight.darker(160), options_),
          QStringLiteral("summaryComboSize"));
    if (const QString mods = OptionText::comboModifiers(translations_, *combo); !mods.isEmpty())
      add(optionLabel(mods, 15, AppTheme::primaryLight.darker(160), options_),
          QStringLiteral("summaryComboModifiers"));
    optionsColumn_->addSpacing(DesignScale::px(5));
  }
}

QStringList ItemSummaryPane::optionTexts() const {
  QStringList texts;
  for (QLabel* label : options_->findChildren<QLabel*>()) texts << label->text();
  return texts;
}

QString ItemSummaryPane::quantityText() const { return quantity_->text(); }
QString ItemSummaryPane::totalText() const { return total_->text(); }

QCoro::Task<> ItemSummaryPane::_removeClick() {
  if (removing_ || !configuredLine(cart_)) co_return;
  removing_ = true;
  QPointer<ItemSummaryPane> self(this);
  const QVariant answer =
      co_await ConfirmDialog::ask(translations_, this, QStringLiteral("option.removeItem"));
  if (!self) co_return;
  removing_ = false;
  if (answer.typeId() != QMetaType::Bool || !answer.toBool() || !configuredLine(cart_)) co_return;
  cart_.removeItem();
  Q_EMIT lineRemoved();
}
