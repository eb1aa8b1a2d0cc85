#include "services/translation_service.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "clocked_root.h"
#include "route/kiosk_root.h"
#include "services/asset_paths.h"
#include "services/name_helper.h"
#include "test_clock.h"

namespace {

const QString kTables = QStringLiteral(KIOSK_ASSETS_DIR "/i18n");

// Every key the customer screens and the cart look up, with the arguments its text takes.
const QList<std::pair<QString, QStringList>>& screenKeys() {
  static const QList<std::pair<QString, QStringList>> keys{
      // attract, eat-in or take-out, inactivity dialog, shared buttons and bars
      {"tapOrder", {}},
      {"youThere", {}},
      {"yes", {}},
      {"no", {}},
      {"ok", {}},
      {"back", {}},
      {"cancel", {}},
      {"confirm", {}},
      {"done", {}},
      {"tryAgain", {}},
      {"total", {}},
      {"startNewOrder", {}},
      {"thankYou", {}},
      {"enterYourName", {}},
      {"HomePage.welcome", {}},
      {"HomePage.where", {}},
      {"HomePage.toGo", {}},
      {"HomePage.stay", {}},
      // menu footer: "menu." + order type 3 (take-out) or 5 (eat-in)
      {"menu.yourOrder", {}},
      {"menu.3", {}},
      {"menu.5", {}},
      {"menu.itemInCart", {}},
      {"menu.emptyCart", {}},
      {"menu.subTotal", {}},
      {"menu.cancel", {}},
      {"menu.viewOrder", {}},
      {"menu.deleteWholeOrder", {}},
      {"menu.noMenu", {}},
      // option wizard, summary pane, combo sections, combo item screen
      {"option.select", {}},
      {"option.required", {}},
      {"option.optional", {}},
      {"option.next", {}},
      {"option.addToCart", {}},
      {"option.atLeast", {"min", "name"}},
      {"option.mustSelect", {"min"}},
      {"option.total", {}},
      {"option.remove", {}},
      {"option.removeItem", {}},
      // order review
      {"viewOrder.reviewOrder", {}},
      {"viewOrder.edit", {}},
      {"viewOrder.itemInOrder", {"count"}},
      {"viewOrder.subtotal", {}},
      {"viewOrder.tax", {}},
      {"viewOrder.total", {}},
      {"viewOrder.checkOut", {}},
      {"viewOrder.addNotes", {}},
      {"viewOrder.removeItem", {}},
      // payment method and tip
      {"paymentMethod.wouldLike", {}},
      {"paymentMethod.creditCard", {}},
      {"paymentMethod.cash", {}},
      {"tipInput.tipAmount", {"tip"}},
      {"tipInput.enterTip", {}},
      {"tipInput.noTip", {}},
      // card processing (and the cart's card results), pay-at-cashier dialog
      {"ccProcessing.processingTitle", {}},
      {"ccProcessing.tryAgain", {}},
      {"ccProcessing.ccCancelled", {}},
      {"ccProcessing.cantReach", {}},
      {"ccProcessing.somthingWrong", {}},
      {"ccProcessing.paymentFailed", {}},
      {"ccProcessing.proceedToCashier", {}},
      // signature
      {"signature.pleaseSign", {}},
      {"signature.agree", {}},
      {"signature.confirmPay", {}},
      {"signature.signName", {}},
      // QR payment
      {"qrCodePay.title", {}},
      {"qrCodePay.orderNotFiled", {}},
      {"qrCodePay.serviceError", {}},
      {"qrCodePay.help", {}},
      {"qrCodePay.actionRequired", {}},
      {"qrCodePay.processingPayment", {}},
      {"qrCodePay.paymentSuccessful", {}},
      {"qrCodePay.invalidBarcode", {}},
      {"qrCodePay.barcodeDesc", {}},
      {"qrCodePay.paymentDeclined", {}},
      {"qrCodePay.declinedDesc", {}},
      {"qrCodePay.paymentCancelled", {}},
      // loyalty
      {"JoinLoyalty.title", {}},
      {"JoinLoyalty.welcomeBack", {}},
      {"JoinLoyalty.join", {}},
      {"JoinLoyalty.enterPhone", {}},
      {"JoinLoyalty.firstNamehintText", {}},
      {"JoinLoyalty.lastNamehintText", {}},
      {"JoinLoyalty.phoneNumberhintText", {}},
      {"JoinLoyalty.emailhintText", {}},
      {"JoinLoyalty.haveMember", {}},
      {"JoinLoyalty.joinNow", {}},
      {"JoinLoyalty.notAMember", {}},
      {"JoinLoyalty.confirm", {}},
      {"JoinLoyalty.skip", {}},
      {"JoinLoyalty.missingInfo", {}},
      {"JoinLoyalty.checkNetwork", {}},
      {"receiptEmail.emailCheck", {}},
      // receipt choice, text or e-mail, completion
      {"receiptMethod.receiptGreeting", {}},
      {"receiptMethod.text", {}},
      {"receiptMethod.email", {}},
      {"receiptMethod.print", {}},
      {"textEmail.textTitle", {}},
      {"textEmail.emailtitle", {}},
      {"textEmail.yourNumber", {}},
      {"textEmail.storedNote", {}},
      {"textEmail.yourEmail", {}},
      {"textEmail.yourName", {}},
      {"textEmail.enterYourNumber", {}},
      {"textEmail.validateYourNumber", {}},
      {"textEmail.enterYourEmail", {}},
      {"textEmail.validateYourEmail", {}},
      {"ccComplete.allSet", {}},
      {"ccComplete.ccCompleteTitle", {}},
      {"ccComplete.orderNumber", {}},
      {"cashComplete.completeWarning", {}},
      {"cashComplete.orderNumber", {}},
  };
  return keys;
}

QSet<QString> placesIn(const QString& text) {
  static const QRegularExpression place(QStringLiteral("\\{([^{}]*)\\}"));
  QSet<QString> names;
  for (const auto& match : place.globalMatch(text)) names.insert(match.captured(1));
  return names;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile out(path);
  QVERIFY(out.open(QIODevice::WriteOnly));
  out.write(bytes);
}

}  // namespace

class TranslationServiceTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void loadsBothTables();
  void dottedKeys_data();
  void dottedKeys();
  void arguments_data();
  void arguments();
  void missingKeyShowsTheKey();
  void switchingLocaleAnnouncesAndSetsTheNameLanguage();
  void localeChoice_data();
  void localeChoice();
  void startFollowsTheSystemLocale();
  void tablesHoldEveryScreenKey();
  void brokenTablesShowKeys_data();
  void brokenTablesShowKeys();
  void languageFileStandsInForTheFullCode();
};

void TranslationServiceTest::loadsBothTables() {
  TranslationService service;
  QVERIFY(service.loadTables(kTables));
  QCOMPARE(service.currentLocale(), QStringLiteral("en_US"));
  QCOMPARE(service.translate("tapOrder"), QStringLiteral("Tap to Order"));
  service.setLocale(u"zh_CH");
  QCOMPARE(service.translate("tapOrder"), QStringLiteral("点击开始点餐"));

  // Without a folder the tables are found among the assets.
  QVERIFY(!AssetPaths::locate("i18n/en_US.json").isEmpty());
  TranslationService located;
  QVERIFY(located.loadTables());
  QCOMPARE(located.keys("zh_CH"), service.keys("zh_CH"));

  // The composition root's service, which the screens are handed.
  TestClock clock;
  KioskRoot root(onClock(clock));
  QVERIFY(root.translations().loadTables(kTables));
  root.translations().setLocale(u"en_US");
  QCOMPARE(root.translations().translate("viewOrder.itemInOrder", {{"count", "3"}}),
           QStringLiteral("Items in order: 3"));
}

void TranslationServiceTest::dottedKeys_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("english");
  QTest::newRow("top level") << "youThere"
                             << "Are you still there?";
  QTest::newRow("nested") << "menu.viewOrder"
                          << "View Order";
  QTest::newRow("numeric leaf") << "menu.5"
                                << "Eat In";
  QTest::newRow("same leaf, other group") << "ccProcessing.tryAgain"
                                          << "Try Again";
  QTest::newRow("a group is not a text") << "menu"
                                         << "menu";
  QTest::newRow("past a leaf") << "menu.viewOrder.more"
                               << "menu.viewOrder.more";
  QTest::newRow("leaf without its group") << "viewOrder"
                                          << "viewOrder";
}

void TranslationServiceTest::dottedKeys() {
  QFETCH(QString, key);
  QFETCH(QString, english);
  TranslationService service;
  QVERIFY(service.loadTables(kTables));
  QCOMPARE(service.translate(key), english);
  QCOMPARE(service.contains(key), key != english);
}

