#pragma once

// What the ordering screens offer from a menu and store download: the menus, categories and items
// marked active and for the kiosk, each sorted by orderIndex.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/left_menu_catalogue.h"

struct LeftMenuData;

// Sorts records by ascending orderIndex, keeping the order of equal ones; absent indexes last.
template <class R>
void sortByOrderIndex(std::vector<std::shared_ptr<R>>& records) {
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    const auto& x = a ? a->orderIndex : decltype(a->orderIndex){};
    const auto& y = b ? b->orderIndex : decltype(b->orderIndex){};
    if (!y) return bool(x);
    return x && *x < *y;
  });
}

// A menu, category or item is offered when both active and isForQuillFern are true.
template <class R>
bool isOffered(const R& record) {
  return record.active.value_or(false) && record.isForQuillFern.value_or(false);
}

struct MenuCatalogue {
  using Items = std::vector<std::shared_ptr<LeftmanuDatamanuItems>>;

  std::vector<std::shared_ptr<LeftmanuDatamanus>> menus;
  std::vector<std::shared_ptr<LeftmanuDatamanuCategories>> categories;
  Items items;
  // The items of each menuCategoryID, in item order (offeredCatalogue makes it).
  std::unordered_map<std::int64_t, std::shared_ptr<const Items>> itemsByCategory;

  // The first offered menu: the cart's current menu. Null when none is offered.
  std::shared_ptr<LeftmanuDatamanus> currentMenu() const;
  // The offered items whose menuCategoryID is the category's id, in item order (from
  // itemsByCategory). Never null.
  std::shared_ptr<const Items> categoryItems(const LeftmanuDatamanuCategories& category) const;
  Items itemsOf(const LeftmanuDatamanuCategories& category) const;
};

// The offered records of a download, sorted. Sorts each offered menu's category links in place.
MenuCatalogue offeredCatalogue(const LeftMenuData& data);
