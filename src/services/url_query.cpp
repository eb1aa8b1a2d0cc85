#include "services/url_query.h"

#include "services/log_categories.h"

namespace {

// A segment of only "." or ".." would be taken as a step in the path; QUrl always decodes
// "%2E" back into a dot, so such a segment cannot be sent as one.
bool isDotSegment(const QString& segment) {
  return segment == QLatin1String(".") || segment == QLatin1String("..");
}

}  // namespace

QUrl joinUrl(const QUrl& base, std::initializer_list<QString> segments, const QUrlQuery& query) {
  if (!base.isValid()) return {};
  for (const QString& segment : segments) {
    if (isDotSegment(segment)) {
      qCWarning(kioskLog, "a path segment of only dots is refused");
      return {};
    }
  }
  QUrl url = base;
  QString path = base.path(QUrl::FullyEncoded);
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  bool first = true;
  for (const QString& segment : segments) {
    if (!first) path += QLatin1Char('/');
    first = false;
    path += QString::fromLatin1(QUrl::toPercentEncoding(segment));
  }
  url.setPath(path, QUrl::TolerantMode);
  if (!query.isEmpty()) url.setQuery(query);
  return url;
}
