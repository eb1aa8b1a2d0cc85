#pragma once

// What the memory measurements share: the process's resident memory, and a fake server in a
// child process, so that only the measured side's memory is this process's.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <string>

// VmRSS and VmHWM of a process (this one unless named), in MiB; zero when it is gone.
struct Resident {
  double rss = 0, hwm = 0;
};

inline Resident resident(const QString& process = QStringLiteral("self")) {
  Resident r;
  QFile status(QStringLiteral("/proc/%1/status").arg(process));
  if (!status.open(QIODevice::ReadOnly)) return r;
  for (const QByteArray& line : status.readAll().split('\n')) {
    const double mb = line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    if (line.startsWith("VmRSS:")) r.rss = mb;
    if (line.startsWith("VmHWM:")) r.hwm = mb;
  }
  return r;
}

struct Child {
  pid_t pid = -1;
  std::string line;  // what it told, empty when nothing
};

// Runs serve(out) in a child process that ends with this one at the latest; the child tells
// (tellParent) one line once it serves, its address, then serves on.
inline Child startChild(const std::function<int(int out)>& serve) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    _exit(serve(fds[1]));
  }
  close(fds[1]);
  Child started{child, {}};
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') started.line += c;
  close(fds[0]);
  return started;
}

// Ends the child and waits for it.
inline void endChild(const Child& child) {
  if (child.pid <= 0) return;
  kill(child.pid, SIGTERM);
  waitpid(child.pid, nullptr, 0);
}

// In the child: the line for startChild.
inline bool tellParent(int out, const QByteArray& line) {
  const QByteArray text = line + '\n';
  const bool told = write(out, text.constData(), std::size_t(text.size())) == text.size();
  close(out);
  return told;
}
