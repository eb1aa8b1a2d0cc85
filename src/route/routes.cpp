#include "route/routes.h"

#include <QLabel>

#include "pages/home.h"
#include "pages/home_page.h"
#include "pages/login_page.h"
#include "pages/menu_page.h"
#include "pages/start_page.h"
#include "ui/page.h"
#include "services/log_categories.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"

namespace {

template <class Page>
RouteFactory make() {
  return [](const QVariant&) -> QWidget* { return new Page; };
}

QWidget* notFoundPage(const QVariant&) {
  qCWarning(kioskLog, "ERROR====>ROUTE WAS NOT FONUND!!!");
  auto* page = new Page(QStringLiteral("InvalidUrlPage"));
  QLabel* text = plainLabel(QString::fromLatin1(Routes::kNotFoundText),
                            LabelStyle{30, QFont::Normal, {}, Qt::AlignCenter}, page);
  text->setObjectName(QStringLiteral("invalidUrlText"));
  (new ScaledColumn(page))->addWidget(text);
  return page;
}

}  // namespace

RouteTable Routes::generator() {
  RouteTable table;
  table.add(RouteNames::login, make<LoginPage>());
  table.add(RouteNames::home, make<HomePage>());
  table.add(RouteNames::menu, make<MenuPage>());
  table.setFallback(make<Home>());
  return table;
}

RouteTable Routes::router() {
  RouteTable router;
  router.setFallback(&notFoundPage);
  router.add(RouteNames::start, make<StartPage>());
  router.add(RouteNames::login, make<LoginPage>());
  router.add(RouteNames::home, make<HomePage>());
  router.add(RouteNames::menu, make<MenuPage>());
  return router;
}
