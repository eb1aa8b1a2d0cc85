#include "generated/json/order_entity_helper.h"

std::vector<JsonConvert::NameEntry> orderEntityNameEntries() {
  using JsonConvert::nameEntry;
  return {
      nameEntry<OrderEntity>(),
      nameEntry<OrderTaxList>(),
      nameEntry<OrderDiscountList>(),
      nameEntry<OrderDetailsList>(),
      nameEntry<OrderDetailsListTaxList>(),
      nameEntry<OrderDetailsListDiscountList>(),
      nameEntry<OrderDetailsListModifierList>(),
      nameEntry<OrderDetailsListVariantList>(),
      nameEntry<OrderDetailsListPromotionList>(),
  };
}
