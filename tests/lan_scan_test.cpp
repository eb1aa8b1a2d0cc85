// The LAN host scan: the platform scanner's attempts and reports, and the scan as the settings
// pages use it. Every sweep here runs on 127.0.0.x against servers on this test's own loopback
// addresses; scans of any other network are only ever refused.
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <optional>

#include "coro_test.h"
#include "foundation/clock.h"
#include "loopback.h"
#include "platform/lan_scanner.h"
#include "platform/network_interfaces.h"
#include "services/host_scan.h"
#include "test_clock.h"

namespace {

// This file's loopback addresses.
constexpr int kFirstHost = 110;
constexpr int kSecondHost = 111;
constexpr int kThirdHost = 112;

QString dotted(int host) { return testHost(host).toString(); }

QList<QList<QHostAddress>> kioskAt(const char* address) { return {{QHostAddress(address)}}; }

// The scanner's timers on the test's clock.
LanScanner::Schedule onClock(Clock& clock) {
  return [&clock](int ms, QObject* context, std::function<void()> fn) {
    clock.schedule(ms, context, std::move(fn));
  };
}

// A server on 127.0.0.host that accepts and remembers whether a byte ever arrived.
class Listener {
 public:
  Listener(int host, quint16 port) {
    ok_ = server_.listen(testHost(host), port);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++accepted_;
        QObject::connect(socket, &QTcpSocket::readyRead, socket,
                         [this, socket] { received_ += socket->readAll().size(); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
          ++closed_;
          socket->deleteLater();
        });
      }
    });
  }
  bool ok() const { return ok_; }
  quint16 port() const { return server_.serverPort(); }
  int accepted() const { return accepted_; }
  int closed() const { return closed_; }
  qint64 received() const { return received_; }

 private:
  QTcpServer server_;
  bool ok_ = false;
  int accepted_ = 0;
  int closed_ = 0;
  qint64 received_ = 0;
};

struct Report {
  QString address;
  bool accepted;
};

}  // namespace

class LanScanTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void loopbackOnlyUnderTest();
  void prefixes_data();
  void prefixes();
  void scannerReportsEveryHostOnceAndClosesAccepted();
  void scannerRefusesWithoutSending_data();
  void scannerRefusesWithoutSending();
  void silentHostEndsAtItsTimeoutOnTheClock();
  void scanFindsListeningHostsInAnswerOrder();
  void newScanDropsLateAnswersOfTheEarlierOne();
  void noScan_data();
  void noScan();
  void reportsAfterOwnerIsGoneAreIgnored();
  void networkPrefix_data();
  void networkPrefix();
  void cardTerminalPort();
};

void LanScanTest::loopbackOnlyUnderTest() {
  QVERIFY(LanScanner::loopbackOnly());
  // The machine's own network, whatever it is, is out of reach from a test.
  const QString real = HostScan::networkPrefix(NetworkInterfaces::system());
  if (!real.isEmpty()) QVERIFY(!LanScanner::allows(real));
}

void LanScanTest::prefixes_data() {
  QTest::addColumn<QString>("prefix");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<bool>("allowedUnderTest");
  QTest::newRow("loopback") << "127.0.0" << true << true;
  QTest::newRow("home network") << "192.168.1" << true << false;
  QTest::newRow("office network") << "10.0.0" << true << false;
  QTest::newRow("other loopback /24") << "127.0.1" << true << false;
  QTest::newRow("trailing dot") << "127.0.0." << false << false;
  QTest::newRow("whole address") << "127.0.0.1" << false << false;
  QTest::newRow("two numbers") << "127.0" << false << false;
  QTest::newRow("number too large") << "256.0.0" << false << false;
  QTest::newRow("letters") << "a.b.c" << false << false;
  QTest::newRow("sign") << "+1.0.0" << false << false;
  QTest::newRow("space") << " 127.0.0" << false << false;
  QTest::newRow("empty part") << "127..0" << false << false;
  QTest::newRow("empty") << "" << false << false;
}

