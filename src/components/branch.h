#pragma once

#include <qcoro/qcorotask.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "model/login_response_entity.h"

class ApiClient;
class Button;
class Endpoints;
class KioskSettings;
class ListView;
class QLabel;
class SettingsProvider;
class ToastService;

// The branch choice that the staff log-in opens once the cloud has accepted the account: a card
// with one row per offered branch. A tapped row is confirmed with the cloud; when the cloud
// agrees the branch and company ids are stored and the attract screen opens. A refused or failed
// confirmation leaves the dialog open for another choice (a failed one says so). With branches
// the dialog has no close control; without any it offers the way back to the log-in form. The
// rows (88 units high) are painted by a list view, so any number of branches costs the same;
// the list scrolls once there are more than fit.
class Branch : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kWidth = 606, kHeader = 74, kSlot = 178, kRow = 88, kExtra = 96;
  static constexpr int kVisibleSlots = 5;
  // Without any branch: a message and a way back to the log-in form instead of the list.
  static constexpr double kEmptyHeight = 320, kBackWidth = 400, kBackHeight = 80;
  static constexpr const char* kNoBranchText = "No branch is available for this account.";
  static constexpr const char* kBackText = "Back to log-in";
  static constexpr const char* kNetworkFailed = "Please check your network.";

  // The cloud's confirmation, the settings the ids go to, and the store settings loaded then.
  struct Parts {
    ApiClient& api;
    const Endpoints& endpoints;
    KioskSettings& kioskSettings;
    SettingsProvider& settings;
  };

  Branch(const Parts& parts, ToastService& toasts,
         std::vector<std::shared_ptr<LoginResponseDataAvailableBranch>> availableBranches,
         std::string companyId, std::string token, QWidget* parent = nullptr);

  // The card's size in design units: 606 x (178 m + 96), m the branches up to five; 606 x 320
  // without any.
  static QSizeF designSize(std::size_t branches);
  int rowCount() const { return int(branches_.size()); }
  ListView* list() const { return list_; }

  // Confirms branch i as a tap on its row does. One confirmation at a time: a row tapped while
  // one is under way does nothing.
  QCoro::Task<> choose(int index);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void relayout();

  const Parts parts_;
  ToastService& toasts_;
  std::vector<std::shared_ptr<LoginResponseDataAvailableBranch>> branches_;
  std::string companyId_;
  std::string token_;
  bool confirming_ = false;
  QWidget* header_;
  QLabel* title_;
  ListView* list_;
  QLabel* empty_ = nullptr;
  Button* back_ = nullptr;
};
