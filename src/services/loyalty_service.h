#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

// The loyalty programme on the cloud API: a member's sign-in by phone and a new member's
// sign-up, their answers turned into plain results, and the member copied into the order. Shows
// nothing; a failure is logged by its kind only, never with contact data or the answer.
class LoyaltyService {
 public:
  // What the kiosk keeps of a member.
  struct Member {
    QString id;
    QString name;  // first name, a blank, last name
    QString phone;
    QString email;
  };

  struct Result {
    enum class Outcome {
      Accepted,  // code 0 with a member
      Refused,   // code not 0, or none: `message` is the cloud's text
      NotFound,  // sign-in: code 0 without a member
      Failed,    // no answer, a bad status, or an answer that cannot be read
    };
    Outcome outcome = Outcome::Failed;
    QString message;
    Member member;
  };

  struct Registration {
    QString firstName;
    QString lastName;
    QString email;
    QString phoneDigits;
  };

  // GET "api/v1/customers/quill-fern?phoneNumber=<digits>" with the stored company id as the
  // header company_id. A member without a phone entry keeps the digits asked for.
  static QCoro::Task<Result> signIn(QString phoneDigits);
  // POST "api/v1/customers/register-quill-fern" with device_type "QuillFern" and the stored
  // company and branch ids, the names, e-mail and phone digits, and enableReward true.
  static QCoro::Task<Result> join(Registration registration);

  // The member becomes the current order's customer (name, phone, e-mail, id) and the setting
  // "customerId". Nothing happens without an order.
  static void applyToOrder(const Member& member);
};
