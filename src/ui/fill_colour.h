#pragma once

#include <QColor>

class QWidget;

// Fills the widget's background with one colour (its palette's window colour, auto-filled).
void setFillColour(QWidget* widget, const QColor& colour);
