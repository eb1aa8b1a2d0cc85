// JSON of the servers' answers: envelopes, the payment server's answer, log-in, loyalty and
// tips records, and the QR-payment proxy's records.

#include <QTest>

#include "generated/json/base/json_convert.h"
#include "generated/json/cash_pay_response_entity_helper.h"
#include "generated/json/citcon_records_helper.h"
#include "generated/json/demo_reponse_entity_helper.h"
#include "generated/json/invoice_response_entity_helper.h"
#include "generated/json/login_response_entity_helper.h"
#include "generated/json/member_confirm_model_entity_helper.h"
#include "generated/json/payment_response_entity_helper.h"
#include "generated/json/response_entity_helper.h"
#include "generated/json/tips_model_entity_helper.h"
#include "model/cash_pay_response_entity.h"
#include "model/citcon_records.h"
#include "model/demo_reponse_entity.h"
#include "model/invoice_response_entity.h"
#include "model/login_response_entity.h"
#include "model/member_confirm_model_entity.h"
#include "model/payment_response_entity.h"
#include "model/response_entity.h"
#include "model/tips_model_entity.h"
#include "record_families.h"

namespace {

const RecordFamilies& families() {
  // The QR-payment proxy's records are outside the registry, with their own reader and writers.
  static const RecordFamilies all = recordFamilies(
      ResponseEntityFamily{}, DemoReponseEntityFamily{}, CashPayResponseEntityFamily{},
      InvoiceResponseEntityFamily{}, PaymentResponseEntityFamily{}, LoginResponseEntityFamily{},
      MemberConfirmModelEntityFamily{}, TipsModelEntityFamily{}, CitconFamily{});
  return all;
}

}  // namespace

class AnswerRecordsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void readsAndWritesBack_data();
  void readsAndWritesBack();
  void wrongKindFailsTheReading_data();
  void wrongKindFailsTheReading();
  void everyTypeIsBuiltByName();
  void serverAnswersBuiltByName();
  void qrRequestsWriteEveryKey();
};

