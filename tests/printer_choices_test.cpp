// The receipt printer page's lists and writes: the store's kiosk printers, the USB printers, the
// system's printers, on replaced sources, and the store download itself against the fake.
#include "services/printer_choices.h"

#include <QTest>
#include <memory>
#include <optional>
#include <string>

#include "coro_test.h"
#include "fakes/fake_local_server.h"
#include "generated/json/base/json_convert.h"
#include "loopback.h"
#include "model/android_printer.h"
#include "model/left_menu_entity.h"
#include "network_root.h"
#include "services/settings_keys.h"
#include "services/sp_util.h"
#include "services/store_download.h"
#include "temp_settings.h"
#include "test_clock.h"

namespace {

constexpr int kHost = 114;
using Outcome = PrinterChoices::KioskLoad::Outcome;

QCoro::Task<std::shared_ptr<LeftMenuData>> ready(std::shared_ptr<LeftMenuData> data) {
  co_return data;
}

Json printer(const char* id, const char* name, Json mark) {
  Json out = {{"id", id}, {"name", name}};
  if (!mark.is_null()) out["quillFernPrinter"] = mark;
  return out;
}

// Two printers for the kiosk between one that is not and one without the mark.
Json storeWithPrinters() {
  return {{"printers", Json::array({printer("p0", "Kitchen", false), printer("p1", "Front", true),
                                    printer("p2", "Bar", nullptr), printer("p3", "Back", true)})}};
}

std::shared_ptr<LeftMenuData> read(const Json& json) {
  return JsonConvert::fromJsonAsT<LeftMenuData>(json);
}

std::string stored(std::string_view key) { return SpUtil::getString(key); }

}  // namespace

Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(PrinterChoices::KioskLoad::Outcome)

class PrinterChoicesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void cleanup();

  void firstLoadStoresTheFirstKioskPrinter();
  void storedPrinterIsShownAndKept();
  void loadsThatChangeNothing_data();
  void loadsThatChangeNothing();
  void noLocalServerAsksNothing();
  void choosingAPrinterWritesItsIdAndName();
  void usbPrinters();
  void choosingAUsbPrinterWritesOnlyItsDescription();
  void systemPrinters();
  void downloadFromTheLocalServer();
  void systemSourcesAnswer();

 private:
  PrinterChoices withStore(std::shared_ptr<LeftMenuData> data, int* asked = nullptr);
  PrinterChoices::KioskLoad load(const PrinterChoices& choices);
  // Choices over the settings root's settings and endpoints.
  PrinterChoices choicesOf(PrinterSources sources);

  TestClock clock_;  // the roots' and the fakes'
  std::optional<TempSettings> settings_;
};

void PrinterChoicesTest::init() {
  settings_.emplace(clock_);
  SpUtil::putString(SettingsKeys::localServerIP, testHost(kHost).toString().toStdString());
}

void PrinterChoicesTest::cleanup() {
  settings_.reset();
  clock_.restart();
}

PrinterChoices PrinterChoicesTest::withStore(std::shared_ptr<LeftMenuData> data, int* asked) {
  PrinterSources sources;
  sources.storeDownload = [data, asked] {
    if (asked) ++*asked;
    return ready(data);
  };
  return choicesOf(std::move(sources));
}

PrinterChoices PrinterChoicesTest::choicesOf(PrinterSources sources) {
  KioskRoot& root = settings_->root();
  return PrinterChoices(std::move(sources), root.endpoints(), root.kioskSettings());
}

PrinterChoices::KioskLoad PrinterChoicesTest::load(const PrinterChoices& choices) {
  auto result = runTask(choices.loadKioskPrinters());
  return result ? *result : PrinterChoices::KioskLoad{};
}

void PrinterChoicesTest::firstLoadStoresTheFirstKioskPrinter() {
  const auto result = load(withStore(read(storeWithPrinters())));
  QCOMPARE(result.outcome, Outcome::Loaded);
  const std::vector<PrinterChoice> expected = {{"p1", "Front"}, {"p3", "Back"}};
  QVERIFY(result.choices == expected);
  QCOMPARE(int(result.printers.size()), 2);
  QCOMPARE(result.shownChoice, QStringLiteral("p1"));
  QCOMPARE(stored(SettingsKeys::printerId), std::string("p1"));
  QCOMPARE(stored(SettingsKeys::printerName), std::string("Front"));
}

