#pragma once

#include <QObject>
#include <array>
#include <csignal>
#include <functional>

class QSocketNotifier;

// Turns the signals that ask the program to end (SIGTERM from a service stop or a shutdown,
// SIGINT, SIGHUP) into an orderly end of the event loop, so that main() closes what it owns as on
// any quit. The handler only writes the signal's number to a pipe (async-signal-safe, errno kept,
// never blocking); the pipe's read end is watched on the event loop, which hands the signal on.
// A signal the process was started with ignored (nohup) stays ignored. One alive at a time; its
// handlers go with it, those before it back in place.
class QuitSignals : public QObject {
  Q_OBJECT
 public:
  using Quit = std::function<void(int signal)>;

  static constexpr std::array<int, 3> kHandled = {SIGTERM, SIGINT, SIGHUP};

  // An empty quit: the event loop ends with code 0.
  explicit QuitSignals(Quit quit = {}, QObject* parent = nullptr);
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  // Reads every byte the handler wrote; the last signal among them quits.
  void readPending();

  Quit quit_;
  int readEnd_ = -1;
  int writeEnd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  // What each handled signal did before, and whether this object replaced it.
  struct Previous {
    struct sigaction action {};
    bool replaced = false;
  };
  std::array<Previous, kHandled.size()> previous_{};
};