void AnswerRecordsTest::readsAndWritesBack_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("written");

  QTest::newRow("print answer: data as sent, whatever the code")
      << "ResponseData"
      << R"({"code":7,"data":"iVBORw0KGgo="})"
      << R"({"code":7,"message":null,"data":"iVBORw0KGgo="})";
  QTest::newRow("envelope always has its three keys")
      << "ResponseData"
      << R"({})"
      << R"({"code":null,"message":null,"data":null})";
  QTest::newRow("code 0.9 cuts to 0, message as text")
      << "ResponseData"
      << R"({"code":0.9,"message":5,"data":{"fName":"A"}})"
      << R"({"code":0,"message":"5","data":{"fName":"A"}})";
  QTest::newRow("envelope of a record without its result") << "ResponseEntity"
                                                           << R"({"code":0.0})"
                                                           << R"({"code":0,"message":null})";
  QTest::newRow("envelope of a record with its result")
      << "ResponseEntity"
      << R"({"data":{"data":[1]}})"
      << R"({"code":null,"message":null,"data":{"code":null,"message":null,"data":[1]}})";
  QTest::newRow("branch confirmation data 3") << "CashPayResponseEntity"
                                              << R"({"data":3})"
                                              << R"({"code":null,"message":null,"data":3})";
  QTest::newRow("branch confirmation data null") << "CashPayResponseEntity"
                                                 << R"({"code":0,"data":null})"
                                                 << R"({"code":0,"message":null,"data":null})";
  QTest::newRow("text result") << "InvoiceResponseEntity"
                               << R"({"data":"57"})"
                               << R"({"code":null,"message":null,"data":"57"})";
  QTest::newRow("demo") << "DemoReponseEntity"
                        << R"({"data":{"id":2.5,"enabled":true}})"
                        << R"({"code":null,"message":null,"data":{"id":2,"companyID":null,)"
                           R"("branchID":null,"enabled":true}})";

  QTest::newRow("payment answer: empty")
      << "PaymentResponseData"
      << R"({})"
      << R"({"message":null,"transactionTime":null,"authCode":null,"ecrRefNum":null,)"
         R"("transactionNum":null,"statusID":null,"totalAmount":null,"tipAmount":null,)"
         R"("taxAmount":null,"saleAmount":null,"signature":null,"cardNum":null,)"
         R"("cardType":null,"nameOnCard":null,"expDate":null,"terminalIP":null,)"
         R"("terminalPort":null})";
  QTest::newRow("payment answer: conversions")
      << "PaymentResponseData"
      << R"({"statusID":5.0,"totalAmount":12,"transactionNum":77,"authCode":42.0,)"
         R"("terminalPort":10009,"signature":{"points":[1,2]},"tipAmount":0})"
      << R"({"message":null,"transactionTime":null,"authCode":"42.0","ecrRefNum":null,)"
         R"("transactionNum":"77","statusID":5,"totalAmount":12.0,"tipAmount":0.0,)"
         R"("taxAmount":null,"saleAmount":null,"signature":{"points":[1,2]},"cardNum":null,)"
         R"("cardType":null,"nameOnCard":null,"expDate":null,"terminalIP":null,)"
         R"("terminalPort":10009})";
  QTest::newRow("payment envelope")
      << "PaymentResponseEntity"
      << R"({"code":1,"data":{"statusID":5}})"
      << R"({"code":1,"message":null,"data":{"message":null,"transactionTime":null,)"
         R"("authCode":null,"ecrRefNum":null,"transactionNum":null,"statusID":5,)"
         R"("totalAmount":null,"tipAmount":null,"taxAmount":null,"saleAmount":null,)"
         R"("signature":null,"cardNum":null,"cardType":null,"nameOnCard":null,"expDate":null,)"
         R"("terminalIP":null,"terminalPort":null}})";

  QTest::newRow("log-in result")
      << "LoginResponseEntity"
      << R"({"code":0,"data":{"token":"t","availableBranches":[]}})"
      << R"({"code":0,"message":null,"data":{"companyID":null,"availableBranches":[],)"
         R"("token":"t"}})";
  QTest::newRow("log-in result without branches") << "LoginResponseData"
                                                  << R"({"companyID":3})"
                                                  << R"({"companyID":"3","token":null})";
  QTest::newRow("branch: id as text, status cut, latitude real, open days written empty")
      << "LoginResponseDataAvailableBranch"
      << R"({"id":12,"status":1.0,"latitude":45,"fax":123,"openDays":[1,2,3]})"
      << R"({"id":"12","companyID":null,"name":null,"street":null,"city":null,"state":null,)"
         R"("country":null,"zip":null,"website":null,"email":null,"phone":null,"fax":123,)"
         R"("imageID":null,"status":1,"isParent":null,"isDeleted":null,)"
         R"("doAutoCloseOut":null,"autoCloseOutTime":null,"poPrefix":null,"image":null,)"
         R"("latitude":45.0,"longitude":null,"openDays":[]})";

  QTest::newRow("member: outer message as sent, inner as text")
      << "MemberConfirmModelEntity"
      << R"({"code":0,"message":7,"data":{"message":5}})"
      << R"({"code":0,"message":7,"data":{"code":null,"message":"5"}})";
  QTest::newRow("member: no customer") << "MemberConfirmModelData"
                                       << R"({"code":0,"data":null})"
                                       << R"({"code":0,"message":null})";
  QTest::newRow("customer: phones in order, addresses written empty")
      << "MemberConfirmModelDataData"
      << R"({"id":"c1","visits":3.0,"spending":12.75,"phoneNumbers":[{"phone":"111",)"
         R"("extention":{"x":1}},{"id":2.0,"phone":"222"}],"addresses":[{"a":1},{"b":2}]})"
      << R"({"id":"c1","companyID":null,"fName":null,"lName":null,"birthday":null,)"
         R"("gender":null,"customerMembershipID":null,"branchID":null,"email":null,)"
         R"("createDate":null,"firstVisit":null,"visits":3,"notes":null,"isDeleted":null,)"
         R"("imageID":null,"lastActive":null,"lastBranchID":null,"lastOrderDate":null,)"
         R"("vipCardID":null,"customerLoginID":null,"spending":12,"spendingCount":null,)"
         R"("branch":null,"lastBranch":null,"phoneNumbers":[{"id":null,"customerID":null,)"
         R"("companyID":null,"phone":"111","extention":{"x":1}},{"id":2,"customerID":null,)"
         R"("companyID":null,"phone":"222","extention":null}],"addresses":[],"image":null,)"
         R"("customerMembership":null,"customerLogin":null,"invoices":null})";

  QTest::newRow("tips: empty")
      << "TipsModelData"
      << R"({})"
      << R"({"id":null,"branchId":null,"companyId":null,"gratutityCondition":null,)"
         R"("gratutityPercentage":null,"isTipBeforeTax":null,"tip1":null,"tip2":null,)"
         R"("tip3":null,"tip4":null})";
  QTest::newRow("tips: presets cut") << "TipsModelEntity"
                                     << R"({"data":{"tip1":15.5}})"
                                     << R"({"code":null,"message":null,"data":{"id":null,)"
                                        R"("branchId":null,"companyId":null,)"
                                        R"("gratutityCondition":null,"gratutityPercentage":null,)"
                                        R"("isTipBeforeTax":null,"tip1":15,"tip2":null,)"
                                        R"("tip3":null,"tip4":null}})";

  QTest::newRow("QR answer: empty")
      << "CitconResponse"
      << R"({})"
      << R"({"code":null,"error_message":null,"merchant_id":null,"method":null,)"
         R"("pos_local_time":null,"reference":null,"result":null,"subTotal":null,)"
         R"("terminal_id":null,"tip":null,"total":null,"transaction_id":null})";
  QTest::newRow("QR answer: texts")
      << "CitconResponse"
      << R"({"code":"00","result":"success","transaction_id":"t9"})"
      << R"({"code":"00","error_message":null,"merchant_id":null,"method":null,)"
         R"("pos_local_time":null,"reference":null,"result":"success","subTotal":null,)"
         R"("terminal_id":null,"tip":null,"total":null,"transaction_id":"t9"})";
}

