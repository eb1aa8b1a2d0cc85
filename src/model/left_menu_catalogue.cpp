#include "model/left_menu_catalogue.h"

bool LeftmanuDatamanuItems::canApplyPromotion(std::int64_t promotionId) const {
  if (!promotionList) return false;
  for (const auto& link : *promotionList)
    if (link && link->promotionID == promotionId) return true;
  return false;
}
