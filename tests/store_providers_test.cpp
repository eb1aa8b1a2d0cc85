#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "coro_test.h"
#include "fakes/fake_server.h"
#include "loopback.h"
#include "network_root.h"
#include "order_test_store.h"
#include "sample_store.h"
#include "services/api_client.h"
#include "services/my_order_provider.h"
#include "services/notifier.h"
#include "services/settings_provider.h"
#include "services/sp_util.h"
#include "test_clock.h"

namespace {

constexpr int kHost = 40;
const QString kStorePath = QStringLiteral("/api/datas/quillfern/branch-1");
const QString kFailure = QStringLiteral("Please set local server first.");

class RecordingNotifier : public UserNotifier {
 public:
  void toast(const QString& text, Position position, int) override {
    toasts << text;
    positions.push_back(position);
  }
  QStringList toasts;
  std::vector<Position> positions;
};

QCoro::Task<bool> load(SettingsProvider& provider) {
  co_await provider.setSetting();
  co_return true;
}

}  // namespace

class StoreProvidersTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanupTestCase();
  void storesDownload();
  void failureKeepsWhatWasStored_data();
  void failureKeepsWhatWasStored();
  void downloadWithoutKioskSettings();
  void missingLogoImageMeansNoLogo();
  void companyWithoutImageKeepsLogo();
  void bannersAlternate();
  void tipPresets_data();
  void tipPresets();
  void imageUrl();
  void downloadAnnounces_data();
  void downloadAnnounces();
  void settersAnnounce();

 private:
  bool loaded(SettingsProvider& provider) { return runTask(load(provider)).value_or(false); }

  QTemporaryDir dir_;
  TestClock clock_;  // the root's and the server's
  FakeServer server_{clock_, testHost(kHost), 5000};
  std::unique_ptr<NetworkRoot> net_;
  RecordingNotifier notifier_;
  Json sample_;
};

void StoreProvidersTest::initTestCase() {
  QVERIFY(dir_.isValid());
  KioskRoot::Options options;
  options.settingsFile = dir_.filePath("settings.json");
  net_ = std::make_unique<NetworkRoot>(clock_, options);
  QVERIFY(runTask(SpUtil::getInstance()));
  net_->attach(server_);
  sample_ = sampleStore();
  QVERIFY(sample_.is_object());
}

void StoreProvidersTest::init() {
  SpUtil::putString("localServerIP", "127.0.0.40");
  SpUtil::putString("branchId", "branch-1");
  SpUtil::putString("companyId", "company-1");
  SpUtil::putString("deviceId", "kiosk-1");
  server_.reset();
  notifier_.toasts.clear();
  notifier_.positions.clear();
}

void StoreProvidersTest::cleanupTestCase() { net_.reset(); }

void StoreProvidersTest::storesDownload() {
  server_.answer("GET", kStorePath, FakeReply::json(sample_));
  SettingsProvider provider(net_->root().api(), net_->root().endpoints(),
                            net_->root().kioskSettings(), notifier_);
  QVERIFY(loaded(provider));
  QVERIFY(notifier_.toasts.isEmpty());

  QCOMPARE(server_.requests().size(), std::size_t(1));
  const RecordedRequest& request = server_.requests().front();
  QCOMPARE(request.method, QByteArray("GET"));
  QCOMPARE(request.path, kStorePath);
  QCOMPARE(request.header("company_id"), QByteArray("company-1"));
  QCOMPARE(request.header("pos_id"), QByteArray("kiosk-1"));

  // what the sample carries: its kiosk setting, its type-2 images alternating, its logo
  const Json& setting = sample_["quillFernSetting"];
  QVERIFY(provider.kioskSetting());
  QCOMPARE(provider.kioskSetting()->showStayToGo, std::optional<bool>(setting["showStayToGo"]));
  std::vector<std::string> top, bottom;
  for (const Json& image : setting["kioskADImagesList"])
    if (image["type"] == 2) (top.size() == bottom.size() ? top : bottom).push_back(image["url"]);
  QVERIFY(!top.empty());
  QCOMPARE(provider.topAdImageUrls(), top);
  QCOMPARE(provider.bottomAdImageUrls(), bottom);
  std::string logo;
  for (const Json& image : sample_["images"])
    if (image["id"] == sample_["company"]["imageID"]) logo = image["imageUrl"];
  QVERIFY(logo.find('\\') != std::string::npos);  // the sample stores a backslash
  std::replace(logo.begin(), logo.end(), '\\', '/');
  QCOMPARE(provider.companyLogoUrl(), logo);
}

