#include <QTest>

#include "foundation/iso_date_time.h"
#include "generated/json/base/json_convert.h"
#include "model/left_menu_entity.h"
#include "sample_store.h"

namespace {

// A local moment from "yyyy-MM-dd HH:mm:ss".
QDateTime at(const char* text) {
  QDateTime t = QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm:ss");
  t.setTimeSpec(Qt::LocalTime);
  return t;
}

Json parseOrNull(const QString& text) {
  return text.isEmpty() ? Json() : Json::parse(text.toStdString());
}

}  // namespace

class PromotionRulesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void readsIsoDateTimes_data();
  void readsIsoDateTimes();
  void promotionPeriod_data();
  void promotionPeriod();
  void scheduleEntry_data();
  void scheduleEntry();
  void sampleStorePromotions_data();
  void sampleStorePromotions();
  void canApplyPromotion();
};

void PromotionRulesTest::readsIsoDateTimes_data() {
  QTest::addColumn<QString>("text");
  // Empty when the text is not a date-time; else local or UTC as "yyyy-MM-dd HH:mm:ss.zzz t".
  QTest::addColumn<QString>("reads");
  QTest::newRow("date") << "2024-01-25"
                        << "2024-01-25 00:00:00.000 L";
  QTest::newRow("date without hyphens") << "20240125"
                                        << "2024-01-25 00:00:00.000 L";
  QTest::newRow("T and time") << "2024-01-25T13:45:10"
                              << "2024-01-25 13:45:10.000 L";
  QTest::newRow("blank and hours only") << "2024-01-25 13"
                                        << "2024-01-25 13:00:00.000 L";
  QTest::newRow("colons optional") << "2024-01-25T134510"
                                   << "2024-01-25 13:45:10.000 L";
  QTest::newRow("fraction with comma") << "2024-01-25T13:45:10,1234"
                                       << "2024-01-25 13:45:10.123 L";
  QTest::newRow("zone Z") << "2024-01-25T23:30:00Z"
                          << "2024-01-25 23:30:00.000 U";
  QTest::newRow("zone lower z after blank") << "2024-01-25 23:30 z"
                                            << "2024-01-25 23:30:00.000 U";
  QTest::newRow("offset moves to UTC") << "2024-01-25T01:30:00+02:00"
                                       << "2024-01-24 23:30:00.000 U";
  QTest::newRow("offset without colon") << "2024-01-25T01:30-0130"
                                        << "2024-01-25 03:00:00.000 U";
  QTest::newRow("offset hours only") << "2024-01-25T01:30+01"
                                     << "2024-01-25 00:30:00.000 U";
  QTest::newRow("six-digit year") << "+002024-01-25"
                                  << "2024-01-25 00:00:00.000 L";
  QTest::newRow("time alone") << "13:45:10"
                              << "";
  QTest::newRow("zone after a date alone") << "2024-01-25Z"
                                           << "";
  QTest::newRow("month 13") << "2024-13-01"
                            << "";
  QTest::newRow("February 30") << "2024-02-30"
                               << "";
  QTest::newRow("hour 25") << "2024-01-25T25:00"
                           << "";
  QTest::newRow("one-digit minute") << "2024-01-25T13:4"
                                    << "";
  QTest::newRow("fraction without seconds") << "2024-01-25T13:45.5"
                                            << "";
  QTest::newRow("trailing text") << "2024-01-25T13:45:10 Monday"
                                 << "";
  QTest::newRow("three-digit year") << "202-01-25"
                                    << "";
  QTest::newRow("empty") << ""
                         << "";
}

void PromotionRulesTest::readsIsoDateTimes() {
  QFETCH(QString, text);
  QFETCH(QString, reads);
  const auto result = parseIsoDateTime(text.toStdString());
  if (reads.isEmpty()) {
    QVERIFY2(!result, qPrintable(result ? result->toString(Qt::ISODateWithMs) : QString()));
    return;
  }
  QVERIFY(result);
  const QString zone = result->timeSpec() == Qt::UTC ? "U" : "L";
  QCOMPARE(result->toString("yyyy-MM-dd HH:mm:ss.zzz ") + zone, reads);
}

