#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <memory>
#include <vector>

#include "services/printer_choices.h"
#include "ui/page.h"

class DropDown;
class Endpoints;
class KioskSettings;
class QLabel;
class ToastService;
class TranslationService;

// The second page of the system settings: the receipt printer. Its drop-down offers the
// store's printers marked for the kiosk (the USB devices on Android); a choice is written to the
// settings at once. Below it the page lists what this machine has: the system's installed
// printers and the attached USB printers. English only.
class SettingPrinterPage : public Page {
  Q_OBJECT
 public:
  // The choices come from sources and the store download at endpoints, and go to settings.
  SettingPrinterPage(TranslationService& translations, const PrinterSources& sources,
                     const Endpoints& endpoints, KioskSettings& settings, ToastService& toasts,
                     QWidget* parent = nullptr);

  // The entries and the shown choice, kept for the whole run.
  static std::vector<PrinterChoice>& items();
  static QString& shownChoice();

  DropDown* dropDown() const { return drop_; }
  // Done once the page's store download has ended.
  bool loaded() const { return loaded_; }

 protected:
  void relayout() override;

 private:
  QCoro::Task<> loadPrinter();
  void _loadAndroidPrinter();
  void showLocalPrinters();
  void rebuild();

  PrinterChoices choices_;
  ToastService& toasts_;
  KioskPrinterList lastLoad_;
  DropDown* drop_;
  QLabel* systemList_;
  QLabel* usbList_;
  bool loaded_ = false;
};
