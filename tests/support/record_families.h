#pragma once
// Record types looked up by name in table-driven record tests, taken from the record families'
// lists, and the checks those tests share: a JSON text read into a new record and written back, a
// reading that fails on a wrong kind, and the registry building each type by name. The records'
// engine is the one instantiated in their family units.

#include <QString>
#include <QTest>
#include <map>

#include "generated/json/base/json.h"
#include "generated/json/base/json_convert.h"

struct RecordFamily {
  // Read into a new record as the record reads itself (its fromJson, or its own pattern reader
  // outside the reader table), written back; empty for a record without a reader or a writer.
  Json (*readWrite)(const Json&) = nullptr;
  Json (*writeNew)() = nullptr;                 // a new record written; empty without a writer
  bool (*buildsByName)(const Json&) = nullptr;  // empty for a type outside the name table
};

using RecordFamilies = std::map<QString, RecordFamily>;

template <class T>
RecordFamily recordFamily() {
  RecordFamily f;
  if constexpr (rec::hasWriter<T>) {
    if constexpr ((rec::tablesOf<T>() & rec::ReaderTable) != 0) {
      f.readWrite = [](const Json& json) {
        T record;
        record.fromJson(json);
        return record.toJson();
      };
    } else if constexpr (rec::readsPattern<T>) {
      f.readWrite = [](const Json& json) {
        T record;
        rec::Io<T>::read(record, json);
        return record.toJson();
      };
    }
    f.writeNew = [] { return T().toJson(); };
  }
  if constexpr (rec::inNameTable<T>)
    f.buildsByName = [](const Json& json) { return JsonConvert::fromJsonAsT<T>(json) != nullptr; };
  return f;
}

// Every record of the given families (rec::Family lists), by type name.
template <class... Families>
RecordFamilies recordFamilies(Families...) {
  RecordFamilies all;
  const auto add = [&all]<class T>(std::type_identity<T>) {
    all.emplace(QString::fromUtf8(T::typeName.data(), qsizetype(T::typeName.size())),
                recordFamily<T>());
  };
  (Families::forEach(add), ...);
  return all;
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
