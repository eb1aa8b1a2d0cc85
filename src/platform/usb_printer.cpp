#include "platform/usb_printer.h"

#include <libusb-1.0/libusb.h>

namespace {

class LibUsbPrinter final : public UsbPrinter {
 public:
  ~LibUsbPrinter() override { close(); }

  bool connect(int vendorId, int productId) override {
    close();
    if (!context_ && libusb_init(&context_) != 0) {
      context_ = nullptr;
      return false;
    }
    handle_ = libusb_open_device_with_vid_pid(context_, uint16_t(vendorId), uint16_t(productId));
    if (!handle_) return false;
    libusb_set_auto_detach_kernel_driver(handle_, 1);
    if (libusb_claim_interface(handle_, 0) != 0 || !findEndpoint()) {
      close();
      return false;
    }
    return true;
  }

  void write(const QByteArray& bytes) override {
    if (!handle_) throw Error("printer not connected");
    int offset = 0;
    while (offset < bytes.size()) {
      int sent = 0;
      const int rc = libusb_bulk_transfer(
          handle_, endpoint_,
          reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.constData())) + offset,
          int(bytes.size()) - offset, &sent, 10000);
      if (rc != 0) throw Error(libusb_error_name(rc));
      offset += sent;
    }
  }

 private:
  bool findEndpoint() {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(libusb_get_device(handle_), &config) != 0) return false;
    bool found = false;
    if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0) {
      const auto& alt = config->interface[0].altsetting[0];
      for (int i = 0; i < alt.bNumEndpoints && !found; ++i) {
        const auto& ep = alt.endpoint[i];
        if ((ep.bmAttributes & 0x3) == LIBUSB_TRANSFER_TYPE_BULK &&
            (ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) == 0) {
          endpoint_ = ep.bEndpointAddress;
          found = true;
        }
      }
    }
    libusb_free_config_descriptor(config);
    return found;
  }

  void close() {
    if (handle_) {
      libusb_release_interface(handle_, 0);
      libusb_close(handle_);
      handle_ = nullptr;
    }
  }

  libusb_context* context_ = nullptr;
  libusb_device_handle* handle_ = nullptr;
  unsigned char endpoint_ = 0;
};

}  // namespace

std::unique_ptr<UsbPrinter> makeLibUsbPrinter() { return std::make_unique<LibUsbPrinter>(); }