void TranslationServiceTest::arguments_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<TrArgs>("args");
  QTest::addColumn<QString>("expected");
  QTest::newRow("named") << "Pay {amount} now" << TrArgs{{"amount", "5.00"}} << "Pay 5.00 now";
  QTest::newRow("two, in any order")
      << "at least {min} for {name}" << TrArgs{{"name", "Drinks"}, {"min", "2"}}
      << "at least 2 for Drinks";
  QTest::newRow("repeated") << "{x}+{x}" << TrArgs{{"x", "1"}} << "1+1";
  QTest::newRow("positional") << "{0} of {1}" << TrArgs{{"0", "a"}, {"1", "b"}} << "a of b";
  QTest::newRow("unknown place stays") << "{min} {max}" << TrArgs{{"min", "1"}} << "1 {max}";
  QTest::newRow("values are not expanded again")
      << "{name}" << TrArgs{{"name", "{min}"}, {"min", "9"}} << "{min}";
  QTest::newRow("dollar before a place")
      << "Tip: ${tip}" << TrArgs{{"tip", "2.50"}} << "Tip: $2.50";
  QTest::newRow("stray braces") << "{ {min} } {" << TrArgs{{"min", "1"}} << "{ 1 } {";
  QTest::newRow("doubled open brace") << "{{min}" << TrArgs{{"min", "1"}} << "{1";
  QTest::newRow("no arguments") << "{min}" << TrArgs{} << "{min}";
}

void TranslationServiceTest::arguments() {
  QFETCH(QString, text);
  QFETCH(TrArgs, args);
  QFETCH(QString, expected);
  QCOMPARE(TranslationService::format(text, args), expected);
}

void TranslationServiceTest::missingKeyShowsTheKey() {
  TranslationService service;
  QCOMPARE(service.translate("menu.viewOrder"), QStringLiteral("menu.viewOrder"));  // not loaded
  QVERIFY(service.loadTables(kTables));
  QCOMPARE(service.translate("no.such.key"), QStringLiteral("no.such.key"));
  QCOMPARE(service.translate("option.{min}", {{"min", "2"}}), QStringLiteral("option.{min}"));
  QCOMPARE(service.translate(""), QString());
  QVERIFY(!service.contains("no.such.key"));
  QCOMPARE(service.translate("option.atLeast", {{"min", "2"}, {"name", "Sides"}}),
           QStringLiteral("Please choose at least 2 for Sides."));
}

void TranslationServiceTest::switchingLocaleAnnouncesAndSetsTheNameLanguage() {
  TranslationService service;
  QVERIFY(service.loadTables(kTables));
  QSignalSpy changed(&service, &TranslationService::localeChanged);

  QCOMPARE(service.setLocale(u"zh_CH"), QStringLiteral("zh_CH"));
  QCOMPARE(changed.count(), 1);
  QCOMPARE(NameHelper::languageId(service), std::int64_t(2));
  QCOMPARE(service.languageCode(), QStringLiteral("zh"));
  QCOMPARE(service.translate("menu.viewOrder"), QStringLiteral("查看订单"));

  // The same table again: nothing to announce.
  QCOMPARE(service.setLocale(u"zh"), QStringLiteral("zh_CH"));
  QCOMPARE(changed.count(), 1);

  // The cancel dialog switches by "en_us": matched by its language.
  QCOMPARE(service.setLocale(u"en_us"), QStringLiteral("en_US"));
  QCOMPARE(changed.count(), 2);
  QCOMPARE(NameHelper::languageId(service), std::int64_t(1));
  QCOMPARE(service.translate("menu.viewOrder"), QStringLiteral("View Order"));

  // A language without a table falls back to English.
  service.setLocale(u"zh_CH");
  QCOMPARE(service.setLocale(u"fr_FR"), QStringLiteral("en_US"));
  QCOMPARE(changed.count(), 4);
  QCOMPARE(NameHelper::languageId(service), std::int64_t(1));
}

void TranslationServiceTest::localeChoice_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("locale");
  QTest::newRow("en_US") << "en_US"
                         << "en_US";
  QTest::newRow("en_GB") << "en_GB"
                         << "en_US";
  QTest::newRow("en-GB") << "en-GB"
                         << "en_US";
  QTest::newRow("en_AU") << "en_AU"
                         << "en_US";
  QTest::newRow("en") << "en"
                      << "en_US";
  QTest::newRow("zh_CH") << "zh_CH"
                         << "zh_CH";
  QTest::newRow("zh_CN") << "zh_CN"
                         << "zh_CH";
  QTest::newRow("zh-TW") << "zh-TW"
                         << "zh_CH";
  QTest::newRow("zh") << "zh"
                      << "zh_CH";
  QTest::newRow("fr_FR") << "fr_FR"
                         << "en_US";
  QTest::newRow("fr-FR") << "fr-FR"
                         << "en_US";
  QTest::newRow("C locale") << "C"
                            << "en_US";
  QTest::newRow("unreadable") << ""
                              << "en_US";
  QTest::newRow("country only") << "_CN"
                                << "en_US";
}

