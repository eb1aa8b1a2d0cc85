// The store download read from its bytes with simdjson against the decoded answer read by the
// JSON library: the same records, field by field, and the same error for every bad answer.

#include <QTest>
#include <string>

#include "large_stores.h"
#include "model/left_menu_entity.h"
#include "record_equality.h"
#include "sample_store.h"
#include "services/api_client.h"
#include "services/store_download.h"
#include "store_readings.h"

namespace {

std::string nested(int levels) {
  return R"({"menuItems":[{"description":)" + std::string(std::size_t(levels), '[') +
         std::string(std::size_t(levels), ']') + "}]}";
}

// {"<key>":[element,element,...]} with count elements.
std::string listOf(const char* key, const std::string& element, std::size_t count) {
  std::string text = std::string("{\"") + key + "\":[";
  text.reserve(text.size() + count * (element.size() + 1) + 2);
  for (std::size_t i = 0; i < count; ++i) {
    if (i) text += ',';
    text += element;
  }
  return text + "]}";
}

}  // namespace

class StoreBytesReaderTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void storesReadAlike_data();
  void storesReadAlike();
  void edgeAnswersReadAlike_data();
  void edgeAnswersReadAlike();
  void answersBeyondTheirRoomRefused_data();
  void answersBeyondTheirRoomRefused();
  void answerOfAnotherTypeIsNoStore();
  void readsAgainAfterItsIndexWentBack();
  void readsAlikeWithItsMemoryGivenBack_data();
  void readsAlikeWithItsMemoryGivenBack();
};

void StoreBytesReaderTest::storesReadAlike_data() {
  QTest::addColumn<int>("which");
  QTest::addColumn<int>("items");
  QTest::newRow("sample store") << 0 << 0;
  QTest::newRow("reading benchmark, 2,000 items") << 1 << 2000;
  QTest::newRow("reading benchmark, 8,000 items") << 1 << 8000;
  QTest::newRow("menu benchmark, 8,000 items") << 2 << 8000;
}

void StoreBytesReaderTest::storesReadAlike() {
  QFETCH(int, which);
  QFETCH(int, items);
  const std::string text = which == 0   ? sampleStoreText()
                           : which == 1 ? largeStoreText(items)
                                        : menuStoreText(items, "127.0.0.1");
  const StoreReading library = libraryRead(text);
  QVERIFY2(library.tree, library.error.c_str());
  const std::string written = library.tree->toJson().dump();
  for (const StoreReading& bytes : {bytesRead(text), bytesReadInPlace(text)}) {
    QVERIFY2(bytes.tree, bytes.error.c_str());
    if (items) QCOMPARE(int(bytes.tree->menuItems->size()), items);
    std::string where;
    QVERIFY2(sameRecords(library.tree, bytes.tree, &where), where.c_str());
    QVERIFY(bytes.tree->toJson().dump() == written);
  }
}

