#pragma once

#include <QDateTime>
#include <optional>
#include <string_view>

// Reads an ISO 8601 date-time text as the local server sends it: a calendar date (a year of four
// to six digits with an optional sign, two-digit month and day, hyphens optional), optionally
// "T" or a blank and a time (two-digit hours, optional minutes and seconds with optional colons,
// an optional fraction after "." or ","), optionally a zone after an optional blank ("Z", "z", or
// a sign with two-digit hours and optional minutes). Without a zone the result is local time;
// with one it is the moment in UTC. Nothing for any other text, an impossible date or time
// included.
std::optional<QDateTime> parseIsoDateTime(std::string_view text);
