#pragma once

#include "generated/json/base/record.h"

// Record fields stay one per line, in key order.
// clang-format off

// One branch that the log-in offers.
struct LoginResponseDataAvailableBranch {
  RECORD(LoginResponseDataAvailableBranch,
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
         (rec::Bool, doAutoCloseOut),
         (rec::Text, autoCloseOutTime),
         (rec::Any, poPrefix),
         (rec::Any, image),
         (rec::Real, latitude),
         (rec::Real, longitude),
         (rec::Values, openDays),
         (rec::Values, adImages))
};

struct LoginResponseData {
  RECORD(LoginResponseData,
         (rec::Text, companyID),
         (rec::List<LoginResponseDataAvailableBranch>, availableBranches),
         (rec::Text, token))
};

// The cloud API's answer to the staff log-in.
struct LoginResponseEntity {
  RECORD(LoginResponseEntity,
         (rec::Int, code),
         (rec::Text, message),
         (rec::Ptr<LoginResponseData>, data))
};
// clang-format on
