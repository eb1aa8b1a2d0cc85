// The resident memory of the kiosk program at the menu with a large store: the real `kiosk`
// binary on an X server of its own (Xvfb, 1080 x 1920) against the demo's fake servers, which
// serve a generated store (100 categories, each item with its own picture). Each run has a
// network of its own (a fresh loopback, where the servers take their fixed ports) and a display
// number Xvfb picked, so runs beside each other never meet. The customer's road is tapped with
// xdotool: the attract screen, "To Go", then the menu; once the menu's pictures in sight have
// loaded and nothing moves, VmRSS and VmHWM are read. One line per kiosk and size:
//
//   kiosk=<name> items=<n> rss_attract_mb=... rss_menu_mb=... hwm_mb=... hwm_over_rest=...
//
// and with --split, for each kiosk at the first size, where the memory at the menu goes, each
// part worked out by difference (see splitOf):
//
//   kiosk=<name> items=<n> split qt_fonts_mb=... pictures_mb=... records_mb=... parser_mb=...
//
//   kiosk_menu_memory [--kiosk name=path]... [--split] [--no-pictures] [items...]
//   (default: this build's kiosk, 8000 and 32000 items; --no-pictures: the servers refuse every
//   picture)

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "large_stores.h"
#include "process_memory.h"

namespace {

// A fresh loopback of this process's own: a new network namespace (as root), else one in a
// user namespace of its own; then lo is brought up.
bool ownNetwork() {
  if (unshare(CLONE_NEWNET) != 0) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags |= IFF_UP;
  up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  close(fd);
  return up;
}

Resident residentOf(qint64 pid) { return resident(QString::number(pid)); }

// The resident MiB of a process's mappings, by what they hold.
struct Mapped {
  double fonts = 0, libraries = 0, anonymous = 0, other = 0;
  double parser = 0;  // anonymous mappings of the sizes of the store reader's buffers
};
Mapped mappedOf(qint64 pid, std::size_t storeBytes) {
  Mapped m;
  QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
  if (!smaps.open(QIODevice::ReadOnly)) return m;
  // The reader's parser holds three buffers for its capacity (json_bytes.cpp), each a mapping of
  // its own: the tape (8 bytes a text byte), the strings (5/3) and the index of the structure
  // (4); a mapping of one of these sizes for the store's text, within the 2 MiB the mappings are
  // rounded to, is taken as one of them.
  const auto parserLike = [storeBytes](double bytes) {
    for (double share : {8.0, 5.0 / 3, 4.0})
      if (std::abs(bytes - share * double(storeBytes)) <= 2.0 * (1 << 20)) return true;
    return false;
  };
  QString kind;
  double size = 0;
  for (const QByteArray& line : smaps.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() >= 5 && fields[0].contains('-') && !line.endsWith(':')) {
      const QList<QByteArray> range = fields[0].split('-');
      size = double(range[1].toULongLong(nullptr, 16) - range[0].toULongLong(nullptr, 16));
      const QString path = fields.size() >= 6 ? QString::fromLocal8Bit(fields[5]) : QString();
      if (path.contains(QRegularExpression(QStringLiteral("\\.(ttf|ttc|otf|pfb)$"))))
        kind = QStringLiteral("fonts");
      else if (path.contains(QLatin1String(".so")))
        kind = QStringLiteral("libraries");
      else if (path.isEmpty())  // large blocks are mappings of their own, outside the heap
        kind = parserLike(size) ? QStringLiteral("parser") : QStringLiteral("anonymous");
      else if (path == QLatin1String("[heap]"))
        kind = QStringLiteral("anonymous");
      else
        kind = QStringLiteral("other");
      continue;
    }
    if (!line.startsWith("Rss:")) continue;
    const double mb = fields.value(1).toDouble() / 1024;
    if (kind == QLatin1String("fonts")) m.fonts += mb;
    if (kind == QLatin1String("libraries")) m.libraries += mb;
    if (kind == QLatin1String("anonymous")) m.anonymous += mb;
    if (kind == QLatin1String("parser")) m.parser += mb;
    if (kind == QLatin1String("other")) m.other += mb;
  }
  return m;
}

