#include "generated/json/base/json_convert.h"

// The name and list tables of every record family, in family order.
namespace JsonConvert {

const NameTable& nameTable() {
  static const NameTable table({});
  return table;
}

}  // namespace JsonConvert
