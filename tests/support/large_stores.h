#pragma once

// The large stores of the benchmarks, grown from the sample store's records with new ids; the
// record tests read them too.

#include <string>

#include "generated/json/base/json.h"
#include "sample_store.h"

// The sample's first category `count` times over, with ids from 1000.
inline void putCategories(Json& store, const Json& sample, int count = 100) {
  const Json& category = sample["menuCategories"][0];
  Json& categories = store["menuCategories"] = Json::array();
  for (int c = 0; c < count; ++c) {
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

// An item name of about a hundred characters (English) or forty (Chinese), different for each n.
inline std::string longItemName(int n, bool inChinese) {
  static const char* const english[] = {
      "Slow-roasted pulled pork shoulder with smoked cheddar, pickled red onions and chipotle mayo",
      "Grilled chicken breast on toasted brioche with crispy bacon, avocado slices and garlic "
      "aioli",
      "Double beef patty with caramelised onions, sauteed mushrooms, Swiss cheese and truffle "
      "sauce",
      "Crispy fried cauliflower bites tossed in sweet chilli glaze with sesame seeds and spring "
      "onion"};
  static const char* const chinese[] = {
      "慢烤手撕猪肩肉配烟熏切达奶酪腌红洋葱和墨西哥辣椒蛋黄酱特制汉堡",
      "炭烤鸡胸肉配烤布里欧面包脆培根牛油果片和大蒜蛋黄酱经典三明治",
      "双层牛肉饼配焦糖洋葱炒蘑菇瑞士奶酪和松露酱的豪华芝士汉堡套餐",
      "香脆炸花椰菜配甜辣酱芝麻和葱花的素食小吃拼盘适合分享的招牌菜"};
  return std::string((inChinese ? chinese : english)[n % 4]) + " no. " + std::to_string(n);
}

// The menu screen's store of few large categories: `categories` categories of `perCategory`
// items each, with long names; of every four items one has modifiers, one variants and
// modifiers, one is a combo. Each item has its own picture at
// http://<imageHost>:5000/images/item-<n>.png.
inline std::string wideMenuStoreText(int categories, int perCategory,
                                     const std::string& imageHost) {
  const Json sample = sampleStore();
  Json store = sample;
  const Json* shapes[] = {&sample["menuItems"][2], &sample["menuItems"][1], &sample["menuItems"][0],
                          &sample["menuItems"][7]};
  putCategories(store, sample, categories);
  Json& list = store["menuItems"] = Json::array();
  Json& images = store["images"] = Json::array();
  images.push_back(sample["images"][0]);  // the logo
  const int items = categories * perCategory;
  for (int i = 0; i < items; ++i) {
    Json copy = *shapes[i % 4];
    copy["id"] = 10000 + i;
    copy["menuCategoryID"] = 1000 + i / perCategory;
    copy["orderIndex"] = i;
    copy["imageID"] = 20000 + i;
    for (Json& name : copy["nameList"]) {
      name["menuItemID"] = 10000 + i;
      name["localName"] = longItemName(i, name["languageID"] != 1);
    }
    list.push_back(std::move(copy));
    images.push_back(
        {{"id", 20000 + i},
         {"imageUrl", "http://" + imageHost + ":5000/images/item-" + std::to_string(i) + ".png"}});
  }
  return store.dump();
}
