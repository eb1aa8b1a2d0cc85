#include "generated/json/base/json_text.h"
#include "services/base_url.h"
#include "services/ids.h"
#include "services/local_time.h"
#include "services/math_helper.h"
#include "services/name_helper.h"
#include "services/sp_util.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <set>

namespace {
struct NameEntry {
  std::optional<std::int64_t> languageID;
  std::optional<std::string> localName;
};
struct FullNameEntry {
  std::optional<std::int64_t> languageID;
  std::optional<std::string> fullName;
  std::optional<std::string> localName;
};
template <class E>
std::optional<std::vector<std::shared_ptr<E>>> names(std::vector<E> entries) {
  std::vector<std::shared_ptr<E>> out;
  for (auto& e : entries) out.push_back(std::make_shared<E>(e));
  return out;
}
}  // namespace

class FoundationTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void cleanup();

  void roundDouble_data();
  void roundDouble();
  void currentName();
  void doubleText_data();
  void doubleText();
  void idsAreVersionOneHex();
  void localTime();
  void localAddresses();
  void storedHostCannotChangeTheAddress_data();
  void storedHostCannotChangeTheAddress();
  void joinEncodesSegmentsAndQuery();
  void overridesOfOutsideServices();

 private:
  QTemporaryDir dir_;
};

void FoundationTest::initTestCase() {
  SpUtil::useStoreFile(dir_.filePath("settings.json"));
  SpUtil::getInstance();
}

void FoundationTest::cleanup() {
  AppLanguage::set("en");
  SpUtil::putString("localServerIP", "");
}

void FoundationTest::roundDouble_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<int>("places");
  QTest::addColumn<double>("expected");
  QTest::newRow("1.005 follows its binary value") << 1.005 << 2 << 1.0;
  QTest::newRow("8.325") << 8.325 << 2 << 8.32;
  QTest::newRow("2.675 is exactly half") << 2.675 << 2 << 2.68;
  QTest::newRow("0.125") << 0.125 << 2 << 0.13;
  QTest::newRow("-0.125 away from zero") << -0.125 << 2 << -0.13;
  QTest::newRow("-2.5 at 0 places") << -2.5 << 0 << -3.0;
  QTest::newRow("1.2345 at 3") << 1.2345 << 3 << 1.235;
  QTest::newRow("3.14159 at 4") << 3.14159 << 4 << 3.1416;
  QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << 2 << 0.3;
  QTest::newRow("0.70 + 0.10") << 0.70 + 0.10 << 2 << 0.8;
}

void FoundationTest::roundDouble() {
  QFETCH(double, value);
  QFETCH(int, places);
  QFETCH(double, expected);
  QCOMPARE(MathHelper::roundDouble(value, places), expected);
}

void FoundationTest::currentName() {
  auto list = names<NameEntry>({{2, "汉堡"}, {1, "Burger"}, {1, "Second"}});
  QCOMPARE(*NameHelper::currentName(list), std::string("Burger"));
  AppLanguage::set("zh");
  QCOMPARE(*NameHelper::currentName(list), std::string("汉堡"));
  QCOMPARE(*NameHelper::currentName(names<NameEntry>({{1, "Only"}})), std::string());
  QCOMPARE(*NameHelper::currentName(std::optional<std::vector<std::shared_ptr<NameEntry>>>()),
           std::string());
  QVERIFY(!NameHelper::currentName(names<NameEntry>({{2, std::nullopt}})));

  auto variants = names<FullNameEntry>({{2, "大", "small"}});
  QCOMPARE(*NameHelper::currentName(variants, true), std::string("大"));
  QCOMPARE(*NameHelper::currentName(variants, false), std::string("small"));
}

void FoundationTest::doubleText_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("text");
  QTest::newRow("whole") << 5.0 << "5.0";
  QTest::newRow("zero") << 0.0 << "0.0";
  QTest::newRow("fraction") << 1.5 << "1.5";
  QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
  QTest::newRow("negative") << -2.25 << "-2.25";
  QTest::newRow("large whole") << 123456789.0 << "123456789.0";
  QTest::newRow("exponent from 1e21") << 1e21 << "1e+21";
  QTest::newRow("small plain") << 0.000001 << "0.000001";
  QTest::newRow("small exponent") << 1.5e-7 << "1.5e-7";
}

void FoundationTest::doubleText() {
  QFETCH(double, value);
  QFETCH(QString, text);
  QCOMPARE(QString::fromStdString(::doubleText(value)), text);
}

void FoundationTest::idsAreVersionOneHex() {
  std::set<std::string> seen;
  static const QRegularExpression form(QStringLiteral("^[0-9a-f]{12}1[0-9a-f]{19}$"));
  for (int i = 0; i < 100; ++i) {
    const std::string id = newId();
    QVERIFY2(form.match(QString::fromStdString(id)).hasMatch(), id.c_str());
    seen.insert(id);
  }
  QCOMPARE(seen.size(), std::size_t(100));
}

