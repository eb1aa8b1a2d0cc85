#include "services/qr_payment_status.h"

QString qrcPaymentStatusText(QrcPaymentStatus status) {
  static const char* const names[] = {"Pending", "Success", "InvalidBarcode", "Failed",
                                      "Cancelled"};
  return QStringLiteral("QrcPaymentStatus.") + QLatin1String(names[int(status)]);
}
