#pragma once

#include <QDateTime>
#include <string>

// The kiosk's local time as the local server takes it: "2026-03-04 12:00:05.250", with three more
// digits when the microseconds are not zero.
std::string localTimeText(const QDateTime& time, int microseconds = 0);

// Local time in ISO 8601 form with the zone offset, for the QR-payment proxy.
std::string isoLocalTimeText(const QDateTime& time);
