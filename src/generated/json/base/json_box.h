#pragma once

// A JSON value held by a record without the record's header needing the JSON library: the value
// lives on the heap, and only a unit that looks inside (*box, box->...) or assigns one includes
// json.h. An empty box is JSON null.
//
//   item.description = "Spicy";            // any value a Json is built from
//   if (item.description->is_string()) ...
//   const Json& value = *item.description;

#include <memory>
#include <type_traits>

#include "generated/json/base/json_fwd.h"

namespace rec {

class JsonBox {
 public:
  JsonBox() noexcept;
  JsonBox(const JsonBox& other);
  JsonBox(JsonBox&& other) noexcept;
  JsonBox& operator=(const JsonBox& other);
  JsonBox& operator=(JsonBox&& other) noexcept;
  ~JsonBox();

  template <class T, class J = Json>
  requires(!std::is_same_v<std::remove_cvref_t<T>, JsonBox>) JsonBox(T&& value)
      : value_(std::make_unique<J>(std::forward<T>(value))) {}
  template <class T, class J = Json>
  requires(!std::is_same_v<std::remove_cvref_t<T>, JsonBox>) JsonBox& operator=(T&& value) {
    J& json = **this;
    json = std::forward<T>(value);
    return *this;
  }

  // The value; null for an empty box. The mutable forms fill an empty box with null first.
  const Json& operator*() const;
  Json& operator*();
  const Json* operator->() const { return &**this; }
  Json* operator->() { return &**this; }

  bool isNull() const;
  friend bool operator==(const JsonBox& a, const JsonBox& b);

 private:
  std::unique_ptr<Json> value_;
};

}  // namespace rec
