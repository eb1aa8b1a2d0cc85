#pragma once

#include <QString>

class QLabel;
class QWidget;

// The look shared by the administration cards and dialogs.

// The raised card's drop shadow (elevation 20).
void setCardElevation(QWidget* card);

// Fills bar with the theme's primary colour and centres a white plain-text title in it; the
// title's font is the caller's (it follows the design scale).
QLabel* fillTitleBar(QWidget* bar, const QString& title);
