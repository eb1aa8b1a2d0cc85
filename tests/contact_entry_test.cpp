// The contact entries of the loyalty and receipt screens: the phone mask, the e-mail check and
// the concealing of stored contact data for display.

#include "model/contact_entry.h"

#include <QTest>

using ContactEntry::Refusal;
using ContactEntry::TrailingHyphen;
Q_DECLARE_METATYPE(ContactEntry::Refusal)
Q_DECLARE_METATYPE(ContactEntry::TrailingHyphen)

class ContactEntryTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void phoneMask_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TrailingHyphen>("hyphen");
    QTest::addColumn<QString>("shown");
    // The receipt screen's entry: a hyphen the mask writes back stays.
    const auto keep = [](const char* name, const QString& text, const QString& shown) {
      QTest::newRow(name) << text << TrailingHyphen::Keep << shown;
    };
    keep("empty", "", "");
    keep("three digits, no hyphen yet", "123", "123");
    keep("fourth digit brings the hyphen", "1234", "123-4");
    keep("trailing hyphen kept", "123-", "123-");
    keep("seventh digit, second hyphen", "1234567", "123-456-7");
    keep("ten digits plain", "4155550123", "415-555-0123");
    keep("already masked", "415-555-0123", "415-555-0123");
    keep("brackets and blank", "(415) 555-0123", "415-555-0123");
    keep("dots", "415.555.0123", "415-555-0123");
    keep("more than ten digits", "+1 415 555 0123 99", "141-555-5012");
    keep("eleventh digit dropped", "415-555-01234", "415-555-0123");
    keep("letters only", "abc", "");
    // The "b" after the third digit brings the hyphen, then is dropped.
    keep("letters between digits", "41a5b", "415-");
    keep("full-width digit is not a digit", QString::fromUtf8("41５"), "41");
    // The loyalty fields: a hyphen shows only once a digit follows it.
    const auto drop = [](const char* name, const QString& text, const QString& shown) {
      QTest::newRow(name) << text << TrailingHyphen::Drop << shown;
    };
    drop("loyalty: empty", "", "");
    drop("loyalty: three digits, no hyphen yet", "415", "415");
    drop("loyalty: the fourth digit brings the hyphen", "4155", "415-5");
    drop("loyalty: a trailing hyphen goes", "415-", "415");
    drop("loyalty: full number", "4155550123", "415-555-0123");
    drop("loyalty: already masked", "415-555-0123", "415-555-0123");
    drop("loyalty: beyond ten digits", "415-555-01234", "415-555-0123");
    drop("loyalty: letters and blanks dropped", "4a1 5(5)5x", "415-55");
    drop("loyalty: hyphen where a digit is due", "4-15", "415");
    drop("loyalty: other scripts' digits dropped", QString::fromUtf8("٤15"), "15");
    drop("loyalty: letters between digits", "41a5b", "415");
    drop("loyalty: second hyphen goes too", "123-456-", "123-456");
  }
  void phoneMask() {
    QFETCH(QString, text);
    QFETCH(TrailingHyphen, hyphen);
    QFETCH(QString, shown);
    QCOMPARE(ContactEntry::phoneMask(text, hyphen), shown);
  }

  void phoneDigits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits");
    QTest::newRow("masked number") << "415-555-0123"
                                   << "4155550123";
    QTest::newRow("one digit") << "7"
                               << "7";
    QTest::newRow("hyphen only") << "-"
                                 << "";
  }
  void phoneDigits() {
    QFETCH(QString, text);
    QFETCH(QString, digits);
    QCOMPARE(ContactEntry::phoneDigits(text), digits);
  }

  void typing_data() {
    QTest::addColumn<QString>("keys");  // digits, or "<" for backspace
    QTest::addColumn<QString>("shown");
    QTest::newRow("ten digits") << "4155550123"
                                << "415-555-0123";
    QTest::newRow("eleventh digit changes nothing") << "41555501239"
                                                    << "415-555-0123";
    QTest::newRow("backspace after the fourth digit keeps the hyphen") << "1234<"
                                                                       << "123-";
    QTest::newRow("second backspace drops the hyphen") << "1234<<"
                                                       << "123";
    QTest::newRow("backspace on empty") << "<<"
                                        << "";
    QTest::newRow("digit after a kept hyphen") << "1234<5"
                                               << "123-5";
    QTest::newRow("backspace over the second hyphen") << "1234567<<"
                                                      << "123-456";
  }
  void typing() {
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QString text;
    for (const QChar key : keys)
      text = key == QLatin1Char('<') ? ContactEntry::phoneBackspace(text)
                                     : ContactEntry::phoneAppend(text, key);
    QCOMPARE(text, shown);
  }

  void checkPhone_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Refusal>("refusal");
    QTest::newRow("empty") << "" << Refusal::Empty;
    QTest::newRow("nine digits") << "415-555-012" << Refusal::Invalid;
    QTest::newRow("trailing hyphen") << "415-" << Refusal::Invalid;
    QTest::newRow("ten digits") << "415-555-0123" << Refusal::None;
  }
  void checkPhone() {
    QFETCH(QString, shown);
    QFETCH(Refusal, refusal);
    QCOMPARE(ContactEntry::checkPhone(shown), refusal);
  }

  void checkEmail_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Refusal>("refusal");
    QTest::newRow("empty") << "" << Refusal::Empty;
    QTest::newRow("plain") << "ann@example.com" << Refusal::None;
    QTest::newRow("capitals and digits") << "Ann2@Example9.COM" << Refusal::None;
    QTest::newRow("dot, hyphen, plus before @") << "a.b-c+d@ex.com" << Refusal::None;
    QTest::newRow("dots and hyphens after @") << "ann@mail-1.ex.co.uk" << Refusal::None;
    QTest::newRow("underscores") << "_a_@_b_.c_" << Refusal::None;
    QTest::newRow("no @") << "ann.example.com" << Refusal::Invalid;
    QTest::newRow("no dot after @") << "ann@example" << Refusal::Invalid;
    QTest::newRow("two dots") << "ann@example..com" << Refusal::Invalid;
    QTest::newRow("two dots before @") << "an..n@example.com" << Refusal::Invalid;
    QTest::newRow("dot then hyphen") << "ann@ex.-ample.com" << Refusal::Invalid;
    QTest::newRow("dot right before @") << "ann.@example.com" << Refusal::Invalid;
    QTest::newRow("dot at the end") << "ann@example.com." << Refusal::Invalid;
    QTest::newRow("plus after @") << "ann@ex+ample.com" << Refusal::Invalid;
    QTest::newRow("two @") << "ann@b@example.com" << Refusal::Invalid;
    QTest::newRow("blank") << "ann smith@example.com" << Refusal::Invalid;
    QTest::newRow("line break at the end") << "ann@example.com\n" << Refusal::Invalid;
    QTest::newRow("letter beyond A-Z") << QString::fromUtf8("anné@example.com") << Refusal::Invalid;
    QTest::newRow("starts with a dot") << ".ann@example.com" << Refusal::Invalid;
    QTest::newRow("ends with .com only") << "@example.com" << Refusal::Invalid;
    QTest::newRow("dotted name and domain") << "bo.li@mail.example.co.uk" << Refusal::None;
    QTest::newRow("plus and hyphen") << "bo+kiosk@my-shop.com" << Refusal::None;
    QTest::newRow("underscore") << "bo_li@example.com" << Refusal::None;
    QTest::newRow("two at signs in a row") << "bo@@example.com" << Refusal::Invalid;
    QTest::newRow("umlaut") << QString::fromUtf8("bö@example.com") << Refusal::Invalid;
  }
  void checkEmail() {
    QFETCH(QString, text);
    QFETCH(Refusal, refusal);
    QCOMPARE(ContactEntry::checkEmail(text), refusal);
    QCOMPARE(ContactEntry::isEmail(text), refusal == Refusal::None);
  }

  void concealPhone_data() {
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits") << "4155550123"
                            << "******0123";
    QTest::newRow("masked form") << "415-555-0123"
                                 << "***-***-0123";
    QTest::newRow("four digits, hidden whole") << "0123"
                                               << "****";
    QTest::newRow("one digit") << "7"
                               << "*";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("with country code") << "+1 415 555 0123"
                                       << "+* *** *** 0123";
  }
  void concealPhone() {
    QFETCH(QString, phone);
    QFETCH(QString, shown);
    QCOMPARE(ContactEntry::concealPhone(phone), shown);
  }

  void concealEmail_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "alice.wong@example.com"
                           << "a***@example.com";
    QTest::newRow("one-letter name") << "a@example.com"
                                     << "a***@example.com";
    QTest::newRow("no at sign") << "alice"
                                << "***";
    QTest::newRow("nothing before the at sign") << "@example.com"
                                                << "***";
    QTest::newRow("nothing after it") << "alice@"
                                      << "***";
    QTest::newRow("empty") << ""
                           << "";
  }
  void concealEmail() {
    QFETCH(QString, email);
    QFETCH(QString, shown);
    QCOMPARE(ContactEntry::concealEmail(email), shown);
    // The name part never shows beyond its first symbol.
    if (email.indexOf('@') > 1)
      QVERIFY(!ContactEntry::concealEmail(email).contains(email.mid(1, 3)));
  }
};

QTEST_APPLESS_MAIN(ContactEntryTest)
#include "contact_entry_test.moc"
