#pragma once

#include <QDateTime>
#include <cstdint>
#include <memory>
#include <span>

struct LeftmanuDataTaxes;
struct LeftmanuDataPromotions;

namespace orders {

// What the order model reads from the store while it builds and prices: the store's taxes and
// promotions as the cart holds them, and the moment that decides which promotions are in force.
struct PricingContext {
  std::span<const std::shared_ptr<LeftmanuDataTaxes>> taxes;
  std::span<const std::shared_ptr<LeftmanuDataPromotions>> promotions;
  QDateTime now;
  // At least one store tax is inclusive: every tax amount is then the tax contained in its base.
  bool inclusive = false;

  static PricingContext of(std::span<const std::shared_ptr<LeftmanuDataTaxes>> taxes,
                           std::span<const std::shared_ptr<LeftmanuDataPromotions>> promotions,
                           QDateTime now);

  // The first store tax / promotion with that id, or nullptr.
  std::shared_ptr<LeftmanuDataTaxes> tax(std::int64_t id) const;
  std::shared_ptr<LeftmanuDataPromotions> promotion(std::int64_t id) const;
};

// Whether one of the taxes is inclusive.
bool anyInclusiveTax(std::span<const std::shared_ptr<LeftmanuDataTaxes>> taxes);

}  // namespace orders
