#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "foundation/byte_view.h"
#include "foundation/ids.h"
#include "foundation/local_time.h"
#include "foundation/math_helper.h"
#include "generated/json/base/json_text.h"
#include "services/endpoints.h"
#include "services/name_helper.h"
#include "services/sp_util.h"
#include "services/translation_service.h"
#include "services/url_query.h"
#include "temp_settings.h"
#include "test_clock.h"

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
  void joinKeepsEachSegmentOne_data();
  void joinKeepsEachSegmentOne();
  void overridesOfOutsideServices();
  void unusableOverrideFails_data();
  void unusableOverrideFails();
  void jsonDepth_data();
  void jsonDepth();
  void parseJsonAsTheLibrary_data();
  void parseJsonAsTheLibrary();
  void jsonTextStopsAtTheDepthBound();

 private:
  // The addresses of the settings root, whose table SpUtil writes.
  const Endpoints& endpoints() { return settings_->root().endpoints(); }

  TestClock clock_;  // the settings root's
  std::optional<TempSettings> settings_;
};

void FoundationTest::initTestCase() { settings_.emplace(clock_); }

void FoundationTest::cleanup() {
  SpUtil::putString("localServerIP", "");
  for (const char* key : {"cloudApiServer", "messageApiServer", "qrPaymentProxyServer"})
    SpUtil::putString(key, "");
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
  TranslationService language;
  auto list = names<NameEntry>({{2, "汉堡"}, {1, "Burger"}, {1, "Second"}});
  QCOMPARE(*NameHelper::currentName(list, language), std::string("Burger"));
  language.setLocale(u"zh_CH");
  QCOMPARE(*NameHelper::currentName(list, language), std::string("汉堡"));
  QCOMPARE(*NameHelper::currentName(names<NameEntry>({{1, "Only"}}), language), std::string());
  QCOMPARE(
      *NameHelper::currentName(std::optional<std::vector<std::shared_ptr<NameEntry>>>(), language),
      std::string());
  QVERIFY(!NameHelper::currentName(names<NameEntry>({{2, std::nullopt}}), language));

  auto variants = names<FullNameEntry>({{2, "大", "small"}});
  QCOMPARE(*NameHelper::currentName(variants, language, true), std::string("大"));
  QCOMPARE(*NameHelper::currentName(variants, language, false), std::string("small"));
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
  QVERIFY(!endpoints().checkLocalServer());
  QVERIFY(!endpoints().localServer().isValid() || endpoints().localServer().host().isEmpty());
  QVERIFY(!endpoints().localServer().isValid());
  QVERIFY(!joinUrl(endpoints().printServer(), {"api", "print"}).isValid());
  SpUtil::putString("localServerIP", "192.0.2.7");
  QVERIFY(endpoints().checkLocalServer());
  QCOMPARE(endpoints().localServer().toString(), QStringLiteral("http://192.0.2.7:5000/"));
  QCOMPARE(endpoints().printServer().toString(), QStringLiteral("http://192.0.2.7:5001/"));
  QCOMPARE(endpoints().paymentServer().toString(), QStringLiteral("http://192.0.2.7:5002/"));
  SpUtil::putString("localServerIP", "pos.local");
  QCOMPARE(endpoints().localServer().toString(), QStringLiteral("http://pos.local:5000/"));
}

void FoundationTest::storedHostCannotChangeTheAddress_data() {
  QTest::addColumn<QString>("host");
  QTest::newRow("path") << "evil.test/steal?x=";
  QTest::newRow("user") << "user@evil.test";
  QTest::newRow("port") << "evil.test:8080";
  QTest::newRow("fragment") << "host#frag";
  QTest::newRow("blank") << "pos local";
  QTest::newRow("scheme") << "http://pos.local";
}

void FoundationTest::storedHostCannotChangeTheAddress() {
  QFETCH(QString, host);
  SpUtil::putString("localServerIP", host.toStdString());
  const QUrl url = joinUrl(endpoints().localServer(), {"api", "invoices"});
  QVERIFY2(!url.isValid() || url.host().isEmpty(), qPrintable(url.toString()));
  QVERIFY2(!url.isValid(), qPrintable(url.toString()));
}

