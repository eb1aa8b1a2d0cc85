// The tip screen's money entry: typing shifts digits in as on a cash register, backspace shifts
// them out, amounts of 13 whole digits are refused, and the text is grouped by ",".

#include "widgets/money_entry.h"

#include <QTest>

namespace {

// The field's text after the keys from $ 0.00: digits type, "b" is backspace.
QString afterKeys(const QString& keys) {
  std::int64_t cents = 0;
  QString text = MoneyEntry::format(0);
  for (const QChar key : keys) {
    QString changed;
    if (key == u'b') {
      changed = MoneyEntry::backspace(text);
      if (changed == text) continue;  // no change, nothing applied
    } else {
      changed = MoneyEntry::typeDigit(text, key.digitValue());
    }
    cents = MoneyEntry::rewrite(changed, cents);
    text = MoneyEntry::format(cents);
  }
  return text;
}

}  // namespace

class MoneyEntryTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void keys_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing typed") << ""
                                   << "$ 0.00";
    QTest::newRow("one") << "1"
                         << "$ 0.01";
    QTest::newRow("two") << "12"
                         << "$ 0.12";
    QTest::newRow("three") << "123"
                           << "$ 1.23";
    QTest::newRow("four") << "1234"
                          << "$ 12.34";
    QTest::newRow("five") << "12345"
                          << "$ 123.45";
    QTest::newRow("five, backspace") << "12345b"
                                     << "$ 12.34";
    QTest::newRow("six: a group mark") << "123456"
                                       << "$ 1,234.56";
    QTest::newRow("zero at zero") << "0"
                                  << "$ 0.00";
    QTest::newRow("backspace at zero") << "b"
                                       << "$ 0.00";
    QTest::newRow("backspace to zero and beyond") << "12bbb"
                                                  << "$ 0.00";
    QTest::newRow("leading zeros") << "0050"
                                   << "$ 0.50";
    QTest::newRow("millions") << "123456789"
                              << "$ 1,234,567.89";
    QTest::newRow("twelve whole digits") << "12345678901234"
                                         << "$ 123,456,789,012.34";
    QTest::newRow("a thirteenth whole digit is refused") << "123456789012345"
                                                         << "$ 123,456,789,012.34";
    QTest::newRow("refused, then backspace") << "123456789012345b"
                                             << "$ 12,345,678,901.23";
    QTest::newRow("rounds up to thirteen digits: refused") << "99999999999999"
                                                           << "$ 99,999,999,999.99";
    QTest::newRow("just below the limit") << "99999999999949"
                                          << "$ 999,999,999,999.49";
  }
  void keys() {
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QCOMPARE(afterKeys(keys), text);
  }

  void valueOfAnyText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<bool>("readable");
    QTest::newRow("formatted") << "$ 1,234.56" << qint64(123456) << true;
    QTest::newRow("letters dropped") << "a1b2c3" << qint64(123) << true;
    QTest::newRow("empty") << "" << qint64(0) << true;
    QTest::newRow("far too many digits") << QString(40, u'9') << qint64(0) << false;
    QTest::newRow("many leading zeros") << QString(40, u'0') + "12" << qint64(12) << true;
  }
  void valueOfAnyText() {
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    QFETCH(bool, readable);
    const auto value = MoneyEntry::centsOf(text);
    QCOMPARE(value.has_value(), readable);
    if (readable) QCOMPARE(*value, cents);
    // An unreadable text never replaces the last accepted value.
    if (!readable) QCOMPARE(MoneyEntry::rewrite(text, 777), std::int64_t(777));
  }
};

QTEST_MAIN(MoneyEntryTest)
#include "money_entry_test.moc"
