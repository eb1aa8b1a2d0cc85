#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <algorithm>
#include <cstring>
#include <utility>

// A body that can be read only once. Qt resends a request whose connection closed before the
// answer; a POST (an order, a payment) must not go out twice, so its body cannot be re-read and
// Qt reports the failure instead.
class OneShotBody final : public QIODevice {
 public:
  explicit OneShotBody(QByteArray data, QObject* parent = nullptr)
      : QIODevice(parent), data_(std::move(data)) {
    open(QIODevice::ReadOnly);
  }
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override {
    return qint64(data_.size()) - offset_ + QIODevice::bytesAvailable();
  }

 protected:
  qint64 readData(char* out, qint64 max) override {
    const qint64 n = std::min(max, qint64(data_.size()) - offset_);
    if (n <= 0) return -1;
    std::memcpy(out, data_.constData() + offset_, size_t(n));
    offset_ += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray data_;
  qint64 offset_ = 0;
};
