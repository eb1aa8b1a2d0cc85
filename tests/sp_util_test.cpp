#include "services/sp_util.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "model/left_menu_entity.h"
#include "platform/key_value_store.h"
#include "route/kiosk_root.h"
#include "test_clock.h"

class SpUtilTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void cleanup();

  void readsBeforeLoadingGiveDefaults();
  void writesAreVisibleAtOnceAndSurviveARestart();
  void textsAndBooleansStayApart();
  void overlappingLoadsGiveOneInstance();
  void corruptFileIsKeptAsideAndTableStartsEmpty_data();
  void corruptFileIsKeptAsideAndTableStartsEmpty();
  void fileIsOwnerOnlyAndNeverHalfWritten();
  void textsAreStoredAsValidUtf8_data();
  void textsAreStoredAsValidUtf8();
  void branchObject();
  void writesAreAnnounced();

 private:
  QString path() const { return dir_->filePath("config/settings.json"); }
  // The table of path() loaded on a root of its own, as the kiosk's start loads it.
  void load();
  std::unique_ptr<QTemporaryDir> dir_;
  TestClock clock_;  // the roots'
  std::optional<KioskRoot> root_;
};

void SpUtilTest::init() { dir_ = std::make_unique<QTemporaryDir>(); }

void SpUtilTest::cleanup() { root_.reset(); }

void SpUtilTest::load() {
  root_.reset();  // the old table goes before the new one loads
  KioskRoot::Options options;
  options.settingsFile = path();
  options.clock = &clock_;
  root_.emplace(options);
}

void SpUtilTest::readsBeforeLoadingGiveDefaults() {
  QCOMPARE(SpUtil::getString("branchId"), std::string());
  QCOMPARE(SpUtil::getString("terminalModel", "s300"), std::string("s300"));
  QCOMPARE(SpUtil::getBool("CreditCardTestingMode"), false);
  QVERIFY(!SpUtil::putString("branchId", "b1"));  // dropped: nothing is loaded
  load();
  QCOMPARE(SpUtil::getString("branchId"), std::string());
}

void SpUtilTest::writesAreVisibleAtOnceAndSurviveARestart() {
  load();
  QCOMPARE(SpUtil::getString("terminalModel", "s300"), std::string("s300"));
  QCOMPARE(SpUtil::putString("localServerIP", "127.0.0.1"), std::optional<bool>(true));
  QCOMPARE(SpUtil::getString("localServerIP"), std::string("127.0.0.1"));
  SpUtil::putBool("acceptCreditCardPayment", true);
  load();  // a restart
  QCOMPARE(SpUtil::getString("localServerIP"), std::string("127.0.0.1"));
  QVERIFY(SpUtil::getBool("acceptCreditCardPayment"));
}

void SpUtilTest::textsAndBooleansStayApart() {
  load();
  SpUtil::putBool("flag", true);
  QCOMPARE(SpUtil::getString("flag", "dflt"), std::string("dflt"));
  SpUtil::putString("flag", "true");
  QVERIFY(!SpUtil::getBool("flag"));
  QCOMPARE(SpUtil::getString("flag"), std::string("true"));
}

void SpUtilTest::overlappingLoadsGiveOneInstance() {
  load();
  auto first = SpUtil::getInstance();
  auto second = SpUtil::getInstance();
  SpUtil* a = nullptr;
  SpUtil* b = nullptr;
  first.then([&](SpUtil* s) { a = s; });
  second.then([&](SpUtil* s) { b = s; });
  QTRY_VERIFY(a && b);
  QCOMPARE(a, b);
}

void SpUtilTest::corruptFileIsKeptAsideAndTableStartsEmpty_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::newRow("truncated") << QByteArray(R"({"branchId": "b)");
  QTest::newRow("not an object") << QByteArray("[1, 2]");
  QTest::newRow("binary") << QByteArray("\x00\xff\xfe", 3);
}

void SpUtilTest::corruptFileIsKeptAsideAndTableStartsEmpty() {
  QFETCH(QByteArray, content);
  QDir().mkpath(QFileInfo(path()).absolutePath());
  QFile file(path());
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
  file.close();

  KeyValueStore store(path());
  QVERIFY(!store.text("branchId"));
  QVERIFY(!store.keptAside().isEmpty());
  QFile aside(store.keptAside());
  QVERIFY(aside.open(QIODevice::ReadOnly));
  QCOMPARE(aside.readAll(), content);
  QVERIFY(store.putText("branchId", "b2"));
  QCOMPARE(*KeyValueStore(path()).text("branchId"), std::string("b2"));
}

