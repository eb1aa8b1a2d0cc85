// The staff passcode: its first value, the whole-text comparison, and a changed passcode.
#include "services/staff_passcode.h"

#include <QTest>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "services/settings_keys.h"
#include "services/sp_util.h"
#include "temp_settings.h"
#include "test_clock.h"

class StaffPasscodeTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void cleanup() { settings_.reset(); }

  void firstValueOpensAndIsStored();
  void entries_data();
  void entries();
  void storedPasscodeReplacesTheFirstValue();
  void storedValueIsUsedExactly();
  void sameText_data();
  void sameText();
  void handEditedEndOfTheWait_data();
  void handEditedEndOfTheWait();

 private:
  // The settings root's, whose table SpUtil writes.
  KioskSettings& settings() { return settings_->root().kioskSettings(); }

  TestClock clock_;  // the settings root's
  std::optional<TempSettings> settings_;
};

void StaffPasscodeTest::init() { settings_.emplace(clock_); }

void StaffPasscodeTest::firstValueOpensAndIsStored() {
  QCOMPARE(SpUtil::getString(SettingsKeys::staffPasscode), std::string());
  QVERIFY(StaffPasscode::check(settings(), "2580"));
  QCOMPARE(SpUtil::getString(SettingsKeys::staffPasscode), std::string("2580"));
  settings_->restart();  // and it survives a restart
  QCOMPARE(SpUtil::getString(SettingsKeys::staffPasscode), std::string("2580"));
}

void StaffPasscodeTest::entries_data() {
  QTest::addColumn<QString>("entered");
  QTest::addColumn<bool>("opens");
  QTest::newRow("right") << "2580" << true;
  QTest::newRow("wrong") << "1234" << false;
  QTest::newRow("last digit wrong") << "2581" << false;
  QTest::newRow("empty") << "" << false;
  QTest::newRow("prefix of the right one") << "258" << false;
  QTest::newRow("first digit only") << "2" << false;
  QTest::newRow("longer") << "25800" << false;
  QTest::newRow("right one twice") << "25802580" << false;
  QTest::newRow("with a space") << "2580 " << false;
}

void StaffPasscodeTest::entries() {
  QFETCH(QString, entered);
  QFETCH(bool, opens);
  QCOMPARE(StaffPasscode::check(settings(), entered.toStdString()), opens);
}

void StaffPasscodeTest::storedPasscodeReplacesTheFirstValue() {
  SpUtil::putString(SettingsKeys::staffPasscode, "7391");
  QVERIFY(StaffPasscode::check(settings(), "7391"));
  QVERIFY(!StaffPasscode::check(settings(), "2580"));
  QVERIFY(!StaffPasscode::check(settings(), "739"));
  QCOMPARE(SpUtil::getString(SettingsKeys::staffPasscode), std::string("7391"));
}

void StaffPasscodeTest::storedValueIsUsedExactly() {
  SpUtil::putString(SettingsKeys::staffPasscode, "73910");
  QVERIFY(!StaffPasscode::check(settings(), "7391"));
  QVERIFY(!StaffPasscode::check(settings(), "2580"));
}

void StaffPasscodeTest::sameText_data() {
  QTest::addColumn<QString>("a");
  QTest::addColumn<QString>("b");
  QTest::addColumn<bool>("same");
  QTest::newRow("equal") << "0042"
                         << "0042" << true;
  QTest::newRow("both empty") << ""
                              << "" << true;
  QTest::newRow("one empty") << ""
                             << "0042" << false;
  QTest::newRow("prefix") << "004"
                          << "0042" << false;
  QTest::newRow("longer") << "00420"
                          << "0042" << false;
  QTest::newRow("padded with a nul") << QString::fromLatin1("0042\0", 5) << "0042" << false;
  QTest::newRow("last differs") << "0043"
                                << "0042" << false;
}

void StaffPasscodeTest::sameText() {
  QFETCH(QString, a);
  QFETCH(QString, b);
  QFETCH(bool, same);
  QCOMPARE(StaffPasscode::sameText(a.toStdString(), b.toStdString()), same);
  QCOMPARE(StaffPasscode::sameText(b.toStdString(), a.toStdString()), same);
}

// The end of the wait edited by hand to the edges of its range, after 12 wrong entries: one far
// in the past is over, one far in the future waits no longer than the lock.
void StaffPasscodeTest::handEditedEndOfTheWait_data() {
  QTest::addColumn<QString>("until");
  QTest::addColumn<qlonglong>("waitMs");
  using Limits = std::numeric_limits<qint64>;
  QTest::newRow("int64 min") << QString::number(Limits::min()) << 0LL;
  QTest::newRow("just above int64 min") << QString::number(Limits::min() + 1000) << 0LL;
  QTest::newRow("int64 max") << QString::number(Limits::max()) << qlonglong(StaffPasscode::kLockMs);
}

void StaffPasscodeTest::handEditedEndOfTheWait() {
  QFETCH(QString, until);
  QFETCH(qlonglong, waitMs);
  SpUtil::putString(SettingsKeys::passcodeWrongEntries, "12");
  SpUtil::putString(SettingsKeys::passcodeBlockedUntil, until.toStdString());
  QCOMPARE(StaffPasscode::waitMs(settings(), clock_), waitMs);
  QCOMPARE(StaffPasscode::locked(settings(), clock_), waitMs > 0);
  QCOMPARE(StaffPasscode::enter(settings(), clock_, "2580"),
           waitMs > 0 ? StaffPasscode::Verdict::Waiting : StaffPasscode::Verdict::Opens);
  clock_.advance(StaffPasscode::kLockMs);
  QCOMPARE(StaffPasscode::waitMs(settings(), clock_), 0LL);
}

QTEST_GUILESS_MAIN(StaffPasscodeTest)
#include "staff_passcode_test.moc"