void StoreProvidersTest::failureKeepsWhatWasStored_data() {
  QTest::addColumn<QString>("failure");
  QTest::newRow("server error") << "status";
  QTest::newRow("connection dropped") << "drop";
  QTest::newRow("not JSON") << "text";
  QTest::newRow("JSON array") << "array";
  QTest::newRow("value of the wrong kind") << "kind";
  QTest::newRow("no local server") << "noServer";
}

void StoreProvidersTest::failureKeepsWhatWasStored() {
  QFETCH(QString, failure);
  server_.answer("GET", kStorePath, FakeReply::json(sample_));
  SettingsProvider provider(net_->root().api(), net_->root().endpoints(),
                            net_->root().kioskSettings(), notifier_);
  QVERIFY(loaded(provider));
  const auto setting = provider.kioskSetting();
  const auto top = provider.topAdImageUrls();
  const auto logo = provider.companyLogoUrl();

  if (failure == "status") {
    server_.answer("GET", kStorePath, FakeReply::json(sample_, 500));
  } else if (failure == "drop") {
    FakeReply reply;
    reply.drop = true;
    server_.answer("GET", kStorePath, reply);
  } else if (failure == "text") {
    server_.answer("GET", kStorePath, FakeReply::text("<html>busy</html>"));
  } else if (failure == "array") {
    server_.answer("GET", kStorePath, FakeReply::json(Json::array({sample_})));
  } else if (failure == "kind") {
    Json broken = sample_;
    broken["quillFernSetting"]["kioskADImagesList"] = "none";
    server_.answer("GET", kStorePath, FakeReply::json(broken));
  } else {
    SpUtil::putString("localServerIP", "");
  }
  QVERIFY(loaded(provider));
  QCOMPARE(notifier_.toasts, QStringList{kFailure});
  QCOMPARE(notifier_.positions.front(), UserNotifier::Position::Center);
  QCOMPARE(provider.kioskSetting(), setting);
  QCOMPARE(provider.topAdImageUrls(), top);
  QCOMPARE(provider.companyLogoUrl(), logo);
  if (failure == "noServer") QVERIFY(server_.requests().size() == 1);
}

void StoreProvidersTest::downloadWithoutKioskSettings() {
  server_.answer("GET", kStorePath, FakeReply::json(sample_));
  SettingsProvider provider(net_->root().api(), net_->root().endpoints(),
                            net_->root().kioskSettings(), notifier_);
  QVERIFY(loaded(provider));
  const auto top = provider.topAdImageUrls();
  Json without = sample_;
  without.erase("quillFernSetting");
  without["company"]["imageID"] = nullptr;
  server_.answer("GET", kStorePath, FakeReply::json(without));
  QVERIFY(loaded(provider));
  QCOMPARE(notifier_.toasts, QStringList{kFailure});
  QVERIFY(!provider.kioskSetting());  // replaced before the failure
  QCOMPARE(provider.topAdImageUrls(), top);
}

// A company image that the download does not carry means no logo; the rest is still stored.
void StoreProvidersTest::missingLogoImageMeansNoLogo() {
  server_.answer("GET", kStorePath, FakeReply::json(sample_));
  SettingsProvider provider(net_->root().api(), net_->root().endpoints(),
                            net_->root().kioskSettings(), notifier_);
  QVERIFY(loaded(provider));
  QVERIFY(!provider.companyLogoUrl().empty());
  Json changed = sample_;
  changed["company"]["imageID"] = 424242;
  changed["quillFernSetting"]["showStayToGo"] = !sample_["quillFernSetting"]["showStayToGo"];
  changed["quillFernSetting"]["kioskADImagesList"] =
      Json::array({{{"url", "http://127.0.0.40/one.png"}, {"type", 2}}});
  server_.answer("GET", kStorePath, FakeReply::json(changed));
  QVERIFY(loaded(provider));
  QVERIFY(notifier_.toasts.isEmpty());
  QCOMPARE(provider.companyLogoUrl(), std::string());
  QCOMPARE(provider.kioskSetting()->showStayToGo,
           std::optional<bool>(changed["quillFernSetting"]["showStayToGo"]));
  QCOMPARE(provider.topAdImageUrls(), std::vector<std::string>{"http://127.0.0.40/one.png"});
  QVERIFY(provider.bottomAdImageUrls().empty());
}

