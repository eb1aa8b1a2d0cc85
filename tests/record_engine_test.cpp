#include "generated/json/base/record_engine.h"

#include <QTest>
#include <string>
#include <string_view>
#include <utility>

#include "generated/json/base/json_convert.h"

// Small records made for the engine's own tests.
struct Leaf {
  RECORD(Leaf, (rec::Int, id), (rec::Text, name))
};

struct Sample {
  RECORD(Sample, (rec::Int, count), (rec::Real, price), (rec::Text, label), (rec::Bool, enabled),
         (rec::Any, extra), (rec::Text, code, rec::Strict), (rec::Int, orderIndex, rec::Strict),
         (rec::List<Leaf>, leaves), (rec::Values, tags), (rec::Ptr<Leaf>, main))
};

struct Aliased {
  RECORD(Aliased, (rec::Text, seqNum, rec::alsoAs("orderNum")),
         (rec::Text, variantNem, rec::key("variantName")), (rec::Text, customerEmail, rec::NoRead),
         (rec::List<Leaf>, links, rec::WriteEmpty), (rec::List<Leaf>, images, rec::WriteNull))
};

// Outside the reader table: fromJson hands the record back unchanged.
struct Unread {
  static constexpr unsigned registryTables = rec::NameTable | rec::OwnReader;
  RECORD(Unread, (rec::Int, id))
};

struct Keyless {
  RECORD_EMPTY(Keyless)
};

class RecordEngineTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void readsEachKind_data();
  void readsEachKind();
  void wrongKindFailsNamingRecordAndKey_data();
  void wrongKindFailsNamingRecordAndKey();
  void nullReadsAsMissingAndKeepsEarlierValues();
  void writesEveryScalarAndOnlyPresentLists();
  void writesIntegersAndRealsApart();
  void roundTripsNestedRecords();
  void untypedValuesCopyDeep();
  void flagsChangeOnlyTheirField();
  void nestedFailureNamesTheInnerRecord();
  void absentJson();
  void buildsByName();
  void keysMatchOnlyWhenEveryByteDoes_data();
  void keysMatchOnlyWhenEveryByteDoes();
};

void RecordEngineTest::readsEachKind_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("written");
  QTest::newRow("integer truncates a fraction") << R"({"count": 2.9})"
                                                << R"("count":2)";
  QTest::newRow("negative fraction toward zero") << R"({"count": -2.9})"
                                                 << R"("count":-2)";
  QTest::newRow("real from integer") << R"({"price": 5})"
                                     << R"("price":5.0)";
  QTest::newRow("text from integer") << R"({"label": 105})"
                                     << R"("label":"105")";
  QTest::newRow("text from real") << R"({"label": 5.0})"
                                  << R"("label":"5.0")";
  QTest::newRow("text from boolean") << R"({"label": true})"
                                     << R"("label":"true")";
  QTest::newRow("text from list") << R"({"label": [1, "a"]})"
                                  << R"("label":"[1, a]")";
  QTest::newRow("untyped kept") << R"({"extra": {"b": 1, "a": [2]}})"
                                << R"("extra":{"b":1,"a":[2]})";
  QTest::newRow("strict string") << R"({"code": "7"})"
                                 << R"("code":"7")";
  QTest::newRow("exact integer") << R"({"orderIndex": 3})"
                                 << R"("orderIndex":3)";
  QTest::newRow("values written empty") << R"({"tags": [1, 2]})"
                                        << R"("tags":[])";
}

void RecordEngineTest::readsEachKind() {
  QFETCH(QString, input);
  QFETCH(QString, written);
  Sample s;
  s.fromJson(Json::parse(input.toStdString()));
  QVERIFY2(QString::fromStdString(s.toJson().dump()).contains(written), s.toJson().dump().c_str());
}

void RecordEngineTest::wrongKindFailsNamingRecordAndKey_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("key");
  QTest::newRow("integer from text") << R"({"count": "2"})"
                                     << "count";
  QTest::newRow("integer from boolean") << R"({"count": true})"
                                        << "count";
  QTest::newRow("integer out of range") << R"({"count": 1e300})"
                                        << "count";
  QTest::newRow("real from text") << R"({"price": "1.5"})"
                                  << "price";
  QTest::newRow("boolean from text") << R"({"enabled": "true"})"
                                     << "enabled";
  QTest::newRow("strict string from number") << R"({"code": 7})"
                                             << "code";
  QTest::newRow("exact integer from 2.0") << R"({"orderIndex": 2.0})"
                                          << "orderIndex";
  QTest::newRow("exact integer from text") << R"({"orderIndex": "2"})"
                                           << "orderIndex";
  QTest::newRow("list from object") << R"({"leaves": {}})"
                                    << "leaves";
  QTest::newRow("list element not an object") << R"({"leaves": [1]})"
                                              << "leaves";
  QTest::newRow("values from text") << R"({"tags": "a"})"
                                    << "tags";
  QTest::newRow("nested from array") << R"({"main": []})"
                                     << "main";
}

