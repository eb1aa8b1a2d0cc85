#include "model/pricing_context.h"

#include "model/left_menu_promotions.h"

namespace orders {

bool anyInclusiveTax(std::span<const std::shared_ptr<LeftmanuDataTaxes>> taxes) {
  for (const auto& tax : taxes)
    if (tax && tax->inclusiveTax.value_or(false)) return true;
  return false;
}

PricingContext PricingContext::of(
    std::span<const std::shared_ptr<LeftmanuDataTaxes>> taxes,
    std::span<const std::shared_ptr<LeftmanuDataPromotions>> promotions, QDateTime now) {
  return PricingContext{taxes, promotions, std::move(now), anyInclusiveTax(taxes)};
}

std::shared_ptr<LeftmanuDataTaxes> PricingContext::tax(std::int64_t id) const {
  for (const auto& t : taxes)
    if (t && t->id == id) return t;
  return nullptr;
}

std::shared_ptr<LeftmanuDataPromotions> PricingContext::promotion(std::int64_t id) const {
  for (const auto& p : promotions)
    if (p && p->id == id) return p;
  return nullptr;
}

}  // namespace orders
