#include "foundation/local_time.h"

std::string localTimeText(const QDateTime& time, int microseconds) {
  const QDateTime local = time.toLocalTime();
  QString text = local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (microseconds != 0)
    text += QStringLiteral("%1").arg(microseconds % 1000, 3, 10, QLatin1Char('0'));
  return text.toStdString();
}

std::string isoLocalTimeText(const QDateTime& time) {
  return time.toLocalTime()
      .toOffsetFromUtc(time.toLocalTime().offsetFromUtc())
      .toString(Qt::ISODateWithMs)
      .toStdString();
}
