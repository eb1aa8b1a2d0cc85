#include "services/cart_log_records.h"

#include "model/invoice_dto_entity.h"
#include "model/log_redaction.h"
#include "model/order_entity.h"
#include "services/api_client.h"

void dropContactData(Json& object) {
  if (!object.is_object()) return;
  for (const char* key : {"customerName", "customerPhone", "customerEmail", "customerAddress"})
    object.erase(key);
}

Json orderForLog(const OrderEntity& order) {
  Json json = order.toJson();
  dropContactData(json);
  return json;
}

Json invoiceDtoForLog(const InvoiceDtoEntity& entity) {
  Json json = redactedForLog(entity);
  if (json.contains("order")) dropContactData(json["order"]);
  if (json.contains("invoices") && json["invoices"].is_array())
    for (Json& invoice : json["invoices"]) dropContactData(invoice);
  return json;
}

std::string numberAnswerForLog(const ApiResponse& response) {
  const Json& data = response.data;
  if (data.is_number_integer()) return std::to_string(data.get<std::int64_t>());
  if (data.is_number_float()) return data.dump();
  return response.describeForLog();
}
