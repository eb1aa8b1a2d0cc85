#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

class ApiClient;
class Endpoints;
class KioskSettings;
class CartProvider;

// The loyalty programme on the cloud API: a member's sign-in by phone and a new member's
// sign-up through the client, their answers turned into plain results, and the member copied
// into the cart's order. Shows
// nothing; a failure is logged by its kind only, never with contact data or the answer.
class LoyaltyService {
 public:
  // What the kiosk keeps of a member: the name, phone and e-mail as plain outside text
  // (outsideText), each cut on its own (the name as a whole, not first and last name apart).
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
  static QCoro::Task<Result> signIn(ApiClient& api, const Endpoints& endpoints,
                                    const KioskSettings& settings, QString phoneDigits);
  // POST "api/v1/customers/register-quill-fern" with device_type "QuillFern" and the stored
  // company and branch ids, the names, e-mail and phone digits, and enableReward true.
  static QCoro::Task<Result> join(ApiClient& api, const Endpoints& endpoints,
                                  const KioskSettings& settings, Registration registration);

  // The member becomes the customer of the cart's order (name, phone, e-mail, id) and the
  // setting "customerId". Nothing happens to an order without one.
  static void applyToOrder(CartProvider& cart, KioskSettings& settings, const Member& member);
};
