#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QUrl>

class ApiClient;
class Endpoints;
class KioskSettings;

// Registers the kiosk with the local server as one of its terminals, under its device id; the
// server answers with the kiosk's terminal name.
struct TerminalRegistration {
  enum class Outcome {
    Registered,    // 200 with a text body: the name is stored as "terminalName"
    OtherSuccess,  // 201 to 299: nothing stored; message is the answer's reason phrase
    Failed,        // no answer, another status, or a 200 body that is not text: show nothing
  };

  Outcome outcome = Outcome::Failed;
  QString terminalName;  // Registered only
  // What the page shows as a toast; empty when it shows nothing.
  QString message;

  static constexpr const char* kSuccessMessage = "Set terminal successful";

  // GET <local server>api/Data/terminal?computer_name=<deviceId>, the id carried exactly as one
  // query value. Invalid when no local server address is set.
  static QUrl requestUrl(const Endpoints& endpoints, const QString& deviceId);

  // Sends the registration for the stored "deviceId" through api to the stored local server and
  // stores the name it answers. Never throws; runs to its end even when the page that started it
  // is gone.
  static QCoro::Task<TerminalRegistration> run(ApiClient& api, const Endpoints& endpoints,
                                               KioskSettings& settings);
};