struct Kiosk {
  QString name, path;
};

struct Measure {
  bool ok = false;
  QString error;
  Resident attract, menu;
  Mapped mapped;
};

enum class Store { Generated, Sample };

// Lines that a process wrote so far, read as it runs.
struct Log {
  QProcess* process;
  QByteArray text;
  int lines() {
    text += process->readAllStandardOutput();
    return int(text.count('\n'));
  }
};

void stop(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
}

// One run of a kiosk in the network of this process.
Measure runOnce(const Kiosk& kiosk, int items, Store store, bool pictures) {
  Measure result;
  QTemporaryDir dir;
  if (!dir.isValid()) return {false, QStringLiteral("no temporary directory")};
  const QString storePath = dir.filePath(QStringLiteral("store.json"));
  const std::string text =
      store == Store::Sample ? sampleStoreText() : menuStoreText(items, "127.0.0.1");
  std::ofstream(storePath.toStdString(), std::ios::binary) << text;

  // The X server: it writes the display it took.
  int displayPipe[2];
  if (pipe(displayPipe) != 0) return {false, QStringLiteral("no pipe")};
  QProcess xvfb;
  xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  xvfb.setChildProcessModifier([fd = displayPipe[1]] { fcntl(fd, F_SETFD, 0); });
  xvfb.start(QStringLiteral("Xvfb"),
             {QStringLiteral("-displayfd"), QString::number(displayPipe[1]),
              QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1080x1920x24"),
              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  close(displayPipe[1]);
  std::string display;
  char c = 0;
  while (read(displayPipe[0], &c, 1) == 1 && c != '\n') display += c;
  close(displayPipe[0]);
  if (display.empty()) return {false, QStringLiteral("Xvfb did not start")};
  const QString displayName = QStringLiteral(":") + QString::fromStdString(display);

  QProcess servers;
  QStringList serverArgs{storePath};
  if (!pictures) serverArgs << QStringLiteral("--no-pictures");
  servers.start(QStringLiteral(KIOSK_DEMO_SERVERS), serverArgs);
  Log serverLog{&servers, {}};
  QElapsedTimer waited;
  waited.start();
  while (!serverLog.text.contains("pictures served") && waited.elapsed() < 60000 &&
         servers.state() != QProcess::NotRunning) {
    servers.waitForReadyRead(200);
    serverLog.lines();
  }
  if (!serverLog.text.contains("pictures served")) {
    stop(servers);
    stop(xvfb);
    return {false, QStringLiteral("the fake servers did not start")};
  }

  const QString config = dir.filePath(QStringLiteral("config"));
  const QString settings = config + QStringLiteral("/velmix/kiosk/settings.json");
  QDir().mkpath(QFileInfo(settings).path());
  if (QProcess::execute(QStringLiteral(KIOSK_DEMO_SETTINGS), {settings}) != 0) {
    stop(servers);
    stop(xvfb);
    return {false, QStringLiteral("the settings were not written")};
  }

  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), displayName);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
  environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.setStandardOutputFile(QProcess::nullDevice());
  program.start(kiosk.path, {});
  if (!program.waitForStarted(10000)) {
    stop(servers);
    stop(xvfb);
    return {false, QStringLiteral("the kiosk did not start: ") + kiosk.path};
  }
  const qint64 pid = program.processId();

  // Waits until the servers have seen `requests` store downloads and then nothing new for 3 s,
  // with the kiosk's memory still; false after two minutes.
  const auto settleAfterDownloads = [&](int downloads) {
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    int lines = serverLog.lines();
    double rss = residentOf(pid).rss;
    while (total.elapsed() < 120000 && program.state() == QProcess::Running) {
      servers.waitForReadyRead(250);
      const int now = serverLog.lines();
      const double rssNow = residentOf(pid).rss;
      if (now != lines || std::abs(rssNow - rss) > 0.2) quiet.restart();
      lines = now;
      rss = rssNow;
      if (int(serverLog.text.count("GET /api/datas/quillfern/")) >= downloads &&
          quiet.elapsed() > 3000)
        return true;
    }
    return false;
  };
  const auto tap = [&](int x, int y) {
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), displayName);
    xdotool.setProcessEnvironment(env);
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                   QStringLiteral("click"), QStringLiteral("1")});
    return xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
  };

  if (!settleAfterDownloads(1)) {
    result.error = QStringLiteral("the attract screen did not settle");
  } else {
    result.attract = residentOf(pid);
    // The attract screen, then "To Go" on the order-type screen once it has slid in.
    if (!tap(540, 1500)) {
      result.error = QStringLiteral("xdotool could not tap");
    } else {
      QThread::msleep(1500);
      tap(306, 960);
      if (!settleAfterDownloads(2)) {
        result.error = QStringLiteral("the menu did not settle");
      } else {
        result.menu = residentOf(pid);
        result.mapped = mappedOf(pid, text.size());
        // For a closer look: the process's mappings as they stand.
        const QByteArray keep = qgetenv("KIOSK_MEMORY_SMAPS");
        QFile from(QStringLiteral("/proc/%1/smaps").arg(pid));
        QFile to(QString::fromLocal8Bit(keep) +
                 QStringLiteral("-%1-%2.smaps").arg(kiosk.name).arg(items));
        if (!keep.isEmpty() && from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly))
          to.write(from.readAll());
        if (!keep.isEmpty() && !qgetenv("KIOSK_MEMORY_GDB").isEmpty())
          QProcess::execute(
              QStringLiteral("gdb"),
              {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
               QStringLiteral("-ex"), QString::fromLocal8Bit(qgetenv("KIOSK_MEMORY_GDB"))});
        result.ok = true;
      }
    }
  }
  stop(program);
  stop(servers);
  stop(xvfb);
  return result;
}