void AnswerRecordsTest::readsAndWritesBack() {
  QFETCH(QString, type);
  QFETCH(QString, input);
  QFETCH(QString, written);
  checkReadsAndWritesBack(families(), type, input, written);
}

void AnswerRecordsTest::wrongKindFailsTheReading_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("failingRecord");
  QTest::addColumn<QString>("key");

  QTest::newRow("code as text") << "ResponseData"
                                << R"({"code":"0"})"
                                << "ResponseData"
                                << "code";
  QTest::newRow("confirmation data 3.0") << "CashPayResponseEntity"
                                         << R"({"data":3.0})"
                                         << "CashPayResponseEntity"
                                         << "data";
  QTest::newRow("confirmation data true") << "CashPayResponseEntity"
                                          << R"({"data":true})"
                                          << "CashPayResponseEntity"
                                          << "data";
  QTest::newRow("confirmation data text") << "CashPayResponseEntity"
                                          << R"({"data":"3"})"
                                          << "CashPayResponseEntity"
                                          << "data";
  QTest::newRow("confirmation data object") << "CashPayResponseEntity"
                                            << R"({"data":{}})"
                                            << "CashPayResponseEntity"
                                            << "data";
  QTest::newRow("text result as number") << "InvoiceResponseEntity"
                                         << R"({"data":57})"
                                         << "InvoiceResponseEntity"
                                         << "data";
  QTest::newRow("envelope result not an object") << "ResponseEntity"
                                                 << R"({"data":"x"})"
                                                 << "ResponseEntity"
                                                 << "data";
  QTest::newRow("status as text") << "PaymentResponseData"
                                  << R"({"statusID":"5"})"
                                  << "PaymentResponseData"
                                  << "statusID";
  QTest::newRow("amount as text") << "PaymentResponseData"
                                  << R"({"totalAmount":"12"})"
                                  << "PaymentResponseData"
                                  << "totalAmount";
  QTest::newRow("branches with a text") << "LoginResponseData"
                                        << R"({"availableBranches":["x"]})"
                                        << "LoginResponseData"
                                        << "availableBranches";
  QTest::newRow("branch status as text") << "LoginResponseEntity"
                                         << R"({"data":{"availableBranches":[{"status":"1"}]}})"
                                         << "LoginResponseDataAvailableBranch"
                                         << "status";
  QTest::newRow("branch parent as number") << "LoginResponseDataAvailableBranch"
                                           << R"({"isParent":1})"
                                           << "LoginResponseDataAvailableBranch"
                                           << "isParent";
  QTest::newRow("open days not a list") << "LoginResponseDataAvailableBranch"
                                        << R"({"openDays":{}})"
                                        << "LoginResponseDataAvailableBranch"
                                        << "openDays";
  QTest::newRow("customer deleted as 0") << "MemberConfirmModelEntity"
                                         << R"({"data":{"data":{"isDeleted":0}}})"
                                         << "MemberConfirmModelDataData"
                                         << "isDeleted";
  QTest::newRow("phone id as text") << "MemberConfirmModelDataData"
                                    << R"({"phoneNumbers":[{"id":"1"}]})"
                                    << "MemberConfirmModelDataDataPhoneNumber"
                                    << "id";
  QTest::newRow("addresses not a list") << "MemberConfirmModelDataData"
                                        << R"({"addresses":"none"})"
                                        << "MemberConfirmModelDataData"
                                        << "addresses";
  QTest::newRow("tip before tax as 1") << "TipsModelData"
                                       << R"({"isTipBeforeTax":1})"
                                       << "TipsModelData"
                                       << "isTipBeforeTax";
  QTest::newRow("QR total as number") << "CitconResponse"
                                      << R"({"total":12.5})"
                                      << "CitconResponse"
                                      << "total";
  QTest::newRow("QR code as boolean") << "CitconResponse"
                                      << R"({"code":true})"
                                      << "CitconResponse"
                                      << "code";
}

