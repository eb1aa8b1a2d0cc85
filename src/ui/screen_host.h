#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/route_table.h"

class Navigator;
class DialogLayer;

// The content of the main window: the screens' navigator, the dialog layer above it and,
// above both, the toasts and the busy overlay. Its size sets the design scale.
class ScreenHost : public QWidget {
  Q_OBJECT
 public:
  explicit ScreenHost(RouteTable routes = {}, QWidget* parent = nullptr);
  ~ScreenHost() override;

  Navigator* navigator() const { return navigator_; }
  DialogLayer* dialogs() const { return dialogs_; }

  // The host made last that still exists.
  static ScreenHost* instance();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  Navigator* navigator_;
  DialogLayer* dialogs_;
};
