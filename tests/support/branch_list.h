#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/login_response_entity.h"

// Branches "Branch 1" to "Branch <count>" with ids "1" to "<count>", as a log-in answer offers
// them.
inline std::vector<std::shared_ptr<LoginResponseDataAvailableBranch>> branchList(int count) {
  std::vector<std::shared_ptr<LoginResponseDataAvailableBranch>> list;
  for (int i = 1; i <= count; ++i) {
    auto branch = std::make_shared<LoginResponseDataAvailableBranch>();
    branch->id = std::to_string(i);
    branch->name = "Branch " + std::to_string(i);
    list.push_back(branch);
  }
  return list;
}
