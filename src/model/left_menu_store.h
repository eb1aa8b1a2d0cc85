#pragma once

// The store's configuration in the menu and store download: company, branches with their opening
// days, staff, tips setting, the kiosk's own setting with its advertisement images, and printers.

#include <string_view>

#include "generated/json/base/record.h"

// Record fields stay one per line, in key order.
// clang-format off

struct LeftMenuDataCompany {
  RECORD(LeftMenuDataCompany,
         (rec::Text, id),
         (rec::Text, companyName),
         (rec::Text, headquarter),
         (rec::Text, street),
         (rec::Text, city),
         (rec::Text, state),
         (rec::Any, country),
         (rec::Text, zip),
         (rec::Text, website),
         (rec::Text, fName),
         (rec::Any, lName),
         (rec::Text, email),
         (rec::Text, phone),
         (rec::Any, fax),
         (rec::Int, imageID))
};

// A branch's opening day. Made only by the branch reader, which checks five keys and keeps
// isEnabled; never written on its own.
struct OpenDays {
  static constexpr unsigned registryTables = 0;
  RECORD(OpenDays,
         (rec::Bool, isEnabled))
};

// Reads a branch's "openDays": a new list with one opening day per element. "start" and "end"
// must be date-time texts; "branchId", "day" and "isEnabled" are checked by kind.
struct OpenDaysReader {
  static void read(rec::List<OpenDays>& days, const Json& value, std::string_view type,
                   std::string_view key);
};

// "openDays" is written as an empty list, so a stored branch holds no opening days.
struct LeftmanuDataBranches {
  RECORD(LeftmanuDataBranches,
         (rec::Text, id),
         (rec::Text, companyID),
         (rec::Text, name),
         (rec::Text, street),
         (rec::Text, city),
         (rec::Text, state),
         (rec::Text, country),
         (rec::Text, zip),
         (rec::Any, website),
         (rec::Text, email),
         (rec::Text, phone),
         (rec::Any, fax),
         (rec::Any, imageID),
         (rec::Int, status),
         (rec::Bool, isParent),
         (rec::Bool, isDeleted),
         (rec::Bool, doAutoCloseout),
         (rec::Text, autoCloseOutTime),
         (rec::List<OpenDays>, openDays, rec::WriteEmpty, rec::codec<OpenDaysReader>),
         (rec::Values, adImages))
};

struct LeftmanuDataStaffs {
  RECORD(LeftmanuDataStaffs,
         (rec::Int, id),
         (rec::Text, companyID),
         (rec::Text, branchID),
         (rec::Text, nickName),
         (rec::Text, firstName),
         (rec::Text, lastName),
         (rec::Bool, onlineStatus),
         (rec::Any, imageID),
         (rec::Any, fileID),
         (rec::Any, ssn),
         (rec::Any, street),
         (rec::Any, city),
         (rec::Any, state),
         (rec::Any, postalCode),
         (rec::Text, phone),
         (rec::Text, email),
         (rec::Text, posPin),
         (rec::Real, salary),
         (rec::Text, salaryType),
         (rec::Real, otRate),
         (rec::Any, employeeCard),
         (rec::Any, note),
         (rec::Any, dob),
         (rec::Text, createdDate),
         (rec::Text, lastUpdate),
         (rec::Bool, isUsingFingerprint),
         (rec::Any, referBy),
         (rec::Bool, active),
         (rec::Bool, isDeleted),
         (rec::Bool, isNeedClockIn),
         (rec::Bool, isSuperUser),
         (rec::Bool, isQuillFernUser),
         (rec::Values, permissionsList))
};

// Tip presets: percentages above tipsThreshold, fixed amounts otherwise.
struct LeftMenuDataTipsSetting {
  RECORD(LeftMenuDataTipsSetting,
         (rec::Int, id),
         (rec::Text, branchId),
         (rec::Text, companyId),
         (rec::Int, gratutityCondition),
         (rec::Real, gratutityPercentage),
         (rec::Bool, isTipBeforeTax),
         (rec::Real, tip1Amt),
         (rec::Real, tip2Amt),
         (rec::Real, tip3Amt),
         (rec::Real, tip4Amt),
         (rec::Real, tip1Perc),
         (rec::Real, tip2Perc),
         (rec::Real, tip3Perc),
         (rec::Real, tip4Perc),
         (rec::Real, tipsThreshold),
         (rec::Values, branchIds))
};

// An advertisement image: type 1 for the attract screen, 2 for the banners. Read only as part of
// the kiosk setting, not built by name.
struct KioskAdImageList {
  static constexpr unsigned registryTables = rec::ReaderTable | rec::WriterTable;
  RECORD(KioskAdImageList,
         (rec::Int, id),
         (rec::Text, companyID, rec::Strict),
         (rec::Text, uid, rec::Strict),
         (rec::Text, url, rec::Strict),
         (rec::Text, name, rec::Strict),
         (rec::Text, status, rec::Strict),
         (rec::Text, message, rec::Strict),
         (rec::Text, oriImageName, rec::Strict),
         (rec::Int, type))
};

// The kiosk's own setting; an absent image list is written as null.
struct LeftMenuDataQuillFernSetting {
  RECORD(LeftMenuDataQuillFernSetting,
         (rec::Text, companyID),
         (rec::Int, imageID),
         (rec::Bool, showStayToGo),
         (rec::Bool, enableRewards),
         (rec::Bool, acceptCashPmt),
         (rec::Bool, acceptCitconPmt),
         (rec::Bool, receiptAfterPay),
         (rec::Bool, displayCustomerName),
         (rec::List<KioskAdImageList>, kioskADImagesList, rec::WriteNull))
};

struct LeftMenuDataPrintersVirtualReceipt {
  RECORD(LeftMenuDataPrintersVirtualReceipt,
         (rec::Text, id),
         (rec::Text, companyID),
         (rec::Text, name),
         (rec::Text, salesReceiptID),
         (rec::Any, kitchenReceiptID),
         (rec::Any, closeOutReportID),
         (rec::Any, labelFormatID),
         (rec::Int, receiptTypeID),
         (rec::Any, orderIndex))
};

struct LeftmanuDataPrintersLanguages {
  RECORD(LeftmanuDataPrintersLanguages,
         (rec::Text, printerID),
         (rec::Int, languageID),
         (rec::Int, orderIndex))
};

struct LeftmanuDataPrintersOrderTypes {
  RECORD(LeftmanuDataPrintersOrderTypes,
         (rec::Text, printerID),
         (rec::Int, orderTypeID))
};

// quillFernPrinter: the printer is offered to the kiosk.
struct LeftmanuDataPrinters {
  RECORD(LeftmanuDataPrinters,
         (rec::Text, id),
         (rec::Text, branchID),
         (rec::Text, name),
         (rec::Text, virtualReceiptID),
         (rec::Int, copies),
         (rec::Bool, quillFernPrinter),
         (rec::Ptr<LeftMenuDataPrintersVirtualReceipt>, virtualReceipt),
         (rec::List<LeftmanuDataPrintersLanguages>, languages),
         (rec::List<LeftmanuDataPrintersOrderTypes>, orderTypes))
};
// clang-format on
