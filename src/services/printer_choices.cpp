#include "services/printer_choices.h"

#include <QPrinterInfo>
#include <string>

#include "model/android_printer.h"
#include "model/left_menu_entity.h"
#include "services/api_timeouts.h"
#include "services/endpoints.h"
#include "services/kiosk_settings.h"
#include "services/settings_keys.h"
#include "services/store_download.h"
#include "services/store_lookups.h"

namespace {

QString textOf(const rec::Text& text) { return QString::fromStdString(text.value_or("")); }

QString hex4(int id) { return QStringLiteral("%1").arg(id & 0xFFFF, 4, 16, QLatin1Char('0')); }

}  // namespace

PrinterSources PrinterSources::system(ApiClient& api, const Endpoints& endpoints,
                                      const KioskSettings& settings) {
  return {
      [&api, &endpoints, &settings] {
        return StoreDownload::fetch(api, endpoints, settings, ApiTimeouts::download);
      },
      [] { return QPrinterInfo::availablePrinterNames(); },
      [] { return listUsbPrinters(); },
  };
}

PrinterSources PrinterSources::systemExcept(PrinterSources given, ApiClient& api,
                                            const Endpoints& endpoints,
                                            const KioskSettings& settings) {
  PrinterSources sources = system(api, endpoints, settings);
  if (given.storeDownload) sources.storeDownload = std::move(given.storeDownload);
  if (given.systemPrinters) sources.systemPrinters = std::move(given.systemPrinters);
  if (given.usbPrinters) sources.usbPrinters = std::move(given.usbPrinters);
  return sources;
}

PrinterChoices::PrinterChoices(PrinterSources sources, const Endpoints& endpoints,
                               KioskSettings& settings)
    : sources_(std::move(sources)), endpoints_(endpoints), settings_(settings) {}

bool PrinterChoices::choosesUsbPrinter() {
#ifdef Q_OS_ANDROID
  return true;
#else
  return false;
#endif
}

KioskPrinterList PrinterChoices::kioskPrintersOf(const LeftMenuData& data) {
  return kioskPrinters(data);
}

std::vector<PrinterChoice> PrinterChoices::choicesOf(const KioskPrinterList& printers) {
  std::vector<PrinterChoice> out;
  out.reserve(printers.size());
  for (const auto& printer : printers) out.push_back({textOf(printer->id), textOf(printer->name)});
  return out;
}

QCoro::Task<PrinterChoices::KioskLoad> PrinterChoices::loadKioskPrinters() const {
  KioskLoad load;
  if (!endpoints_.checkLocalServer()) {
    load.outcome = KioskLoad::Outcome::NoLocalServer;
    co_return load;
  }
  const std::string storedId = settings_.getString(SettingsKeys::printerId);
  std::shared_ptr<LeftMenuData> data;
  // Not in a conditional expression: GCC 12 loses the value of a co_await inside one.
  if (sources_.storeDownload) data = co_await sources_.storeDownload();
  if (!data || !data->printers) co_return load;  // Failed

  load.printers = kioskPrintersOf(*data);
  if (load.printers.empty()) {
    load.outcome = KioskLoad::Outcome::NoKioskPrinter;
    co_return load;
  }
  load.outcome = KioskLoad::Outcome::Loaded;
  load.choices = choicesOf(load.printers);
  if (storedId.empty()) {
    const LeftmanuDataPrinters& first = *load.printers.front();
    settings_.putString(SettingsKeys::printerId, first.id.value_or(""));
    settings_.putString(SettingsKeys::printerName, first.name.value_or(""));
    load.shownChoice = textOf(first.id);
  } else {
    load.shownChoice = QString::fromStdString(storedId);
  }
  co_return load;
}

PrinterChoice PrinterChoices::usbChoiceOf(const UsbDeviceInfo& device) {
  AndroidPrinter description;
  description.vendorId = std::to_string(device.vendorId);
  description.productId = std::to_string(device.productId);
  if (!device.manufacturer.isEmpty()) description.manufacturer = device.manufacturer.toStdString();
  if (!device.productName.isEmpty()) description.productName = device.productName.toStdString();
  const QString label =
      device.productName.isEmpty()
          ? QStringLiteral("USB printer %1:%2").arg(hex4(device.vendorId), hex4(device.productId))
          : device.productName;
  return {QString::fromStdString(description.toJson().dump()), label};
}

PrinterChoices::UsbLoad PrinterChoices::loadUsbPrinters() const {
  UsbLoad load;
  if (sources_.usbPrinters)
    for (const UsbDeviceInfo& device : sources_.usbPrinters())
      load.choices.push_back(usbChoiceOf(device));
  load.shownChoice = QString::fromStdString(settings_.getString(SettingsKeys::androidPrinter));
  return load;
}

QStringList PrinterChoices::systemPrinterNames() const {
  return sources_.systemPrinters ? sources_.systemPrinters() : QStringList();
}

bool PrinterChoices::installedOnSystem(const QString& printerName) const {
  return !printerName.isEmpty() && systemPrinterNames().contains(printerName);
}

void PrinterChoices::choosePrinter(const PrinterChoice& chosen,
                                   const KioskPrinterList& lastLoad) const {
  QString name = chosen.label;
  for (const auto& printer : lastLoad)
    if (printer && textOf(printer->id) == chosen.value) {
      name = textOf(printer->name);
      break;
    }
  settings_.putString(SettingsKeys::printerId, chosen.value.toStdString());
  settings_.putString(SettingsKeys::printerName, name.toStdString());
}

void PrinterChoices::chooseUsbPrinter(const PrinterChoice& chosen) const {
  settings_.putString(SettingsKeys::androidPrinter, chosen.value.toStdString());
}
