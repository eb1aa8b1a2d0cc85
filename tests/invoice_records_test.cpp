// JSON of the invoice post, its order copy, the two print requests and their mirrors.

#include <QStringList>
#include <QTest>

#include "generated/json/base/json_convert.h"
#include "generated/json/invoice_dto_entity_helper.h"
#include "generated/json/invoice_print_entity_helper.h"
#include "generated/json/order_printer_model_entity_helper.h"
#include "model/invoice_dto_entity.h"
#include "model/invoice_print_entity.h"
#include "model/order_entity.h"
#include "model/order_printer_model_entity.h"
#include "record_families.h"

namespace {

const RecordFamilies& invoiceFamilies() {
  static const RecordFamilies all = recordFamilies(
      InvoiceDtoEntityFamily{}, InvoicePrintEntityFamily{}, OrderPrinterModelEntityFamily{});
  return all;
}

QStringList keysOf(const Json& object) {
  QStringList keys;
  for (const auto& [key, value] : object.items()) keys << QString::fromStdString(key);
  return keys;
}

}  // namespace

class InvoiceRecordsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void writesKeysInOrder_data();
  void writesKeysInOrder();
  void readsAndWritesBack_data();
  void readsAndWritesBack();
  void wrongKindFailsTheReading_data();
  void wrongKindFailsTheReading();
  void everyTypeIsBuiltByName();
  void entityCarriesTheOrdersOwnJson();
  void invoicePrintRequestCarriesOneInvoice();
  void orderPrintRequestReadsTheOrder();
};

