#pragma once

// The short texts of the options chosen on an order line, as the item summary pane and the order
// review write them.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TranslationService;
struct ComboDetailListModifierList;
struct LeftmanuDataVariantGroups;
struct OrderDetailsList;
struct OrderDetailsListComboDetailList;
struct OrderDetailsListModifierList;

namespace OptionText {

// How a list of entries is cut to a short text.
struct ShortForm {
  int lengthLimit = 80;         // characters of the whole text, parentheses included
  int head = 3;                 // leading entries always kept
  int tail = 2;                 // trailing entries always kept
  bool keepParentheses = true;  // false: every "(" and ")" is removed afterwards, names included
};

// "(" + entries joined with ", " + ")". A list longer than head + tail entries whose text would
// pass the limit gives up middle entries to one "...": as many leading entries are kept as hold
// the text within the limit (at least head), and always the last tail.
QString shortList(const QStringList& entries, ShortForm form = {});

// The name, then `separator` and the quantity when it is 2 or more.
QString withQuantity(const QString& name, std::int64_t qty, const QString& separator);

// The names below are those of the interface language, the one of `language`.

// The name of the modifier entry's item.
QString modifierName(const TranslationService& language, const OrderDetailsListModifierList& entry);
QString modifierName(const TranslationService& language, const ComboDetailListModifierList& entry);

// Review: the line's modifiers as "name* qty" entries, short form without parentheses; empty
// without modifiers.
QString lineModifiers(const TranslationService& language, const OrderDetailsList& line);

// Summary pane: the variant group's name, ": " and the variant's name, of the line's first
// variant; without the group (not among `groups`) the variant's name alone; empty without one.
QString variantLine(const TranslationService& language, const OrderDetailsList& line,
                    const std::vector<std::shared_ptr<LeftmanuDataVariantGroups>>& groups);

// Summary pane: one text per modifier group, "group: entries" (short form without
// parentheses), groups by ascending orderIndex. Sorts the line's modifierList by group orderIndex.
QStringList modifierGroupLines(const TranslationService& language, OrderDetailsList& line);

// The combo line's menu item name (empty without one).
QString comboName(const TranslationService& language, const OrderDetailsListComboDetailList& combo);
// Summary pane: the combo line's modifiers, "name* qty $amount" entries in parentheses; empty
// without modifiers.
QString comboModifiers(const TranslationService& language,
                       const OrderDetailsListComboDetailList& combo);

}  // namespace OptionText

struct LeftmanuDataModificationGroups;

namespace OptionText {
// The header of a modifier group: the looked-up "option.select", for a group not of requests
// (type other than "0") "<min>-" when the minimum is 1 or more and "<max> " when the maximum is,
// then the group's name.
QString modifierHeader(const TranslationService& translations,
                       const LeftmanuDataModificationGroups& group);
// "option.required" when the minimum is 1 or more, else "option.optional".
QString requirementKey(std::optional<std::int64_t> minSelections);
}  // namespace OptionText
