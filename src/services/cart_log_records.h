#pragma once

#include <string>

#include "generated/json/base/json.h"

struct ApiResponse;
struct OrderEntity;
struct InvoiceDtoEntity;

// Records as the cart's log lines carry them: card data redacted (see log_redaction.h) and the
// customer's contact data (name, phone, e-mail, address) left out.
Json orderForLog(const OrderEntity& order);
Json invoiceDtoForLog(const InvoiceDtoEntity& entity);
// Removes the contact keys from a JSON object of an order or invoice.
void dropContactData(Json& object);
// A local server's answer that should be a number (a sequence or order number) as a log line may
// show it: the number the road read, or for any other body its status and length.
std::string numberAnswerForLog(const ApiResponse& response);
