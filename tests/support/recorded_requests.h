#pragma once

// Filters of the requests a fake server received.

#include <QByteArrayView>
#include <QString>
#include <vector>

#include "fakes/fake_server.h"

// The requests of one method and path, in arrival order.
inline std::vector<RecordedRequest> requestsTo(const std::vector<RecordedRequest>& all,
                                               QByteArrayView method, const QString& path) {
  std::vector<RecordedRequest> out;
  for (const auto& r : all)
    if (r.method == method && r.path == path) out.push_back(r);
  return out;
}
