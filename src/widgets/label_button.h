#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "widgets/tap_area.h"

// A text button on a rounded face with an optional outline, sizes in design units. Disabled, it
// is drawn in light grey with a grey label.
class LabelButton : public TapArea {
  Q_OBJECT
 public:
  struct Look {
    QColor fill = Qt::white;
    QColor outline = Qt::transparent;
    double outlineUnits = 2;
    double radiusUnits = 8;
    QColor label = Qt::black;
    double labelUnits = 30;
    int weight = QFont::Bold;
  };

  explicit LabelButton(Look look, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const { return text_; }
  const Look& look() const { return look_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
  QString text_;
};