void StoreBytesReaderTest::edgeAnswersReadAlike_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<bool>("read");
  const auto row = [](const char* name, std::string text, bool read) {
    QTest::newRow(name) << QByteArray(text.data(), qsizetype(text.size())) << read;
  };
  row("byte-order mark", "\xEF\xBB\xBF{\"taxes\":[{\"id\":1}]}", true);
  row("integer beyond 64 bits as a real", R"({"taxes":[{"rate":18446744073709551616}]})", true);
  row("integer beyond 64 bits as an integer", R"({"taxes":[{"id":18446744073709551616}]})", false);
  row("negative beyond 64 bits as text", R"({"taxes":[{"name":-9223372036854775809}]})", true);
  row("unsigned beyond the signed range", R"({"taxes":[{"id":9223372036854775808}]})", false);
  row("real too large", R"({"taxes":[{"rate":1e400}]})", false);
  row("repeated key: the last value", R"({"taxes":[{"id":1,"id":2}]})", true);
  row("repeated key: the first of the wrong kind", R"({"taxes":[{"id":"x","id":2}]})", true);
  row("repeated key: the last of the wrong kind", R"({"taxes":[{"id":2,"id":"x"}]})", false);
  row("repeated key: the last null", R"({"taxes":[{"id":2,"id":null}]})", true);
  row("repeated record list", R"({"taxes":[{"id":1}],"menus":[],"taxes":[{"id":2},{"id":3}]})",
      true);
  row("repeated key in an untyped value",
      R"({"menuItems":[{"description":{"a":1,"b":[2],"a":{"c":3,"c":4}}}]})", true);
  row("negative zero",
      R"({"menuItems":[{"sku":-0,"barcode":-0.0,"defaultPrice":-0,)"
      R"("description":-0,"notes":-0.0,"id":-0.0}]})",
      true);
  row("values as text",
      R"({"menuItems":[{"sku":105,"barcode":1.5e300,"unitType":true,"inventoryType":[1,{"a":null}],)"
      R"("companyID":{"b":2.0,"a":[]}}]})",
      true);
  row("untyped numbers", R"({"menuItems":[{"description":[1,-1,18446744073709551615,2.5,1e2]}]})",
      true);
  row("integer fractions truncate", R"({"menuItems":[{"id":-2.9,"orderIndex":1e18}]})", true);
  row("escapes in texts and keys",
      R"({"menuItems":[{"sku":"\u00e9\ud83d\ude00\n\/","i\u0064":7,"\u0000":1}]})", true);
  row("lone surrogate", R"({"menuItems":[{"sku":"\udc00"}]})", false);
  row("control character in a text", "{\"menuItems\":[{\"sku\":\"a\x01\"}]}", false);
  row("invalid UTF-8", "{\"menuItems\":[{\"sku\":\"\xC0\x80\"}]}", false);
  row("invalid UTF-8 in an unread key", "{\"x\xFF\":1}", false);
  row("broken value under an unread key", R"({"unknown":[1,,2],"taxes":[]})", false);
  row("trailing comma", R"({"taxes":[{"id":1},]})", false);
  row("trailing text", R"({"taxes":[]} x)", false);
  row("a NUL byte ends the text", std::string("{\"taxes\":[]}\r\0x\"", 16), true);
  row("top-level null", "null", false);
  row("top-level array", "[]", false);
  row("top-level number", "5", false);
  row("empty", "", false);
  row("blank", "  \n", false);
  row("deepest value", nested(125), true);
  row("one level too deep", nested(126), false);
  row("far too deep", nested(5000), false);
  row("list element not an object", R"({"menuItems":[5]})", false);
  row("record list not an array", R"({"menuItems":{}})", false);
  row("nested record not an object", R"({"company":[]})", false);
  row("nested record null", R"({"company":null,"tipsSetting":{"id":3}})", true);
  row("exact integer given a whole real",
      R"({"menuItems":[{"modifierGroups":[{"modifierGroupID":2.0}]}]})", false);
  row("string kind given a number", R"({"quillFernSetting":{"kioskADImagesList":[{"url":7}]}})",
      false);
  row("boolean given text", R"({"menus":[{"active":"true"}]})", false);
  row("promotion link checks its item id",
      R"({"menuItems":[{"promotionList":[{"promotionID":1,"menuItemID":"x"}]}]})", false);
  row("opening days",
      R"({"branches":[{"openDays":[{"start":"2024-01-01T09:00:00Z","end":"2024-01-01T22:00:00Z",)"
      R"("isEnabled":true,"day":1}]}]})",
      true);
  row("opening day with a bad date", R"({"branches":[{"openDays":[{"start":"x","end":"y"}]}]})",
      false);
  row("list of any values", R"({"compositions":[1,"a",[null],{"k":true}]})", true);
  row("list of any values not an array", R"({"compositions":3})", false);
}

void StoreBytesReaderTest::edgeAnswersReadAlike() {
  QFETCH(QByteArray, text);
  QFETCH(bool, read);
  const std::string answer = text.toStdString();
  const StoreReading library = libraryRead(answer);
  QCOMPARE(bool(library.tree), read);
  for (const StoreReading& bytes : {bytesRead(answer), bytesReadInPlace(answer)}) {
    QCOMPARE(QString::fromStdString(bytes.error), QString::fromStdString(library.error));
    std::string where;
    QVERIFY2(sameRecords(library.tree, bytes.tree, &where), where.c_str());
  }
}

// Answers whose records and values, or whose structure on simdjson's tape, would take far more
// memory than their text are refused before it is taken, where a store of their size reads as
// the library reads it (a key repeated at its end included).
void StoreBytesReaderTest::answersBeyondTheirRoomRefused_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<bool>("refused");
  const auto row = [](const char* name, const std::string& text, bool refused) {
    QTest::newRow(name) << QByteArray(text.data(), qsizetype(text.size())) << refused;
  };
  row("1,000,000 zeros as any values", listOf("compositions", "0", 1000000), true);
  row("1,000,000 zeros where records are expected", listOf("menuItems", "0", 1000000), true);
  // Blanks keep the structure sparse: the records are what would not fit.
  row("empty records, each worth far more than its text",
      listOf("menuItems", "{}" + std::string(10, ' '),
             (std::size_t(32) << 20) / sizeof(LeftmanuDatamanuItems)),
      true);
  row("zeros among blanks as any values",
      listOf("compositions", "0" + std::string(5, ' '), 4000000), true);
  // simdjson refuses the text at once; the library's document has the same room.
  row("zeros as any values, then a byte that is no UTF-8",
      listOf("compositions", "0", 2000000) + "\xFF", true);
  const std::string store = largeStoreText(2000);
  row("a store of 2,000 items", store, false);
  std::string repeated = store;
  repeated.insert(repeated.size() - 1, R"(,"taxes":[{"id":1}])");
  row("a store with a key repeated at its end", repeated, false);
}

