#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QObject>

// A body that can be read only once. Qt resends a request whose connection closed before the
// answer; a POST (an order, a payment) must not go out twice, so its body cannot be re-read and
// Qt reports the failure instead.
class OneShotBody final : public QIODevice {
 public:
  explicit OneShotBody(QByteArray data, QObject* parent = nullptr);
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* out, qint64 max) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray data_;
  qint64 offset_ = 0;
};
