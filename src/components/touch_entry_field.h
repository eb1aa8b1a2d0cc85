#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class TapArea;

// An entry box of the customer screens that the on-screen keyboard or number pad types into,
// never the system's: a box with a 2-unit border in the theme's primary colour and corners of
// radius 5, the text (shown as plain text) or, while empty, the hint; a tap emits tapped(). The
// check's message shows under the box once validate() has failed. Sizes in design units.
class TouchEntryField : public QWidget {
  Q_OBJECT
 public:
  TouchEntryField(const QString& objectName, double widthUnits, double heightUnits,
                  QWidget* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);
  void setHint(const QString& hint);
  // The check's message for a text, or an empty text when the text passes.
  void setCheck(std::function<QString(const QString&)> check) { check_ = std::move(check); }
  // Runs the check and shows or clears its message; whether the text passed.
  bool validate();
  QString errorText() const;
  // Marks the box the pads type into.
  void setActive(bool active);

  // Fonts and box size at the design scale.
  void relayout();

 Q_SIGNALS:
  void tapped();

 private:
  void refresh();

  double widthUnits_;
  double heightUnits_;
  QString text_;
  QString hint_;
  bool active_ = false;
  std::function<QString(const QString&)> check_;
  TapArea* box_;
  QLabel* shown_;
  QLabel* error_;
};
