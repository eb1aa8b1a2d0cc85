#pragma once

#include "ui/route_table.h"

class KioskRoot;

// The two tables that map route names to screens; the shell hands both to the screens'
// navigator.
//
// The route generator serves every opening by name on the navigator and so sets the name of the
// last route opened by name; "/" and every name it does not know build the start-up check. The
// router serves the few openings that must not change that name (Navigator::navigateTo); its "/"
// is the attract screen. Each screen adds its own line to the tables in routes.cpp.
class Routes {
 public:
  // The page of an unknown router path.
  static constexpr const char* kNotFoundText = "Invalid URL";

  // Every screen is built with the parts it names, the root's.
  static RouteTable generator(KioskRoot& root);
  // The router's paths and its not-found page, with the root's parts.
  static RouteTable router(KioskRoot& root);
};
