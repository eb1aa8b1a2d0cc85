#pragma once

#include <QString>

// The names of the screens' routes, as the navigator opens them.
namespace RouteNames {
inline const QString start = QStringLiteral("/");
inline const QString login = QStringLiteral("/login");
inline const QString home = QStringLiteral("/home");
inline const QString joinLoyalty = QStringLiteral("/joinLoyalty");
inline const QString menu = QStringLiteral("/menu");
inline const QString option = QStringLiteral("/option");
inline const QString comboOption = QStringLiteral("/combo-option");
inline const QString viewOrder = QStringLiteral("/viewOrder");
inline const QString paymentMethod = QStringLiteral("/paymentMethod");
inline const QString tipInput = QStringLiteral("/tipInput");
inline const QString ccProcessing = QStringLiteral("/ccProcessing");
inline const QString ccSignature = QStringLiteral("/ccSignature");
inline const QString ccPaymentComplete = QStringLiteral("/ccPaymentComplete");
inline const QString qrcodePay = QStringLiteral("/qrcodePay");
inline const QString cashPaymentComplete = QStringLiteral("/cashPaymentComplete");
inline const QString receipt = QStringLiteral("/receipt");
inline const QString textOrEmail = QStringLiteral("/textOrEmail");
}  // namespace RouteNames