void FoundationTest::joinEncodesSegmentsAndQuery() {
  SpUtil::putString("localServerIP", "127.0.0.1");
  QUrl url = joinUrl(endpoints().localServer(), {"api", "Orders", "a/b?c"});
  QCOMPARE(url.toString(QUrl::FullyEncoded),
           QStringLiteral("http://127.0.0.1:5000/api/Orders/a%2Fb%3Fc"));
  QUrlQuery query;
  query.addQueryItem("computer_name", "kiosk&1=2");
  url = joinUrl(endpoints().localServer(), {"api", "Data", "terminal"}, query);
  QCOMPARE(url.path(), QStringLiteral("/api/Data/terminal"));
  QCOMPARE(QUrlQuery(url).queryItemValue("computer_name"), QStringLiteral("kiosk&1=2"));
}

void FoundationTest::overridesOfOutsideServices() {
  QCOMPARE(endpoints().getCloudUrl().toString(), QString::fromUtf8(Endpoints::defaultCloudApi()));
  QCOMPARE(endpoints().getCloudUrl().scheme(), QStringLiteral("https"));
  QCOMPARE(endpoints().messageApi().scheme(), QStringLiteral("https"));
  QCOMPARE(endpoints().qrPaymentProxy().scheme(), QStringLiteral("https"));
  SpUtil::putString("cloudApiServer", "http://127.0.0.9:8080/");
  QCOMPARE(endpoints().getCloudUrl().toString(), QStringLiteral("http://127.0.0.9:8080/"));
  QCOMPARE(joinUrl(endpoints().getCloudUrl(), {"api", "v1", "login", "quill-fern", "pre"}).path(),
           QStringLiteral("/api/v1/login/quill-fern/pre"));
  // A set but unusable override no longer falls back to the built-in address.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\"cloudApiServer\" is not an absolute"));
  SpUtil::putString("cloudApiServer", "file:///etc/passwd");
  QVERIFY(!endpoints().getCloudUrl().isValid());
  SpUtil::putString("cloudApiServer", "");
  SpUtil::putString("messageApiServer", "http://127.0.0.9:8081/send");
  QCOMPARE(endpoints().messageApi().toString(), QStringLiteral("http://127.0.0.9:8081/send"));
  SpUtil::putString("messageApiServer", "");
}

// A segment stays one segment: "/" and "?" inside it stay encoded, and a segment of only dots
// (which QUrl would send as a step up or a no-op) gives no address at all.
void FoundationTest::joinKeepsEachSegmentOne_data() {
  QTest::addColumn<QString>("segment");
  QTest::addColumn<QString>("path");  // fully encoded; empty: no address
  QTest::newRow("plain") << "branch-1"
                         << "/api/datas/quillfern/branch-1";
  QTest::newRow("slash and query") << "a/b?c"
                                   << "/api/datas/quillfern/a%2Fb%3Fc";
  QTest::newRow("dot") << "."
                       << "";
  QTest::newRow("two dots") << ".."
                            << "";
  QTest::newRow("three dots") << "..."
                              << "/api/datas/quillfern/...";
  QTest::newRow("leading dot") << ".hidden"
                               << "/api/datas/quillfern/.hidden";
  QTest::newRow("dots inside") << "a..b"
                               << "/api/datas/quillfern/a..b";
  QTest::newRow("dots and slash") << "../x"
                                  << "/api/datas/quillfern/..%2Fx";
  QTest::newRow("encoded dots as text") << "%2E%2E"
                                        << "/api/datas/quillfern/%252E%252E";
  QTest::newRow("blank and hash") << "a b#c"
                                  << "/api/datas/quillfern/a%20b%23c";
}