void RecordEngineTest::wrongKindFailsNamingRecordAndKey() {
  QFETCH(QString, input);
  QFETCH(QString, key);
  Sample s;
  try {
    s.fromJson(Json::parse(input.toStdString()));
    QFAIL("reading should fail");
  } catch (const JsonReadError& e) {
    QCOMPARE(QString::fromStdString(e.recordType()), QStringLiteral("Sample"));
    QCOMPARE(QString::fromStdString(e.key()), key);
  }
}

void RecordEngineTest::nullReadsAsMissingAndKeepsEarlierValues() {
  Sample s;
  s.count = 4;
  s.label = "kept";
  s.fromJson(Json::parse(R"({"count": null, "price": 1.5})"));
  QCOMPARE(*s.count, 4);
  QCOMPARE(*s.label, std::string("kept"));
  QCOMPARE(*s.price, 1.5);
  QVERIFY(!s.enabled);
}

void RecordEngineTest::writesEveryScalarAndOnlyPresentLists() {
  Sample s;
  s.fromJson(Json::object());
  QCOMPARE(QString::fromStdString(s.toJson().dump()),
           QStringLiteral(R"({"count":null,"price":null,"label":null,"enabled":null,"extra":null,)"
                          R"("code":null,"orderIndex":null})"));
  s.leaves.emplace();
  QVERIFY(s.toJson().dump().ends_with(R"("leaves":[]})"));
}

void RecordEngineTest::writesIntegersAndRealsApart() {
  Sample s;
  s.count = 0;
  s.price = 0.0;
  const std::string text = s.toJson().dump();
  QVERIFY(text.starts_with(R"({"count":0,"price":0.0,)"));
  s.price = 1e21;
  QVERIFY(s.toJson().dump().find(R"("price":1e+21)") != std::string::npos);
}

void RecordEngineTest::roundTripsNestedRecords() {
  const Json input = Json::parse(
      R"({"leaves": [{"id": 1, "name": "a"}, {"id": 2}], "main": {"name": "m"}, "label": "x"})");
  Sample s;
  s.fromJson(input);
  QCOMPARE(s.leaves->size(), std::size_t(2));
  QCOMPARE(*s.leaves->at(1)->id, 2);
  QCOMPARE(*s.main->name, std::string("m"));
  Sample again;
  again.fromJson(s.toJson());
  QVERIFY(again.toJson() == s.toJson());
  QCOMPARE(QString::fromStdString(s.toJson()["leaves"].dump()),
           QStringLiteral(R"([{"id":1,"name":"a"},{"id":2,"name":null}])"));
}

void RecordEngineTest::untypedValuesCopyDeep() {
  Sample s;
  QVERIFY(s.extra.isNull());
  QVERIFY(std::as_const(s).extra->is_null());
  s.fromJson(Json::parse(R"({"extra": {"a": [1]}, "tags": [1, "x", null]})"));
  Sample copy = s;
  (*copy.extra)["a"].push_back(2);
  *copy.tags->at(1) = "y";
  QCOMPARE(QString::fromStdString(s.extra->dump()), QStringLiteral(R"({"a":[1]})"));
  QCOMPARE(QString::fromStdString(copy.extra->dump()), QStringLiteral(R"({"a":[1,2]})"));
  QCOMPARE(QString::fromStdString(*s.tags->at(1)->get_ptr<const std::string*>()), "x");
  QVERIFY(s.tags->at(2).isNull());
  QVERIFY(!(s.extra == copy.extra));
  copy.extra = s.extra;
  QVERIFY(copy.extra == s.extra);
  copy.extra = 5;
  QCOMPARE(copy.extra->get<int>(), 5);
  copy.extra = rec::Any();
  QVERIFY(copy.extra.isNull());
  QCOMPARE(QString::fromStdString(copy.toJson()["extra"].dump()), "null");
}

