#pragma once

#include <QColor>

// The one theme of the run; the screens take their colours from here.
namespace AppTheme {
inline const QColor primary(108, 190, 191);  // titles, highlights, icons, button outlines
inline const QColor primaryLight(209, 231, 229);
inline const QColor primaryDark(5, 101, 132);
inline const QColor accent(35, 137, 169);
inline const QColor background(243, 245, 245);  // tiles and panels
inline const QColor text(74, 74, 74);           // the standard dark text
inline const QColor cursor(138, 138, 138);      // text cursor and secondary grey
inline const QColor grey(158, 158, 158);        // the toolkit's standard grey
inline const QColor error(211, 47, 47);         // a field's error line

// The labels of the on-screen keyboard and number pad.
inline const QColor textSelection(36, 92, 110);
}  // namespace AppTheme