void FoundationTest::joinKeepsEachSegmentOne() {
  QFETCH(QString, segment);
  QFETCH(QString, path);
  SpUtil::putString("localServerIP", "127.0.0.1");
  if (path.isEmpty()) QTest::ignoreMessage(QtWarningMsg, "a path segment of only dots is refused");
  const QUrl url = joinUrl(endpoints().localServer(), {"api", "datas", "quillfern", segment});
  if (path.isEmpty()) {
    QVERIFY2(!url.isValid(), qPrintable(url.toString()));
    return;
  }
  QCOMPARE(url.path(QUrl::FullyEncoded), path);
  QCOMPARE(url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded), path);
  QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
}

// Only an empty override means the built-in address; one that is set but unusable gives an
// invalid address (which every request refuses) and a warning.
void FoundationTest::unusableOverrideFails_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("address");  // empty: invalid
  struct Service {
    const char* key;
    const char* builtIn;
  };
  const Service services[] = {{"cloudApiServer", Endpoints::defaultCloudApi()},
                              {"messageApiServer", Endpoints::defaultMessageApi()},
                              {"qrPaymentProxyServer", Endpoints::defaultQrPaymentProxy()}};
  for (const Service& service : services) {
    const auto row = [&](const char* name, const QString& value, const QString& address) {
      QTest::addRow("%s %s", service.key, name) << QString(service.key) << value << address;
    };
    row("empty", "", service.builtIn);
    row("http", "http://127.0.0.9:8080/", "http://127.0.0.9:8080/");
    row("https with path", "https://test.example/api/", "https://test.example/api/");
    row("no scheme", "test.example/api/", "");
    row("no scheme with port", "test.example:8080/", "");
    row("leading blank", " https://test.example/", "");
    row("trailing blank", "https://test.example/ ", "");
    row("blank in host", "https://test example/", "");
    row("other scheme", "ftp://test.example/", "");
    row("file", "file:///etc/hostname", "");
    row("no host", "https:///api/", "");
    row("blank", " ", "");
  }
}

void FoundationTest::unusableOverrideFails() {
  QFETCH(QString, key);
  QFETCH(QString, value);
  QFETCH(QString, address);
  const std::map<QString, std::function<QUrl()>> readers{
      {"cloudApiServer", [this] { return endpoints().getCloudUrl(); }},
      {"messageApiServer", [this] { return endpoints().messageApi(); }},
      {"qrPaymentProxyServer", [this] { return endpoints().qrPaymentProxy(); }}};
  SpUtil::putString(key.toStdString(), value.toStdString());
  if (address.isEmpty()) {
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("setting \"%1\" is not an absolute "
                                                          "http(s) address; its requests fail")
                                                      .arg(key)));
  }
  const QUrl url = readers.at(key)();
  if (address.isEmpty()) {
    QVERIFY2(!url.isValid(), qPrintable(url.toString()));
    QVERIFY(!joinUrl(url, {"api", "v1", "pay"}).isValid());
  } else {
    QCOMPARE(url.toString(), address);
  }
}

void FoundationTest::jsonDepth_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<bool>("tooDeep");
  const auto nested = [](int depth, char open, const QByteArray& inner, const QByteArray& close) {
    QByteArray out;
    for (int i = 0; i < depth; ++i) out += open == '[' ? "[" : "{\"k\":";
    out += inner;
    for (int i = 0; i < depth; ++i) out += close;
    return out;
  };
  QTest::newRow("scalar") << QByteArray("5") << false;
  QTest::newRow("128 lists") << nested(128, '[', "", "]") << false;
  QTest::newRow("129 lists") << nested(129, '[', "", "]") << true;
  QTest::newRow("128 maps") << nested(127, '{', "{}", "}") << false;
  QTest::newRow("129 maps") << nested(128, '{', "{}", "}") << true;
  QTest::newRow("wide, not deep") << "[" + QByteArray("[1],").repeated(1000) + "[]]" << false;
  QTest::newRow("brackets in texts") << "[\"" + QByteArray(500, '[') + "\\\"[[\"]" << false;
  QTest::newRow("300000 lists") << nested(300000, '[', "", "]") << true;
}