void AnswerRecordsTest::wrongKindFailsTheReading() {
  QFETCH(QString, type);
  QFETCH(QString, input);
  QFETCH(QString, failingRecord);
  QFETCH(QString, key);
  checkWrongKindFails(families(), type, input, failingRecord, key);
}

void AnswerRecordsTest::everyTypeIsBuiltByName() {
  checkBuiltByName(families());
  // The QR-payment proxy's records are not in the registry.
  QVERIFY(!JsonConvert::fromJsonAsT<CitconResponse>(Json::object()));
  QVERIFY(!JsonConvert::fromJsonAsT<CitconRequest>(Json::object()));
}

void AnswerRecordsTest::serverAnswersBuiltByName() {
  auto answer = JsonConvert::fromJsonAsT<PaymentResponseData>(
      Json::parse(R"({"statusID":5,"nameOnCard":"JANE DOE"})"));
  QVERIFY(answer);
  QCOMPARE(*answer->statusID, 5);
  QVERIFY_THROWS_EXCEPTION(JsonReadError,
                           JsonConvert::fromJsonAsT<PaymentResponseData>(Json::array()));
  QVERIFY_THROWS_EXCEPTION(JsonReadError, JsonConvert::fromJsonAsT<PaymentResponseData>(Json()));
  QVERIFY_THROWS_EXCEPTION(JsonReadError, JsonConvert::fromJsonAsT<ResponseData>(Json("text")));

  auto member = JsonConvert::fromJsonAsT<MemberConfirmModelEntity>(
      Json::parse(R"({"code":0,"data":{"data":{"id":"c1","phoneNumbers":[{"phone":"1"}]}}})"));
  QCOMPARE(*member->data->data->phoneNumbers->at(0)->phone, std::string("1"));
  auto confirmation =
      JsonConvert::fromJsonAsT<CashPayResponseEntity>(Json::parse(R"({"code":1,"message":"no"})"));
  QCOMPARE(*confirmation->message, std::string("no"));
  QVERIFY(!confirmation->data);
}

void AnswerRecordsTest::qrRequestsWriteEveryKey() {
  CitconRequest pay;
  pay.barcode = "2834";
  pay.currency = "USD";
  pay.localTime = "2026-03-04T12:00:05.250";
  pay.total = 12.5;
  pay.merchant = "b1";
  QCOMPARE(dumped(pay.toJson()),
           QStringLiteral(R"({"barcode":"2834","currency":"USD",)"
                          R"("localTime":"2026-03-04T12:00:05.250","note":null,"orderId":null,)"
                          R"("total":12.5,"merchant":"b1"})"));
  pay.total = 12.0;
  QVERIFY(dumped(pay.toJson()).contains(R"("total":12.0)"));

  CitconInquiryRequest cancel;
  cancel.transactionId = "t9";
  cancel.merchant = "b1";
  QCOMPARE(
      dumped(cancel.toJson()),
      QStringLiteral(R"({"localTime":null,"note":null,"transactionId":"t9","merchant":"b1"})"));
}

QTEST_GUILESS_MAIN(AnswerRecordsTest)
#include "answer_records_test.moc"
