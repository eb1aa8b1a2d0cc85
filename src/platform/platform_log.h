#pragma once

#include <QLoggingCategory>

// The platform layers' category, "kiosk.platform" (below the services and their kioskLog):
// debug output off unless switched on with QT_LOGGING_RULES ("kiosk*.debug=true").
Q_DECLARE_LOGGING_CATEGORY(platformLog)