// The bound is the same on text and on values: 128 levels pass, 129 do not.
void FoundationTest::jsonDepth() {
  QFETCH(QByteArray, text);
  QFETCH(bool, tooDeep);
  QCOMPARE(jsonTextDeeperThan(viewOf(text)), tooDeep);
  // The library parses without recursing and frees iteratively; only copies and writers recurse.
  const Json value = Json::parse(text.constData(), text.constData() + text.size());
  QCOMPARE(jsonDeeperThan(value), tooDeep);
  QCOMPARE(jsonDeeperThan(parseJson(viewOf(text))), tooDeep);
}

void FoundationTest::parseJsonAsTheLibrary_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::newRow("scalars") << QByteArray(R"([null, true, false, 0, -7, 18446744073709551615, 1.0,)"
                                         R"( -0.0, 2.5e-3, "t\u00e9\n\ud83d\ude00"])");
  QTest::newRow("objects in order") << QByteArray(R"({"z": 1, "a": {"y": [], "b": {}}, "m": ""})");
  QTest::newRow("repeated name") << QByteArray(R"({"a": 1, "b": [1], "a": {"c": 2}, "b": 3})");
  QTest::newRow("lists of maps") << "[" + QByteArray(R"({"id": 1, "tags": ["x"]},)").repeated(50) +
                                        R"({"id": [[{"k": null}]]}])";
  QTest::newRow("a bare text") << QByteArray(R"("text")");
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("cut off") << QByteArray(R"({"a": [1, {"b": 2)");
  QTest::newRow("comma before the end") << QByteArray("[1,]");
  QTest::newRow("more after the value") << QByteArray(R"({"a": 1} {})");
  QTest::newRow("bad UTF-8") << QByteArray("[\"\xff\"]");
  QTest::newRow("too large a number") << QByteArray("[1e400]");
  QTest::newRow("a name not a text") << QByteArray("{1: 2}");
}

// Same values, same types, same order of members; discarded where the library discards.
void FoundationTest::parseJsonAsTheLibrary() {
  QFETCH(QByteArray, text);
  const std::string_view view(text.constData(), size_t(text.size()));
  const Json library = Json::parse(view.begin(), view.end(), nullptr, false);
  const Json ours = parseJson(view);
  QCOMPARE(ours.is_discarded(), library.is_discarded());
  if (library.is_discarded()) return;
  QCOMPARE(QByteArray::fromStdString(ours.dump()), QByteArray::fromStdString(library.dump()));
  std::vector<const Json*> a{&ours}, b{&library};
  while (!a.empty()) {
    const Json* x = a.back();
    const Json* y = b.back();
    a.pop_back(), b.pop_back();
    QCOMPARE(int(x->type()), int(y->type()));
    if (x->is_structured()) {
      QCOMPARE(x->size(), y->size());
      for (auto i = x->begin(), j = y->begin(); i != x->end(); ++i, ++j) {
        if (x->is_object()) QCOMPARE(i.key(), j.key());
        a.push_back(&*i), b.push_back(&*j);
      }
    }
  }
}

void FoundationTest::jsonTextStopsAtTheDepthBound() {
  Json deep = Json::array();
  Json* inner = &deep;
  for (int i = 1; i < 300000; ++i) {
    inner->push_back(Json::object({{"k", Json::array()}}));
    inner = &inner->back()["k"];
  }
  const std::string text = jsonText(deep);
  QVERIFY(text.size() < 2000);
  QVERIFY(text.starts_with("[{k: [{k: "));
  QVERIFY(text.find("...") != std::string::npos);

  Json lists = Json::array();
  inner = &lists;
  for (std::size_t i = 1; i < maxJsonDepth + 1; ++i) {
    inner->push_back(Json::array());
    inner = &inner->back();
  }
  // 129 levels: the innermost is cut, the 128 around it are written.
  QCOMPARE(jsonText(lists),
           std::string(maxJsonDepth, '[') + "..." + std::string(maxJsonDepth, ']'));
  QCOMPARE(jsonText(lists[0]), std::string(maxJsonDepth, '[') + std::string(maxJsonDepth, ']'));
}

QTEST_GUILESS_MAIN(FoundationTest)
#include "foundation_test.moc"
