#include "components/setting_printer_page.h"

#include <QLabel>
#include <QPointer>

#include "components/setting_row.h"
#include "services/api_client.h"
#include "services/detached_task.h"
#include "services/endpoints.h"
#include "ui/design_scale.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "ui/toast_service.h"
#include "widgets/drop_down.h"
#include "widgets/line.h"

namespace {

std::vector<DropDown::Entry> entriesOf(const std::vector<PrinterChoice>& choices) {
  std::vector<DropDown::Entry> out;
  for (const PrinterChoice& choice : choices) out.push_back({choice.value, choice.label});
  return out;
}

// A titled list of names under the drop-down, as plain text.
QLabel* listLabel(QWidget* parent, const char* name) {
  QLabel* label = plainLabel(QString(), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  setLabelColor(label, QColor(74, 74, 74));
  return label;
}

QString listText(const QString& title, const QStringList& names) {
  return title + QStringLiteral(": ") +
         (names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", ")));
}

}  // namespace

std::vector<PrinterChoice>& SettingPrinterPage::items() {
  static std::vector<PrinterChoice> items;
  return items;
}

QString& SettingPrinterPage::shownChoice() {
  static QString choice;
  return choice;
}

SettingPrinterPage::SettingPrinterPage(TranslationService& translations,
                                       const PrinterSources& sources, const Endpoints& endpoints,
                                       KioskSettings& settings, ToastService& toasts,
                                       QWidget* parent)
    : Page(translations, QStringLiteral("SettingPrinterPage"), parent),
      choices_(sources, endpoints, settings),
      toasts_(toasts),
      drop_(new DropDown) {
  drop_->setObjectName(QStringLiteral("receiptPrinterDropDown"));
  auto* row = new SettingRow(QStringLiteral("Receipt Printer"), drop_, 322, 42, this);
  row->setObjectName(QStringLiteral("receiptPrinterRow"));
  systemList_ = listLabel(this, "systemPrinterList");
  usbList_ = listLabel(this, "usbPrinterList");
  auto* column = new ScaledColumn(this);
  column->addWidget(row);
  auto* line = new Line(this);
  line->setObjectName(QStringLiteral("printerLine"));
  column->addWidget(line);
  auto* lists = new ScaledColumn;
  lists->setMargins(SettingRow::kInset, 16, SettingRow::kInset, 0);
  lists->setGap(12);
  lists->addWidget(systemList_);
  lists->addWidget(usbList_);
  column->addLayout(lists);
  column->addStretch();

  connect(drop_, &DropDown::chosen, this, [this](const QString& value) {
    PrinterChoice chosen{value, {}};
    for (const PrinterChoice& item : items())
      if (item.value == value) chosen = item;
    if (PrinterChoices::choosesUsbPrinter())
      choices_.chooseUsbPrinter(chosen);
    else
      choices_.choosePrinter(chosen, lastLoad_);
    shownChoice() = value;
    rebuild();
  });
  rebuild();
  showLocalPrinters();
  if (!endpoints.checkLocalServer()) {
    loaded_ = true;
    return;
  }
  if (PrinterChoices::choosesUsbPrinter()) _loadAndroidPrinter();
  runDetached(this, "printer list", loadPrinter());
}

QCoro::Task<> SettingPrinterPage::loadPrinter() {
  QPointer<SettingPrinterPage> self(this);
  // The choices object outlives nothing: copy what the load needs before the await.
  const PrinterChoices choices = choices_;
  ToastService& toasts = toasts_;
  const PrinterChoices::KioskLoad load = co_await choices.loadKioskPrinters();
  using Outcome = PrinterChoices::KioskLoad::Outcome;
  if (load.outcome == Outcome::NoKioskPrinter)
    toasts.show(QString::fromLatin1(PrinterChoices::kNoKioskPrinterMessage));
  if (load.outcome == Outcome::Loaded && !PrinterChoices::choosesUsbPrinter()) {
    items() = load.choices;
    shownChoice() = load.shownChoice;
  }
  if (!self) co_return;  // the settings and entries changed; nothing to redraw
  if (load.outcome == Outcome::Loaded || load.outcome == Outcome::NoKioskPrinter)
    self->lastLoad_ = load.printers;
  self->loaded_ = true;
  self->rebuild();
}

void SettingPrinterPage::_loadAndroidPrinter() {
  const PrinterChoices::UsbLoad load = choices_.loadUsbPrinters();
  if (!load.choices.empty()) items() = load.choices;
  if (!load.shownChoice.isEmpty()) shownChoice() = load.shownChoice;
  rebuild();
}

void SettingPrinterPage::showLocalPrinters() {
  systemList_->setText(listText(QStringLiteral("System printers"), choices_.systemPrinterNames()));
  QStringList usb;
  for (const PrinterChoice& choice : choices_.loadUsbPrinters().choices) usb << choice.label;
  usbList_->setText(listText(QStringLiteral("USB printers"), usb));
}

void SettingPrinterPage::rebuild() {
  drop_->setEntries(entriesOf(items()));
  drop_->setShownValue(shownChoice());
}

void SettingPrinterPage::relayout() {
  drop_->relayout();
  systemList_->setFont(DesignScale::font(16));
  usbList_->setFont(DesignScale::font(16));
}
