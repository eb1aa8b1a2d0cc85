// The store download read from its bytes with simdjson against the decoded answer read by the
// JSON library: the same records, field by field, and the same error for every bad answer; each
// reading says which reader gave it.

#include <simdjson.h>

#include <QList>
#include <QMetaType>
#include <QString>
#include <QTest>
#include <bit>
#include <cstdint>
#include <string>

#include "large_stores.h"
#include "model/left_menu_entity.h"
#include "record_equality.h"
#include "sample_store.h"
#include "services/api_client.h"
#include "services/store_download.h"
#include "store_readings.h"

Q_DECLARE_METATYPE(BytesReader)

namespace {

QString nameOf(BytesReader reader) {
  return reader == BytesReader::Fast ? QStringLiteral("fast") : QStringLiteral("fallback");
}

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

// A word of simdjson's DOM tape as the store reader takes it apart: the kind in the top byte and
// the payload in the others; an array or object holds its element count from bit 32 and, below
// it, the index of the word after its closing one.
quint64 word(char kind, quint64 payload = 0) { return quint64(quint8(kind)) << 56 | payload; }
quint64 opening(char kind, quint64 count, quint64 after) { return word(kind, count << 32 | after); }

// A string's place in the string buffer: its length in 32 bits, its bytes and a NUL.
QByteArray stored(const QByteArray& text) {
  const std::uint32_t length = std::uint32_t(text.size());
  QByteArray bytes(reinterpret_cast<const char*>(&length), sizeof length);
  return bytes + text + '\0';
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
  void tapeIsLaidOutAsTheReaderReadsIt_data();
  void tapeIsLaidOutAsTheReaderReadsIt();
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
    QCOMPARE(nameOf(bytes.reader), nameOf(BytesReader::Fast));
    if (items) QCOMPARE(int(bytes.tree->menuItems->size()), items);
    std::string where;
    QVERIFY2(sameRecords(library.tree, bytes.tree, &where), where.c_str());
    QVERIFY(bytes.tree->toJson().dump() == written);
  }
}

