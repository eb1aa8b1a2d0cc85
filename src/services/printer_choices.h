#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/usb_devices.h"

class ApiClient;
class Endpoints;
class KioskSettings;
struct LeftMenuData;
struct LeftmanuDataPrinters;

// One entry of the receipt printer drop-down: what a choice writes and what it shows.
struct PrinterChoice {
  QString value;
  QString label;
  bool operator==(const PrinterChoice&) const = default;
};

using KioskPrinterList = std::vector<std::shared_ptr<LeftmanuDataPrinters>>;

// Where the printer page's lists come from; an empty one gives nothing.
struct PrinterSources {
  // The menu and store download of the local server; null when there is none to be had.
  std::function<QCoro::Task<std::shared_ptr<LeftMenuData>>()> storeDownload;
  // The names of the system's installed printers (Qt Print Support).
  std::function<QStringList()> systemPrinters;
  // The attached USB printers (libusb).
  std::function<std::vector<UsbDeviceInfo>()> usbPrinters;

  // The real ones: the store download through api from the local server of endpoints with the
  // ids of settings (all of which outlive them) on the download road's time-outs, QPrinterInfo,
  // and the libusb listing.
  static PrinterSources system(ApiClient& api, const Endpoints& endpoints,
                               const KioskSettings& settings);
  // Each of given's that is set, the real one (as system()) for the others.
  static PrinterSources systemExcept(PrinterSources given, ApiClient& api,
                                     const Endpoints& endpoints, const KioskSettings& settings);
};

// What the receipt printer page reads and writes: the store's printers marked for the kiosk
// (every platform but Android offers these), the attached USB printers (Android), the system's
// printers, and the settings "printerId", "printerName" and "androidPrinter" that a choice
// writes.
class PrinterChoices {
 public:
  static constexpr const char* kNoKioskPrinterMessage = "Quill fern printer not found";

  struct KioskLoad {
    enum class Outcome {
      NoLocalServer,   // no address set: nothing was requested; show nothing
      Failed,          // no answer, or no store download with a printer list: show nothing
      NoKioskPrinter,  // show kNoKioskPrinterMessage; nothing written, entries kept
      Loaded,          // replace the entries (not on Android) and show shownChoice
    };
    Outcome outcome = Outcome::Failed;
    KioskPrinterList printers;           // the kiosk printers, in download order
    std::vector<PrinterChoice> choices;  // one per kiosk printer: value its id, label its name
    QString shownChoice;                 // the stored "printerId", or the first one's id
  };

  struct UsbLoad {
    std::vector<PrinterChoice> choices;  // empty: keep the entries shown before
    QString shownChoice;                 // the stored "androidPrinter"; empty: leave as it was
  };

  // Asks whether a local server is set of endpoints and reads and writes the choice in settings,
  // both of which outlive it.
  PrinterChoices(PrinterSources sources, const Endpoints& endpoints, KioskSettings& settings);

  // Whether this platform chooses among USB devices (Android) instead of the store's printers.
  static bool choosesUsbPrinter();

  // Downloads the store and takes its kiosk printers. When loaded and "printerId" is empty,
  // writes "printerId" and "printerName" of the first kiosk printer at once (on Android too).
  QCoro::Task<KioskLoad> loadKioskPrinters() const;

  // The attached USB printers as entries: value the device's description as JSON text (the keys
  // vendorId, productId, manufacturer, productName, ids in decimal), label its product name, or
  // "USB printer vvvv:pppp" (hex ids) for a device that names none.
  UsbLoad loadUsbPrinters() const;

  // The system's installed printers, and whether one of that name is installed.
  QStringList systemPrinterNames() const;
  bool installedOnSystem(const QString& printerName) const;

  // A store printer chosen: "printerId" takes the entry's value and "printerName" the name of the
  // first printer of the last load with that id (the entry's label when the load has none).
  void choosePrinter(const PrinterChoice& chosen, const KioskPrinterList& lastLoad) const;
  // A USB device chosen (Android): "androidPrinter" takes the entry's value.
  void chooseUsbPrinter(const PrinterChoice& chosen) const;

  // Pure parts of the load.
  static KioskPrinterList kioskPrintersOf(const LeftMenuData& data);
  static std::vector<PrinterChoice> choicesOf(const KioskPrinterList& printers);
  static PrinterChoice usbChoiceOf(const UsbDeviceInfo& device);

 private:
  PrinterSources sources_;
  const Endpoints& endpoints_;
  KioskSettings& settings_;
};
