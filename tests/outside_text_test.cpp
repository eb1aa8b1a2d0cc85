// Texts from outside as the kiosk shows and keeps them: the helper itself, and the cloud's
// refusal messages that the log-in, branch and loyalty screens show as toasts.

#include "services/outside_text.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "coro_test.h"
#include "fakes/fake_cloud_api.h"
#include "loopback.h"
#include "model/order_entity.h"
#include "network_root.h"
#include "services/api_client.h"
#include "services/cart_provider.h"
#include "services/loyalty_service.h"
#include "services/sp_util.h"
#include "services/staff_login_service.h"
#include "temp_settings.h"
#include "test_clock.h"

namespace {

enum class CloudRoad { LogIn, Branch, LoyaltySignIn, LoyaltyJoin };

const QString kHostile = QStringLiteral("Wrong\r\npassword\t\x1b[31m\a\u202Eevil\u0000!");

// The fake cloud API on a root of its own, with the settings pointed at it.
struct CloudRoot {
  CloudRoot() {
    net.attach(cloud.server());
    SpUtil::putString("cloudApiServer", cloud.baseUrl().toString().toStdString());
  }
  ApiClient& api() { return net.root().api(); }
  const Endpoints& endpoints() { return net.root().endpoints(); }
  KioskSettings& kioskSettings() { return net.root().kioskSettings(); }
  TestClock clock;
  TempSettings settings{clock};
  FakeCloudApi cloud{clock, testHost(122), 5014};
  NetworkRoot net{clock, settings.options()};
};

}  // namespace

Q_DECLARE_METATYPE(CloudRoad)

class OutsideTextTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void cutsAndCleans_data();
  void cutsAndCleans();
  void cloudRefusalsArePlain_data();
  void cloudRefusalsArePlain();
  void memberContactIsPlain_data();
  void memberContactIsPlain();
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

  // Cut between characters as the reader sees them (grapheme clusters), never beyond the limit.
  const QString germany = QString::fromUcs4(U"\U0001F1E9\U0001F1EA");
  const QString france = QString::fromUcs4(U"\U0001F1EB\U0001F1F7");
  QTest::newRow("flag at the cut") << "ab" + germany + france << 8 << "ab" + germany;
  QTest::newRow("combining accent at the cut") << QString::fromUcs4(U"Cafe\u0301!") << 4 << "Caf";
  QTest::newRow("accent after a dropped control at the cut")
      << QString::fromUcs4(U"Cafe\a\u0301") << 4 << "Caf";
  // The joiners are kept: an emoji family and the non-joiner that some scripts' words need.
  const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
  QTest::newRow("ZWJ family kept") << "ok " + family << 200 << "ok " + family;
  QTest::newRow("ZWJ family at the cut") << "ab" + family << 9 << "ab";
  const QString persian = QString::fromUcs4(U"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645");
  QTest::newRow("ZWNJ kept") << persian << 200 << persian;
  QTest::newRow("RLO and LRI dropped inside a ZWJ family, the joiners kept")
      << QString::fromUcs4(U"\U0001F468\u202E\u200D\U0001F469\u2066\u200D\U0001F467\u2069") << 200
      << family;
  QTest::newRow("bidi controls dropped")
      << QString::fromUcs4(
             U"a\u202Ab\u202Bc\u202Cd\u202De\u202Ef\u2066g\u2067h\u2068i\u2069j"
             U"\u200Ek\u200Fl\u061Cm")
      << 200 << "abcdefghijklm";
  QTest::newRow("other invisible format characters dropped")
      << QString::fromUcs4(U"a\u00ADb\u200Bc\u2060d\uFEFFe\U000E0041f") << 200 << "abcdef";
  const QString scotland =
      QString::fromUcs4(U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F");
  QTest::newRow("subdivision flag kept") << "go " + scotland << 200 << "go " + scotland;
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
  CloudRoot fx;
  const FakeReply refusal = FakeReply::json({{"code", 7}, {"message", message.toStdString()}});

  QString result;
  switch (road) {
    case CloudRoad::LogIn: {
      fx.cloud.server().answer("POST", "/api/v1/login/quill-fern/pre", refusal);
      const auto done =
          runTask(StaffLoginService::logIn(fx.api(), fx.endpoints(), "staff", "secret"));
      QVERIFY(done && done->outcome == StaffLoginService::LogInResult::Outcome::Refused);
      result = done->message;
      break;
    }
    case CloudRoad::Branch: {
      fx.cloud.server().answer("POST", "/api/v1/login/quill-fern/post", refusal);
      const auto done = runTask(
          StaffLoginService::confirmBranch(fx.api(), fx.endpoints(), "company-1", "branch-1", "t"));
      QVERIFY(done && done->outcome == StaffLoginService::ConfirmResult::Outcome::Refused);
      result = done->message;
      break;
    }
    case CloudRoad::LoyaltySignIn:
    case CloudRoad::LoyaltyJoin: {
      const bool join = road == CloudRoad::LoyaltyJoin;
      if (join)
        fx.cloud.server().answer("POST", "/api/v1/customers/register-quill-fern", refusal);
      else
        fx.cloud.server().answer("GET", "/api/v1/customers/quill-fern", refusal);
      const auto done =
          join ? runTask(LoyaltyService::join(fx.api(), fx.endpoints(), fx.kioskSettings(),
                                              {"Ann", "Lee", "ann@example.com", "5550100"}))
               : runTask(LoyaltyService::signIn(fx.api(), fx.endpoints(), fx.kioskSettings(),
                                                "5550100"));
      QVERIFY(done && done->outcome == LoyaltyService::Result::Outcome::Refused);
      result = done->message;
      break;
    }
  }
  QCOMPARE(result, shown);
  QVERIFY(fx.net.requestsEnded());
}