// Each row states the reader that gives the record or the error, and, where that is the JSON
// library (which the fast reader's answer is then the same as by construction), what it gives:
// the error, or values of the record written back (JSON pointer: value).
void StoreBytesReaderTest::edgeAnswersReadAlike_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<bool>("read");
  QTest::addColumn<BytesReader>("reader");
  QTest::addColumn<QString>("expected");  // the error, or the record's values; "" for none
  const auto row = [](const char* name, std::string text, bool read, BytesReader reader,
                      const char* expected = "") {
    QTest::newRow(name) << QByteArray(text.data(), qsizetype(text.size())) << read << reader
                        << QString::fromUtf8(expected);
  };
  constexpr BytesReader fast = BytesReader::Fast;
  constexpr BytesReader fallback = BytesReader::Fallback;
  const char* notAnObject = "LeftMenuData: expected a JSON object";
  row("byte-order mark", "\xEF\xBB\xBF{\"taxes\":[{\"id\":1}]}", true, fast);
  row("integer beyond 64 bits as a real", R"({"taxes":[{"rate":18446744073709551616}]})", true,
      fallback, R"({"/taxes/0/rate":1.8446744073709552e19})");
  row("integer beyond 64 bits as an integer", R"({"taxes":[{"id":18446744073709551616}]})", false,
      fallback, "LeftmanuDataTaxes.id: integer out of range");
  row("negative beyond 64 bits as text", R"({"taxes":[{"name":-9223372036854775809}]})", true,
      fallback, R"({"/taxes/0/name":"-9223372036854776000.0"})");
  row("unsigned beyond the signed range", R"({"taxes":[{"id":9223372036854775808}]})", false,
      fallback, "LeftmanuDataTaxes.id: integer out of range");
  row("real too large", R"({"taxes":[{"rate":1e400}]})", false, fallback, notAnObject);
  row("repeated key: the last value", R"({"taxes":[{"id":1,"id":2}]})", true, fallback,
      R"({"/taxes/0/id":2})");
  row("repeated key: the first of the wrong kind", R"({"taxes":[{"id":"x","id":2}]})", true,
      fallback, R"({"/taxes/0/id":2})");
  row("repeated key: the last of the wrong kind", R"({"taxes":[{"id":2,"id":"x"}]})", false,
      fallback, "LeftmanuDataTaxes.id: expected an integer");
  row("repeated key: the last null", R"({"taxes":[{"id":2,"id":null}]})", true, fallback,
      R"({"/taxes/0/id":null})");
  row("repeated record list", R"({"taxes":[{"id":1}],"menus":[],"taxes":[{"id":2},{"id":3}]})",
      true, fallback, R"({"/taxes/0/id":2,"/taxes/1/id":3,"/menus":[]})");
  row("repeated key in an untyped value",
      R"({"menuItems":[{"description":{"a":1,"b":[2],"a":{"c":3,"c":4}}}]})", true, fast);
  row("negative zero",
      R"({"menuItems":[{"sku":-0,"barcode":-0.0,"defaultPrice":-0,)"
      R"("description":-0,"notes":-0.0,"id":-0.0}]})",
      true, fast);
  row("values as text",
      R"({"menuItems":[{"sku":105,"barcode":1.5e300,"unitType":true,"inventoryType":[1,{"a":null}],)"
      R"("companyID":{"b":2.0,"a":[]}}]})",
      true, fast);
  row("untyped numbers", R"({"menuItems":[{"description":[1,-1,18446744073709551615,2.5,1e2]}]})",
      true, fast);
  row("integer fractions truncate", R"({"menuItems":[{"id":-2.9,"orderIndex":1e18}]})", true, fast);
  row("escapes in texts and keys",
      R"({"menuItems":[{"sku":"\u00e9\ud83d\ude00\n\/","i\u0064":7,"\u0000":1}]})", true, fast);
  row("lone surrogate", R"({"menuItems":[{"sku":"\udc00"}]})", false, fallback, notAnObject);
  row("control character in a text", "{\"menuItems\":[{\"sku\":\"a\x01\"}]}", false, fallback,
      notAnObject);
  row("invalid UTF-8", "{\"menuItems\":[{\"sku\":\"\xC0\x80\"}]}", false, fallback, notAnObject);
  row("invalid UTF-8 in an unread key", "{\"x\xFF\":1}", false, fallback, notAnObject);
  row("broken value under an unread key", R"({"unknown":[1,,2],"taxes":[]})", false, fallback,
      notAnObject);
  row("trailing comma", R"({"taxes":[{"id":1},]})", false, fallback, notAnObject);
  row("trailing text", R"({"taxes":[]} x)", false, fallback, notAnObject);
  row("a NUL byte ends the text", std::string("{\"taxes\":[]}\r\0x\"", 16), true, fallback,
      R"({"/taxes":[]})");
  row("top-level null", "null", false, fast, "LeftMenuData.menus: no JSON object");
  row("top-level array", "[]", false, fast, notAnObject);
  row("top-level number", "5", false, fast, notAnObject);
  row("empty", "", false, fast, "LeftMenuData.menus: no JSON object");
  row("blank", "  \n", false, fallback, notAnObject);
  row("deepest value", nested(125), true, fast);
  row("one level too deep", nested(126), false, fallback, notAnObject);
  row("far too deep", nested(5000), false, fallback, notAnObject);
  row("list element not an object", R"({"menuItems":[5]})", false, fallback,
      "LeftMenuData.menuItems: expected an array of objects");
  row("record list not an array", R"({"menuItems":{}})", false, fallback,
      "LeftMenuData.menuItems: expected an array");
  row("nested record not an object", R"({"company":[]})", false, fallback,
      "LeftMenuData.company: expected an object");
  row("nested record null", R"({"company":null,"tipsSetting":{"id":3}})", true, fast);
  row("exact integer given a whole real",
      R"({"menuItems":[{"modifierGroups":[{"modifierGroupID":2.0}]}]})", false, fallback,
      "ItemModifierGroup.modifierGroupID: expected a JSON integer");
  row("string kind given a number", R"({"quillFernSetting":{"kioskADImagesList":[{"url":7}]}})",
      false, fallback, "KioskAdImageList.url: expected a JSON string");
  row("boolean given text", R"({"menus":[{"active":"true"}]})", false, fallback,
      "LeftmanuDatamanus.active: expected a boolean");
  row("promotion link checks its item id",
      R"({"menuItems":[{"promotionList":[{"promotionID":1,"menuItemID":"x"}]}]})", false, fallback,
      "ItemPromotionList.menuItemID: expected an integer");
  row("opening days",
      R"({"branches":[{"openDays":[{"start":"2024-01-01T09:00:00Z","end":"2024-01-01T22:00:00Z",)"
      R"("isEnabled":true,"day":1}]}]})",
      true, fast);
  row("opening day with a bad date", R"({"branches":[{"openDays":[{"start":"x","end":"y"}]}]})",
      false, fallback, "OpenDays.start: Invalid date format");
  row("list of any values", R"({"compositions":[1,"a",[null],{"k":true}]})", true, fast);
  // A root object's lists are read element by element; the whole text is valid all the same.
  row("lists of arrays and objects", R"({"compositions":[[1,[2]],{"a":[3]},[]],"taxes":[]})", true,
      fast);
  row("broken element in an unread list after the read ones",
      R"({"taxes":[{"id":1}],"unknown":[{"a":1},{"b":tru}]})", false, fallback, notAnObject);
  row("broken element in an unread list before a read one",
      R"({"unknown":[{"a":nul}],"taxes":[{"id":1}]})", false, fallback, notAnObject);
  row("elements without a comma", R"({"taxes":[{"id":1} {"id":2}]})", false, fallback, notAnObject);
  row("object closed as a list", R"({"company":{"id":1]})", false, fallback, notAnObject);
  row("list closed as an object", R"({"taxes":[{"id":1}})", false, fallback, notAnObject);
  // Beyond the kept parser's capacity the index goes back as the list is read; a key repeated in
  // an element after it is read again from the whole text's tape, on an index made anew.
  const std::string beyondKept =
      listOf("compositions", R"({"a":1})" + std::string(57, ' '), (std::size_t(33) << 20) / 64);
  row("text beyond the kept parser", beyondKept, true, fast);
  row("text beyond the kept parser, a key repeated after its list",
      beyondKept.substr(0, beyondKept.size() - 1) + R"(,"taxes":[{"id":1,"id":2}]})", true,
      fallback, R"({"/taxes/0/id":2})");
  row("list of any values not an array", R"({"compositions":3})", false, fallback,
      "LeftMenuData.compositions: expected an array");
}