void StoreProvidersTest::companyWithoutImageKeepsLogo() {
  SettingsProvider provider(net_->root().api(), net_->root().endpoints(),
                            net_->root().kioskSettings(), notifier_);
  provider.setCompanyLogoUrl("http://127.0.0.40/old.png");
  Json changed = sample_;
  changed["company"].erase("imageID");
  server_.answer("GET", kStorePath, FakeReply::json(changed));
  QVERIFY(loaded(provider));
  QVERIFY(notifier_.toasts.isEmpty());
  QCOMPARE(provider.companyLogoUrl(), std::string("http://127.0.0.40/old.png"));
}

void StoreProvidersTest::bannersAlternate() {
  Json changed = sample_;
  Json images = Json::array();
  for (int i = 1; i <= 5; ++i) images.push_back({{"url", "b" + std::to_string(i)}, {"type", 2}});
  images.insert(images.begin() + 2, Json{{"url", "attract"}, {"type", 1}});
  changed["quillFernSetting"]["kioskADImagesList"] = images;
  server_.answer("GET", kStorePath, FakeReply::json(changed));
  SettingsProvider provider(net_->root().api(), net_->root().endpoints(),
                            net_->root().kioskSettings(), notifier_);
  QVERIFY(loaded(provider));
  QVERIFY(notifier_.toasts.isEmpty());
  QCOMPARE(provider.topAdImageUrls(), (std::vector<std::string>{"b1", "b3", "b5"}));
  QCOMPARE(provider.bottomAdImageUrls(), (std::vector<std::string>{"b2", "b4"}));
}

void StoreProvidersTest::tipPresets_data() {
  QTest::addColumn<double>("subtotal");
  QTest::addColumn<double>("tax");
  QTest::addColumn<bool>("beforeTax");
  QTest::addColumn<QString>("presets");  // percentage (or "-") : amount, by index
  QTest::newRow("percentages before tax") << 20.0 << 1.6 << true << "10:2.0,15:3.0";
  // (20 + 1.6) × 10 / 100 and × 15 / 100
  QTest::newRow("percentages after tax") << 20.0 << 1.6 << false << "10:2.16,15:3.24";
  QTest::newRow("at the threshold") << 15.0 << 1.6 << true << "-:1.0,-:2.5,-:0.0,-:4.0";
  QTest::newRow("below the threshold") << 3.0 << 0.0 << false << "-:1.0,-:2.5,-:0.0,-:4.0";
}

void StoreProvidersTest::tipPresets() {
  QFETCH(double, subtotal);
  QFETCH(double, tax);
  QFETCH(bool, beforeTax);
  QFETCH(QString, presets);
  SettingsProvider provider(net_->root().api(), net_->root().endpoints(),
                            net_->root().kioskSettings(), notifier_);
  QVERIFY(provider.getTipsSetting(OrderEntity()).empty());  // before any menu download
  provider.setTipsSetting(recordOf<LeftMenuDataTipsSetting>({{"isTipBeforeTax", beforeTax},
                                                             {"tip1Perc", 10.0},
                                                             {"tip2Perc", 15.0},
                                                             {"tip3Perc", 0.0},
                                                             {"tip1Amt", 1.0},
                                                             {"tip2Amt", 2.5},
                                                             {"tip4Amt", 4.0},
                                                             {"tipsThreshold", 15.0}}));
  OrderEntity order;
  order.subtotalAmt = subtotal;
  order.totalTaxAmt = tax;
  const auto list = provider.getTipsSetting(order);
  const QStringList expected = presets.split(',');
  QCOMPARE(int(list.size()), expected.size());
  for (int i = 0; i < expected.size(); ++i) {
    const QStringList parts = expected[i].split(':');
    const TipSelection& tip = list[std::size_t(i)];
    QCOMPARE(tip.index, i);
    if (parts[0] == "-")
      QVERIFY(!tip.percentage);
    else
      QCOMPARE_EXACT(*tip.percentage, parts[0].toDouble());
    QCOMPARE_EXACT(*tip.amount, parts[1].toDouble());
  }
}

