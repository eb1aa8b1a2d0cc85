#include "ui/route_table.h"

RouteTable& RouteTable::add(QString name, RouteFactory factory) {
  routes_.emplace_back(std::move(name), std::move(factory));
  return *this;
}

RouteTable& RouteTable::setFallback(RouteFactory factory) {
  fallback_ = std::move(factory);
  return *this;
}

QWidget* RouteTable::build(const QString& name, const QVariant& arguments) const {
  for (const auto& [routeName, factory] : routes_) {
    if (routeName == name) return factory ? factory(arguments) : nullptr;
  }
  return fallback_ ? fallback_(arguments) : nullptr;
}
