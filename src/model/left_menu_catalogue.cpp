#include "model/left_menu_catalogue.h"

#include "generated/json/base/record_engine.h"

bool LeftmanuDatamanuItems::canApplyPromotion(std::int64_t promotionId) const {
  if (!promotionList) return false;
  for (const auto& link : *promotionList)
    if (link && link->promotionID == promotionId) return true;
  return false;
}

void DroppedInteger::read(std::monostate&, const Json& value, std::string_view type,
                          std::string_view key) {
  rec::detail::readInteger(value, false, type, key);
}
