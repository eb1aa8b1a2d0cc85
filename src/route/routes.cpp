#include "route/routes.h"

#include <QVBoxLayout>

#include "pages/home.h"
#include "pages/home_page.h"
#include "pages/login_page.h"
#include "pages/start_page.h"
#include "services/log_categories.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"

namespace {

template <class Page>
RouteFactory make() {
  return [](const QVariant&) -> QWidget* { return new Page; };
}

QWidget* notFoundPage(const QVariant&) {
  qCWarning(kioskLog, "ERROR====>ROUTE WAS NOT FONUND!!!");
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("InvalidUrlPage"));
  page->setAutoFillBackground(true);
  QPalette palette = page->palette();
  palette.setColor(QPalette::Window, Qt::white);
  page->setPalette(palette);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(plainLabel(QString::fromLatin1(Routes::kNotFoundText),
                               LabelStyle{30, QFont::Normal, {}, Qt::AlignCenter}, page));
  return page;
}

}  // namespace

RouteTable Routes::generator() {
  RouteTable table;
  table.add(RouteNames::login, make<LoginPage>());
  table.add(RouteNames::home, make<HomePage>());
  table.setFallback(make<Home>());
  return table;
}

void Routes::configureRoutes(RouteTable& router) {
  router = RouteTable();
  router.setFallback(&notFoundPage);
  router.add(RouteNames::start, make<StartPage>());
  router.add(RouteNames::login, make<LoginPage>());
  router.add(RouteNames::home, make<HomePage>());
}

RouteTable& Routes::router() {
  static RouteTable table;
  return table;
}

QCoro::Task<QVariant> Routes::navigateTo(QWidget* context, const QString& path, bool clearStack,
                                         Navigator::Transition transition) {
  Navigator* navigator = Navigator::of(context);
  QWidget* page = navigator ? router().build(path, {}) : nullptr;
  if (!page) return [](QVariant none) -> QCoro::Task<QVariant> { co_return none; }(QVariant());
  return clearStack ? navigator->pushPageAndRemoveAll(page, transition)
                    : navigator->pushPage(page, transition);
}
