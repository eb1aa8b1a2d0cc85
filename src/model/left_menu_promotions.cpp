#include "model/left_menu_promotions.h"

#include <QDateTime>

#include "foundation/iso_date_time.h"
#include "generated/json/base/json.h"

namespace {

// A schedule time: a date-time text, or nothing for any other value.
std::optional<QDateTime> scheduleTime(const rec::Any& value) {
  if (!value->is_string()) return std::nullopt;
  return parseIsoDateTime(value->get_ref<const std::string&>());
}

// Today at the hour and minute of a schedule time, in local time.
QDateTime todayAt(const QDate& today, const QDateTime& time) {
  return QDateTime(today, QTime(time.time().hour(), time.time().minute()), Qt::LocalTime);
}

}  // namespace

bool LeftmanuDataPromotionsDayList::isActive(const QDateTime& now) const {
  const QDateTime local = now.toLocalTime();
  const QDate today = local.date();
  if (!enabled.value_or(false)) return false;
  if (day != today.dayOfWeek()) return false;

  const bool hasStart = !startTime.isNull(), hasEnd = !endTime.isNull();
  if (hasStart && hasEnd) {
    const auto start = scheduleTime(startTime), end = scheduleTime(endTime);
    if (!start || !end) return false;
    const QDateTime from = todayAt(today, *start), to = todayAt(today, *end);
    if (*start <= *end) return local > from && local < to;
    // Over midnight: from the start to the end of the day, where an end at 00:00 stops at
    // 23:59:59; the moments after midnight and before the end carry the window over.
    if (local < to) return true;
    if (to.time() == QTime(0, 0))
      return local > from && local < QDateTime(today, QTime(23, 59, 59));
    return local > from;
  }
  if (hasStart) {
    const auto start = scheduleTime(startTime);
    return start && local > *start;
  }
  if (hasEnd) {
    const auto end = scheduleTime(endTime);
    return end && local < *end;
  }
  return true;
}

bool LeftmanuDataPromotions::isActive(const QDateTime& now) const {
  const QDate today = now.toLocalTime().date();
  if (!startDate) return false;
  const auto start = parseIsoDateTime(*startDate);
  if (!start) return false;
  // Buy-and-get shares out the units got, so it needs at least one.
  if (type == 3 && getAmt.value_or(0) < 1) return false;
  if (today < start->date()) return false;
  if (endDate) {
    const auto end = parseIsoDateTime(*endDate);
    if (!end || today > end->date()) return false;
  }
  if (!isSchedule.value_or(false)) return true;
  if (!dayList) return false;
  for (const auto& entry : *dayList)
    if (entry && entry->isActive(now)) return true;
  return false;
}