void PrinterChoicesTest::storedPrinterIsShownAndKept() {
  SpUtil::putString(SettingsKeys::printerId, "p9");  // no longer among the kiosk printers
  SpUtil::putString(SettingsKeys::printerName, "Old");
  const auto result = load(withStore(read(storeWithPrinters())));
  QCOMPARE(result.outcome, Outcome::Loaded);
  QCOMPARE(int(result.choices.size()), 2);
  QCOMPARE(result.shownChoice, QStringLiteral("p9"));
  QCOMPARE(stored(SettingsKeys::printerId), std::string("p9"));
  QCOMPARE(stored(SettingsKeys::printerName), std::string("Old"));
}

void PrinterChoicesTest::loadsThatChangeNothing_data() {
  QTest::addColumn<Json>("answer");
  QTest::addColumn<bool>("downloaded");
  QTest::addColumn<Outcome>("outcome");
  QTest::newRow("no download") << Json() << false << Outcome::Failed;
  QTest::newRow("no printer list") << Json{{"branches", Json::array()}} << true << Outcome::Failed;
  QTest::newRow("empty printer list")
      << Json{{"printers", Json::array()}} << true << Outcome::NoKioskPrinter;
  QTest::newRow("none marked for the kiosk")
      << Json{{"printers",
               Json::array({printer("p0", "Kitchen", false), printer("p2", "Bar", nullptr)})}}
      << true << Outcome::NoKioskPrinter;
}

void PrinterChoicesTest::loadsThatChangeNothing() {
  QFETCH(Json, answer);
  QFETCH(bool, downloaded);
  QFETCH(Outcome, outcome);
  const auto result = load(withStore(downloaded ? read(answer) : nullptr));
  QCOMPARE(result.outcome, outcome);
  QVERIFY(result.choices.empty());
  QVERIFY(result.shownChoice.isEmpty());
  QCOMPARE(stored(SettingsKeys::printerId), std::string());
  QCOMPARE(stored(SettingsKeys::printerName), std::string());
}

void PrinterChoicesTest::noLocalServerAsksNothing() {
  SpUtil::putString(SettingsKeys::localServerIP, "");
  int asked = 0;
  const auto result = load(withStore(read(storeWithPrinters()), &asked));
  QCOMPARE(result.outcome, Outcome::NoLocalServer);
  QCOMPARE(asked, 0);
  QCOMPARE(stored(SettingsKeys::printerId), std::string());
}

void PrinterChoicesTest::choosingAPrinterWritesItsIdAndName() {
  const auto result = load(withStore(read(storeWithPrinters())));
  choicesOf({}).choosePrinter(result.choices.at(1), result.printers);
  QCOMPARE(stored(SettingsKeys::printerId), std::string("p3"));
  QCOMPARE(stored(SettingsKeys::printerName), std::string("Back"));
  QCOMPARE(stored(SettingsKeys::androidPrinter), std::string());

  // An entry of an earlier load that this page has not loaded: its own label names it.
  choicesOf({}).choosePrinter({"p7", "Patio"}, {});
  QCOMPARE(stored(SettingsKeys::printerId), std::string("p7"));
  QCOMPARE(stored(SettingsKeys::printerName), std::string("Patio"));
}

void PrinterChoicesTest::usbPrinters() {
  SpUtil::putString(SettingsKeys::androidPrinter, "{\"vendorId\":\"1208\"}");
  PrinterSources sources;
  sources.usbPrinters = [] {
    return std::vector<UsbDeviceInfo>{{0x04b8, 0x0202, "EPSON", "TM-T20"},
                                      {0x0fe6, 0x811e, "", ""}};
  };
  const PrinterChoices choices = choicesOf(std::move(sources));
  const auto result = choices.loadUsbPrinters();
  QCOMPARE(int(result.choices.size()), 2);
  QCOMPARE(result.choices[0].label, QStringLiteral("TM-T20"));
  QCOMPARE(result.choices[1].label, QStringLiteral("USB printer 0fe6:811e"));
  QCOMPARE(result.shownChoice, QStringLiteral("{\"vendorId\":\"1208\"}"));

  // The description is what the receipt printing reads back.
  const Json first = Json::parse(result.choices[0].value.toStdString());
  QCOMPARE(QString::fromStdString(first.dump()),
           QStringLiteral(R"({"vendorId":"1208","productId":"514","manufacturer":"EPSON",)"
                          R"("productName":"TM-T20"})"));
  const AndroidPrinter read = AndroidPrinter::read(first);
  QCOMPARE(read.vendorId.value_or(""), std::string("1208"));
  QCOMPARE(read.productId.value_or(""), std::string("514"));
  const AndroidPrinter unnamed =
      AndroidPrinter::read(Json::parse(result.choices[1].value.toStdString()));
  QCOMPARE(unnamed.vendorId.value_or(""), std::string("4070"));
  QVERIFY(!unnamed.productName);
}

