#include "model/record_text.h"

#include "generated/json/base/json.h"

QString recordText(const rec::JsonBox& value) {
  if (!value->is_string()) return {};
  return QString::fromStdString(value->get_ref<const std::string&>());
}
