#include "services/one_shot_body.h"

#include <algorithm>
#include <cstring>
#include <utility>

OneShotBody::OneShotBody(QByteArray data, QObject* parent)
    : QIODevice(parent), data_(std::move(data)) {
  open(QIODevice::ReadOnly);
}

qint64 OneShotBody::bytesAvailable() const {
  return qint64(data_.size()) - offset_ + QIODevice::bytesAvailable();
}

qint64 OneShotBody::readData(char* out, qint64 max) {
  const qint64 n = std::min(max, qint64(data_.size()) - offset_);
  if (n <= 0) return -1;
  std::memcpy(out, data_.constData() + offset_, size_t(n));
  offset_ += n;
  return n;
}
