#pragma once

#include <QString>
#include <QStringView>

// Texts from outside (a server's message, a name it hands out) as the kiosk shows and keeps
// them: one line without control or format characters (line breaks and tabs become a blank),
// trimmed and cut to at most maxLength characters, never inside a character. Only as much of
// the text as the result needs is looked at.
inline constexpr qsizetype kOutsideTextLength = 200;

QString outsideText(QStringView text, qsizetype maxLength = kOutsideTextLength);

// Typed or pasted text as an entry field takes it: without control or format characters, a tab
// as a blank and each line break ("\r\n" as one) as a blank or, with keepLineBreaks, as "\n";
// cut to at most maxLength characters, never inside a character. Neither trimmed nor are blanks
// joined, so typing goes on where it stands.
QString typedText(QStringView text, qsizetype maxLength, bool keepLineBreaks = false);
