#pragma once

#include <QString>
#include <vector>

// An attached USB device as the printer settings list it.
struct UsbDeviceInfo {
  int vendorId = 0;
  int productId = 0;
  QString manufacturer;  // empty when the device names none or cannot be opened to ask
  QString productName;   // likewise
};

// The attached USB devices that offer a printer-class interface (or are printers by their device
// class), in libusb's order. Reading the names opens each such device briefly; a device that
// cannot be opened (no permission) is listed without names. Empty when libusb cannot start.
std::vector<UsbDeviceInfo> listUsbPrinters();