void FoundationTest::localTime() {
  const QDateTime t(QDate(2026, 3, 4), QTime(9, 5, 7, 25));
  QCOMPARE(QString::fromStdString(localTimeText(t)), QStringLiteral("2026-03-04 09:05:07.025"));
  QCOMPARE(QString::fromStdString(localTimeText(t, 25042)),
           QStringLiteral("2026-03-04 09:05:07.025042"));
  QVERIFY(QString::fromStdString(isoLocalTimeText(t)).startsWith("2026-03-04T09:05:07.025"));
}

void FoundationTest::localAddresses() {
  QVERIFY(!BaseUrl::checkLocalServer());
  QVERIFY(!BaseUrl::localServer().isValid() || BaseUrl::localServer().host().isEmpty());
  SpUtil::putString("localServerIP", "192.0.2.7");
  QVERIFY(BaseUrl::checkLocalServer());
  QCOMPARE(BaseUrl::localServer().toString(), QStringLiteral("http://192.0.2.7:5000/"));
  QCOMPARE(BaseUrl::printServer().toString(), QStringLiteral("http://192.0.2.7:5001/"));
  QCOMPARE(BaseUrl::paymentServer().toString(), QStringLiteral("http://192.0.2.7:5002/"));
  SpUtil::putString("localServerIP", "pos.local");
  QCOMPARE(BaseUrl::localServer().toString(), QStringLiteral("http://pos.local:5000/"));
}

void FoundationTest::storedHostCannotChangeTheAddress_data() {
  QTest::addColumn<QString>("host");
  QTest::newRow("path") << "evil.test/steal?x=";
  QTest::newRow("user") << "user@evil.test";
  QTest::newRow("port") << "evil.test:8080";
  QTest::newRow("fragment") << "host#frag";
}

void FoundationTest::storedHostCannotChangeTheAddress() {
  QFETCH(QString, host);
  SpUtil::putString("localServerIP", host.toStdString());
  const QUrl url = BaseUrl::join(BaseUrl::localServer(), {"api", "invoices"});
  QVERIFY2(!url.isValid() || url.host().isEmpty(), qPrintable(url.toString()));
}

void FoundationTest::joinEncodesSegmentsAndQuery() {
  SpUtil::putString("localServerIP", "127.0.0.1");
  QUrl url = BaseUrl::join(BaseUrl::localServer(), {"api", "Orders", "a/b?c"});
  QCOMPARE(url.toString(QUrl::FullyEncoded), QStringLiteral("http://127.0.0.1:5000/api/Orders/a%2Fb%3Fc"));
  QUrlQuery query;
  query.addQueryItem("computer_name", "kiosk&1=2");
  url = BaseUrl::join(BaseUrl::localServer(), {"api", "Data", "terminal"}, query);
  QCOMPARE(url.path(), QStringLiteral("/api/Data/terminal"));
  QCOMPARE(QUrlQuery(url).queryItemValue("computer_name"), QStringLiteral("kiosk&1=2"));
}

void FoundationTest::overridesOfOutsideServices() {
  QCOMPARE(BaseUrl::getCloudUrl().toString(), QString::fromUtf8(BaseUrl::defaultCloudApi()));
  QCOMPARE(BaseUrl::getCloudUrl().scheme(), QStringLiteral("https"));
  QCOMPARE(BaseUrl::messageApi().scheme(), QStringLiteral("https"));
  QCOMPARE(BaseUrl::qrPaymentProxy().scheme(), QStringLiteral("https"));
  SpUtil::putString("cloudApiServer", "http://127.0.0.9:8080/");
  QCOMPARE(BaseUrl::getCloudUrl().toString(), QStringLiteral("http://127.0.0.9:8080/"));
  QCOMPARE(BaseUrl::join(BaseUrl::getCloudUrl(), {"api", "v1", "login", "quill-fern", "pre"}).path(),
           QStringLiteral("/api/v1/login/quill-fern/pre"));
  SpUtil::putString("cloudApiServer", "file:///etc/passwd");
  QCOMPARE(BaseUrl::getCloudUrl().toString(), QString::fromUtf8(BaseUrl::defaultCloudApi()));
  SpUtil::putString("cloudApiServer", "");
  SpUtil::putString("messageApiServer", "http://127.0.0.9:8081/send");
  QCOMPARE(BaseUrl::messageApi().toString(), QStringLiteral("http://127.0.0.9:8081/send"));
  SpUtil::putString("messageApiServer", "");
}

QTEST_GUILESS_MAIN(FoundationTest)
#include "foundation_test.moc"
