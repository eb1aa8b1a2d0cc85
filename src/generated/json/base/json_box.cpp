#include "generated/json/base/json_box.h"

#include "generated/json/base/json.h"

namespace rec {

namespace {
const Json& nullJson() {
  static const Json null;
  return null;
}
}  // namespace

JsonBox::JsonBox() noexcept = default;
JsonBox::JsonBox(const JsonBox& other)
    : value_(other.value_ ? std::make_unique<Json>(*other.value_) : nullptr) {}
JsonBox::JsonBox(JsonBox&& other) noexcept = default;
JsonBox& JsonBox::operator=(const JsonBox& other) {
  if (this != &other) value_ = other.value_ ? std::make_unique<Json>(*other.value_) : nullptr;
  return *this;
}
JsonBox& JsonBox::operator=(JsonBox&& other) noexcept = default;
JsonBox::~JsonBox() = default;

const Json& JsonBox::operator*() const { return value_ ? *value_ : nullJson(); }
Json& JsonBox::operator*() {
  if (!value_) value_ = std::make_unique<Json>();
  return *value_;
}

bool JsonBox::isNull() const { return !value_ || value_->is_null(); }

bool operator==(const JsonBox& a, const JsonBox& b) { return *a == *b; }

}  // namespace rec
