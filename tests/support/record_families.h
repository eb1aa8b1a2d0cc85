#pragma once
// Record types looked up by name in table-driven record tests, and the checks those tests share:
// a JSON text read into a new record and written back, a reading that fails on a wrong kind, and
// the registry building each type by name.

#include <QString>
#include <QTest>
#include <functional>
#include <map>

#include "generated/json/base/json.h"
#include "generated/json/base/json_convert.h"

struct RecordFamily {
  std::function<Json(const Json&)> readWrite;     // read into a new record, written back
  std::function<bool(const Json&)> buildsByName;  // empty for a type outside the registry
};

using RecordFamilies = std::map<QString, RecordFamily>;

template <class T>
RecordFamily recordFamily() {
  return {[](const Json& json) {
            T record;
            record.fromJson(json);
            return record.toJson();
          },
          [](const Json& json) { return JsonConvert::fromJsonAsT<T>(json) != nullptr; }};
}

inline QString dumped(const Json& json) { return QString::fromStdString(json.dump()); }

inline void checkReadsAndWritesBack(const RecordFamilies& families, const QString& type,
                                    const QString& input, const QString& written) {
  QCOMPARE(dumped(families.at(type).readWrite(Json::parse(input.toStdString()))), written);
}

// The reading fails with the engine's error naming the record and the key.
inline void checkWrongKindFails(const RecordFamilies& families, const QString& type,
                                const QString& input, const QString& failingRecord,
                                const QString& key) {
  try {
    families.at(type).readWrite(Json::parse(input.toStdString()));
    QFAIL("reading should fail");
  } catch (const JsonReadError& e) {
    QCOMPARE(QString::fromStdString(e.recordType()), failingRecord);
    QCOMPARE(QString::fromStdString(e.key()), key);
  }
}

// Each registered type is built by name from an object; a non-object fails the reading.
inline void checkBuiltByName(const RecordFamilies& families) {
  for (const auto& [name, f] : families) {
    if (!f.buildsByName) continue;
    QVERIFY2(f.buildsByName(Json::object()), qPrintable(name));
    QVERIFY_THROWS_EXCEPTION(JsonReadError, f.buildsByName(Json::array()));
  }
}
