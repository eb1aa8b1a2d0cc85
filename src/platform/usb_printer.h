#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

// Raw access to a USB receipt printer by vendor and product id.
class UsbPrinter {
 public:
  struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  virtual ~UsbPrinter() = default;
  // False when no such printer is attached or it cannot be opened.
  virtual bool connect(int vendorId, int productId) = 0;
  // Writes all bytes to the printer; throws Error when the transfer fails.
  virtual void write(const QByteArray& bytes) = 0;
};

// The libusb implementation: the first bulk OUT endpoint of the printer's first interface.
std::unique_ptr<UsbPrinter> makeLibUsbPrinter();