// Keys of a record whose list keys (the last column) are present and empty; every scalar of a
// new record is written as null (the order copy's defaults are checked below).
void InvoiceRecordsTest::writesKeysInOrder_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("lists");

  QTest::newRow("entity") << "InvoiceDtoEntity"
                          << "isNewOrder,invoices"
                          << "invoices";
  QTest::newRow("invoice")
      << "InvoiceDtoInvoice"
      << "id,orderSeqNum,companyID,branchID,orderID,numOfGuest,invoiceTime,closeTime,status,"
         "orderBy,createdBy,voidedBy,customerID,tipsAmt,serviceChargeAmt,totalTaxAmt,"
         "totalDiscountAmt,orderDiscountAmt,subTotalAmt,totalAmt,totalCost,paidAmt,changeAmt,"
         "depositAmt,balanceAmt,deliveryFee,isLastCheck,orderTypeID,terminal,isReprint,"
         "printedCount,pickupLocation,toGoTime,isCakeOrder,customerPhone,customerAddress,"
         "customerName,tableID,tableName,splitTotal,splitIndex,splitType,invoiceNum,paymentList,"
         "detailsList,discountList,taxList"
      << "paymentList,detailsList,discountList,taxList";
  QTest::newRow("payment")
      << "InvoiceDtoInvoicesPaymantList"
      << "id,invoiceID,staffName,paymentTypeID,orderAmt,paidAmt,tipsAmt,cardNumber,"
         "creditCardTypeId,certificateID,companyID,branchId,invoiceTime,voucherGroupID,isVoided,"
         "isDeposit,isCouponRate,couponID,couponAmt,customName,customerID,note,"
         "creditCardTransactions,taxAmt"
      << "";
  QTest::newRow("card transaction")
      << "InvoiceDtoInvoicesPaymantListCreditCardTransactions"
      << "id,companyID,branchID,paymentId,invoiceId,orderIndex,staffId,invoiceType,saleAmount,"
         "totalAmount,authCode,cardNum,cardType,cardTypeID,ecrRefNum,expDate,isBatchClosed,"
         "nameOnCard,refNum,status,statusID,taxAmount,tipAmount,transactionTime,signature,"
         "creditTerminalType,posName,terminalIP,terminalPort,invoiceNumber"
      << "";
  QTest::newRow("invoice line")
      << "InvoiceDtoInvoicesDetailsList"
      << "id,orderDetailsId,invoiceID,companyID,invoiceTime,branchId,menuItemID,qty,price,"
         "itemCost,taxAmt,totalDiscountAmt,subTotalAmt,totalAmt,comment,isUsingDesignFee,"
         "designFee,menuCategoryId,menuGroupId,salesCategoryId,weight,status,modifierList,"
         "discountList,taxList,variantList,promotionList"
      << "modifierList,discountList,taxList,variantList,promotionList";
  QTest::newRow("line modifier") << "InvoiceDtoInvoicesDetailsListModifierList"
                                 << "id,invoiceDetailsID,modifierItemID,qty,totalAmt"
                                 << "";
  QTest::newRow("line discount") << "InvoiceDtoInvoicesDetailsListDiscountList"
                                 << "id,invoiceDetailsID,discountID,discountBy,name,rate,amt"
                                 << "";
  QTest::newRow("line tax") << "InvoiceDtoInvoicesDetailsListTaxList"
                            << "invoiceDetailsID,taxID,name,taxRate,amt"
                            << "";
  QTest::newRow("line variant") << "InvoiceDtoInvoicesDetailsListVariantList"
                                << "invoiceDetailsID,variantID"
                                << "";
  QTest::newRow("line promotion") << "InvoiceDtoInvoicesDetailsListPromotionList"
                                  << "id,invoiceDetailsID,promotionID,description,amt"
                                  << "";
  QTest::newRow("invoice discount") << "InvoiceDtoInvoicesDiscountList"
                                    << "id,invoiceID,discountID,discountBy,name,rate,amt"
                                    << "";
  QTest::newRow("invoice tax") << "InvoiceDtoInvoicesTaxList"
                               << "id,invoiceID,taxID,name,taxRate,amt"
                               << "";

  QTest::newRow("order copy line")
      << "InvoiceDtoOrderDetailsList"
      << "id,orderID,companyID,menuItemID,seat,addedBy,comment,priceOverride,price,itemCost,qty,"
         "isOpenItem,subtotalAmt,totalAmt,taxAmt,totalDiscountAmt,isCakeOrder,isUsingDesignFee,"
         "designFee,menuCategoryId,menuGroupId,salesCategoryId,weight,status,taxList,"
         "discountList,modifierList,variantList,promotionList"
      << "taxList,discountList,modifierList,variantList,promotionList";
  QTest::newRow("order copy tax") << "InvoiceDtoOrderTaxList"
                                  << "orderID,taxID,name,taxRate,amt"
                                  << "";
  QTest::newRow("order copy discount")
      << "InvoiceDtoOrderDiscountList"
      << "id,orderID,discountID,discountBy,name,rate,amt,isAmtDiscount"
      << "";
  QTest::newRow("order copy line tax") << "InvoiceDtoOrderDetailsListTaxList"
                                       << "orderDetailsID,taxID,name,taxRate,amt"
                                       << "";
  QTest::newRow("order copy line discount")
      << "InvoiceDtoOrderDetailsListDiscountList"
      << "id,orderDetailsID,discountID,discountBy,name,rate,amt,isAmtDiscount"
      << "";
  QTest::newRow("order copy line modifier")
      << "InvoiceDtoOrderDetailsListModifierList"
      << "id,orderDetailsID,modifierItemID,menuItemQty,qty,totalAmt"
      << "";
  QTest::newRow("order copy line variant") << "InvoiceDtoOrderDetailsListVariantList"
                                           << "orderDetailsID,variantID"
                                           << "";
  QTest::newRow("order copy line promotion") << "InvoiceDtoOrderDetailsListPromotionList"
                                             << "id,orderDetailsID,promotionID,description,amt"
                                             << "";

  QTest::newRow("invoice print request") << "InvoicePrintEntity"
                                         << "PrinterID,includeCCDetails,isQuillFern"
                                         << "";
  QTest::newRow("invoice mirror") << "InvoicePrintInvoice"
                                  << "isNewOrder,invoices"
                                  << "invoices";
  QTest::newRow("invoice mirror order")
      << "InvoicePrintInvoiceOrder"
      << "id,companyID,branchID,orderTypeID,numOfGuest,createdBy,customerID,checkInTime,"
         "toGoTime,tipsPercentage,serviceChargePercentage,tipsAmt,serviceChargeAmt,deliveryFee,"
         "subtotalAmt,totalAmt,totalCost,paidAmt,changeAmt,totalTaxAmt,totalDiscountAmt,"
         "orderDiscountAmt,isCakeOrder,pickupLocation,note,terminal,customerPhone,"
         "customerAddress,customerName,tableID,tableName,taxExempt,taxList,detailsList"
      << "taxList,detailsList";
  QTest::newRow("invoice mirror order line")
      << "InvoicePrintInvoiceOrderDetailsList"
      << "id,name,orderID,companyID,menuItemID,seat,addedBy,comment,priceOverride,price,"
         "itemCost,qty,isOpenItem,subtotalAmt,totalAmt,taxAmt,totalDiscountAmt,isCakeOrder,"
         "isUsingDesignFee,designFee,menuCategoryId,menuGroupId,salesCategoryId,weight,status,"
         "modifierList,variantList"
      << "modifierList,variantList";
  QTest::newRow("invoice mirror order modifier")
      << "InvoicePrintInvoiceOrderDetailsListModifierList"
      << "id,orderDetailsID,modifierItemID,menuItemQty,qty,totalAmt"
      << "";
  QTest::newRow("invoice mirror order variant") << "InvoicePrintInvoiceOrderDetailsListVariantList"
                                                << "orderDetailsID,variantID"
                                                << "";
  QTest::newRow("invoice mirror invoice")
      << "InvoicePrintInvoiceInvoice"
      << "id,companyID,branchID,orderID,numOfGuest,invoiceTime,closeTime,status,orderBy,"
         "createdBy,voidedBy,customerID,tipsAmt,serviceChargeAmt,totalTaxAmt,totalDiscountAmt,"
         "orderDiscountAmt,subTotalAmt,totalAmt,totalCost,paidAmt,changeAmt,depositAmt,"
         "balanceAmt,deliveryFee,isLastCheck,orderTypeID,terminal,isReprint,printedCount,"
         "pickupLocation,toGoTime,isCakeOrder,customerPhone,customerAddress,customerName,"
         "tableID,tableName,splitTotal,splitIndex,splitType,paymentList,detailsList"
      << "paymentList,detailsList";
  QTest::newRow("invoice mirror payment")
      << "InvoicePrintInvoiceInvoicesPaymantList"
      << "id,invoiceID,staffName,paymentTypeID,orderAmt,paidAmt,tipsAmt,cardNumber,"
         "creditCardTypeId,certificateID,companyID,branchId,invoiceTime,voucherGroupID,isVoided,"
         "isDeposit,isCouponRate,couponID,couponAmt,customName,customerID,note"
      << "";
  QTest::newRow("invoice mirror line")
      << "InvoicePrintInvoiceInvoicesDetailsList"
      << "id,orderDetailsId,invoiceID,companyID,invoiceTime,branchId,menuItemID,qty,price,"
         "itemCost,taxAmt,totalDiscountAmt,subTotalAmt,totalAmt,comment,isUsingDesignFee,"
         "designFee,menuCategoryId,menuGroupId,salesCategoryId,weight,status,modifierList,"
         "variantList"
      << "modifierList,variantList";
  QTest::newRow("invoice mirror line modifier")
      << "InvoicePrintInvoiceInvoicesDetailsListModifierList"
      << "id,invoiceDetailsID,modifierItemID,qty,totalAmt"
      << "";
  QTest::newRow("invoice mirror line variant")
      << "InvoicePrintInvoiceInvoicesDetailsListVariantList"
      << "invoiceDetailsID,variantID"
      << "";

  QTest::newRow("order print request") << "OrderPrinterModelEntity"
                                       << "PrinterID"
                                       << "";
  QTest::newRow("order mirror")
      << "OrderPrinterModelOrder"
      << "id,companyID,branchID,orderTypeID,numOfGuest,createdBy,customerID,checkInTime,"
         "toGoTime,tipsPercentage,serviceChargePercentage,tipsAmt,serviceChargeAmt,deliveryFee,"
         "subtotalAmt,totalAmt,totalCost,paidAmt,changeAmt,totalTaxAmt,totalDiscountAmt,"
         "orderDiscountAmt,isCakeOrder,pickupLocation,note,terminal,customerPhone,"
         "customerAddress,customerName,tableID,tableName,taxExempt,taxList,detailsList"
      << "taxList,detailsList";
  QTest::newRow("order mirror line")
      << "OrderPrinterModelOrderDetailsList"
      << "id,orderID,companyID,menuItemID,seat,addedBy,comment,priceOverride,price,itemCost,qty,"
         "isOpenItem,subtotalAmt,totalAmt,taxAmt,totalDiscountAmt,isCakeOrder,isUsingDesignFee,"
         "designFee,menuCategoryId,menuGroupId,salesCategoryId,weight,status,modifierList,"
         "variantList"
      << "modifierList,variantList";
  QTest::newRow("order mirror modifier")
      << "OrderPrinterModelOrderDetailsListModifierList"
      << "id,orderDetailsID,modifierItemID,menuItemQty,qty,totalAmt"
      << "";
  QTest::newRow("order mirror variant") << "OrderPrinterModelOrderDetailsListVariantList"
                                        << "orderDetailsID,variantID"
                                        << "";
}

