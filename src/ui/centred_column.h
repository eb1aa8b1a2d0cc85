#pragma once

class QWidget;

// A full-size holder that shows a dialog's card at its size hint, centred in both directions,
// for the dialogs that the dialog layer lays over the whole window.
QWidget* centredColumn(QWidget* card);
