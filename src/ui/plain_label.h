#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <optional>

struct LabelStyle {
  double fontSize = 30;  // design units
  int weight = QFont::Normal;
  std::optional<QColor> color;  // the palette's text colour when absent
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool wordWrap = false;
};

// A label for text that may come from outside (servers, settings, the customer): always
// Qt::PlainText, so markup in it is shown as typed and links are never followed.
QLabel* plainLabel(const QString& text, QWidget* parent = nullptr);
QLabel* plainLabel(const QString& text, const LabelStyle& style, QWidget* parent = nullptr);

// The label's text colour.
void setLabelColor(QLabel* label, const QColor& color);
