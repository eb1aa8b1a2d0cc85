#pragma once

// Where a QR payment stands, as its processing dialog shows it.
enum class QrcPaymentStatus { Pending, Success, InvalidBarcode, Failed, Cancelled };