// The cloud hands out a member whose names, phone and e-mail are hostile or enormous: the member
// and the order it fills keep them as plain outside text.
void OutsideTextTest::memberContactIsPlain_data() {
  QTest::addColumn<CloudRoad>("road");
  QTest::addColumn<QStringList>("sent");  // first name, last name, phone, e-mail
  QTest::addColumn<QStringList>("kept");  // name, phone, e-mail

  const QStringList hostile{QStringLiteral("Ann\x1b[31m\a"), QStringLiteral("\u202ELee\r\n"),
                            QStringLiteral("555\a0100\u200E"),
                            QStringLiteral("ann@\u202Eexample.com\r\n")};
  const QString mib(1 << 20, 'a');
  for (const auto road : {CloudRoad::LoyaltySignIn, CloudRoad::LoyaltyJoin}) {
    const char* name = road == CloudRoad::LoyaltyJoin ? "join" : "sign-in";
    QTest::addRow("%s, control characters and overrides", name)
        << road << hostile << QStringList{"Ann[31m Lee", "5550100", "ann@example.com"};
    // Within the cloud answer's bound of 4 MiB.
    QTest::addRow("%s, 1 MiB names", name)
        << road << QStringList{mib, mib, QString(1 << 19, '5'), QString(1 << 19, 'e')}
        << QStringList{QString(kOutsideTextLength, 'a'), QString(kOutsideTextLength, '5'),
                       QString(kOutsideTextLength, 'e')};
    // The name is cut as a whole, first name, blank and last name together.
    QTest::addRow("%s, joined name at the limit", name)
        << road << QStringList{QString(150, 'f'), QString(100, 'l'), "5550100", "ann@example.com"}
        << QStringList{QString(150, 'f') + ' ' + QString(49, 'l'), "5550100", "ann@example.com"};
  }
}

void OutsideTextTest::memberContactIsPlain() {
  QFETCH(CloudRoad, road);
  QFETCH(QStringList, sent);
  QFETCH(QStringList, kept);
  CloudRoot fx;
  SpUtil::putString("companyId", fx.cloud.companyId());
  const FakeCloudApi::Member member{"cust-9",
                                    sent[0].toStdString(),
                                    sent[1].toStdString(),
                                    sent[3].toStdString(),
                                    sent[2].toStdString(),
                                    "branch-1"};

  std::optional<LoyaltyService::Result> done;
  if (road == CloudRoad::LoyaltyJoin) {
    done = runTask(LoyaltyService::join(fx.api(), fx.endpoints(), fx.kioskSettings(),
                                        {sent[0], sent[1], sent[3], sent[2]}));
  } else {
    const Json found{{"code", 0}, {"message", "success"}, {"data", fx.cloud.memberRecord(member)}};
    fx.cloud.server().answer(
        "GET", "/api/v1/customers/quill-fern",
        FakeReply::json({{"code", 0}, {"message", "success"}, {"data", found}}));
    done = runTask(LoyaltyService::signIn(fx.api(), fx.endpoints(), fx.kioskSettings(), "5550100"));
  }
  QVERIFY(done && done->outcome == LoyaltyService::Result::Outcome::Accepted);
  QCOMPARE((QStringList{done->member.name, done->member.phone, done->member.email}), kept);
  CartProvider& cart = fx.net.root().cart();
  cart.initOrder(3);
  LoyaltyService::applyToOrder(cart, fx.kioskSettings(), done->member);
  const OrderEntity& order = *cart.order();
  QCOMPARE((QStringList{QString::fromStdString(order.customerName.value_or("")),
                        QString::fromStdString(order.customerPhone.value_or("")),
                        QString::fromStdString(order.customerEmail.value_or(""))}),
           kept);
  QVERIFY(fx.net.requestsEnded());
}

QTEST_MAIN(OutsideTextTest)
#include "outside_text_test.moc"
