// Texts from outside as the kiosk shows and keeps them: the helper itself, and the cloud's
// refusal messages that the log-in, branch and loyalty screens show as toasts.

#include "services/outside_text.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "coro_test.h"
#include "fakes/fake_cloud_api.h"
#include "loopback.h"
#include "network_root.h"
#include "services/loyalty_service.h"
#include "services/sp_util.h"
#include "services/staff_login_service.h"
#include "temp_settings.h"
#include "test_clock.h"

namespace {

enum class CloudRoad { LogIn, Branch, LoyaltySignIn, LoyaltyJoin };

const QString kHostile = QStringLiteral("Wrong\r\npassword\t\x1b[31m\a\u202Eevil\u0000!");

}  // namespace

Q_DECLARE_METATYPE(CloudRoad)

class OutsideTextTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void cutsAndCleans_data();
  void cutsAndCleans();
  void cloudRefusalsArePlain_data();
  void cloudRefusalsArePlain();
};

void OutsideTextTest::cutsAndCleans_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("maxLength");
  QTest::addColumn<QString>("shown");

  const QString face = QString::fromUcs4(U"\U0001F600");
  QTest::newRow("plain") << "Invalid username or password" << 200 << "Invalid username or password";
  QTest::newRow("breaks and tabs become one blank") << "a\r\n\r\nb\tc" << 200 << "a b c";
  QTest::newRow("controls and format characters dropped")
      << kHostile << 200 << "Wrong password [31mevil!";
  QTest::newRow("trimmed") << "  \n  hello \t " << 200 << "hello";
  QTest::newRow("cut") << QString(1 << 20, 'x') << 200 << QString(200, 'x');
  QTest::newRow("cut after the blanks in front") << QString(500, ' ') + "end" << 200 << "end";
  QTest::newRow("controls only") << QString(1000, QChar(7)) << 200 << "";
  QTest::newRow("no cut inside a character") << "ab" + face << 3 << "ab";
  QTest::newRow("characters beyond the first plane kept") << "ok " + face << 200 << "ok " + face;
  QTest::newRow("lone surrogate dropped") << QString("a") + QChar(0xD800) + "b" << 200 << "ab";
  QTest::newRow("nothing allowed") << "text" << 0 << "";
}

void OutsideTextTest::cutsAndCleans() {
  QFETCH(QString, text);
  QFETCH(int, maxLength);
  QFETCH(QString, shown);
  QCOMPARE(outsideText(text, maxLength), shown);
}

// The cloud refuses with a hostile or enormous message: the result carries it as one plain line
// of at most 200 characters, ready for the toast.
void OutsideTextTest::cloudRefusalsArePlain_data() {
  QTest::addColumn<CloudRoad>("road");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");

  const struct {
    const char* name;
    CloudRoad road;
  } roads[] = {{"log-in", CloudRoad::LogIn},
               {"branch", CloudRoad::Branch},
               {"loyalty sign-in", CloudRoad::LoyaltySignIn},
               {"loyalty join", CloudRoad::LoyaltyJoin}};
  for (const auto& road : roads) {
    QTest::addRow("%s, control characters", road.name)
        << road.road << kHostile << "Wrong password [31mevil!";
    QTest::addRow("%s, 1 MiB", road.name)
        << road.road << QString(1 << 20, 'm') << QString(kOutsideTextLength, 'm');
  }
}

void OutsideTextTest::cloudRefusalsArePlain() {
  QFETCH(CloudRoad, road);
  QFETCH(QString, message);
  QFETCH(QString, shown);
  TestClock clock;
  TempSettings settings(clock);
  FakeCloudApi cloud(clock, testHost(122), 5014);
  NetworkRoot net(clock, settings.options());
  net.attach(cloud.server());
  SpUtil::putString("cloudApiServer", cloud.baseUrl().toString().toStdString());
  const FakeReply refusal = FakeReply::json({{"code", 7}, {"message", message.toStdString()}});

  QString result;
  switch (road) {
    case CloudRoad::LogIn: {
      cloud.server().answer("POST", "/api/v1/login/quill-fern/pre", refusal);
      const auto done = runTask(StaffLoginService::logIn(net.root().api(), "staff", "secret"));
      QVERIFY(done && done->outcome == StaffLoginService::LogInResult::Outcome::Refused);
      result = done->message;
      break;
    }
    case CloudRoad::Branch: {
      cloud.server().answer("POST", "/api/v1/login/quill-fern/post", refusal);
      const auto done =
          runTask(StaffLoginService::confirmBranch(net.root().api(), "company-1", "branch-1", "t"));
      QVERIFY(done && done->outcome == StaffLoginService::ConfirmResult::Outcome::Refused);
      result = done->message;
      break;
    }
    case CloudRoad::LoyaltySignIn:
    case CloudRoad::LoyaltyJoin: {
      const bool join = road == CloudRoad::LoyaltyJoin;
      if (join)
        cloud.server().answer("POST", "/api/v1/customers/register-quill-fern", refusal);
      else
        cloud.server().answer("GET", "/api/v1/customers/quill-fern", refusal);
      const auto done = join ? runTask(LoyaltyService::join(
                                   net.root().api(), {"Ann", "Lee", "ann@example.com", "5550100"}))
                             : runTask(LoyaltyService::signIn(net.root().api(), "5550100"));
      QVERIFY(done && done->outcome == LoyaltyService::Result::Outcome::Refused);
      result = done->message;
      break;
    }
  }
  QCOMPARE(result, shown);
  QVERIFY(net.requestsEnded());
}

QTEST_MAIN(OutsideTextTest)
#include "outside_text_test.moc"
