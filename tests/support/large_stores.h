#pragma once

// The large stores of the benchmarks, grown from the sample store's records with new ids; the
// record tests read them too.

#include <string>

#include "generated/json/base/json.h"
#include "sample_store.h"

// The sample's first category a hundred times over, with ids from 1000.
inline void putCategories(Json& store, const Json& sample) {
  const Json& category = sample["menuCategories"][0];
  Json& categories = store["menuCategories"] = Json::array();
  for (int c = 0; c < 100; ++c) {
    Json copy = category;
    copy["id"] = 1000 + c;
    copy["orderIndex"] = c;
    categories.push_back(std::move(copy));
  }
}

// `items` items over 100 categories, 300 modifier groups and 200 promotions; every tenth item has
// combo sections, the others variants, modifiers, promotions and taxes.
inline std::string largeStoreText(int items) {
  const Json sample = sampleStore();
  Json store = sample;
  const Json& item = sample["menuItems"][0];
  const Json& combo = sample["menuItems"][7];
  const Json& group = sample["modificationGroups"][0];
  const Json& promotion = sample["promotions"][1];  // with a weekly schedule

  putCategories(store, sample);
  Json& list = store["menuItems"] = Json::array();
  for (int i = 0; i < items; ++i) {
    Json copy = i % 10 == 9 ? combo : item;
    copy["id"] = 10000 + i;
    copy["menuCategoryID"] = 1000 + i % 100;
    copy["orderIndex"] = i;
    copy["modifierGroups"][0]["modifierGroupID"] = 3000 + i % 300;
    list.push_back(std::move(copy));
  }
  Json& groups = store["modificationGroups"] = Json::array();
  for (int g = 0; g < 300; ++g) {
    Json copy = group;
    copy["id"] = 3000 + g;
    groups.push_back(std::move(copy));
  }
  Json& promotions = store["promotions"] = Json::array();
  for (int p = 0; p < 200; ++p) {
    Json copy = promotion;
    copy["id"] = 5000 + p;
    promotions.push_back(std::move(copy));
  }
  return store.dump();
}

// The menu screen's store: `items` items over 100 categories; every tenth item has options
// (variants and modifiers), the rest none. Each item has its own picture at
// http://<imageHost>:5000/images/item-<n>.png.
inline std::string menuStoreText(int items, const std::string& imageHost) {
  const Json sample = sampleStore();
  Json store = sample;
  const Json& withOptions = sample["menuItems"][0];
  const Json& plain = sample["menuItems"][2];
  putCategories(store, sample);
  Json& list = store["menuItems"] = Json::array();
  Json& images = store["images"] = Json::array();
  images.push_back(sample["images"][0]);  // the logo
  for (int i = 0; i < items; ++i) {
    Json copy = i % 10 == 9 ? withOptions : plain;
    copy["id"] = 10000 + i;
    copy["menuCategoryID"] = 1000 + i % 100;
    copy["orderIndex"] = i;
    copy["imageID"] = 20000 + i;
    list.push_back(std::move(copy));
    images.push_back(
        {{"id", 20000 + i},
         {"imageUrl", "http://" + imageHost + ":5000/images/item-" + std::to_string(i) + ".png"}});
  }
  return store.dump();
}
