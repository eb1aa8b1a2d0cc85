#pragma once

class QAbstractScrollArea;

// Makes a scroll area follow the finger: a drag scrolls its viewport with momentum and without
// overshoot, while a press reaches the content at once, so taps stay taps.
void enableFingerScroll(QAbstractScrollArea* area);
