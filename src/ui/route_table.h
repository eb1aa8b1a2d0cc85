#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

// Builds the page of a route from the arguments of its opening.
using RouteFactory = std::function<QWidget*(const QVariant& arguments)>;

// Route names to page factories. Names are compared exactly, in the order they were added;
// the first match wins and a name without a match uses the fallback.
class RouteTable {
 public:
  RouteTable& add(QString name, RouteFactory factory);
  RouteTable& setFallback(RouteFactory factory);

  // The page for a name, or nullptr when neither a route nor the fallback builds one.
  QWidget* build(const QString& name, const QVariant& arguments) const;

  // For routes whose argument is the page itself, made by the caller.
  static QVariant pageArgument(QWidget* page) { return QVariant::fromValue(page); }
  static QWidget* pageFrom(const QVariant& arguments) { return arguments.value<QWidget*>(); }
  // A factory that shows the page passed as the argument.
  static RouteFactory argumentPage() { return &RouteTable::pageFrom; }

 private:
  std::vector<std::pair<QString, RouteFactory>> routes_;
  RouteFactory fallback_;
};
