// Renders every screen of the shell at the 1080 x 1920 design size, in English and Chinese, to
// PNG files in <build>/screenshots, so layouts can be checked by eye.

#include <QDir>
#include <QImage>

#include "pages/home.h"
#include "route/inactivity_watchdog.h"
#include "shell_fixture.h"
#include "widgets/image_carousel.h"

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
    QTest::newRow("en") << "en_US";
    QTest::newRow("zh") << "zh_CH";
  }
  void screens() {
    QFETCH(QString, locale);
    const QString suffix = locale == "en_US" ? "en" : "zh";

    // The start-up check's spinner.
    fx_.makeShell(QSize(1080, 1920));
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
    fx_.makeShell(QSize(1080, 1920));
    TranslationService::instance().setLocale(locale);
    QVERIFY(fx_.startOnAttractScreen());
    auto* logo = fx_.find<NetworkImage>("companyLogo");
    QVERIFY(spinUntil([&] { return logo->state() == NetworkImage::State::Loaded; }));
    save("start_page_logo", suffix);
    fx_.dropShell();

    // The staff log-in of a kiosk not set up yet (English only), its checks failed.
    fx_.useEmptyKiosk();
    fx_.makeShell(QSize(1080, 1920));
    fx_.shell()->start();
    QVERIFY(fx_.settleOn("LoginPage"));
    fx_.clock().advance(3000);
    fx_.tap(fx_.find("logInButton"));
    save("login_page", suffix);
    fx_.useSetUpKiosk();
  }

 private:
  void save(const QString& name, const QString& suffix) {
    const QImage image = fx_.shell()->grab().toImage();
    QCOMPARE(image.size(), QSize(1080, 1920));
    const QString path = QStringLiteral("%1/%2_%3.png").arg(dir_, name, suffix);
    QVERIFY2(image.save(path), qPrintable(path));
  }

  ShellFixture fx_{62};
  QString dir_;
};

QTEST_MAIN(ScreenshotsTest)
#include "screenshots_test.moc"