void LanScanTest::prefixes() {
  QFETCH(QString, prefix);
  QFETCH(bool, valid);
  QFETCH(bool, allowedUnderTest);
  QCOMPARE(LanScanner::isValidPrefix(prefix), valid);
  QCOMPARE(LanScanner::allows(prefix), allowedUnderTest);
}

void LanScanTest::scannerReportsEveryHostOnceAndClosesAccepted() {
  TestClock clock;
  Listener listening(kFirstHost, 0);
  QVERIFY(listening.ok());

  LanScanner scanner(onClock(clock));
  std::vector<Report> reports;
  QObject::connect(&scanner, &LanScanner::reported, [&](const QString& address, bool accepted) {
    reports.push_back({address, accepted});
  });
  QSignalSpy finished(&scanner, &LanScanner::finished);
  QVERIFY(scanner.scan(QStringLiteral("127.0.0"), listening.port()));
  QCOMPARE(scanner.pending(), LanScanner::kHostCount);
  QVERIFY(!scanner.scan(QStringLiteral("127.0.0"), listening.port()));  // one scan at a time
  QVERIFY(spinUntil([&] { return finished.count() == 1; }));

  QCOMPARE(int(reports.size()), LanScanner::kHostCount);
  QSet<QString> seen;
  for (const Report& report : reports) {
    QVERIFY2(!seen.contains(report.address), qPrintable(report.address));
    seen.insert(report.address);
    QCOMPARE(report.accepted, report.address == dotted(kFirstHost));
  }
  QVERIFY(seen.contains(QStringLiteral("127.0.0.1")));
  QVERIFY(seen.contains(QStringLiteral("127.0.0.255")));
  QVERIFY(!seen.contains(QStringLiteral("127.0.0.0")));
  QCOMPARE(scanner.pending(), 0);

  // The accepted connection is closed again at once, without a byte sent.
  QVERIFY(spinUntil([&] { return listening.closed() == 1; }));
  QCOMPARE(listening.accepted(), 1);
  QCOMPARE(listening.received(), 0);
}

void LanScanTest::scannerRefusesWithoutSending_data() {
  // Nothing here may ever reach a network: "0.0.0" is never routed, whatever the guard does.
  QTest::addColumn<QString>("prefix");
  QTest::addColumn<int>("port");
  QTest::newRow("not loopback") << "0.0.0" << 5000;
  QTest::newRow("malformed") << "127.0.0." << 5000;
  QTest::newRow("port 0") << "127.0.0" << 0;
  QTest::newRow("port too large") << "127.0.0" << 65536;
}

void LanScanTest::scannerRefusesWithoutSending() {
  QFETCH(QString, prefix);
  QFETCH(int, port);
  TestClock clock;
  LanScanner scanner(onClock(clock));
  QSignalSpy reported(&scanner, &LanScanner::reported);
  QVERIFY(!scanner.scan(prefix, port));
  QCOMPARE(scanner.pending(), 0);
  QCOMPARE(clock.pending(), 0);  // no attempt started, so no time-out either
  QCoreApplication::processEvents();
  QCOMPARE(reported.count(), 0);
}

