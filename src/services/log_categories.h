#pragma once

#include <QLoggingCategory>

// The kiosk's own categories for standard error. Debug output is off unless switched on with
// QT_LOGGING_RULES (for example "kiosk.*.debug=true"); warnings show.
Q_DECLARE_LOGGING_CATEGORY(kioskLog)  // "kiosk": start-up, screens, detached work
Q_DECLARE_LOGGING_CATEGORY(cartLog)   // "kiosk.cart": the order being built
