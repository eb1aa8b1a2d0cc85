#include "components/option_list_text.h"

#include <algorithm>
#include <map>

#include "model/left_menu_catalogue.h"
#include "model/money_text.h"
#include "model/order_entity.h"
#include "model/record_text.h"
#include "services/name_helper.h"
#include "services/translation_service.h"

namespace OptionText {

namespace {

QString wrapped(const QStringList& entries) {
  return QLatin1Char('(') + entries.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString finished(QString text, const ShortForm& form) {
  if (!form.keepParentheses) text.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
  return text;
}

std::shared_ptr<LeftmanuDataModificationGroups> groupOf(const OrderDetailsListModifierList& entry) {
  return entry.modifierItem ? entry.modifierItem->modifierGroup.lock() : nullptr;
}

}  // namespace

QString shortList(const QStringList& entries, ShortForm form) {
  const int count = int(entries.size());
  const QString whole = wrapped(entries);
  if (count <= form.head + form.tail || whole.size() <= form.lengthLimit)
    return finished(whole, form);
  const QStringList tail = entries.mid(count - form.tail);
  QStringList kept = entries.mid(0, form.head);
  // More leading entries while the text stays within the limit; at least one gives way.
  for (int next = form.head; next < count - form.tail - 1; ++next) {
    QStringList longer = kept;
    longer << entries[next];
    if (wrapped(longer + QStringList{QStringLiteral("...")} + tail).size() > form.lengthLimit)
      break;
    kept = longer;
  }
  return finished(wrapped(kept + QStringList{QStringLiteral("...")} + tail), form);
}

QString withQuantity(const QString& name, std::int64_t qty, const QString& separator) {
  return qty >= 2 ? name + separator + QString::number(qty) : name;
}

QString modifierName(const TranslationService& language,
                     const OrderDetailsListModifierList& entry) {
  return entry.modifierItem
             ? recordText(NameHelper::currentName(entry.modifierItem->nameList, language))
             : QString();
}

QString modifierName(const TranslationService& language, const ComboDetailListModifierList& entry) {
  return entry.modifierItem
             ? recordText(NameHelper::currentName(entry.modifierItem->nameList, language))
             : QString();
}

QString lineModifiers(const TranslationService& language, const OrderDetailsList& line) {
  if (!line.modifierList || line.modifierList->empty()) return QString();
  QStringList entries;
  for (const auto& entry : *line.modifierList)
    if (entry)
      entries << withQuantity(modifierName(language, *entry), entry->qty.value_or(0),
                              QStringLiteral("* "));
  return shortList(entries, {.keepParentheses = false});
}

QString variantLine(const TranslationService& language, const OrderDetailsList& line,
                    const std::vector<std::shared_ptr<LeftmanuDataVariantGroups>>& groups) {
  if (!line.variantList || line.variantList->empty() || !line.variantList->front()) return {};
  const auto& variant = line.variantList->front()->variant;
  if (!variant) return {};
  const QString name = recordText(NameHelper::currentName(variant->nameList, language, true));
  for (const auto& group : groups)
    if (group && group->id == variant->variantGroupID)
      return recordText(NameHelper::currentName(group->nameList, language, true)) +
             QStringLiteral(": ") + name;
  return name;
}

QStringList modifierGroupLines(const TranslationService& language, OrderDetailsList& line) {
  if (!line.modifierList || line.modifierList->empty()) return {};
  auto& list = *line.modifierList;
  const auto groupIndex = [](const std::shared_ptr<OrderDetailsListModifierList>& entry) {
    const auto group = entry ? groupOf(*entry) : nullptr;
    return group ? group->orderIndex.value_or(0) : 0;
  };
  std::stable_sort(list.begin(), list.end(),
                   [&](const auto& a, const auto& b) { return groupIndex(a) < groupIndex(b); });
  // Entries gathered by group id, groups in the order of their first entry.
  std::vector<std::int64_t> order;
  std::map<std::int64_t, std::pair<std::shared_ptr<LeftmanuDataModificationGroups>, QStringList>>
      byGroup;
  for (const auto& entry : list) {
    if (!entry) continue;
    const auto group = groupOf(*entry);
    const std::int64_t id = group ? group->id.value_or(0) : entry->modifierGroupID.value_or(0);
    auto [at, added] = byGroup.try_emplace(id, group, QStringList());
    if (added) order.push_back(id);
    at->second.second << withQuantity(modifierName(language, *entry), entry->qty.value_or(0),
                                      QStringLiteral("* "));
  }
  QStringList lines;
  for (const std::int64_t id : order) {
    const auto& [group, entries] = byGroup[id];
    const QString name =
        group ? recordText(NameHelper::currentName(group->nameList, language)) : QString();
    lines << name + QStringLiteral(": ") + shortList(entries, {.keepParentheses = false});
  }
  return lines;
}

QString comboName(const TranslationService& language,
                  const OrderDetailsListComboDetailList& combo) {
  return combo.menuItem ? recordText(NameHelper::currentName(combo.menuItem->nameList, language))
                        : QString();
}

QString comboModifiers(const TranslationService& language,
                       const OrderDetailsListComboDetailList& combo) {
  if (!combo.modifierList || combo.modifierList->empty()) return {};
  QStringList entries;
  for (const auto& entry : *combo.modifierList) {
    if (!entry) continue;
    QString item =
        withQuantity(modifierName(language, *entry), entry->qty.value_or(0), QStringLiteral("* "));
    if (entry->totalAmt.value_or(0.0) > 0)
      item += QStringLiteral(" $") + QString::fromStdString(fixed2Text(*entry->totalAmt));
    entries << item;
  }
  return shortList(entries);
}

}  // namespace OptionText

namespace OptionText {

QString modifierHeader(const TranslationService& translations,
                       const LeftmanuDataModificationGroups& group) {
  QString header = translations.translate(QStringLiteral("option.select"));
  if (group.type.value_or("") != "0") {
    if (const auto min = group.minSelections.value_or(0); min >= 1)
      header += QString::number(min) + QLatin1Char('-');
    if (const auto max = group.maxSelections.value_or(0); max >= 1)
      header += QString::number(max) + QLatin1Char(' ');
  }
  return header + recordText(NameHelper::currentName(group.nameList, translations));
}

QString requirementKey(std::optional<std::int64_t> minSelections) {
  return minSelections.value_or(0) >= 1 ? QStringLiteral("option.required")
                                        : QStringLiteral("option.optional");
}

}  // namespace OptionText