void LanScanTest::silentHostEndsAtItsTimeoutOnTheClock() {
  // A listener that never accepts, with its accept queue full: further handshakes go
  // unanswered, as with a host that is not there.
  TestClock clock;
  QTcpServer silent;
  silent.setListenBacklogSize(0);
  QVERIFY(silent.listen(testHost(kThirdHost), 0));
  silent.pauseAccepting();
  std::vector<std::unique_ptr<QTcpSocket>> filling;
  for (int i = 0; i < 4; ++i) {
    filling.push_back(std::make_unique<QTcpSocket>());
    filling.back()->connectToHost(testHost(kThirdHost), silent.serverPort());
  }
  spinUntil([&] { return false; }, 300);
  int connected = 0;
  for (const auto& socket : filling)
    connected += socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
  if (connected == int(filling.size())) QSKIP("the kernel answers every handshake here");

  LanScanner scanner(onClock(clock));
  scanner.setAttemptTimeoutMs(3000);
  std::vector<Report> reports;
  QObject::connect(&scanner, &LanScanner::reported, [&](const QString& address, bool accepted) {
    reports.push_back({address, accepted});
  });
  QSignalSpy finished(&scanner, &LanScanner::finished);
  QVERIFY(scanner.scan(QStringLiteral("127.0.0"), silent.serverPort()));
  QVERIFY(spinUntil([&] { return scanner.pending() == 1; }));
  spinUntil([&] { return false; }, 200);
  QCOMPARE(scanner.pending(), 1);  // only the clock ends it
  QCOMPARE(finished.count(), 0);

  clock.advance(2999);
  QCoreApplication::processEvents();
  QCOMPARE(scanner.pending(), 1);
  clock.advance(1);
  QCOMPARE(scanner.pending(), 0);
  QCOMPARE(finished.count(), 1);
  QCOMPARE(reports.back().address, dotted(kThirdHost));
  QVERIFY(!reports.back().accepted);
}

void LanScanTest::scanFindsListeningHostsInAnswerOrder() {
  TestClock clock;
  Listener first(kFirstHost, 0);
  QVERIFY(first.ok());
  Listener second(kSecondHost, first.port());
  QVERIFY(second.ok());
  // kThirdHost listens on nothing: its attempt is refused.
  const NetworkInterfaces interfaces([] { return kioskAt("127.0.0.23"); });

  HostScan scan(interfaces, clock);
  QSignalSpy found(&scan, &HostScan::hostFound);
  QSignalSpy finished(&scan, &HostScan::finished);
  QVERIFY(scan.start(first.port()));
  QVERIFY(scan.running());
  auto* scanner = scan.findChild<LanScanner*>();
  QVERIFY(scanner);
  QStringList answered;
  QObject::connect(scanner, &LanScanner::reported, [&](const QString& address, bool accepted) {
    if (accepted) answered.append(address);
  });
  QVERIFY(spinUntil([&] { return finished.count() == 1; }));

  QCOMPARE(scan.hosts().size(), 2);
  QCOMPARE(scan.hosts(), answered);  // the order of the answers, not sorted
  QVERIFY(scan.hosts().contains(dotted(kFirstHost)));
  QVERIFY(scan.hosts().contains(dotted(kSecondHost)));
  QVERIFY(!scan.hosts().contains(dotted(kThirdHost)));
  QCOMPARE(found.count(), 2);
  QCOMPARE(found.at(0).at(0).toString(), answered.at(0));
  QVERIFY(!scan.running());
}

void LanScanTest::newScanDropsLateAnswersOfTheEarlierOne() {
  TestClock clock;
  Listener onFirstPort(kFirstHost, 0);
  QVERIFY(onFirstPort.ok());
  // Each host takes a free port of its own; the system may hand both the same number.
  std::optional<Listener> second;
  for (int tries = 0; tries < 5 && (!second || second->port() == onFirstPort.port()); ++tries)
    second.emplace(kSecondHost, 0);
  Listener& onSecondPort = *second;
  QVERIFY(onSecondPort.ok());
  QVERIFY(onFirstPort.port() != onSecondPort.port());
  const NetworkInterfaces interfaces([] { return kioskAt("127.0.0.23"); });

  HostScan scan(interfaces, clock);
  QSignalSpy finished(&scan, &HostScan::finished);
  QVERIFY(scan.start(onFirstPort.port()));
  // Every answer of the first scan arrives only after this point.
  QVERIFY(scan.start(onSecondPort.port()));
  QVERIFY(scan.hosts().isEmpty());
  QVERIFY(spinUntil([&] { return finished.count() == 1; }));
  QVERIFY(spinUntil([&] { return onFirstPort.closed() == onFirstPort.accepted(); }));
  QCOMPARE(scan.hosts(), QStringList{dotted(kSecondHost)});
  QCOMPARE(finished.count(), 1);  // the abandoned scan reports no end either
}

