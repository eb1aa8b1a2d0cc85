#include "ui/plain_label.h"

#include "ui/design_scale.h"

QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  label->setOpenExternalLinks(false);
  label->setText(text);
  return label;
}

QLabel* plainLabel(const QString& text, const LabelStyle& style, QWidget* parent) {
  QLabel* label = plainLabel(text, parent);
  label->setFont(DesignScale::font(style.fontSize, style.weight));
  label->setAlignment(style.alignment);
  label->setWordWrap(style.wordWrap);
  if (style.color) setLabelColor(label, *style.color);
  return label;
}

void setLabelColor(QLabel* label, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}