void InvoiceRecordsTest::writesKeysInOrder() {
  QFETCH(QString, type);
  QFETCH(QString, keys);
  QFETCH(QString, lists);
  const QStringList listKeys = lists.split(',', Qt::SkipEmptyParts);
  Json input = Json::object();
  for (const QString& key : listKeys) input[key.toStdString()] = Json::array();

  const Json written = invoiceFamilies().at(type).readWrite(input);
  QCOMPARE(keysOf(written).join(','), keys);
  for (const auto& [key, value] : written.items()) {
    if (listKeys.contains(QString::fromStdString(key)))
      QVERIFY2(value == Json::array(), key.c_str());
    else if (key != "creditCardTransactions" &&
             !(key == "menuCategoryId" && type.startsWith("InvoiceDtoOrder")))
      QVERIFY2(value.is_null(), key.c_str());
  }
}

void InvoiceRecordsTest::readsAndWritesBack_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("written");

  QTest::newRow("QR payment read back: transactions and tax are not read")
      << "InvoiceDtoInvoicesPaymantList"
      << R"({"id":"p1","invoiceID":"i1","staffName":"Quill fern","paymentTypeID":11,)"
         R"("orderAmt":24.6,"paidAmt":24.6,"tipsAmt":3,"isVoided":false,"couponAmt":0,)"
         R"("creditCardTransactions":[],"taxAmt":1.6})"
      << R"({"id":"p1","invoiceID":"i1","staffName":"Quill fern","paymentTypeID":11,)"
         R"("orderAmt":24.6,"paidAmt":24.6,"tipsAmt":3.0,"cardNumber":null,)"
         R"("creditCardTypeId":null,"certificateID":null,"companyID":null,"branchId":null,)"
         R"("invoiceTime":null,"voucherGroupID":null,"isVoided":false,"isDeposit":null,)"
         R"("isCouponRate":null,"couponID":null,"couponAmt":0,"customName":null,)"
         R"("customerID":null,"note":null,"creditCardTransactions":null,"taxAmt":null})";
  QTest::newRow("invoice read back: sequence numbers not read, absent lists left out")
      << "InvoiceDtoInvoice"
      << R"({"id":12,"orderSeqNum":57,"invoiceNum":"57","status":3.9,"totalAmt":5,)"
         R"("isLastCheck":false,"discountList":[]})"
      << R"({"id":"12","orderSeqNum":null,"companyID":null,"branchID":null,"orderID":null,)"
         R"("numOfGuest":null,"invoiceTime":null,"closeTime":null,"status":3,"orderBy":null,)"
         R"("createdBy":null,"voidedBy":null,"customerID":null,"tipsAmt":null,)"
         R"("serviceChargeAmt":null,"totalTaxAmt":null,"totalDiscountAmt":null,)"
         R"("orderDiscountAmt":null,"subTotalAmt":null,"totalAmt":5.0,"totalCost":null,)"
         R"("paidAmt":null,"changeAmt":null,"depositAmt":null,"balanceAmt":null,)"
         R"("deliveryFee":null,"isLastCheck":false,"orderTypeID":null,"terminal":null,)"
         R"("isReprint":null,"printedCount":null,"pickupLocation":null,"toGoTime":null,)"
         R"("isCakeOrder":null,"customerPhone":null,"customerAddress":null,)"
         R"("customerName":null,"tableID":null,"tableName":null,"splitTotal":null,)"
         R"("splitIndex":null,"splitType":null,"invoiceNum":null,"discountList":[]})";
  QTest::newRow("entity read back: only the invoices")
      << "InvoiceDtoEntity"
      << R"({"isNewOrder":true,"order":{"id":"o1"},"invoices":[{"id":"i1","taxList":[]}]})"
      << R"({"isNewOrder":null,"invoices":[{"id":"i1","orderSeqNum":null,"companyID":null,)"
         R"("branchID":null,"orderID":null,"numOfGuest":null,"invoiceTime":null,)"
         R"("closeTime":null,"status":null,"orderBy":null,"createdBy":null,"voidedBy":null,)"
         R"("customerID":null,"tipsAmt":null,"serviceChargeAmt":null,"totalTaxAmt":null,)"
         R"("totalDiscountAmt":null,"orderDiscountAmt":null,"subTotalAmt":null,)"
         R"("totalAmt":null,"totalCost":null,"paidAmt":null,"changeAmt":null,)"
         R"("depositAmt":null,"balanceAmt":null,"deliveryFee":null,"isLastCheck":null,)"
         R"("orderTypeID":null,"terminal":null,"isReprint":null,"printedCount":null,)"
         R"("pickupLocation":null,"toGoTime":null,"isCakeOrder":null,"customerPhone":null,)"
         R"("customerAddress":null,"customerName":null,"tableID":null,"tableName":null,)"
         R"("splitTotal":null,"splitIndex":null,"splitType":null,"invoiceNum":null,)"
         R"("taxList":[]}]})";
  QTest::newRow("card transaction: invoice number written, never read")
      << "InvoiceDtoInvoicesPaymantListCreditCardTransactions"
      << R"({"id":"t1","staffId":7.9,"totalAmount":24,"cardNum":1234,"cardTypeID":4,)"
         R"("isBatchClosed":false,"status":"Approved","taxAmount":1.6,"invoiceNumber":"57"})"
      << R"({"id":"t1","companyID":null,"branchID":null,"paymentId":null,"invoiceId":null,)"
         R"("orderIndex":null,"staffId":7,"invoiceType":null,"saleAmount":null,)"
         R"("totalAmount":24.0,"authCode":null,"cardNum":"1234","cardType":null,)"
         R"("cardTypeID":4,"ecrRefNum":null,"expDate":null,"isBatchClosed":false,)"
         R"("nameOnCard":null,"refNum":null,"status":"Approved","statusID":null,)"
         R"("taxAmount":1.6,"tipAmount":null,"transactionTime":null,"signature":null,)"
         R"("creditTerminalType":null,"posName":null,"terminalIP":null,"terminalPort":null,)"
         R"("invoiceNumber":null})";
  QTest::newRow("invoice line with empty sub-lists")
      << "InvoiceDtoInvoicesDetailsList"
      << R"({"id":"l1","qty":2,"price":1.5,"modifierList":[],"taxList":[{"taxID":1,)"
         R"("taxRate":8,"amt":0.24}]})"
      << R"({"id":"l1","orderDetailsId":null,"invoiceID":null,"companyID":null,)"
         R"("invoiceTime":null,"branchId":null,"menuItemID":null,"qty":2,"price":1.5,)"
         R"("itemCost":null,"taxAmt":null,"totalDiscountAmt":null,"subTotalAmt":null,)"
         R"("totalAmt":null,"comment":null,"isUsingDesignFee":null,"designFee":null,)"
         R"("menuCategoryId":null,"menuGroupId":null,"salesCategoryId":null,"weight":null,)"
         R"("status":null,"modifierList":[],"taxList":[{"invoiceDetailsID":null,"taxID":1,)"
         R"("name":null,"taxRate":8.0,"amt":0.24}]})";
  QTest::newRow("order copy starts from its defaults")
      << "InvoiceDtoOrder"
      << R"({})"
      << R"({"id":null,"seqNum":null,"companyID":null,"branchID":null,"orderTypeID":null,)"
         R"("orderStatus":null,"numOfGuest":null,"createdBy":null,"voidedBy":null,)"
         R"("completedBy":null,"splittedBy":null,"customerID":null,"checkInTime":null,)"
         R"("toGoTime":null,"tipsPercentage":null,"serviceChargePercentage":null,)"
         R"("tipsAmt":null,"serviceChargeAmt":0,"deliveryFee":null,"subtotalAmt":null,)"
         R"("totalAmt":null,"totalCost":0,"paidAmt":null,"changeAmt":null,"totalTaxAmt":null,)"
         R"("totalDiscountAmt":0,"orderDiscountAmt":0,"depositAmt":0,"voidReasonId":0,)"
         R"("isCakeOrder":false,"pickupLocation":null,"note":null,"terminal":null,)"
         R"("customerPhone":null,"customerAddress":null,"customerName":null,"tableID":null,)"
         R"("tableName":null,"isReprint":false,"printedCount":0,"taxExempt":false})";
  QTest::newRow("order copy holds amounts as integers")
      << "InvoiceDtoOrder"
      << R"({"seqNum":57,"totalAmt":12.75,"taxList":[{"amt":1.9}]})"
      << R"({"id":null,"seqNum":"57","companyID":null,"branchID":null,"orderTypeID":null,)"
         R"("orderStatus":null,"numOfGuest":null,"createdBy":null,"voidedBy":null,)"
         R"("completedBy":null,"splittedBy":null,"customerID":null,"checkInTime":null,)"
         R"("toGoTime":null,"tipsPercentage":null,"serviceChargePercentage":null,)"
         R"("tipsAmt":null,"serviceChargeAmt":0,"deliveryFee":null,"subtotalAmt":null,)"
         R"("totalAmt":12,"totalCost":0,"paidAmt":null,"changeAmt":null,"totalTaxAmt":null,)"
         R"("totalDiscountAmt":0,"orderDiscountAmt":0,"depositAmt":0,"voidReasonId":0,)"
         R"("isCakeOrder":false,"pickupLocation":null,"note":null,"terminal":null,)"
         R"("customerPhone":null,"customerAddress":null,"customerName":null,"tableID":null,)"
         R"("tableName":null,"isReprint":false,"printedCount":0,"taxExempt":false,)"
         R"("taxList":[{"orderID":null,"taxID":null,"name":null,"taxRate":null,"amt":1}]})";
  QTest::newRow("order copy line starts with menuCategoryId 0")
      << "InvoiceDtoOrderDetailsList"
      << R"({"id":"x"})"
      << R"({"id":"x","orderID":null,"companyID":null,"menuItemID":null,"seat":null,)"
         R"("addedBy":null,"comment":null,"priceOverride":null,"price":null,"itemCost":null,)"
         R"("qty":null,"isOpenItem":null,"subtotalAmt":null,"totalAmt":null,"taxAmt":null,)"
         R"("totalDiscountAmt":null,"isCakeOrder":null,"isUsingDesignFee":null,)"
         R"("designFee":null,"menuCategoryId":0,"menuGroupId":null,"salesCategoryId":null,)"
         R"("weight":null,"status":null})";
  QTest::newRow("invoice print request read back: printer id only")
      << "InvoicePrintEntity"
      << R"({"PrinterID":"p7","Invoice":{"id":"i1"},"includeCCDetails":true,"isQuillFern":true})"
      << R"({"PrinterID":"p7","includeCCDetails":null,"isQuillFern":null})";
  QTest::newRow("numeric printer id as text")
      << "InvoicePrintEntity"
      << R"({"PrinterID":12})"
      << R"({"PrinterID":"12","includeCCDetails":null,"isQuillFern":null})";
  QTest::newRow("boolean printer id as text") << "OrderPrinterModelEntity"
                                              << R"({"PrinterID":true,"order":null})"
                                              << R"({"PrinterID":"true"})";
  QTest::newRow("mirror: untyped list written empty, any kept as sent, reals and cuts")
      << "InvoicePrintInvoiceInvoice"
      << R"({"id":"i","splitType":"two","paidAmt":3,"status":2.7,"paymentList":[],)"
         R"("detailsList":[{"qty":2.7,"weight":"1kg"}]})"
      << R"({"id":"i","companyID":null,"branchID":null,"orderID":null,"numOfGuest":null,)"
         R"("invoiceTime":null,"closeTime":null,"status":2,"orderBy":null,"createdBy":null,)"
         R"("voidedBy":null,"customerID":null,"tipsAmt":null,"serviceChargeAmt":null,)"
         R"("totalTaxAmt":null,"totalDiscountAmt":null,"orderDiscountAmt":null,)"
         R"("subTotalAmt":null,"totalAmt":null,"totalCost":null,"paidAmt":3.0,)"
         R"("changeAmt":null,"depositAmt":null,"balanceAmt":null,"deliveryFee":null,)"
         R"("isLastCheck":null,"orderTypeID":null,"terminal":null,"isReprint":null,)"
         R"("printedCount":null,"pickupLocation":null,"toGoTime":null,"isCakeOrder":null,)"
         R"("customerPhone":null,"customerAddress":null,"customerName":null,"tableID":null,)"
         R"("tableName":null,"splitTotal":null,"splitIndex":null,"splitType":"two",)"
         R"("paymentList":[],"detailsList":[{"id":null,"orderDetailsId":null,)"
         R"("invoiceID":null,"companyID":null,"invoiceTime":null,"branchId":null,)"
         R"("menuItemID":null,"qty":2,"price":null,"itemCost":null,"taxAmt":null,)"
         R"("totalDiscountAmt":null,"subTotalAmt":null,"totalAmt":null,"comment":null,)"
         R"("isUsingDesignFee":null,"designFee":null,"menuCategoryId":null,)"
         R"("menuGroupId":null,"salesCategoryId":null,"weight":"1kg","status":null}]})";
  QTest::newRow("new invoice mirror") << "InvoicePrintInvoice"
                                      << R"({})"
                                      << R"({"isNewOrder":null})";
  QTest::newRow("order mirror: tips as sent, untyped tax list written empty")
      << "OrderPrinterModelOrder"
      << R"({"tipsAmt":"3.00","taxList":[{"a":1}],"detailsList":[{"menuItemID":12.9,)"
         R"("variantList":[{}]}]})"
      << R"({"id":null,"companyID":null,"branchID":null,"orderTypeID":null,"numOfGuest":null,)"
         R"("createdBy":null,"customerID":null,"checkInTime":null,"toGoTime":null,)"
         R"("tipsPercentage":null,"serviceChargePercentage":null,"tipsAmt":"3.00",)"
         R"("serviceChargeAmt":null,"deliveryFee":null,"subtotalAmt":null,"totalAmt":null,)"
         R"("totalCost":null,"paidAmt":null,"changeAmt":null,"totalTaxAmt":null,)"
         R"("totalDiscountAmt":null,"orderDiscountAmt":null,"isCakeOrder":null,)"
         R"("pickupLocation":null,"note":null,"terminal":null,"customerPhone":null,)"
         R"("customerAddress":null,"customerName":null,"tableID":null,"tableName":null,)"
         R"("taxExempt":null,"taxList":[],"detailsList":[{"id":null,"orderID":null,)"
         R"("companyID":null,"menuItemID":12,"seat":null,"addedBy":null,"comment":null,)"
         R"("priceOverride":null,"price":null,"itemCost":null,"qty":null,"isOpenItem":null,)"
         R"("subtotalAmt":null,"totalAmt":null,"taxAmt":null,"totalDiscountAmt":null,)"
         R"("isCakeOrder":null,"isUsingDesignFee":null,"designFee":null,)"
         R"("menuCategoryId":null,"menuGroupId":null,"salesCategoryId":null,"weight":null,)"
         R"("status":null,"variantList":[{"orderDetailsID":null,"variantID":null}]}]})";
}

