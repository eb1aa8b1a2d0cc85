#pragma once

#include <QCoreApplication>
#include <QTest>

#include "pages/menu_page.h"
#include "services/cart_provider.h"
#include "shell_fixture.h"
#include "ui/route_names.h"

// The attract screen (which loads the store settings), a take-out order and the menu, loaded and
// laid out.
inline void openMenu(ShellFixture& fx) {
  fx.makeShell();
  QVERIFY(fx.startOnAttractScreen());
  fx.root().cart().initOrder(3);
  fx.navigator()->push(RouteNames::menu);
  QVERIFY(fx.settleOn("MenuPage"));
  QVERIFY(spinUntil([&] {
    auto* menu = qobject_cast<MenuPage*>(fx.navigator()->currentPage());
    return menu && !menu->isLoading();
  }));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}
