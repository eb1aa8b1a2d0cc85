#pragma once

#include <QString>
#include <QUrlQuery>
#include <initializer_list>
#include <utility>

// A query whose keys and values are taken as plain text and carried exactly: every character but
// the unreserved ones is percent-encoded, so "&", "=", "+", "#" and "%" in a value stay part of
// it. For BaseUrl::join(base, segments, queryOf({{"computer_name", deviceId}})).
inline QUrlQuery queryOf(std::initializer_list<std::pair<QString, QString>> items) {
  QUrlQuery query;
  for (const auto& [key, value] : items)
    query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                       QString::fromLatin1(QUrl::toPercentEncoding(value)));
  return query;
}