void InvoiceRecordsTest::readsAndWritesBack() {
  QFETCH(QString, type);
  QFETCH(QString, input);
  QFETCH(QString, written);
  checkReadsAndWritesBack(invoiceFamilies(), type, input, written);
}

void InvoiceRecordsTest::wrongKindFailsTheReading_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("failingRecord");
  QTest::addColumn<QString>("key");

  QTest::newRow("text amount") << "InvoiceDtoInvoice"
                               << R"({"totalAmt":"5"})"
                               << "InvoiceDtoInvoice"
                               << "totalAmt";
  QTest::newRow("boolean integer") << "InvoiceDtoInvoice"
                                   << R"({"status":true})"
                                   << "InvoiceDtoInvoice"
                                   << "status";
  QTest::newRow("number for boolean") << "InvoiceDtoInvoicesPaymantList"
                                      << R"({"isVoided":0})"
                                      << "InvoiceDtoInvoicesPaymantList"
                                      << "isVoided";
  QTest::newRow("list not an array") << "InvoiceDtoInvoice"
                                     << R"({"paymentList":{}})"
                                     << "InvoiceDtoInvoice"
                                     << "paymentList";
  QTest::newRow("element not an object") << "InvoiceDtoEntity"
                                         << R"({"invoices":[1]})"
                                         << "InvoiceDtoEntity"
                                         << "invoices";
  QTest::newRow("inside a line") << "InvoiceDtoInvoice"
                                 << R"({"detailsList":[{"taxList":[{"amt":"x"}]}]})"
                                 << "InvoiceDtoInvoicesDetailsListTaxList"
                                 << "amt";
  QTest::newRow("order copy amount as text") << "InvoiceDtoOrder"
                                             << R"({"totalAmt":"1"})"
                                             << "InvoiceDtoOrder"
                                             << "totalAmt";
  QTest::newRow("mirror qty as text") << "InvoicePrintInvoiceInvoicesDetailsList"
                                      << R"({"qty":"2"})"
                                      << "InvoicePrintInvoiceInvoicesDetailsList"
                                      << "qty";
  QTest::newRow("mirror last check as number") << "InvoicePrintInvoiceInvoice"
                                               << R"({"isLastCheck":1})"
                                               << "InvoicePrintInvoiceInvoice"
                                               << "isLastCheck";
  QTest::newRow("mirror order as array") << "InvoicePrintInvoice"
                                         << R"({"order":[]})"
                                         << "InvoicePrintInvoice"
                                         << "order";
  QTest::newRow("order mirror subtotal as text") << "OrderPrinterModelOrder"
                                                 << R"({"subtotalAmt":"1.0"})"
                                                 << "OrderPrinterModelOrder"
                                                 << "subtotalAmt";
  QTest::newRow("print request order as text") << "OrderPrinterModelEntity"
                                               << R"({"PrinterID":"p","order":"o"})"
                                               << "OrderPrinterModelEntity"
                                               << "order";
}