void PromotionRulesTest::promotionPeriod_data() {
  QTest::addColumn<QString>("promotion");
  QTest::addColumn<QDateTime>("now");
  QTest::addColumn<bool>("active");
  const QString period = R"({"type": 2, "startDate": "2024-01-25", "endDate": "2024-02-05"})";
  QTest::newRow("inside") << period << at("2024-02-01 12:00:00") << true;
  QTest::newRow("all of the end day") << period << at("2024-02-05 23:59:59") << true;
  QTest::newRow("day after the end") << period << at("2024-02-06 00:00:00") << false;
  QTest::newRow("day before the start") << period << at("2024-01-24 23:59:59") << false;
  QTest::newRow("start at 23:00 counts from 08:00")
      << R"({"startDate": "2024-03-01T23:00:00", "isSchedule": false})" << at("2024-03-01 08:00:00")
      << true;
  QTest::newRow("end at 08:00 counts until 23:00")
      << R"({"startDate": "2024-02-01", "endDate": "2024-03-01T08:00:00"})"
      << at("2024-03-01 23:00:00") << true;
  QTest::newRow("no end") << R"({"startDate": "2024-01-25"})" << at("2099-01-01 12:00:00") << true;
  QTest::newRow("no start") << R"({"endDate": "2099-01-01"})" << at("2024-06-01 12:00:00") << false;
  QTest::newRow("start not a date-time")
      << R"({"startDate": "soon"})" << at("2024-06-01 12:00:00") << false;
  QTest::newRow("end not a date-time")
      << R"({"startDate": "2024-01-01", "endDate": "later"})" << at("2024-06-01 12:00:00") << false;
  QTest::newRow("buy-and-get without units got")
      << R"({"type": 3, "getAmt": 0, "startDate": "2024-01-01"})" << at("2024-06-01 12:00:00")
      << false;
  QTest::newRow("buy-and-get without getAmt")
      << R"({"type": 3, "startDate": "2024-01-01"})" << at("2024-06-01 12:00:00") << false;
  QTest::newRow("buy-and-get with one got")
      << R"({"type": 3, "getAmt": 1, "startDate": "2024-01-01"})" << at("2024-06-01 12:00:00")
      << true;
  QTest::newRow("getAmt 0 is fine for type 1")
      << R"({"type": 1, "getAmt": 0, "startDate": "2024-01-01"})" << at("2024-06-01 12:00:00")
      << true;
  QTest::newRow("no schedule ignores disabled entries")
      << R"({"startDate": "2024-01-01", "isSchedule": false, "dayList": [{"day": 1, "enabled": false}]})"
      << at("2024-06-01 12:00:00") << true;
  QTest::newRow("schedule with empty day list")
      << R"({"startDate": "2024-01-01", "isSchedule": true, "dayList": []})"
      << at("2024-06-01 12:00:00") << false;
  QTest::newRow("schedule without day list")
      << R"({"startDate": "2024-01-01", "isSchedule": true})" << at("2024-06-01 12:00:00") << false;
  // 2024-06-01 is a Saturday.
  QTest::newRow("schedule, second entry covers")
      << R"({"startDate": "2024-01-01", "isSchedule": true, "dayList": [)"
         R"({"day": 5, "enabled": true}, {"day": 6, "enabled": true}]})"
      << at("2024-06-01 12:00:00") << true;
  QTest::newRow("schedule, no entry covers")
      << R"({"startDate": "2024-01-01", "isSchedule": true, "dayList": [{"day": 5, "enabled": true}]})"
      << at("2024-06-01 12:00:00") << false;
}

void PromotionRulesTest::promotionPeriod() {
  QFETCH(QString, promotion);
  QFETCH(QDateTime, now);
  QFETCH(bool, active);
  LeftmanuDataPromotions p;
  p.fromJson(Json::parse(promotion.toStdString()));
  QCOMPARE(p.isActive(now), active);
}

