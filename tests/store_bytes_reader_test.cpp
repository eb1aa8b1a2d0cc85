// The store download read from its bytes with simdjson against the decoded answer read by the
// JSON library: the same records, field by field, and the same error for every bad answer.

#include <simdjson.h>

#include <QList>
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

namespace {

std::string nested(int levels) {
  return R"({"menuItems":[{"description":)" + std::string(std::size_t(levels), '[') +
         std::string(std::size_t(levels), ']') + "}]}";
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
  void answerOfAnotherTypeIsNoStore();
  void readsAgainAfterItsIndexWentBack();
  void tapeIsLaidOutAsTheReaderReadsIt_data();
  void tapeIsLaidOutAsTheReaderReadsIt();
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

QTEST_GUILESS_MAIN(StoreBytesReaderTest)
#include "store_bytes_reader_test.moc"