void RecordEngineTest::flagsChangeOnlyTheirField() {
  Aliased a;
  a.fromJson(Json::parse(
      R"({"seqNum": "57", "orderNum": "99", "variantName": "Large", "customerEmail": "x@y",)"
      R"( "links": [{"id": 1}]})"));
  QCOMPARE(*a.seqNum, std::string("57"));
  QCOMPARE(*a.variantNem, std::string("Large"));
  QVERIFY(!a.customerEmail);
  QCOMPARE(a.links->size(), std::size_t(1));
  QCOMPARE(QString::fromStdString(a.toJson().dump()),
           QStringLiteral(R"({"seqNum":"57","orderNum":"57","variantName":"Large",)"
                          R"("customerEmail":null,"links":[],"images":null})"));
}

void RecordEngineTest::nestedFailureNamesTheInnerRecord() {
  Sample s;
  try {
    s.fromJson(Json::parse(R"({"leaves": [{"id": "one"}]})"));
    QFAIL("reading should fail");
  } catch (const JsonReadError& e) {
    QCOMPARE(QString::fromStdString(e.recordType()), QStringLiteral("Leaf"));
    QCOMPARE(QString::fromStdString(e.key()), QStringLiteral("id"));
  }
}

void RecordEngineTest::absentJson() {
  Sample s;
  QVERIFY_THROWS_EXCEPTION(JsonReadError, s.fromJson(Json()));
  QVERIFY_THROWS_EXCEPTION(JsonReadError, s.fromJson(Json::array()));
  Keyless k;
  k.fromJson(Json());  // reads no key, so nothing can fail
  QVERIFY(k.toJson() == Json::object());
  QVERIFY_THROWS_EXCEPTION(JsonReadError, k.fromJson(Json::array()));
  Unread u;
  u.id = 3;
  u.fromJson(Json::array());
  u.fromJson(Json::parse(R"({"id": 9})"));
  QCOMPARE(*u.id, 3);
}

void RecordEngineTest::buildsByName() {
  const JsonConvert::NameTable table(
      {JsonConvert::nameEntry<Leaf>(), JsonConvert::nameEntry<Unread>()});
  auto leaf = table.fromJsonAsT<Leaf>(Json::parse(R"({"id": 4})"));
  QVERIFY(leaf);
  QCOMPARE(*leaf->id, 4);
  QVERIFY(!table.fromJsonAsT<Sample>(Json::object()));
  QVERIFY_THROWS_EXCEPTION(JsonReadError, table.fromJsonAsT<Leaf>(Json::array()));

  auto list =
      table.fromJsonAsT<std::vector<rec::Ptr<Leaf>>>(Json::parse(R"([{"id": 1}, {"id": 2}])"));
  QVERIFY(list);
  QCOMPARE(list->size(), std::size_t(2));
  QCOMPARE(*list->at(1)->id, 2);
  QVERIFY(table.fromJsonAsT<std::vector<rec::Ptr<Leaf>>>(Json::array())->empty());
  QVERIFY(!table.fromJsonAsT<std::vector<rec::Ptr<Leaf>>>(Json::object()));
  QVERIFY(!table.fromJsonAsT<std::vector<rec::Ptr<Sample>>>(Json::array()));

  // Built by name with its own reader although fromJson leaves it alone.
  auto unread = table.fromJsonAsT<Unread>(Json::parse(R"({"id": 5})"));
  QCOMPARE(*unread->id, 5);
}

// The readers' inline key comparison reads short keys in overlapping words: every byte counts,
// at every length on either side of the word sizes.
void RecordEngineTest::keysMatchOnlyWhenEveryByteDoes_data() {
  QTest::addColumn<int>("length");
  for (const int length : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 24, 40})
    QTest::addRow("%d bytes", length) << length;
}

void RecordEngineTest::keysMatchOnlyWhenEveryByteDoes() {
  QFETCH(int, length);
  std::string key;
  for (int i = 0; i < length; ++i) key += char('a' + i % 26);
  const std::string same = key;  // another buffer
  QVERIFY(rec::detail::sameKey(key, same));
  QVERIFY(!rec::detail::sameKey(key, key + "x"));
  if (length > 0) QVERIFY(!rec::detail::sameKey(key, std::string_view(key).substr(1)));
  for (int at = 0; at < length; ++at) {
    std::string other = key;
    other[std::size_t(at)] = 'A';
    QVERIFY2(!rec::detail::sameKey(key, other), qPrintable(QStringLiteral("byte %1").arg(at)));
  }
}

QTEST_GUILESS_MAIN(RecordEngineTest)
#include "record_engine_test.moc"
