#pragma once

#include <QString>
#include <QStringView>

// Texts from outside (a server's message, a name it hands out) as the kiosk shows and keeps
// them: one line without control characters and without the format characters that change the
// text's direction or hide text (line breaks and tabs become a blank; the joiners U+200C and
// U+200D and a flag's tags stay), trimmed and cut to at most maxLength code units at the end of a
// character as the reader sees it (a grapheme cluster: never half a flag or a letter without its
// accent). Only as much of the text as the result needs is looked at.
inline constexpr qsizetype kOutsideTextLength = 200;

QString outsideText(QStringView text, qsizetype maxLength = kOutsideTextLength);

// Typed or pasted text as an entry field takes it: the same characters as outsideText kept, a
// tab as a blank and each line break ("\r\n" as one) as a blank or, with keepLineBreaks, as
// "\n"; cut to at most maxLength code units at the end of a character as the reader sees it.
// Neither trimmed nor are blanks joined, so typing goes on where it stands.
QString typedText(QStringView text, qsizetype maxLength, bool keepLineBreaks = false);

// An entry field's whole text after a change (typed, pasted, dropped, committed by an input
// method or set) as typedText keeps it, not cut, with the cursor at `cursor` moved to the same
// place in the kept text. False, changing neither, when the text is kept as it stands.
bool keepTyped(QString& text, int& cursor, bool keepLineBreaks = false);
