#include "ui/card_style.h"

#include <QLabel>

#include "ui/app_theme.h"
#include "ui/drop_shadow.h"
#include "ui/fill_colour.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"

void setCardElevation(QWidget* card) { setDropShadow(card, QColor(0, 0, 0, 90), 40, {0, 10}); }

QLabel* fillTitleBar(QWidget* bar, const QString& title) {
  setFillColour(bar, AppTheme::primary);
  QLabel* label = plainLabel(title, bar);
  label->setAlignment(Qt::AlignCenter);
  setLabelColor(label, Qt::white);
  (new ScaledColumn(bar))->addWidget(label);
  return label;
}
