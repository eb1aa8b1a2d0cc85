// Prepares the demo kiosk's settings file: the demo's keys are added where the file has none, and
// what is there already (what staff changed in an earlier demo) stays. With --first-start the
// branch, company and device ids are taken out, so the kiosk starts at the staff log-in. Prints
// the staff passcode that opens the system settings.
//
//   kiosk_demo_settings <settings.json> [--first-start]

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <string>
#include <utility>

#include "foundation/byte_view.h"
#include "generated/json/base/json.h"
#include "generated/json/base/json_text.h"
#include "platform/durable_file.h"
#include "services/settings_keys.h"
#include "services/staff_passcode.h"

namespace {

QTextStream& err() {
  static QTextStream stream(stderr);
  return stream;
}

// Every fake server on 127.0.0.1, card payment on with a terminal the fake payment server drives.
Json demoKeys(bool firstStart) {
  Json keys = Json::object();
  keys[std::string(SettingsKeys::localServerIP)] = "127.0.0.1";
  keys[std::string(SettingsKeys::cloudApiServer)] = "http://127.0.0.1:5010/";
  keys[std::string(SettingsKeys::messageApiServer)] = "http://127.0.0.1:5011/";
  keys[std::string(SettingsKeys::qrPaymentProxyServer)] = "http://127.0.0.1:5012/";
  keys[std::string(SettingsKeys::acceptCreditCardPayment)] = true;
  keys[std::string(SettingsKeys::ccTerminalType)] = "pax";
  keys[std::string(SettingsKeys::terminalModel)] = "s300";
  keys[std::string(SettingsKeys::terminalIp)] = "127.0.0.1";
  if (!firstStart) {
    keys[std::string(SettingsKeys::branchId)] = "branch-1";
    keys[std::string(SettingsKeys::companyId)] = "company-1";
    keys[std::string(SettingsKeys::deviceId)] = "demo-kiosk";
  }
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  const bool firstStart = args.contains(QStringLiteral("--first-start"));
  QString path;
  for (const QString& arg : args)
    if (!arg.startsWith(QLatin1String("--"))) path = arg;
  if (path.isEmpty()) {
    err() << "usage: kiosk_demo_settings <settings.json> [--first-start]" << Qt::endl;
    return 2;
  }

  Json table = Json::object();
  QFile in(path);
  if (in.exists()) {
    if (!in.open(QIODevice::ReadOnly)) {
      err() << "cannot read " << path << ": " << in.errorString() << Qt::endl;
      return 1;
    }
    const QByteArray bytes = in.readAll();
    table = parseJson(viewOf(bytes));
    if (!table.is_object()) {
      // Left as it is: the kiosk itself sets such a file aside and starts afresh.
      err() << path << " is not a JSON object; move it away to start the demo afresh" << Qt::endl;
      return 1;
    }
  }

  int added = 0;
  const Json keys = demoKeys(firstStart);
  for (const auto& [key, value] : keys.items()) {
    if (table.contains(key)) continue;
    table[key] = value;
    ++added;
  }
  int removed = 0;
  if (firstStart) {
    for (std::string_view key :
         {SettingsKeys::branchId, SettingsKeys::companyId, SettingsKeys::deviceId})
      removed += int(table.erase(std::string(key)));
  }

  // Owner-only, as the kiosk keeps it.
  const DurableFile::Result written =
      DurableFile::write(path, table.dump(2), DurableFile::ownerOnly);
  if (!written) {
    err() << "cannot write " << path << ": " << QString::fromStdString(written.error) << Qt::endl;
    return 1;
  }

  const auto stored = table.find(std::string(SettingsKeys::staffPasscode));
  const std::string passcode =
      stored != table.end() && stored->is_string() && !stored->get<std::string>().empty()
          ? stored->get<std::string>()
          : std::string(StaffPasscode::kFirstValue);
  QTextStream out(stdout);
  out << "settings " << path << ": " << added << " demo keys added, " << (int(table.size()) - added)
      << " kept" << (removed ? ", branch ids taken out" : "") << Qt::endl
      << "staff passcode of the settings (the icon at the top right of the attract screen): "
      << QString::fromStdString(passcode) << Qt::endl;
  return 0;
}
