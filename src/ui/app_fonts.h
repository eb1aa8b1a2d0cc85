#pragma once

#include <QStringList>

// The interface font: "Roboto" for Latin text, then a CJK family for Chinese.
class AppFonts {
 public:
  // Families in the order the application font tries them.
  static QStringList families();
  // Registers the font files under assets/fonts (when shipped with the program) and makes the
  // family list the application font. Needs the QApplication. True when "Roboto" is there.
  static bool install();
};
