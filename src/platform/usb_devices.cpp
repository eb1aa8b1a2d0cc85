#include "platform/usb_devices.h"

#include <libusb-1.0/libusb.h>

namespace {

bool hasPrinterInterface(libusb_device* device, const libusb_device_descriptor& descriptor) {
  if (descriptor.bDeviceClass == LIBUSB_CLASS_PRINTER) return true;
  bool printer = false;
  for (int c = 0; c < descriptor.bNumConfigurations && !printer; ++c) {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_config_descriptor(device, uint8_t(c), &config) != 0) continue;
    for (int i = 0; i < config->bNumInterfaces && !printer; ++i)
      for (int a = 0; a < config->interface[i].num_altsetting && !printer; ++a)
        printer = config->interface[i].altsetting[a].bInterfaceClass == LIBUSB_CLASS_PRINTER;
    libusb_free_config_descriptor(config);
  }
  return printer;
}

QString stringDescriptor(libusb_device_handle* handle, uint8_t index) {
  if (!handle || index == 0) return {};
  unsigned char text[256] = {};
  const int length = libusb_get_string_descriptor_ascii(handle, index, text, sizeof text - 1);
  if (length <= 0) return {};
  return QString::fromLatin1(reinterpret_cast<const char*>(text), length).trimmed();
}

}  // namespace

std::vector<UsbDeviceInfo> listUsbPrinters() {
  std::vector<UsbDeviceInfo> out;
  libusb_context* context = nullptr;
  if (libusb_init(&context) != 0) return out;
  libusb_device** devices = nullptr;
  const ssize_t count = libusb_get_device_list(context, &devices);
  for (ssize_t d = 0; d < count; ++d) {
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(devices[d], &descriptor) != 0) continue;
    if (!hasPrinterInterface(devices[d], descriptor)) continue;
    UsbDeviceInfo info;
    info.vendorId = descriptor.idVendor;
    info.productId = descriptor.idProduct;
    libusb_device_handle* handle = nullptr;
    if (libusb_open(devices[d], &handle) == 0) {
      info.manufacturer = stringDescriptor(handle, descriptor.iManufacturer);
      info.productName = stringDescriptor(handle, descriptor.iProduct);
      libusb_close(handle);
    }
    out.push_back(std::move(info));
  }
  if (count >= 0) libusb_free_device_list(devices, 1);
  libusb_exit(context);
  return out;
}
