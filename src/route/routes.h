#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QVariant>
#include <QWidget>

#include "ui/navigator.h"
#include "ui/route_table.h"

// The two tables that map route names to screens.
//
// The route generator serves every opening by name on the screens' navigator and so sets the
// name of the last route opened by name; "/" and every name it does not know build the start-up
// check. The router serves the few openings that must not change that name; its "/" is the
// attract screen. Each screen adds its own line to the tables in routes.cpp.
class Routes {
 public:
  // The page of an unknown router path.
  static constexpr const char* kNotFoundText = "Invalid URL";

  static RouteTable generator();
  // Defines the router's paths and its not-found page.
  static void configureRoutes(RouteTable& router);
  // The process-wide router, filled by the shell.
  static RouteTable& router();

  // Opens a router path on the navigator that holds context: with the stack cleared, or on top.
  // The name of the last route opened by name stays as it is.
  static QCoro::Task<QVariant> navigateTo(
      QWidget* context, const QString& path, bool clearStack = true,
      Navigator::Transition transition = Navigator::Transition::Slide);
};
