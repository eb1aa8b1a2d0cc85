#pragma once

#include <string_view>

// Every key of the settings table, exactly as stored. Texts default to "", booleans to false.
namespace SettingsKeys {
inline constexpr std::string_view localServerIP = "localServerIP";
inline constexpr std::string_view printServerIp = "printServerIp";
inline constexpr std::string_view cloudApiServer = "cloudApiServer";
inline constexpr std::string_view messageApiServer = "messageApiServer";
inline constexpr std::string_view qrPaymentProxyServer = "qrPaymentProxyServer";
inline constexpr std::string_view deviceId = "deviceId";
inline constexpr std::string_view companyId = "companyId";
inline constexpr std::string_view branchId = "branchId";
inline constexpr std::string_view terminalName = "terminalName";
inline constexpr std::string_view printerId = "printerId";
inline constexpr std::string_view printerName = "printerName";
inline constexpr std::string_view androidPrinter = "androidPrinter";
inline constexpr std::string_view ccTerminalType = "ccTerminalType";
inline constexpr std::string_view terminalIp = "TerminalIp";
inline constexpr std::string_view terminalModel = "terminalModel";
inline constexpr std::string_view creditCardTestingMode = "CreditCardTestingMode";      // boolean
inline constexpr std::string_view acceptCreditCardPayment = "acceptCreditCardPayment";  // boolean
inline constexpr std::string_view logoUrl = "logoUrl";
inline constexpr std::string_view branch = "branch";  // JSON text of the current branch record
inline constexpr std::string_view orderNo = "orderNo";
inline constexpr std::string_view customerId = "customerId";
inline constexpr std::string_view staffPasscode =
    "staffPasscode";  // four digits; see StaffPasscode
// Wrong passcode entries in a row, and the kiosk-clock moment (ms since the epoch, as text) before
// which no entry is checked; see StaffPasscode.
inline constexpr std::string_view passcodeWrongEntries = "passcodeWrongEntries";
inline constexpr std::string_view passcodeBlockedUntil = "passcodeBlockedUntil";
}  // namespace SettingsKeys
