#pragma once

class QWidget;
struct KioskServices;

// What "done" does on both completion screens, all within the tap: the stack cleared with "/"
// opened, the language back to English, the cart emptied (the selected tip stays).
void completeOrderDone(const KioskServices& services, QWidget* page);
