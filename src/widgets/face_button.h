#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "widgets/tap_area.h"

class QLabel;

// A text button of the customer screens: a rounded face with an optional outline and a centred
// label. Corner radius, outline width and font size are design units; the label's text is set
// by the screen (looked up), so a language change is the screen's retranslate().
class FaceButton : public TapArea {
  Q_OBJECT
 public:
  struct Look {
    QColor fill = Qt::white;
    QColor outline = Qt::transparent;
    double outlineWidth = 0;
    double radius = 8;
    QColor labelColor = Qt::black;
    double fontSize = 30;
    int weight = QFont::Bold;
  };

  explicit FaceButton(Look look, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const;
  const Look& look() const { return look_; }
  QLabel* label() const { return label_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void applyScale();

  Look look_;
  QLabel* label_;
};

// Paints the widget's rect as a rounded face with an optional outline inside its edge; radius
// and outline width in design units.
void paintFace(QWidget* widget, QColor fill, double radiusUnits, QColor outline = Qt::transparent,
               double outlineUnits = 0);

// The looks the checkout screens share.
namespace FaceLooks {
// "back": white, thin dark outline, dark label.
FaceButton::Look back();
// "ok" of a message box: white with a grey outline of 2.
FaceButton::Look ok();
// A main action: white bold label on the colour.
FaceButton::Look filled(QColor colour);
}  // namespace FaceLooks