void PromotionRulesTest::scheduleEntry_data() {
  QTest::addColumn<int>("day");
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("end");
  QTest::addColumn<QDateTime>("now");
  QTest::addColumn<bool>("active");
  // 2024-03-04 is a Monday, 2024-03-10 a Sunday.
  const QString ten = R"("2024-01-01T10:00:00")", two = R"("2024-01-01T14:00:00")";
  QTest::newRow("Monday entry on Monday") << 1 << ""
                                          << "" << at("2024-03-04 12:00:00") << true;
  QTest::newRow("Monday entry on Tuesday") << 1 << ""
                                           << "" << at("2024-03-05 12:00:00") << false;
  QTest::newRow("Sunday entry on Sunday") << 7 << ""
                                          << "" << at("2024-03-10 12:00:00") << true;
  QTest::newRow("no day") << 0 << ""
                          << "" << at("2024-03-04 12:00:00") << false;
  QTest::newRow("window 10:00:30") << 1 << ten << two << at("2024-03-04 10:00:30") << true;
  QTest::newRow("window 13:59:59") << 1 << ten << two << at("2024-03-04 13:59:59") << true;
  QTest::newRow("window start exactly") << 1 << ten << two << at("2024-03-04 10:00:00") << false;
  QTest::newRow("window end exactly") << 1 << ten << two << at("2024-03-04 14:00:00") << false;
  QTest::newRow("window 09:59") << 1 << ten << two << at("2024-03-04 09:59:00") << false;
  QTest::newRow("seconds of the texts play no part")
      << 1 << R"("2024-01-01T10:00:45")"
      << R"("2024-01-01T14:00:45")" << at("2024-03-04 14:00:10") << false;
  QTest::newRow("equal start and end") << 1 << ten << ten << at("2024-03-04 10:00:00") << false;
  const QString late = R"("2024-01-01T22:00:00")", midnight = R"("2024-01-01T00:00:00")",
                two_am = R"("2024-01-01T02:00:00")";
  QTest::newRow("to midnight 22:00:01")
      << 1 << late << midnight << at("2024-03-04 22:00:01") << true;
  QTest::newRow("to midnight 23:59:58")
      << 1 << late << midnight << at("2024-03-04 23:59:58") << true;
  QTest::newRow("to midnight 23:59:59")
      << 1 << late << midnight << at("2024-03-04 23:59:59") << false;
  QTest::newRow("to midnight 22:00") << 1 << late << midnight << at("2024-03-04 22:00:00") << false;
  QTest::newRow("over midnight 22:30") << 1 << late << two_am << at("2024-03-04 22:30:00") << true;
  QTest::newRow("over midnight 23:59") << 1 << late << two_am << at("2024-03-04 23:59:00") << true;
  QTest::newRow("over midnight 21:59") << 1 << late << two_am << at("2024-03-04 21:59:00") << false;
  QTest::newRow("over midnight 10:00") << 1 << late << two_am << at("2024-03-04 10:00:00") << false;
  QTest::newRow("over midnight 01:00 of the day")
      << 1 << late << two_am << at("2024-03-04 01:00:00") << true;
  const QString moment = R"("2024-03-01T10:00:00")";
  // 2024-03-01 and 2024-03-08 are Fridays.
  QTest::newRow("start only, after") << 5 << moment << "" << at("2024-03-08 09:00:00") << true;
  QTest::newRow("start only, before") << 5 << moment << "" << at("2024-03-01 09:59:00") << false;
  QTest::newRow("end only, before") << 5 << "" << moment << at("2024-03-01 09:59:00") << true;
  QTest::newRow("end only, after") << 5 << "" << moment << at("2024-03-08 09:00:00") << false;
  QTest::newRow("start not a date-time")
      << 1 << R"("10:00")" << two << at("2024-03-04 12:00:00") << false;
  QTest::newRow("start a number") << 1 << "1000"
                                  << "" << at("2024-03-04 12:00:00") << false;
}

void PromotionRulesTest::scheduleEntry() {
  QFETCH(int, day);
  QFETCH(QString, start);
  QFETCH(QString, end);
  QFETCH(QDateTime, now);
  QFETCH(bool, active);
  LeftmanuDataPromotionsDayList entry;
  entry.enabled = true;
  if (day) entry.day = day;
  entry.startTime = parseOrNull(start);
  entry.endTime = parseOrNull(end);
  QCOMPARE(entry.isActive(now), active);
  entry.enabled = false;
  QVERIFY(!entry.isActive(now));
  entry.enabled.reset();
  QVERIFY(!entry.isActive(now));
}

void PromotionRulesTest::sampleStorePromotions_data() {
  QTest::addColumn<QDateTime>("now");
  QTest::addColumn<QList<int>>("active");
  // 2025-06-04 is a Wednesday, 2025-06-07 a Saturday.
  QTest::newRow("weekday happy hour") << at("2025-06-04 16:00:00") << QList<int>{501, 502, 503};
  QTest::newRow("weekday morning") << at("2025-06-04 09:00:00") << QList<int>{501, 503};
  QTest::newRow("weekend") << at("2025-06-07 16:00:00") << QList<int>{501, 503, 505};
  QTest::newRow("during the old deal") << at("2023-06-07 16:00:00") << QList<int>{504};
  QTest::newRow("after the dated ones") << at("2031-01-01 12:00:00") << QList<int>{501};
}

void PromotionRulesTest::sampleStorePromotions() {
  QFETCH(QDateTime, now);
  QFETCH(QList<int>, active);
  auto data = JsonConvert::fromJsonAsT<LeftMenuData>(sampleStore());
  QList<int> found;
  for (const auto& p : *data->promotions)
    if (p->isActive(now)) found.append(int(*p->id));
  QCOMPARE(found, active);
}

void PromotionRulesTest::canApplyPromotion() {
  auto data = JsonConvert::fromJsonAsT<LeftMenuData>(sampleStore());
  const auto item = [&](std::int64_t id) {
    for (const auto& i : *data->menuItems)
      if (i->id == id) return i;
    return std::shared_ptr<LeftmanuDatamanuItems>();
  };
  QVERIFY(item(101)->canApplyPromotion(501));
  QVERIFY(item(101)->canApplyPromotion(503));
  QVERIFY(!item(101)->canApplyPromotion(502));
  QVERIFY(!item(131)->canApplyPromotion(501));  // an empty list
  LeftmanuDatamanuItems bare;
  QVERIFY(!bare.canApplyPromotion(501));  // no list at all
}

QTEST_GUILESS_MAIN(PromotionRulesTest)
#include "promotion_rules_test.moc"
