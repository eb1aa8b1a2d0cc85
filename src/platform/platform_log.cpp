#include "platform/platform_log.h"

Q_LOGGING_CATEGORY(platformLog, "kiosk.platform", QtInfoMsg)
