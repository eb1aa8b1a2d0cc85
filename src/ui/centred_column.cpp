#include "ui/centred_column.h"

#include <QVBoxLayout>
#include <QWidget>

QWidget* centredColumn(QWidget* card) {
  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("centredColumn"));
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch();
  layout->addWidget(card, 0, Qt::AlignHCenter);
  layout->addStretch();
  return column;
}
