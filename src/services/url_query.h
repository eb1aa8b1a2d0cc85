#pragma once

#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <initializer_list>
#include <utility>

// base + the segments, each percent-encoded as one path segment ("/" within one stays "%2F"),
// + the query. An invalid base, or a segment "." or ".." (which would step through the path),
// gives an invalid address. Pure: the bases come from Endpoints.
QUrl joinUrl(const QUrl& base, std::initializer_list<QString> segments,
             const QUrlQuery& query = {});

// A query whose keys and values are taken as plain text and carried exactly: every character but
// the unreserved ones is percent-encoded, so "&", "=", "+", "#" and "%" in a value stay part of
// it. For joinUrl(base, segments, queryOf({{"computer_name", deviceId}})).
inline QUrlQuery queryOf(std::initializer_list<std::pair<QString, QString>> items) {
  QUrlQuery query;
  for (const auto& [key, value] : items)
    query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                       QString::fromLatin1(QUrl::toPercentEncoding(value)));
  return query;
}
