#pragma once

#include <cstdint>

// An order's status on the local server.
namespace OrderStatus {
inline constexpr std::int64_t open = 1;
inline constexpr std::int64_t paid = 2;
}  // namespace OrderStatus
