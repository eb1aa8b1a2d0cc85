#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "widgets/tap_area.h"

// A text button of the customer screens: a rounded face with an optional outline and a centred,
// wrapped label, sizes in design units. The label's text is set by the screen (looked up), so a
// language change is the screen's retranslate(). Disabled, it is drawn in light grey with a grey
// label unless its look keeps its colours.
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
    bool greyWhenDisabled = true;
  };

  explicit LabelButton(Look look, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
  QString text_;
};

// Paints the widget's rect as a rounded face with an optional outline inside its edge; radius
// and outline width in design units.
void paintFace(QWidget* widget, QColor fill, double radiusUnits, QColor outline = Qt::transparent,
               double outlineUnits = 0);

// The looks the checkout screens share; they keep their colours when disabled.
namespace FaceLooks {
// "back": white, thin dark outline, dark label.
LabelButton::Look back();
// "ok" of a message box: white with a grey outline of 2.
LabelButton::Look ok();
// A main action: white bold label on the colour.
LabelButton::Look filled(QColor colour);
}  // namespace FaceLooks
