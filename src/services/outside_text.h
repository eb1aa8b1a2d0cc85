#pragma once

#include <QString>
#include <QStringView>

// Texts from outside (a server's message, a name it hands out) as the kiosk shows and keeps
// them: one line without control or format characters (line breaks and tabs become a blank),
// trimmed and cut to at most maxLength characters, never inside a character. Only as much of
// the text as the result needs is looked at.
inline constexpr qsizetype kOutsideTextLength = 200;

QString outsideText(QStringView text, qsizetype maxLength = kOutsideTextLength);