void StoreBytesReaderTest::answersBeyondTheirRoomRefused() {
  QFETCH(QByteArray, text);
  QFETCH(bool, refused);
  const std::string answer = text.toStdString();
  for (const StoreReading& bytes : {bytesRead(answer), bytesReadInPlace(answer)}) {
    if (refused) {
      QVERIFY2(!bytes.tree, "read");
      const QString start =
          QString("LeftMenuData: answer of %1 bytes would take more than ").arg(answer.size());
      QVERIFY2(QString::fromStdString(bytes.error).startsWith(start), bytes.error.c_str());
      continue;
    }
    const StoreReading library = libraryRead(answer);
    QVERIFY2(bytes.tree, bytes.error.c_str());
    std::string where;
    QVERIFY2(sameRecords(library.tree, bytes.tree, &where), where.c_str());
  }
}

void StoreBytesReaderTest::answerOfAnotherTypeIsNoStore() {
  ApiResponse answer;
  answer.raw = R"({"taxes":[]})";
  answer.contentType = "application/json; charset=utf-8";
  QVERIFY(StoreDownload::read(answer));
  answer.contentType = "application/vnd.store+json";
  QVERIFY(StoreDownload::read(answer));
  answer.contentType = "text/plain";
  QVERIFY_THROWS_EXCEPTION(JsonReadError, StoreDownload::read(answer));
  answer.contentType.clear();
  QVERIFY_THROWS_EXCEPTION(JsonReadError, StoreDownload::read(answer));
  answer.raw.clear();  // an empty answer is absent, whatever its type
  QVERIFY_THROWS_EXCEPTION(JsonReadError, StoreDownload::read(answer));
}

// The reader's index of the text goes back to the system between downloads; the next reading
// takes it again and reads the same records.
void StoreBytesReaderTest::readsAgainAfterItsIndexWentBack() {
  const std::string text = largeStoreText(2000);
  const StoreReading library = libraryRead(text);
  for (int round = 0; round < 2; ++round) {
    JsonConvert::releaseReadingIndex();
    const StoreReading bytes = bytesReadInPlace(text);
    std::string where;
    QVERIFY2(sameRecords(library.tree, bytes.tree, &where), where.c_str());
  }
}

// The reader's whole memory goes back after a store (its index also as soon as the tape is
// written), and an answer read by value loses its bytes as soon as the parser has them: the next
// reading takes the memory again and reads the same records.
void StoreBytesReaderTest::readsAlikeWithItsMemoryGivenBack_data() {
  QTest::addColumn<bool>("memoryBack");
  QTest::addColumn<bool>("answerByValue");
  QTest::newRow("memory given back") << true << false;
  QTest::newRow("answer's bytes freed as read") << false << true;
  QTest::newRow("both") << true << true;
}
void StoreBytesReaderTest::readsAlikeWithItsMemoryGivenBack() {
  QFETCH(bool, memoryBack);
  QFETCH(bool, answerByValue);
  const std::string text = largeStoreText(2000);
  const StoreReading library = libraryRead(text);
  for (int round = 0; round < 2; ++round) {
    if (memoryBack) JsonConvert::releaseReadingMemory();
    std::shared_ptr<LeftMenuData> read;
    if (answerByValue) {
      ApiResponse answer;
      answer.raw = QByteArray(text.data(), qsizetype(text.size()));
      answer.contentType = "application/json";
      read = StoreDownload::read(std::move(answer));
      QVERIFY(answer.raw.isEmpty());  // its bytes went with the reading
    } else {
      read = bytesReadInPlace(text).tree;
    }
    std::string where;
    QVERIFY2(sameRecords(library.tree, read, &where), where.c_str());
  }
}

QTEST_GUILESS_MAIN(StoreBytesReaderTest)
#include "store_bytes_reader_test.moc"
