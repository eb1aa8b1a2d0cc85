#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// Code points of the icon font KelIcons that the screens use. The font itself is not shipped;
// these glyphs are drawn here.
namespace KelIcon {
inline constexpr uint food = 0xE8B6;  // a category icon, also shown for unknown ones
// Category icons of the sample store.
inline constexpr uint drink = 0xE544;
inline constexpr uint breakfast = 0xE556;
inline constexpr uint sides = 0xE56C;
inline constexpr uint person = 0xE7FD;
inline constexpr uint star = 0xE838;
inline constexpr uint combo = 0xE8D1;
inline constexpr uint removeLine = 0xF2BA;
inline constexpr uint stay = 0xF309;
inline constexpr uint plus = 0xF314;
inline constexpr uint toGo = 0xF316;
inline constexpr uint minus = 0xF31E;
inline constexpr uint enter = 0xF353;
inline constexpr uint poweredBy = 0xF355;
inline constexpr uint notes = 0xF3AD;
inline constexpr uint cash = 0xF3AE;
inline constexpr uint creditCard = 0xF3AF;
}  // namespace KelIcon

// Icons the screens take from the platform's standard set.
enum class StandardIcon { Settings, Backspace, Close, Email, Key, Block, ExpandMore };

// Simple vector icons, drawn in one colour at any size. An unknown code point draws nothing:
// its pixmap is transparent.
class Icons {
 public:
  static bool has(uint codePoint);
  static QPixmap pixmap(uint codePoint, int sizePx, QColor color);
  static QIcon icon(uint codePoint, QColor color);
  static QPixmap pixmap(StandardIcon which, int sizePx, QColor color);
  static QIcon icon(StandardIcon which, QColor color);
  // A code point written in hexadecimal without "0x" (as the menu data gives it); 0 when the
  // text is not one.
  static uint fromHex(const QString& text);
};
