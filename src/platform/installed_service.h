#pragma once

#include <memory>

// The implementation of a platform service that a test or the start installed in place of the
// machine's own; empty until then.
template <class Service>
std::unique_ptr<Service>& installedService() {
  static std::unique_ptr<Service> service;
  return service;
}
