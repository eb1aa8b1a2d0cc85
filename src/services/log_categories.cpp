#include "services/log_categories.h"

Q_LOGGING_CATEGORY(kioskLog, "kiosk", QtInfoMsg)
Q_LOGGING_CATEGORY(cartLog, "kiosk.cart", QtInfoMsg)
