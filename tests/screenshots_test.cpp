// Renders every screen of the shell at the 1080 x 1920 design size, at 1920 x 1080 (letterboxed)
// and at 540 x 960, in English and Chinese, to PNG files in <build>/screenshots, so layouts can
// be checked by eye; and checks at each size that no named control is cut by its parent and that
// the maker's footer shows its mark whole.

#include <QAbstractScrollArea>
#include <QDir>
#include <QImage>

#include "pages/home.h"
#include "pages/menu_page.h"
#include "ui/dialog_layer.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "widgets/confirm_dialog.h"
#include "widgets/footer_view.h"
#include "widgets/item_grid_view.h"
#include "widgets/new_order_button.h"
#include "widgets/outline_button.h"
#include "widgets/top_total_view.h"
#include "route/inactivity_watchdog.h"
#include "shell_fixture.h"
#include "ui/design_scale.h"
#include "widgets/image_carousel.h"
#include "widgets/powered_by_velmix.h"

namespace {
// Named controls that stick out of their parent, as "name: geometry in parent".
QStringList cutControls(QWidget* root) {
  QStringList cut;
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    if (widget->objectName().isEmpty() || !widget->isVisible() || widget->isWindow()) continue;
    QWidget* parent = widget->parentWidget();
    if (qobject_cast<QAbstractScrollArea*>(parent ? parent->parentWidget() : nullptr))
      continue;  // content of a scroll area: larger by design
    if (!parent->rect().contains(widget->geometry()))
      cut << QStringLiteral("%1: %2,%3 %4x%5 in %6x%7")
                 .arg(widget->objectName())
                 .arg(widget->x())
                 .arg(widget->y())
                 .arg(widget->width())
                 .arg(widget->height())
                 .arg(parent->width())
                 .arg(parent->height());
  }
  return cut;
}
}  // namespace

class ScreenshotsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QString why;
    QVERIFY2(fx_.prepare(&why), qPrintable(why));
    fx_.useSetUpKiosk();
    dir_ = QCoreApplication::applicationDirPath() + "/../screenshots";
    QVERIFY(QDir().mkpath(dir_));
  }
  void cleanup() {
    fx_.resetStore();
    fx_.dropShell();
  }

  void screens_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("window");
    for (const QSize window : {QSize(1080, 1920), QSize(1920, 1080), QSize(540, 960)}) {
      const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
      QTest::newRow(qPrintable("en " + size)) << "en_US" << window;
      QTest::newRow(qPrintable("zh " + size)) << "zh_CH" << window;
    }
  }
  void screens() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QString suffix = QStringLiteral("%1x%2_%3")
                               .arg(window.width())
                               .arg(window.height())
                               .arg(locale == "en_US" ? "en" : "zh");

    // The start-up check's spinner.
    fx_.makeShell(window);
    TranslationService::instance().setLocale(locale);
    fx_.shell()->start();
    QVERIFY(qobject_cast<Home*>(fx_.navigator()->currentPage()));
    save("home_check", suffix);

    // The attract screen with the store's advertisements.
    QVERIFY(fx_.settleOn("StartPage"));
    if (locale != "en_US") fx_.tap(fx_.find("chinese"));
    auto* carousel = fx_.find<ImageCarousel>("adCarousel");
    QVERIFY(spinUntil([&] { return carousel->slide(0)->state() == NetworkImage::State::Loaded; }));
    save("start_page", suffix);

    // The eat-in or take-out screen, then the watchdog's question over it.
    fx_.tap(fx_.find("tapArea"));
    QVERIFY(fx_.settleOn("HomePage"));
    save("home_page", suffix);
    fx_.clock().advance(InactivityWatchdog::kIdleMs + 200);
    QVERIFY(fx_.shell()->watchdog()->isAsking());
    save("idle_dialog", suffix);
    fx_.dropShell();

    // The attract screen of a store without advertisements: the company logo.
    Json store = fx_.store();
    store["quillFernSetting"]["kioskADImagesList"] = Json::array();
    fx_.setStore(store);
    fx_.makeShell(window);
    TranslationService::instance().setLocale(locale);
    QVERIFY(fx_.startOnAttractScreen());
    auto* logo = fx_.find<NetworkImage>("companyLogo");
    QVERIFY(spinUntil([&] { return logo->state() == NetworkImage::State::Loaded; }));
    save("start_page_logo", suffix);
    fx_.dropShell();

    // The staff log-in of a kiosk not set up yet (English only), its checks failed.
    fx_.useEmptyKiosk();
    fx_.makeShell(window);
    fx_.shell()->start();
    QVERIFY(fx_.settleOn("LoginPage"));
    fx_.clock().advance(3000);
    fx_.tap(fx_.find("logInButton"));
    save("login_page", suffix);
    fx_.useSetUpKiosk();
  }

  void menuScreens_data() { screens_data(); }
  void menuScreens() {
    QFETCH(QString, locale);
    QFETCH(QSize, window);
    window_ = window;
    const QString suffix = QStringLiteral("%1x%2_%3")
                               .arg(window.width())
                               .arg(window.height())
                               .arg(locale == "en_US" ? "en" : "zh");
    const auto openMenu = [&] {
      fx_.makeShell(window);
      QVERIFY(fx_.startOnAttractScreen());
      TranslationService::instance().setLocale(locale);
      SharedState::cart().initOrder(5);
      fx_.navigator()->push(RouteNames::menu);
      QVERIFY(fx_.settleOn("MenuPage"));
    };

    // The spinner while the download runs, then the first category with its pictures.
    openMenu();
    auto* menu = qobject_cast<MenuPage*>(fx_.navigator()->currentPage());
    save("menu_loading", suffix);
    QVERIFY(spinUntil([&] { return !menu->isLoading(); }));
    ItemGridView* grid = menu->itemGrid();
    QVERIFY(spinUntil([&] { return grid->pictureLoads() >= int(grid->tiles().size()); }));
    save("menu_page", suffix);

    // Two taps on a tile without options, then the combos.
    const QPoint veggie = DisplayItem::cardRect(grid->tileRect(2)).center();
    fx_.tap(grid->grid()->viewport(), veggie);
    fx_.tap(grid->grid()->viewport(), veggie);
    fx_.clock().advance(200);
    save("menu_page_cart", suffix);
    menu->_categoryOnChanged(3);
    QVERIFY(spinUntil([&] { return grid->pictureLoads() >= 4; }));
    save("menu_page_combos", suffix);

    // The cancel question.
    fx_.tap(menu->footer()->cancelButton());
    fx_.clock().advance(400);
    save("menu_cancel_dialog", suffix);
    fx_.shell()->findChild<DialogLayer*>()->closeKeyedDialog(false);
    fx_.clock().advance(400);

    // The frame views of the checkout screens: the total bar and the new-order button.
    auto* page = new Page(QStringLiteral("FrameViewsPage"));
    auto* column = new ScaledColumn(page);
    column->addGap(80);
    column->addFixed(new TopTotalView(12.5, page), TopTotalView::kWidthUnits,
                     TopTotalView::kHeightUnits, Qt::AlignHCenter);
    column->addStretch();
    column->addWidget(new NewOrderButton(page));
    fx_.navigator()->pushPage(page);
    QVERIFY(fx_.settleOn("FrameViewsPage"));
    save("frame_views", suffix);
    fx_.tap(page->findChild<NewOrderButton*>()->button());
    fx_.clock().advance(400);
    save("new_order_dialog", suffix);
    fx_.dropShell();

    // A failed download: the empty menu.
    Json store = fx_.store();
    store["menuCategories"] = Json::array();
    fx_.setStore(store);
    openMenu();
    menu = qobject_cast<MenuPage*>(fx_.navigator()->currentPage());
    QVERIFY(spinUntil([&] { return !menu->isLoading(); }));
    save("menu_empty", suffix);
  }

 private:
  void save(const QString& name, const QString& suffix) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QStringList cut = cutControls(fx_.shell());
    QVERIFY2(cut.isEmpty(), qPrintable(name + ": " + cut.join("; ")));
    for (auto* footer : fx_.shell()->findChildren<PoweredByVELMIX*>()) {
      if (!footer->isVisible()) continue;
      QVERIFY2(footer->rect().contains(footer->iconRect()), qPrintable(name + ": footer mark cut"));
      QVERIFY(footer->height() >= DesignScale::px(PoweredByVELMIX::kIconUnits));
    }
    const QImage image = fx_.shell()->grab().toImage();
    QCOMPARE(image.size(), window_);
    const QString path = QStringLiteral("%1/%2_%3.png").arg(dir_, name, suffix);
    QVERIFY2(image.save(path), qPrintable(path));
  }

  ShellFixture fx_{62};
  QString dir_;
  QSize window_;
};

QTEST_MAIN(ScreenshotsTest)
#include "screenshots_test.moc"
