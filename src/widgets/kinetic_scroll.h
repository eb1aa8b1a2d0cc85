#pragma once

class QAbstractScrollArea;
class QScrollArea;
class QWidget;

// Scrolled by the finger with momentum (QScroller), without scroll bars or overshoot; a press
// reaches the content at once, so taps stay taps.
void makeKinetic(QAbstractScrollArea* area);

// A frameless, transparent, kinetic vertical scroll area around `content`, which takes the
// area's width.
QScrollArea* kineticScrollArea(QWidget* content, QWidget* parent = nullptr);