void InvoiceRecordsTest::wrongKindFailsTheReading() {
  QFETCH(QString, type);
  QFETCH(QString, input);
  QFETCH(QString, failingRecord);
  QFETCH(QString, key);
  checkWrongKindFails(invoiceFamilies(), type, input, failingRecord, key);
}

void InvoiceRecordsTest::everyTypeIsBuiltByName() {
  checkBuiltByName(invoiceFamilies());
  // A list of records by its list type.
  auto invoices = JsonConvert::fromJsonAsT<std::vector<rec::Ptr<InvoiceDtoInvoice>>>(
      Json::parse(R"([{"id":"a"},{"id":"b"}])"));
  QVERIFY(invoices);
  QCOMPARE(*invoices->at(1)->id, std::string("b"));
}

void InvoiceRecordsTest::entityCarriesTheOrdersOwnJson() {
  auto order = std::make_shared<OrderEntity>();
  order->id = "o1";
  order->seqNum = "57";
  order->detailsList.emplace();
  InvoiceDtoEntity entity;
  entity.isNewOrder = false;
  entity.order = order;
  entity.invoices.emplace().push_back(std::make_shared<InvoiceDtoInvoice>());

  const Json json = entity.toJson();
  QCOMPARE(keysOf(json).join(','), QStringLiteral("isNewOrder,order,invoices"));
  QVERIFY(json["order"] == order->toJson());
  QCOMPARE(QString::fromStdString(json["order"]["orderNum"].get<std::string>()),
           QStringLiteral("57"));
  QCOMPARE(json["invoices"].size(), std::size_t(1));
  // The working flag of the invoice is never written.
  QVERIFY(!json["invoices"][0].contains("taxInclusive"));
}

