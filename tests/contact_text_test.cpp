// The phone mask, the e-mail check and the masking of stored contact data for display.

#include "services/contact_text.h"

#include <QTest>

#include "services/contact_mask.h"

class ContactTextTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void phoneMask_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("masked");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("three digits, no hyphen yet") << "415"
                                                 << "415";
    QTest::newRow("the fourth digit brings the hyphen") << "4155"
                                                        << "415-5";
    QTest::newRow("a trailing hyphen goes") << "415-"
                                            << "415";
    QTest::newRow("full number") << "4155550123"
                                 << "415-555-0123";
    QTest::newRow("already masked") << "415-555-0123"
                                    << "415-555-0123";
    QTest::newRow("beyond ten digits") << "415-555-01234"
                                       << "415-555-0123";
    QTest::newRow("letters and blanks dropped") << "4a1 5(5)5x"
                                                << "415-55";
    QTest::newRow("hyphen where a digit is due") << "4-15"
                                                 << "415";
    QTest::newRow("other scripts' digits dropped") << "٤15"
                                                   << "15";
  }
  void phoneMask() {
    QFETCH(QString, typed);
    QFETCH(QString, masked);
    QCOMPARE(ContactText::maskPhone(typed), masked);
  }

  void phoneDigits() {
    QCOMPARE(ContactText::phoneDigits("415-555-0123"), QString("4155550123"));
    QCOMPARE(ContactText::phoneDigits("7"), QString("7"));
    QCOMPARE(ContactText::phoneDigits("-"), QString());
  }

  void emailCheck_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "bo@example.com" << true;
    QTest::newRow("dotted name and domain") << "bo.li@mail.example.co.uk" << true;
    QTest::newRow("plus and hyphen") << "bo+kiosk@my-shop.com" << true;
    QTest::newRow("underscore") << "bo_li@example.com" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no domain dot") << "bo@example" << false;
    QTest::newRow("no name") << "@example.com" << false;
    QTest::newRow("blank inside") << "bo li@example.com" << false;
    QTest::newRow("two at signs") << "bo@@example.com" << false;
    QTest::newRow("leading dot") << ".bo@example.com" << false;
    QTest::newRow("non-ASCII letter") << "bö@example.com" << false;
    QTest::newRow("trailing line feed") << "bo@example.com\n" << false;
  }
  void emailCheck() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(ContactText::isEmail(text), accepted);
  }

  void maskedPhone_data() {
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
  void maskedPhone() {
    QFETCH(QString, phone);
    QFETCH(QString, shown);
    QCOMPARE(ContactMask::phone(phone), shown);
  }

  void maskedEmail_data() {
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
  void maskedEmail() {
    QFETCH(QString, email);
    QFETCH(QString, shown);
    QCOMPARE(ContactMask::email(email), shown);
    // The name part never shows beyond its first symbol.
    if (email.indexOf('@') > 1) QVERIFY(!ContactMask::email(email).contains(email.mid(1, 3)));
  }
};

QTEST_APPLESS_MAIN(ContactTextTest)
#include "contact_text_test.moc"
