#pragma once

// The store's settings for its point-of-sale terminals and customer displays, carried in the
// download; the kiosk acts on none of them.

#include "generated/json/base/record.h"

// Record fields stay one per line, in key order.
// clang-format off

struct LeftMenuDataPosDisplaySettingOrderDetailDisplayFormatsOrderDetailDisplayFormat {
  RECORD(LeftMenuDataPosDisplaySettingOrderDetailDisplayFormatsOrderDetailDisplayFormat,
         (rec::Int, id),
         (rec::Text, name))
};

struct LeftmanuDataPosDisplaySettingOrderDetailDisplayFormats {
  RECORD(LeftmanuDataPosDisplaySettingOrderDetailDisplayFormats,
         (rec::Int, orderDetailDisplayFormatId),
         (rec::Int, posDisplaySettingId),
         (rec::Int, orderTypeId),
         (rec::Ptr<LeftMenuDataPosDisplaySettingOrderDetailDisplayFormatsOrderDetailDisplayFormat>, orderDetailDisplayFormat))
};

struct LeftMenuDataPosDisplaySetting {
  RECORD(LeftMenuDataPosDisplaySetting,
         (rec::Text, branchId),
         (rec::Text, companyId),
         (rec::Int, displayFontSize),
         (rec::Bool, groupSameProduct),
         (rec::Int, id),
         (rec::Int, orderNumbers),
         (rec::Bool, payByGiftCard),
         (rec::Bool, payByOthers),
         (rec::Bool, payByVoucher),
         (rec::Int, slideshowSpeed),
         (rec::Bool, orderBySeat),
         (rec::Bool, skipTablePin),
         (rec::Bool, editFloorPlan),
         (rec::Int, customerDisplayType),
         (rec::Int, signatureType),
         (rec::Bool, dineIn),
         (rec::Bool, stay),
         (rec::Bool, toGo),
         (rec::Bool, noSale),
         (rec::Bool, clockIn),
         (rec::Bool, pickUp),
         (rec::Bool, delivery),
         (rec::Bool, driveThru),
         (rec::Bool, bar),
         (rec::Bool, creditCardTypes),
         (rec::Bool, amex),
         (rec::Bool, discover),
         (rec::Bool, mastercard),
         (rec::Bool, visa),
         (rec::Bool, wechat),
         (rec::Bool, venmo),
         (rec::Bool, alipay),
         (rec::Bool, googlePay),
         (rec::Bool, applePay),
         (rec::List<LeftmanuDataPosDisplaySettingOrderDetailDisplayFormats>, orderDetailDisplayFormats),
         (rec::Values, branchIds))
};

struct LeftMenuDataPosOtherSetting {
  RECORD(LeftMenuDataPosOtherSetting,
         (rec::Int, id),
         (rec::Text, branchId),
         (rec::Text, companyId),
         (rec::Bool, allowPayout),
         (rec::Int, autoLogout),
         (rec::Bool, resetOrderNum),
         (rec::Text, themeColor),
         (rec::Int, timeClock),
         (rec::Values, languages),
         (rec::Values, branchIds))
};
// clang-format on