void StoreBytesReaderTest::edgeAnswersReadAlike() {
  QFETCH(QByteArray, text);
  QFETCH(bool, read);
  QFETCH(BytesReader, reader);
  QFETCH(QString, expected);
  // Where the library reads, comparing with it alone would compare it with itself.
  QVERIFY2(reader == BytesReader::Fast || !expected.isEmpty(), "a fallback row states its answer");
  const std::string answer = text.toStdString();
  const StoreReading library = libraryRead(answer);
  QCOMPARE(bool(library.tree), read);
  if (!read) QCOMPARE(QString::fromStdString(library.error), expected);
  if (read && !expected.isEmpty()) {
    const Json written = library.tree->toJson();
    const Json values = Json::parse(expected.toStdString());
    for (const auto& [pointer, value] : values.items())
      QCOMPARE(QString::fromStdString(written.at(Json::json_pointer(pointer)).dump()),
               QString::fromStdString(value.dump()));
  }
  for (const StoreReading& bytes : {bytesRead(answer), bytesReadInPlace(answer)}) {
    QCOMPARE(nameOf(bytes.reader), nameOf(reader));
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
    QCOMPARE(nameOf(bytes.reader), nameOf(BytesReader::Fast));
    std::string where;
    QVERIFY2(sameRecords(library.tree, bytes.tree, &where), where.c_str());
  }
}

