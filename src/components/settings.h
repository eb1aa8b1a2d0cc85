#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class ApiClient;
class Clock;
class ClockAnimation;
class DialogHeader;
class Endpoints;
class KioskSettings;
class NetworkInterfaces;
class ProcessExit;
class QLabel;
class TapArea;
class ToastService;
class TranslationService;
struct PrinterSources;

// The System Settings dialog: a menu on the left ("Payment", "Printers", "Terminal", "Exit")
// and the page area on the right, which slides to the chosen settings page. A page is built when
// it comes into view (also in passing) and dropped once it has left it. "Exit" ends the program
// with exit code 0; the close key starts the opener's onClose and closes the dialog.
class Settings : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kWidth = 1024, kHeight = 768, kMenuWidth = 300, kPageWidth = 724,
                          kBodyHeight = 694, kEntryHeight = 69;
  static constexpr int kSlideMs = 500;
  static constexpr int kExitIndex = 3;

  // What its pages use (the texts, the settings and the local server they name, the terminal
  // registration's client, the scans' interfaces, the printer lists), the slide's clock and the
  // exit.
  struct Parts {
    TranslationService& translations;
    KioskSettings& kioskSettings;
    const Endpoints& endpoints;
    ApiClient& api;
    const NetworkInterfaces& interfaces;
    const PrinterSources& printerSources;
    Clock& clock;
    ProcessExit& processExit;
  };

  Settings(const Parts& parts, ToastService& toasts, std::function<void()> onClose,
           QWidget* parent = nullptr);

  const QStringList& menuItems() const { return menuItems_; }
  int selectedIndex() const { return selectedIndex_; }
  // The page in full view once the slide has ended; null while sliding.
  QWidget* shownPage() const;
  // Pages built now, by index (null where none).
  QWidget* builtPage(int index) const { return pages_[std::size_t(index)]; }
  bool isSliding() const;
  TapArea* menuEntry(int index) const { return entries_[std::size_t(index)]; }

  // The entry action, as a tap on entry i runs it.
  void select(int index);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* makePage(int index);
  void ensureBuilt(int index);
  void placePages();
  void dropHiddenPages();
  void refreshMenu();
  void relayout();

  const Parts parts_;
  ToastService& toasts_;
  std::function<void()> onClose_;
  QStringList menuItems_;
  int selectedIndex_ = 0;
  DialogHeader* header_;
  QWidget* menu_;
  QWidget* area_;
  std::array<TapArea*, 4> entries_{};
  std::array<QLabel*, 4> entryLabels_{};
  std::array<QPointer<QWidget>, 3> pages_{};
  ClockAnimation* slide_;
  double position_ = 0;  // the page index at the area's left edge, fractional while sliding
  double slideFrom_ = 0;
  int slideTo_ = 0;
};