// A run in a process of its own with a network of its own; the measure comes back through a pipe.
Measure run(const Kiosk& kiosk, int items, Store store, bool pictures) {
  int fds[2];
  if (pipe(fds) != 0) return {false, QStringLiteral("no pipe")};
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) return {false, QStringLiteral("no fork")};
  if (child == 0) {
    close(fds[0]);
    Measure m;
    if (!ownNetwork()) {
      m.error = QStringLiteral("no network of its own can be made here (run as root)");
    } else {
      int argc = 1;
      char name[] = "kiosk_menu_memory";
      char* argv[] = {name, nullptr};
      QCoreApplication app(argc, argv);
      m = runOnce(kiosk, items, store, pictures);
    }
    const QString line = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 ")
                             .arg(m.ok)
                             .arg(m.attract.rss)
                             .arg(m.attract.hwm)
                             .arg(m.menu.rss)
                             .arg(m.menu.hwm)
                             .arg(m.mapped.fonts)
                             .arg(m.mapped.libraries)
                             .arg(m.mapped.anonymous)
                             .arg(m.mapped.parser)
                             .arg(m.mapped.other) +
                         m.error + QLatin1Char('\n');
    const QByteArray bytes = line.toUtf8();
    if (write(fds[1], bytes.constData(), std::size_t(bytes.size())) < 0) _exit(1);
    close(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  QByteArray answer;
  char buffer[512];
  ssize_t got = 0;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) answer.append(buffer, got);
  close(fds[0]);
  waitpid(child, nullptr, 0);
  const QList<QByteArray> f = answer.trimmed().split(' ');
  Measure m;
  if (f.size() < 10) return {false, QStringLiteral("the run ended without a measure")};
  m.ok = f[0] == "1";
  m.attract = {f[1].toDouble(), f[2].toDouble()};
  m.menu = {f[3].toDouble(), f[4].toDouble()};
  m.mapped = {f[5].toDouble(), f[6].toDouble(), f[7].toDouble(), f[9].toDouble(), f[8].toDouble()};
  m.error = QString::fromUtf8(f.mid(10).join(' '));
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Kiosk> kiosks;
  std::vector<int> sizes;
  bool split = false;
  bool pictures = true;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == QLatin1String("--kiosk") && i + 1 < argc) {
      const QString value = QString::fromLocal8Bit(argv[++i]);
      const qsizetype equals = value.indexOf(QLatin1Char('='));
      kiosks.push_back(equals > 0 ? Kiosk{value.left(equals), value.mid(equals + 1)}
                                  : Kiosk{value, value});
    } else if (arg == QLatin1String("--split")) {
      split = true;
    } else if (arg == QLatin1String("--no-pictures")) {
      pictures = false;
    } else if (arg.toInt() > 0) {
      sizes.push_back(arg.toInt());
    } else {
      std::fprintf(stderr,
                   "usage: kiosk_menu_memory [--kiosk name=path]... [--split] [--no-pictures] "
                   "[items...]\n");
      return 2;
    }
  }
  if (kiosks.empty()) kiosks.push_back({QStringLiteral("this"), QStringLiteral(KIOSK_BINARY)});
  if (sizes.empty()) sizes = {8000, 32000};

  int failed = 0;
  for (int items : sizes)
    for (const Kiosk& kiosk : kiosks) {
      const Measure m = run(kiosk, items, Store::Generated, pictures);
      if (!m.ok) {
        std::printf("kiosk=%s items=%d failed: %s\n", qPrintable(kiosk.name), items,
                    qPrintable(m.error));
        ++failed;
        continue;
      }
      std::printf(
          "kiosk=%s items=%d store_mb=%.1f rss_attract_mb=%.1f rss_menu_mb=%.1f hwm_mb=%.1f "
          "hwm_over_rest=%.2f fonts_mb=%.1f libraries_mb=%.1f anonymous_mb=%.1f parser_mb=%.1f\n",
          qPrintable(kiosk.name), items,
          double(menuStoreText(items, "127.0.0.1").size()) / (1 << 20), m.attract.rss, m.menu.rss,
          m.menu.hwm, m.menu.hwm / m.menu.rss, m.mapped.fonts, m.mapped.libraries,
          m.mapped.anonymous, m.mapped.parser);
      std::fflush(stdout);
    }
  // The split at the first size: the sample store's menu without pictures is Qt, the fonts, the
  // screens and a store's fixed part; the large store's run without pictures takes the pictures
  // out; the parser is what its buffers hold; the rest that the large store adds is its records
  // and what is made of them.
  if (split)
    for (const Kiosk& kiosk : kiosks) {
      const int items = sizes.front();
      const Measure full = run(kiosk, items, Store::Generated, true);
      const Measure bare = run(kiosk, items, Store::Generated, false);
      const Measure sample = run(kiosk, 9, Store::Sample, false);
      if (!full.ok || !bare.ok || !sample.ok) {
        std::printf("kiosk=%s items=%d split failed: %s%s%s\n", qPrintable(kiosk.name), items,
                    qPrintable(full.error), qPrintable(bare.error), qPrintable(sample.error));
        ++failed;
        continue;
      }
      const double pictures = full.menu.rss - bare.menu.rss;
      const double records = bare.menu.rss - sample.menu.rss - bare.mapped.parser;
      std::printf(
          "kiosk=%s items=%d split rss_menu_mb=%.1f qt_fonts_mb=%.1f (fonts %.1f, libraries "
          "%.1f) pictures_mb=%.1f records_mb=%.1f parser_mb=%.1f\n",
          qPrintable(kiosk.name), items, full.menu.rss, sample.menu.rss, sample.mapped.fonts,
          sample.mapped.libraries, pictures, records, full.mapped.parser);
      std::fflush(stdout);
    }
  return failed ? 1 : 0;
}