// The words the reader reads for each kind of value (json_bytes.cpp), as simdjson 3.0 writes
// them: another layout fails here before it misreads a store.
void StoreBytesReaderTest::tapeIsLaidOutAsTheReaderReadsIt_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QList<quint64>>("tape");
  QTest::addColumn<QByteArray>("strings");
  // The first root word holds the index after the last one, which holds 0; the value is the
  // second word.
  QTest::newRow("number at the root")
      << QByteArray("-2") << QList<quint64>{word('r', 4), word('l'), quint64(-2), word('r')}
      << QByteArray();
  QTest::newRow("string at the root")
      << QByteArray(R"("xy")") << QList<quint64>{word('r', 3), word('"', 0), word('r')}
      << stored("xy");
  // A number's value is the word after its own; integers from zero that fit are signed.
  QTest::newRow("numbers") << QByteArray("[1,-2,18446744073709551615,2.5]")
                           << QList<quint64>{word('r', 12), opening('[', 4, 11),
                                             word('l'),     1,
                                             word('l'),     quint64(-2),
                                             word('u'),     18446744073709551615u,
                                             word('d'),     std::bit_cast<quint64>(2.5),
                                             word(']', 1),  word('r')}
                           << QByteArray();
  QTest::newRow("literals") << QByteArray("[true,false,null]")
                            << QList<quint64>{word('r', 7), opening('[', 3, 6), word('t'),
                                              word('f'),    word('n'),          word(']', 1),
                                              word('r')}
                            << QByteArray();
  // A key is a string word before its value; the count is that of the members; a closing word
  // holds the index of its opening one.
  QTest::newRow("object") << QByteArray(R"({"a":{"b":"xy"},"c":[]})")
                          << QList<quint64>{word('r', 12),       opening('{', 2, 11),
                                            word('"', 0),        opening('{', 1, 7),
                                            word('"', 6),        word('"', 12),
                                            word('}', 3),        word('"', 19),
                                            opening('[', 0, 10), word(']', 8),
                                            word('}', 1),        word('r')}
                          << stored("a") + stored("b") + stored("xy") + stored("c");
}

void StoreBytesReaderTest::tapeIsLaidOutAsTheReaderReadsIt() {
  QFETCH(QByteArray, text);
  QFETCH(QList<quint64>, tape);
  QFETCH(QByteArray, strings);
  // The masks the reader takes the payload and the count with.
  QCOMPARE(quint64(simdjson::internal::JSON_VALUE_MASK), quint64(0x00FFFFFFFFFFFFFF));
  QCOMPARE(quint64(simdjson::internal::JSON_COUNT_MASK), quint64(0xFFFFFF));

  simdjson::dom::parser parser;
  simdjson::dom::element root;
  QCOMPARE(parser.parse(text.constData(), std::size_t(text.size())).get(root), simdjson::SUCCESS);
  const simdjson::dom::document& document = parser.doc;
  // Words read one by one, so a shorter tape stops at its last root word.
  QList<quint64> written;
  for (qsizetype i = 0; i < tape.size(); ++i) {
    written.append(document.tape[std::size_t(i)]);
    if (i > 0 && char(written.last() >> 56) == 'r') break;
  }
  QCOMPARE(written, tape);
  QCOMPARE(QByteArray(reinterpret_cast<const char*>(document.string_buf.get()), strings.size()),
           strings);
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