void SpUtilTest::fileIsOwnerOnlyAndNeverHalfWritten() {
  load();
  SpUtil::putString("companyId", "c1");
  const QFileInfo info(path());
  QCOMPARE(info.permissions() &
               (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
           QFile::Permissions());
  // Written through a temporary file and a rename: no stray temporary stays behind.
  QCOMPARE(QDir(info.absolutePath()).entryList(QDir::Files), QStringList{"settings.json"});
}

// A value that is not UTF-8 is stored with its invalid sequences replaced: read back at once as
// it will be after a restart, and the table stays writable.
void SpUtilTest::textsAreStoredAsValidUtf8_data() {
  QTest::addColumn<QByteArray>("value");
  QTest::addColumn<QString>("stored");
  const QString r(QChar(0xFFFD));
  QTest::newRow("UTF-16 byte-order mark") << QByteArray("\xFF\xFE") + "1002" << r + r + "1002";
  QTest::newRow("stray continuation byte") << QByteArray("a\x80") + "b"
                                           << "a" + r + "b";
  QTest::newRow("sequence cut at the end") << QByteArray("ab\xE2\x82") << "ab" + r + r;
  QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << r + r;
  QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << r + r + r;
}

void SpUtilTest::textsAreStoredAsValidUtf8() {
  QFETCH(QByteArray, value);
  QFETCH(QString, stored);
  load();
  try {
    QCOMPARE(SpUtil::putString("orderNo", value.toStdString()), std::optional<bool>(true));
  } catch (const std::exception& error) {
    QFAIL(error.what());
  }
  QCOMPARE(QString::fromStdString(SpUtil::getString("orderNo")), stored);
  QCOMPARE(SpUtil::putString("customerId", "c1"), std::optional<bool>(true));
  load();  // a restart
  QCOMPARE(QString::fromStdString(SpUtil::getString("orderNo")), stored);
  QCOMPARE(SpUtil::getString("customerId"), std::string("c1"));
  // Valid text, other scripts and control characters included, is kept byte for byte.
  const std::string valid = "\xE8\xA8\x82\xE5\x96\xAE 1002\t\x01";
  QCOMPARE(SpUtil::putString("orderNo", valid), std::optional<bool>(true));
  load();  // a restart
  QCOMPARE(SpUtil::getString("orderNo"), valid);
}

void SpUtilTest::branchObject() {
  load();
  bool called = false;
  auto none = SpUtil::getObj([&](const Json& j) {
    called = true;
    return j;
  });
  QVERIFY(!none && !called);

  LeftmanuDataBranches branch;
  branch.fromJson(Json::parse(
      R"({"id": "b1", "name": "Main St", "street": "1 Main St", "phone": "555-0100",)"
      R"( "openDays": [{"start": "2024-01-01T09:00:00", "end": "2024-01-01T21:00:00", "isEnabled": true}],)"
      R"( "adImages": ["a.png"]})"));
  SpUtil::putObject(&branch);
  auto back = SpUtil::getObj([](const Json& j) {
    auto b = std::make_shared<LeftmanuDataBranches>();
    b->fromJson(j);
    return b;
  });
  QVERIFY(back);
  QCOMPARE(*(*back)->name, std::string("Main St"));
  QCOMPARE(*(*back)->street, std::string("1 Main St"));
  QCOMPARE(*(*back)->phone, std::string("555-0100"));
  QVERIFY((*back)->openDays && (*back)->openDays->empty());

  SpUtil::putObject<LeftmanuDataBranches>(nullptr);
  QCOMPARE(SpUtil::getString("branch"), std::string());
  QVERIFY(!SpUtil::getObject());
}

void SpUtilTest::writesAreAnnounced() {
  load();
  QSignalSpy spy(&SpUtil::notifier(), &SettingsNotifier::changed);
  SpUtil::putString("branchId", "b9");
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("branchId"));
}

QTEST_GUILESS_MAIN(SpUtilTest)
#include "sp_util_test.moc"