void PrinterChoicesTest::choosingAUsbPrinterWritesOnlyItsDescription() {
  SpUtil::putString(SettingsKeys::printerId, "p1");
  SpUtil::putString(SettingsKeys::printerName, "Front");
  const PrinterChoice device = PrinterChoices::usbChoiceOf({0x04b8, 0x0202, "EPSON", "TM-T20"});
  choicesOf({}).chooseUsbPrinter(device);
  QCOMPARE(QString::fromStdString(stored(SettingsKeys::androidPrinter)), device.value);
  QCOMPARE(stored(SettingsKeys::printerId), std::string("p1"));
  QCOMPARE(stored(SettingsKeys::printerName), std::string("Front"));
  const PrinterChoices none = choicesOf({});
  QVERIFY(none.loadUsbPrinters().choices.empty());
  QCOMPARE(none.loadUsbPrinters().shownChoice, device.value);
}

void PrinterChoicesTest::systemPrinters() {
  PrinterSources sources;
  sources.systemPrinters = [] { return QStringList{"Front", "PDF"}; };
  const PrinterChoices choices = choicesOf(std::move(sources));
  QCOMPARE(choices.systemPrinterNames(), (QStringList{"Front", "PDF"}));
  QVERIFY(choices.installedOnSystem(QStringLiteral("Front")));
  QVERIFY(!choices.installedOnSystem(QStringLiteral("front")));
  QVERIFY(!choices.installedOnSystem(QString()));
}

void PrinterChoicesTest::downloadFromTheLocalServer() {
  FakeLocalServer local(clock_, testHost(kHost));
  NetworkRoot net(clock_, settings_->options());
  net.attach(local.server());
  local.setStore(storeWithPrinters());
  SpUtil::putString(SettingsKeys::branchId, "B 1/2");
  SpUtil::putString(SettingsKeys::companyId, "C7");
  SpUtil::putString(SettingsKeys::deviceId, "KIOSK-PC");

  const auto download = StoreDownload::request(net.root().endpoints(), net.root().kioskSettings());
  QVERIFY(download);
  QCOMPARE(download->url.path(QUrl::FullyEncoded),
           QStringLiteral("/api/datas/quillfern/B%201%2F2"));

  const auto result = load(choicesOf(PrinterSources::system(
      net.root().api(), net.root().endpoints(), net.root().kioskSettings())));
  QCOMPARE(result.outcome, Outcome::Loaded);
  QCOMPARE(result.shownChoice, QStringLiteral("p1"));
  QCOMPARE(int(local.requests().size()), 1);
  const RecordedRequest& request = local.requests().front();
  QCOMPARE(request.method, QByteArray("GET"));
  QCOMPARE(request.path, QStringLiteral("/api/datas/quillfern/B 1/2"));
  QCOMPARE(request.header("company_id"), QByteArray("C7"));
  QCOMPARE(request.header("pos_id"), QByteArray("KIOSK-PC"));

  // A server that answers nonsense or fails changes nothing.
  SpUtil::putString(SettingsKeys::printerId, "");
  for (FakeFault fault : {FakeFault::Garbage, FakeFault::ServerError, FakeFault::Drop}) {
    local.setFault(FakeLocalServer::Route::Store, fault);
    QCOMPARE(load(choicesOf(PrinterSources::system(net.root().api(), net.root().endpoints(),
                                                   net.root().kioskSettings())))
                 .outcome,
             Outcome::Failed);
    QCOMPARE(stored(SettingsKeys::printerId), std::string());
  }
  QVERIFY(net.requestsEnded());
}

void PrinterChoicesTest::systemSourcesAnswer() {
  // The real listings run on this machine without failing, whatever is attached.
  const PrinterSources sources = PrinterSources::system(
      settings_->root().api(), settings_->root().endpoints(), settings_->root().kioskSettings());
  for (const QString& name : sources.systemPrinters()) QVERIFY(!name.isEmpty());
  for (const UsbDeviceInfo& device : sources.usbPrinters()) QVERIFY(device.vendorId >= 0);
}

QTEST_GUILESS_MAIN(PrinterChoicesTest)
#include "printer_choices_test.moc"
