#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "ui/design_scale.h"
#include "ui/route_table.h"

class Clock;
class DialogLayer;
class Navigator;
class ToastService;

// The content of the main window: the screens' navigator in the largest column of the portrait
// design's proportions (centred, black bars beside or above it), the dialog layer over the whole
// window and, above both, the toasts and the busy overlay. Its size sets the design scales.
class ScreenHost : public QWidget {
  Q_OBJECT
 public:
  // The screens and dialogs run on clock; the overlays of toasts are drawn here while the host
  // lives.
  ScreenHost(Clock& clock, ToastService& toasts, RouteTable routes = {}, QWidget* parent = nullptr);
  ~ScreenHost() override;

  Navigator* navigator() const { return navigator_; }
  DialogLayer* dialogs() const { return dialogs_; }

  // Where an area lies: the screens' column, or the whole window.
  QRect areaRect(DesignScale::Area area) const;
  // The area a toast or the busy overlay shown now is drawn for: the whole window while staff
  // are in front (a staff dialog is open, or the top screen is the staff log-in), else the
  // screens' column.
  DesignScale::Area overlayArea() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  ToastService& toasts_;
  Navigator* navigator_;
  DialogLayer* dialogs_;
};