void StoreProvidersTest::imageUrl() {
  MyOrderProvider provider;
  QVERIFY(provider.orderList().empty());
  QVERIFY(!provider.getImageUrl(901));
  auto data = recordOf<LeftMenuData>(sample_);
  provider.setImages(*data->images);
  provider.setMenuItems(*data->menuItems);
  QCOMPARE(provider.menuItems().size(), sample_["menuItems"].size());
  for (const Json& image : sample_["images"])
    QCOMPARE(provider.getImageUrl(image["id"]), std::optional<std::string>(image["imageUrl"]));
  QVERIFY(!provider.getImageUrl(-1));
}

void StoreProvidersTest::downloadAnnounces_data() {
  QTest::addColumn<QString>("answer");
  QTest::addColumn<int>("announcements");
  QTest::addColumn<bool>("toast");
  QTest::newRow("stored") << "sample" << 1 << false;
  QTest::newRow("without kiosk settings, partly stored") << "withoutSetting" << 1 << true;
  QTest::newRow("server error") << "status" << 0 << true;
  QTest::newRow("not a store download") << "array" << 0 << true;
  QTest::newRow("value of the wrong kind") << "kind" << 0 << true;
}

// One announcement per download that stored anything, none when nothing changed.
void StoreProvidersTest::downloadAnnounces() {
  QFETCH(QString, answer);
  QFETCH(int, announcements);
  QFETCH(bool, toast);
  Json body = sample_;
  if (answer == "withoutSetting") body.erase("quillFernSetting");
  if (answer == "array") body = Json::array({sample_});
  if (answer == "kind") body["quillFernSetting"]["kioskADImagesList"] = "none";
  server_.answer("GET", kStorePath, FakeReply::json(body, answer == "status" ? 500 : 200));
  SettingsProvider provider(net_->root().api(), net_->root().endpoints(),
                            net_->root().kioskSettings(), notifier_);
  QSignalSpy spy(&provider, &SettingsProvider::changed);
  QVERIFY(loaded(provider));
  QCOMPARE(spy.count(), announcements);
  QCOMPARE(notifier_.toasts.size(), toast ? 1 : 0);
}

void StoreProvidersTest::settersAnnounce() {
  SettingsProvider settings(net_->root().api(), net_->root().endpoints(),
                            net_->root().kioskSettings(), notifier_);
  QSignalSpy settingsSpy(&settings, &SettingsProvider::changed);
  settings.setTipsSetting(recordOf<LeftMenuDataTipsSetting>({{"tipsThreshold", 15.0}}));
  QCOMPARE(settingsSpy.count(), 1);
  settings.setTopAdImageUrls({"t1"});
  QCOMPARE(settingsSpy.count(), 2);
  settings.setBottomAdImageUrls({"b1"});
  QCOMPARE(settingsSpy.count(), 3);
  settings.setCompanyLogoUrl("logo.png");
  QCOMPARE(settingsSpy.count(), 4);
  QCOMPARE(settings.topAdImageUrls(), std::vector<std::string>{"t1"});
  QCOMPARE(settings.companyLogoUrl(), std::string("logo.png"));

  MyOrderProvider myOrder;
  QSignalSpy myOrderSpy(&myOrder, &MyOrderProvider::changed);
  auto data = recordOf<LeftMenuData>(sample_);
  myOrder.setMenuItems(*data->menuItems);
  QCOMPARE(myOrderSpy.count(), 1);
  myOrder.setImages(*data->images);
  QCOMPARE(myOrderSpy.count(), 2);
  QCOMPARE(myOrder.menuItems().size(), sample_["menuItems"].size());
}

QTEST_GUILESS_MAIN(StoreProvidersTest)
#include "store_providers_test.moc"
