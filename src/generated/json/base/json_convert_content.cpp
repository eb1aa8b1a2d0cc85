#include "generated/json/base/json_convert.h"
#include "generated/json/cash_pay_response_entity_helper.h"
#include "generated/json/demo_reponse_entity_helper.h"
#include "generated/json/invoice_dto_entity_helper.h"
#include "generated/json/invoice_print_entity_helper.h"
#include "generated/json/invoice_response_entity_helper.h"
#include "generated/json/left_menu_entity_helper.h"
#include "generated/json/login_response_entity_helper.h"
#include "generated/json/member_confirm_model_entity_helper.h"
#include "generated/json/order_entity_helper.h"
#include "generated/json/order_printer_model_entity_helper.h"
#include "generated/json/payment_response_entity_helper.h"
#include "generated/json/response_entity_helper.h"
#include "generated/json/tips_model_entity_helper.h"

// The name and list tables of every record family, in family order.
namespace JsonConvert {

namespace {
std::vector<NameEntry> allEntries() {
  std::vector<NameEntry> entries;
  const auto add = [&entries](std::vector<NameEntry> family) {
    entries.insert(entries.end(), family.begin(), family.end());
  };
  add(responseEntityNameEntries());
  add(demoReponseEntityNameEntries());
  add(orderPrinterModelEntityNameEntries());
  add(invoiceDtoEntityNameEntries());
  add(loginResponseEntityNameEntries());
  add(paymentResponseEntityNameEntries());
  add(leftMenuEntityNameEntries());
  add(cashPayResponseEntityNameEntries());
  add(invoiceResponseEntityNameEntries());
  add(invoicePrintEntityNameEntries());
  add(orderEntityNameEntries());
  add(tipsModelEntityNameEntries());
  add(memberConfirmModelEntityNameEntries());
  return entries;
}
}  // namespace

const NameTable& nameTable() {
  static const NameTable table(allEntries());
  return table;
}

}  // namespace JsonConvert