void TranslationServiceTest::localeChoice() {
  QFETCH(QString, name);
  QFETCH(QString, locale);
  QCOMPARE(TranslationService::localeFor(name), locale);
}

void TranslationServiceTest::startFollowsTheSystemLocale() {
  TranslationService service;
  QVERIFY(service.start());
  const QString expected = TranslationService::localeFor(QLocale::system().name());
  QCOMPARE(service.currentLocale(), expected);
  QCOMPARE(service.languageCode(), expected.section('_', 0, 0));
  QCOMPARE(NameHelper::languageId(service), std::int64_t(expected.startsWith(u"en") ? 1 : 2));
  QVERIFY(service.contains("tapOrder"));
}

void TranslationServiceTest::tablesHoldEveryScreenKey() {
  TranslationService service;
  QVERIFY(service.loadTables(kTables));
  const QStringList english = service.keys("en_US");
  QCOMPARE(service.keys("zh_CH"), english);

  QSet<QString> listed;
  for (const auto& [key, places] : screenKeys()) {
    listed.insert(key);
    for (const QString& locale : TranslationService::supportedLocales()) {
      const QString text = service.rawText(locale, key);
      const QSet<QString> wanted(places.cbegin(), places.cend());
      QVERIFY2(!text.trimmed().isEmpty(), qPrintable(locale + ": " + key));
      QVERIFY2(placesIn(text) == wanted, qPrintable(locale + ": " + key + " = " + text));
    }
  }
  // Nothing in the tables that no screen asks for.
  QCOMPARE(QSet<QString>(english.cbegin(), english.cend()), listed);
}

void TranslationServiceTest::brokenTablesShowKeys_data() {
  QTest::addColumn<QByteArray>("english");
  QTest::addColumn<bool>("loaded");
  QTest::addColumn<QString>("viewOrder");
  QTest::newRow("malformed") << QByteArray("{\"menu\": {\"viewOrder\": ") << false
                             << "menu.viewOrder";
  QTest::newRow("not an object") << QByteArray("[\"View Order\"]") << false << "menu.viewOrder";
  QTest::newRow("empty file") << QByteArray() << false << "menu.viewOrder";
  QTest::newRow("missing file") << QByteArray("-") << false << "menu.viewOrder";
  QTest::newRow("values that are not texts")
      << QByteArray("{\"menu\": {\"viewOrder\": 5, \"cancel\": null}, \"yes\": \"Yes\"}") << true
      << "menu.viewOrder";
  QTest::newRow("flat dotted keys")
      << QByteArray("{\"menu.viewOrder\": \"View\"}") << true << "View";
}

void TranslationServiceTest::brokenTablesShowKeys() {
  QFETCH(QByteArray, english);
  QFETCH(bool, loaded);
  QFETCH(QString, viewOrder);
  QTemporaryDir dir;
  if (english != "-") writeFile(dir.filePath("en_US.json"), english);
  writeFile(dir.filePath("zh_CH.json"), "{\"menu\": {\"viewOrder\": \"查看订单\"}}");

  TranslationService service;
  QCOMPARE(service.loadTables(dir.path()), loaded);
  QCOMPARE(service.translate("menu.viewOrder"), viewOrder);
  QCOMPARE(service.translate("menu.cancel"), QStringLiteral("menu.cancel"));
  service.setLocale(u"zh_CH");
  QCOMPARE(service.translate("menu.viewOrder"), QStringLiteral("查看订单"));
}

void TranslationServiceTest::languageFileStandsInForTheFullCode() {
  QTemporaryDir dir;
  writeFile(dir.filePath("en_US.json"), "{\"yes\": \"Yes\"}");
  writeFile(dir.filePath("zh.json"), "{\"yes\": \"是\"}");
  QCOMPARE(TranslationService::tableFile(dir.path(), "zh_CH"), dir.filePath("zh.json"));

  TranslationService service;
  QVERIFY(service.loadTables(dir.path()));
  service.setLocale(u"zh_CN");
  QCOMPARE(service.translate("yes"), QStringLiteral("是"));
}

QTEST_GUILESS_MAIN(TranslationServiceTest)
#include "translation_service_test.moc"
