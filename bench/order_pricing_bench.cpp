// Repricing an order of many lines with taxes, modifiers, combo lines and promotions.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <algorithm>
#include <chrono>

#include "generated/json/base/json.h"
#include "model/left_menu_entity.h"
#include "model/order_origin.h"
#include "model/order_pricing.h"
#include "model/order_start.h"

namespace {

template <class T>
std::shared_ptr<T> recordOf(const Json& json) {
  auto record = std::make_shared<T>();
  record->fromJson(json);
  return record;
}

struct Store {
  std::vector<std::shared_ptr<LeftmanuDataTaxes>> taxes;
  std::vector<std::shared_ptr<LeftmanuDataPromotions>> promotions;
  std::vector<std::shared_ptr<LeftmanuDatamanuItems>> items;
  QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(12, 0));

  orders::PricingContext ctx() const { return orders::PricingContext::of(taxes, promotions, now); }
};

Store makeStore() {
  Store store;
  store.taxes = {recordOf<LeftmanuDataTaxes>({{"id", 1},
                                              {"name", "State"},
                                              {"rate", 8.25},
                                              {"isEnabled", true},
                                              {"excludedOrderTypes", Json::array()}}),
                 recordOf<LeftmanuDataTaxes>({{"id", 2},
                                              {"name", "City"},
                                              {"rate", 1.0},
                                              {"isEnabled", true},
                                              {"excludedOrderTypes", Json::array()}})};
  const auto promotion = [](int id, int type, double value, bool dollar, int buy, int get) {
    return recordOf<LeftmanuDataPromotions>({{"id", id},
                                             {"type", type},
                                             {"startDate", "2026-01-01T00:00:00"},
                                             {"isSchedule", false},
                                             {"pValue", value},
                                             {"isDollar", dollar},
                                             {"buyAmt", buy},
                                             {"getAmt", get}});
  };
  store.promotions = {promotion(1, 2, 10.0, false, 0, 0), promotion(2, 1, 2.5, false, 0, 0),
                      promotion(3, 3, 100.0, false, 2, 1), promotion(4, 3, 50.0, false, 1, 1),
                      promotion(5, 2, 0.5, true, 0, 0)};
  for (int i = 0; i < 10; ++i) {
    Json promotions = Json::array({{{"promotionID", 1 + i % 2}}, {{"promotionID", 5}}});
    promotions.push_back({{"promotionID", 3 + i % 2}});
    store.items.push_back(recordOf<LeftmanuDatamanuItems>(
        {{"id", 100 + i},
         {"defaultPrice", 2.0 + 0.37 * i},
         {"nameList", Json::array({{{"languageID", 1}, {"localName", "Item"}}})},
         {"taxes", Json::array({{{"taxId", 1}}, {{"taxId", 2}}})},
         {"promotionList", promotions},
         {"priceList", Json::array({{{"variantIds", "7,8"}, {"price", 3.25 + i}},
                                    {{"variantIds", "9"}, {"price", 4.0 + i}}})}}));
  }
  return store;
}

std::shared_ptr<OrderEntity> makeOrder(const Store& store, int lines) {
  auto order = OrderEntity::origin(5, OrderOrigin{});
  const auto ctx = store.ctx();
  for (int n = 0; n < lines; ++n) {
    const auto& item = store.items[std::size_t(n) % store.items.size()];
    auto line = orders::newOrderLine(*order, item, 1, ctx);
    order->detailsList->push_back(line);
    line->qty = 1 + n % 3;
    auto variant = std::make_shared<OrderDetailsListVariantList>();
    variant->variantID = n % 2 ? 9 : 7;
    line->variantList->push_back(variant);
    for (int m = 0; m < 2; ++m) {
      auto modifier = std::make_shared<OrderDetailsListModifierList>();
      modifier->qty = 1;
      modifier->totalAmt = 0.25 * (m + 1);
      line->modifierList->push_back(modifier);
    }
    for (int c = 0; c < 2; ++c) {
      OrderDetailsListComboDetailList::Args args;
      args.menuItem = store.items[std::size_t(n + c + 1) % store.items.size()];
      args.orderDetailsID = line->id;
      args.price = 1.5;
      args.qty = 1;
      auto combo = orders::newComboLine(args, line->orderTypeID, ctx);
      orders::calculateTotals(*combo, ctx);
      line->comboDetailsList->push_back(combo);
    }
  }
  order->taxInclusive = false;
  orders::calculateTotals(*order, ctx);
  return order;
}

void BM_RepriceOrder(benchmark::State& state) {
  const Store store = makeStore();
  auto order = makeOrder(store, int(state.range(0)));
  const auto ctx = store.ctx();
  for (auto _ : state) {
    orders::calculateTotals(*order, ctx);
    benchmark::DoNotOptimize(order->totalAmt);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// How the cost grows with the lines: t(800) / t(200), target at most 4.4. The two orders are
// repriced in turn, each timed on its second pass (its records as warm as in a loop of its own),
// and each keeps its fastest time, so a slow moment of the machine weighs on neither.
void BM_RepriceGrowth(benchmark::State& state) {
  const Store store = makeStore();
  const auto ctx = store.ctx();
  auto small = makeOrder(store, 200);
  auto large = makeOrder(store, 800);
  using Clock = std::chrono::steady_clock;
  const auto timed = [&](OrderEntity& order) {
    orders::calculateTotals(order, ctx);
    const auto start = Clock::now();
    orders::calculateTotals(order, ctx);
    benchmark::DoNotOptimize(order.totalAmt);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  };
  double fastestSmall = 1e300, fastestLarge = 1e300;
  for (auto _ : state) {
    fastestSmall = std::min(fastestSmall, timed(*small));
    fastestLarge = std::min(fastestLarge, timed(*large));
  }
  state.counters["t200_us"] = fastestSmall;
  state.counters["t800_us"] = fastestLarge;
  state.counters["t800_over_t200"] = fastestLarge / fastestSmall;
}

// Reading each line's records once, nothing computed: how the mere size of the record tree
// (past the core's cache near 800 lines) weighs on every pass over the order.
void BM_ReadOrderRecords(benchmark::State& state) {
  const Store store = makeStore();
  auto order = makeOrder(store, int(state.range(0)));
  for (auto _ : state) {
    double sum = 0.0;
    for (const auto& line : *order->detailsList) {
      sum += line->price.value_or(0.0);
      for (const auto& tax : *line->taxList) sum += tax->amt.value_or(0.0);
      for (const auto& modifier : *line->modifierList) sum += modifier->totalAmt.value_or(0.0);
      for (const auto& promotion : *line->promotionList) sum += promotion->amt.value_or(0.0);
      for (const auto& combo : *line->comboDetailsList) {
        sum += combo->subtotalAmt.value_or(0.0);
        for (const auto& tax : *combo->taxList) sum += tax->amt.value_or(0.0);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_RepriceOrder)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepriceGrowth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadOrderRecords)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
