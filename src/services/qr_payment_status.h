#pragma once

#include <QString>

// Where a QR payment stands, as its processing dialog shows it.
enum class QrcPaymentStatus { Pending, Success, InvalidBarcode, Failed, Cancelled };
// "QrcPaymentStatus." followed by the value's name.
QString qrcPaymentStatusText(QrcPaymentStatus status);