void LanScanTest::noScan_data() {
  QTest::addColumn<QList<QList<QHostAddress>>>("interfaces");
  QTest::newRow("no interface") << QList<QList<QHostAddress>>{};
  QTest::newRow("first interface without address") << QList<QList<QHostAddress>>{{}};
  QTest::newRow("IPv6 first") << QList<QList<QHostAddress>>{
      {QHostAddress("fd00::23"), QHostAddress("127.0.0.23")}};
  // A network other than loopback is refused under test; never routed either way.
  QTest::newRow("not loopback") << QList<QList<QHostAddress>>{{QHostAddress("0.0.0.23")}};
}

void LanScanTest::noScan() {
  QFETCH(QList<QList<QHostAddress>>, interfaces);
  TestClock clock;
  const NetworkInterfaces given([interfaces] { return interfaces; });
  HostScan scan(given, clock);
  QSignalSpy found(&scan, &HostScan::hostFound);
  QVERIFY(!scan.start(HostScan::kLocalServerPort));
  QVERIFY(!scan.running());
  QVERIFY(!scan.findChild<LanScanner*>());
  QCOMPARE(clock.pending(), 0);
  QCoreApplication::processEvents();
  QVERIFY(scan.hosts().isEmpty());
  QCOMPARE(found.count(), 0);
}

void LanScanTest::reportsAfterOwnerIsGoneAreIgnored() {
  TestClock clock;
  Listener listening(kFirstHost, 0);
  QVERIFY(listening.ok());
  const NetworkInterfaces interfaces([] { return kioskAt("127.0.0.23"); });

  int found = 0;
  auto owner = std::make_unique<QObject>();
  auto* scan = new HostScan(interfaces, clock, owner.get());
  QObject::connect(scan, &HostScan::hostFound, [&found] { ++found; });
  QVERIFY(scan->start(listening.port()));
  owner.reset();  // the page goes while every attempt is still open
  spinUntil([&] { return listening.accepted() > 0 && listening.closed() == listening.accepted(); },
            1000);
  clock.advance(LanScanner::kDefaultAttemptTimeoutMs);
  QCoreApplication::processEvents();
  QCOMPARE(found, 0);
}

void LanScanTest::networkPrefix_data() {
  QTest::addColumn<QList<QList<QHostAddress>>>("interfaces");
  QTest::addColumn<QString>("prefix");
  QTest::newRow("first address of the first interface")
      << QList<QList<QHostAddress>>{{QHostAddress("192.168.1.23"), QHostAddress("10.0.0.5")},
                                    {QHostAddress("172.16.0.9")}}
      << "192.168.1";
  QTest::newRow("IPv6 first") << QList<QList<QHostAddress>>{{QHostAddress("fe80::1")}} << QString();
  QTest::newRow("none") << QList<QList<QHostAddress>>{} << QString();
}

void LanScanTest::networkPrefix() {
  QFETCH(QList<QList<QHostAddress>>, interfaces);
  QFETCH(QString, prefix);
  QCOMPARE(HostScan::networkPrefix(interfaces), prefix);
}

void LanScanTest::cardTerminalPort() {
  QCOMPARE(HostScan::cardTerminalPort("pax"), 10009);
  QCOMPARE(HostScan::cardTerminalPort("dejavoo"), 8443);
  QCOMPARE(HostScan::cardTerminalPort(""), 8443);
  QCOMPARE(HostScan::cardTerminalPort("Pax"), 8443);
}

QTEST_GUILESS_MAIN(LanScanTest)
#include "lan_scan_test.moc"
