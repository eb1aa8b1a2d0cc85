#pragma once

#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

struct LeftmanuDatamanuItems;

// The argument of the option wizard's route: the wizard page for a menu item, built by the
// builder that the shell installs with the wizard's route. Without a builder the argument is
// empty.
class OptionRoute {
 public:
  using Builder =
      std::function<QWidget*(const std::shared_ptr<LeftmanuDatamanuItems>& item, bool isEdit)>;

  static void install(Builder builder) { builder_() = std::move(builder); }
  static QVariant argument(const std::shared_ptr<LeftmanuDatamanuItems>& item, bool isEdit) {
    if (!builder_()) return {};
    return QVariant::fromValue(builder_()(item, isEdit));
  }

 private:
  static Builder& builder_() {
    static Builder builder;
    return builder;
  }
};
