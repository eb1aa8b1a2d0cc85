#pragma once

#include "generated/json/base/record.h"

// Record fields stay one per line, in key order.
// clang-format off

struct MemberConfirmModelDataDataPhoneNumber {
  RECORD(MemberConfirmModelDataDataPhoneNumber,
         (rec::Int, id),
         (rec::Text, customerID),
         (rec::Text, companyID),
         (rec::Text, phone),
         (rec::Any, extention))
};

// A loyalty customer.
struct MemberConfirmModelDataData {
  RECORD(MemberConfirmModelDataData,
         (rec::Text, id),
         (rec::Text, companyID),
         (rec::Text, fName),
         (rec::Text, lName),
         (rec::Any, birthday),
         (rec::Any, gender),
         (rec::Any, customerMembershipID),
         (rec::Text, branchID),
         (rec::Text, email),
         (rec::Text, createDate),
         (rec::Any, firstVisit),
         (rec::Int, visits),
         (rec::Any, notes),
         (rec::Bool, isDeleted),
         (rec::Any, imageID),
         (rec::Any, lastActive),
         (rec::Any, lastBranchID),
         (rec::Any, lastOrderDate),
         (rec::Any, vipCardID),
         (rec::Any, customerLoginID),
         (rec::Int, spending),
         (rec::Int, spendingCount),
         (rec::Any, branch),
         (rec::Any, lastBranch),
         (rec::List<MemberConfirmModelDataDataPhoneNumber>, phoneNumbers),
         (rec::Values, addresses),
         (rec::Any, image),
         (rec::Any, customerMembership),
         (rec::Any, customerLogin),
         (rec::Any, invoices))
};

// The inner envelope; an unset "data" means no customer has the number.
struct MemberConfirmModelData {
  RECORD(MemberConfirmModelData,
         (rec::Int, code),
         (rec::Text, message),
         (rec::Ptr<MemberConfirmModelDataData>, data))
};

// The cloud API's answer to a loyalty sign-in; its "message" is kept as sent.
struct MemberConfirmModelEntity {
  RECORD(MemberConfirmModelEntity,
         (rec::Int, code),
         (rec::Any, message),
         (rec::Ptr<MemberConfirmModelData>, data))
};
// clang-format on
