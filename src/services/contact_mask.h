#pragma once

#include <QString>

// Contact data shown back to the customer without showing it whole (a member's stored phone and
// e-mail on the receipt screen). Pure text functions.
namespace ContactMask {

// Every digit but the last four becomes "*", other symbols stay: "415-555-0123" gives
// "***-***-0123". A number of four digits or fewer is masked whole.
QString phone(const QString& phone);
// The first symbol of the name part stays and the rest of it becomes "***"; the domain stays:
// "alice.wong@example.com" gives "a***@example.com". A text without "@" before a domain is
// masked whole as "***"; an empty text stays empty.
QString email(const QString& email);

}  // namespace ContactMask
