// The phone mask and the e-mail check of the receipt recipient.

#include "model/contact_entry.h"

#include <QTest>

using ContactEntry::Refusal;
Q_DECLARE_METATYPE(ContactEntry::Refusal)

class ContactEntryTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void phoneMask_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("three digits, no hyphen yet") << "123"
                                                 << "123";
    QTest::newRow("fourth digit brings the hyphen") << "1234"
                                                    << "123-4";
    QTest::newRow("trailing hyphen kept") << "123-"
                                          << "123-";
    QTest::newRow("seventh digit, second hyphen") << "1234567"
                                                  << "123-456-7";
    QTest::newRow("ten digits plain") << "4155550123"
                                      << "415-555-0123";
    QTest::newRow("already masked") << "415-555-0123"
                                    << "415-555-0123";
    QTest::newRow("brackets and blank") << "(415) 555-0123"
                                        << "415-555-0123";
    QTest::newRow("dots") << "415.555.0123"
                          << "415-555-0123";
    QTest::newRow("more than ten digits") << "+1 415 555 0123 99"
                                          << "141-555-5012";
    QTest::newRow("eleventh digit dropped") << "415-555-01234"
                                            << "415-555-0123";
    QTest::newRow("letters only") << "abc"
                                  << "";
    // The "b" after the third digit brings the hyphen, then is dropped.
    QTest::newRow("letters between digits") << "41a5b"
                                            << "415-";
    QTest::newRow("full-width digit is not a digit") << QString::fromUtf8("41５") << "41";
  }
  void phoneMask() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ContactEntry::phoneMask(text), shown);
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
  }
  void checkEmail() {
    QFETCH(QString, text);
    QFETCH(Refusal, refusal);
    QCOMPARE(ContactEntry::checkEmail(text), refusal);
  }
};

QTEST_APPLESS_MAIN(ContactEntryTest)
#include "contact_entry_test.moc"
