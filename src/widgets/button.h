#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// The plain coloured text button of the administration screens: a filled box with rounded
// corners and a white label in the middle. No pressed look. Sizes in logical pixels.
class Button : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    double height = 0;
    double width = 0;
    QString label;
    double labelSize = 14;
    double cornerRadius = 0;
    std::function<void()> onTap;  // a tap does nothing when absent
    std::optional<QColor> color;  // the theme's primary colour when absent
  };

  explicit Button(Options options, QWidget* parent = nullptr);

  const Options& options() const { return options_; }
  QColor fillColor() const;
  void setLabel(const QString& label);
  // New box and label sizes, as when the screen's scale changes.
  void setSizes(double width, double height, double labelSize);

  QSize sizeHint() const override;

 Q_SIGNALS:
  void tapped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Options options_;
  bool pressed_ = false;
};