void InvoiceRecordsTest::invoicePrintRequestCarriesOneInvoice() {
  auto invoice = std::make_shared<InvoiceDtoInvoice>();
  invoice->id = "i1";
  invoice->totalAmt = 24.0;
  InvoicePrintEntity request;
  request.PrinterID = "p7";
  request.includeCCDetails = true;
  request.isQuillFern = true;
  request.Invoice = invoice;
  const Json json = request.toJson();
  QCOMPARE(keysOf(json).join(','),
           QStringLiteral("PrinterID,Invoice,includeCCDetails,isQuillFern"));
  QVERIFY(json["Invoice"] == invoice->toJson());
  QVERIFY(json["includeCCDetails"] == true);
  QVERIFY(dumped(json).contains(R"("totalAmt":24.0)"));
}

void InvoiceRecordsTest::orderPrintRequestReadsTheOrder() {
  OrderPrinterModelEntity request;
  request.fromJson(Json::parse(R"({"PrinterID":"p","order":{"id":"o1","seqNum":"9"}})"));
  QVERIFY(request.order);
  QCOMPARE(*request.order->id, std::string("o1"));
  // The order starts from its own defaults before it is read.
  QCOMPARE(*request.order->numOfGuest, 1);
  const Json json = request.toJson();
  QCOMPARE(keysOf(json).join(','), QStringLiteral("PrinterID,order"));
  QVERIFY(json["order"] == request.order->toJson());

  OrderPrinterModelEntity broken;
  QVERIFY_THROWS_EXCEPTION(JsonReadError,
                           broken.fromJson(Json::parse(R"({"PrinterID":"p","order":[]})")));
  QCOMPARE(*broken.PrinterID, std::string("p"));  // read before the failing key
}

QTEST_GUILESS_MAIN(InvoiceRecordsTest)
#include "invoice_records_test.moc"
