#pragma once

class CartProvider;
class QWidget;
class TranslationService;

// What "done" does on both completion screens, all within the tap: the stack cleared with "/"
// opened, the language back to English, the cart emptied (the selected tip stays).
void completeOrderDone(TranslationService& translations, CartProvider& cart, QWidget* page);
