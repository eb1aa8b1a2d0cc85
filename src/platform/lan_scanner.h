#pragma once

#include <QObject>
#include <QString>
#include <functional>

// Tries a TCP connection to every host of a /24 network on one port, all attempts at once, and
// reports each host as its attempt ends: accepted, or not (refused, unreachable, timed out). An
// accepted connection is closed at once without sending anything.
//
// Safety: while loopback-only is in force the scanner refuses every prefix but 127.0.0, so a
// test can never sweep a real network. It is in force when switched on for the process
// (setLoopbackOnly; the test support does it), when the environment variable
// KIOSK_LAN_SCAN_LOOPBACK_ONLY is set to anything but "0", or when Qt's test mode is on
// (QStandardPaths::setTestModeEnabled).
class LanScanner : public QObject {
  Q_OBJECT
 public:
  // Runs fn after ms milliseconds unless context is destroyed first (the kiosk clock's
  // schedule, so tests drive the time-outs).
  using Schedule = std::function<void(int ms, QObject* context, std::function<void()> fn)>;

  static constexpr int kDefaultAttemptTimeoutMs = 3000;
  static constexpr int kHostCount = 255;  // prefix.1 to prefix.255

  explicit LanScanner(Schedule schedule, QObject* parent = nullptr);
  ~LanScanner() override;

  // Time-out of each attempt, from its start; at least 1 ms.
  void setAttemptTimeoutMs(int ms);

  // Starts the attempts to prefix.1 .. prefix.255 on port. The prefix is three dotted decimal
  // numbers from 0 to 255 without a trailing "." (e.g. "192.168.1"). False, and nothing started,
  // for a malformed prefix, a port outside 1..65535, a scan already running, or a prefix other
  // than 127.0.0 while loopback-only is in force.
  bool scan(const QString& prefix, int port);

  // Attempts started and not yet ended.
  int pending() const { return pending_; }

  static bool isValidPrefix(const QString& prefix);
  // Whether scan() would take the prefix: valid, and 127.0.0 while loopback-only is in force.
  static bool allows(const QString& prefix);
  static void setLoopbackOnly(bool on);
  static bool loopbackOnly();
  static constexpr const char* kLoopbackPrefix = "127.0.0";

 Q_SIGNALS:
  // One per host, in the order the attempts end; address in dotted form.
  void reported(const QString& address, bool accepted);
  // After the last report of a scan.
  void finished();

 private:
  void attempt(const QString& address, quint16 port);
  void end(QObject* socket, const QString& address, bool accepted);

  Schedule schedule_;
  int attemptTimeoutMs_ = kDefaultAttemptTimeoutMs;
  int pending_ = 0;
};
